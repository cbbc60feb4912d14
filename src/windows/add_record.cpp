// The add-record window: its creation loads the row picture, and "添加" appends the three boxes'
// texts as a new last row of the main window's record list and rewrites the record file.
#include "windows/add_record.h"

#include "app/globals.h"
#include "app/main_window.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "platform/core.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/windows/window.h"

namespace {

// The text of one of the open window's edit boxes; no box gives the empty text.
text box_text(const char* name) {
    auto* box = platform::window_unit<编辑框EX>(add_record_window(), name);
    return box ? box->edit_box_content() : text();
}

} // namespace

void on_add_window_created() {
    // Emptied first, so that the row picture is always picture 1.
    ui_picture_object_reset(*g_row_icon_picture);
    ui_picture_object_add_picture(*g_row_icon_picture, row_icon_png());
}

void on_add_record_clicked() {
    // The main window is gone once it has closed: nothing to add to.
    超级列表框EX* shown = record_list();
    if (!shown)
        return;
    超级列表框EX& list = *shown;
    // The new row is the last one: the row picture, then source, account and password.
    ui_list_add_row(list);
    const int row = ui_list_row_count(list);
    ui_list_set_cell_picture(list, row, 1, ui_picture_object_get_picture(*g_row_icon_picture, 1));
    ui_list_set_cell_text(list, row, 2, box_text("编辑框EX1"));
    ui_list_set_cell_text(list, row, 3, box_text("编辑框EX2"));
    ui_list_set_cell_text(list, row, 4, box_text("编辑框EX3"));

    if (!g_list_ops->save_list_to_file(list, record_file_path(), record_columns, "|")) {
        // The new row stays in the list; the next save that succeeds writes it.
        static const text failed = gbk("保存记录失败！");
        core_message_box(failed, 0);
    }
}
