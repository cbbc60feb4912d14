// The main window's creation: the grey sidebar pictures, the welcome selection, the record list's
// four columns, the stored records with their row pictures, and the count label.
#include "app/main_window.h"

#include "app/fades.h"
#include "app/globals.h"
#include "app/sidebar.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "list/list_ops.h"
#include "platform/core.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/windows/window.h"

#include <QEvent>
#include <QTimer>

超级列表框EX* record_list() {
    return platform::window_unit<超级列表框EX>(main_window(), "超级列表框EX1");
}

namespace {

// Ends every toolbar fade when the main window closes, so none outlives the window.
class fade_stopper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            stop_toolbar_fades();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void on_main_window_created() {
    CoreWindow* window = platform::live_window(main_window());
    if (window)
        window->installEventFilter(new fade_stopper(window));

    // The welcome selection below reads all six grey pictures, so they come first.
    auto* pictures = new std::vector<byte_set>;
    for (const byte_set& png : nav_normal_pngs())
        pictures->push_back(png);
    std::vector<byte_set>* replaced = g_nav_normal_pictures;
    g_nav_normal_pictures = pictures;
    delete replaced;

    setup_record_list();

    超级列表框EX& list = *record_list();
    const text path = record_file_path();
    // What a save cut short left behind holds every password in plain text: it goes first.
    core_remove_leftover_temporaries(path);
    field_list fields_out;
    g_list_ops->load_file_into_list(path, "|", list, 1, record_columns, 1, fields_out, 0);
    if (window && core_read_failed(path)) {
        // Said once the window shows. The list stays empty, and no save replaces the file.
        QTimer::singleShot(0, window, [] {
            static const text failed = gbk("读取记录失败！");
            core_message_box(failed, 0);
        });
    }
    const text_list whole_list;
    g_list_ops->set_column_picture(list, row_icon_png(), 1, whole_list, 0);

    static const text before = gbk("已储存密码 ");
    static const text after = gbk(" 个");
    if (auto* label = platform::window_unit<标签EX>(main_window(), "标签EX1"))
        label->set_label_caption(before + core_to_text(ui_list_row_count(list)) + after);
}

void setup_record_list() {
    on_nav_welcome_clicked();
    if (auto* pages = platform::window_unit<选择夹EX>(main_window(), "选择夹EX1"))
        pages->set_page_control_current_page(1);

    超级列表框EX& list = *record_list();

    // Column 1 shows the 32x32 row picture and has no title.
    list_column_options picture_column;
    picture_column.kind = 1;
    picture_column.picture_width = 32;
    picture_column.picture_height = 32;
    picture_column.alignment = 4;
    picture_column.picture_fixed = true;
    ui_list_insert_column(list, 1, 40, text(), picture_column);

    struct text_column {
        int position, width;
        const char* title;
    };
    static const text_column text_columns[] = {
        {2, 90, "  记录来源"},
        {3, 140, "帐号"},
        {4, 140, "密码"},
    };
    for (const text_column& column : text_columns) {
        list_column_options options;
        options.font = ui_make_font(gbk("微软雅黑"), 12, 1, 255, 6, 4, 0xFFFFFF, 255);
        ui_list_insert_column(list, column.position, column.width, gbk(column.title), options);
    }

    ui_list_refresh(list);
}
