// The program's pictures, read once each from the Qt resources that the `layout` library embeds.
#include "layout/pictures.h"

#include <QFile>

namespace {

// The bytes of the embedded file ":/pictures/<file>"; none if there is no such file.
byte_set embedded_picture(const char* file) {
    // ":/" names Qt's resource system, so the file is read from inside the binary, not from disk.
    QFile picture(QStringLiteral(":/pictures/") + QString::fromLatin1(file));
    // A name with no embedded file gives an empty byte set instead of an error; since the
    // accessor's static keeps that result, the picture stays empty for the whole run.
    if (!picture.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = picture.readAll();
    // Copies every byte once; the QFile and QByteArray are freed when this returns.
    return byte_set(bytes.begin(), bytes.end());
}

} // namespace

// Defines the accessor of one embedded file: its bytes are read on first use, and the same byte
// set is handed out for the rest of the run.
#define QINGHE_PICTURE(name, file)                                                                 \
    const byte_set& name() {                                                                       \
        static const byte_set bytes = embedded_picture(file);                                      \
        return bytes;                                                                              \
    }

// on_main_window_created puts this picture into the record list's first column.
QINGHE_PICTURE(row_icon_png, "row_icon.png")

QINGHE_PICTURE(nav_document_grey_png, "nav_document_grey.png")
QINGHE_PICTURE(nav_key_grey_png, "nav_key_grey.png")
QINGHE_PICTURE(nav_box_grey_png, "nav_box_grey.png")
QINGHE_PICTURE(nav_persons_grey_png, "nav_persons_grey.png")
QINGHE_PICTURE(nav_coin_grey_png, "nav_coin_grey.png")
QINGHE_PICTURE(nav_person_grey_png, "nav_person_grey.png")
QINGHE_PICTURE(nav_document_green_png, "nav_document_green.png")
QINGHE_PICTURE(nav_key_green_png, "nav_key_green.png")
QINGHE_PICTURE(nav_box_green_png, "nav_box_green.png")
QINGHE_PICTURE(nav_persons_green_png, "nav_persons_green.png")
QINGHE_PICTURE(nav_coin_green_png, "nav_coin_green.png")

const std::array<std::reference_wrapper<const byte_set>, 6>& nav_normal_pngs() {
    // Holds references, not copies, to the six grey accessors' statics, in tag order 1 to 6.
    // on_main_window_created copies them into g_nav_normal_pictures, and select_nav_button reads
    // index tag - 1, so this order must match the tags given in main_window_layout.cpp. The
    // references stay valid because each points to a function-local static that lives until the
    // program ends.
    static const std::array<std::reference_wrapper<const byte_set>, 6> pictures{
        nav_document_grey_png(), nav_key_grey_png(),  nav_box_grey_png(),
        nav_persons_grey_png(),  nav_coin_grey_png(), nav_person_grey_png()};
    // Built on the first call, which also reads the six grey pictures if nothing read them yet.
    return pictures;
}

// The four toolbar pictures, in the order of the toolbar's items in main_window_layout.cpp.
QINGHE_PICTURE(toolbar_add_png, "toolbar_add.png")
QINGHE_PICTURE(toolbar_edit_png, "toolbar_edit.png")
QINGHE_PICTURE(toolbar_delete_png, "toolbar_delete.png")
QINGHE_PICTURE(toolbar_copy_png, "toolbar_copy.png")

QINGHE_PICTURE(sidebar_background_png, "sidebar_background.png")
QINGHE_PICTURE(sidebar_button_hover_png, "sidebar_button_hover.png")
QINGHE_PICTURE(sidebar_button_selected_png, "sidebar_button_selected.png")
QINGHE_PICTURE(separator_line_png, "separator_line.png")
QINGHE_PICTURE(page_background_png, "page_background.png")
QINGHE_PICTURE(list_area_png, "list_area.png")
QINGHE_PICTURE(list_header_png, "list_header.png")
QINGHE_PICTURE(list_column_divider_png, "list_column_divider.png")
QINGHE_PICTURE(list_row_divider_png, "list_row_divider.png")
QINGHE_PICTURE(list_white_png, "list_white.png")
QINGHE_PICTURE(list_white_wide_png, "list_white_wide.png")
QINGHE_PICTURE(list_highlight_png, "list_highlight.png")

QINGHE_PICTURE(main_minimise_normal_png, "main_minimise_normal.png")
QINGHE_PICTURE(main_minimise_hover_png, "main_minimise_hover.png")
QINGHE_PICTURE(main_minimise_pressed_png, "main_minimise_pressed.png")
QINGHE_PICTURE(main_close_normal_png, "main_close_normal.png")
QINGHE_PICTURE(main_close_hover_png, "main_close_hover.png")
QINGHE_PICTURE(main_close_pressed_png, "main_close_pressed.png")

QINGHE_PICTURE(frame_minimise_normal_png, "frame_minimise_normal.png")
QINGHE_PICTURE(frame_minimise_hover_png, "frame_minimise_hover.png")
QINGHE_PICTURE(frame_minimise_pressed_png, "frame_minimise_pressed.png")
QINGHE_PICTURE(frame_maximise_normal_png, "frame_maximise_normal.png")
QINGHE_PICTURE(frame_maximise_hover_png, "frame_maximise_hover.png")
QINGHE_PICTURE(frame_maximise_pressed_png, "frame_maximise_pressed.png")
QINGHE_PICTURE(frame_restore_normal_png, "frame_restore_normal.png")
QINGHE_PICTURE(frame_restore_hover_png, "frame_restore_hover.png")
QINGHE_PICTURE(frame_restore_pressed_png, "frame_restore_pressed.png")
QINGHE_PICTURE(frame_close_normal_png, "frame_close_normal.png")
QINGHE_PICTURE(frame_close_hover_png, "frame_close_hover.png")
QINGHE_PICTURE(frame_close_pressed_png, "frame_close_pressed.png")

QINGHE_PICTURE(logo_png, "logo.png")
QINGHE_PICTURE(program_icon_png, "program_icon.png")
QINGHE_PICTURE(sponsor_icon_jpg, "sponsor_icon.jpg")
QINGHE_PICTURE(emblem_png, "emblem.png")
QINGHE_PICTURE(payment_small_jpg, "payment_small.jpg")
QINGHE_PICTURE(payment_large_jpg, "payment_large.jpg")
