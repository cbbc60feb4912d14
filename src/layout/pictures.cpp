// The program's pictures, handed out from the bytes that the `pictures` library embeds.
#include "layout/pictures.h"

#include <cstddef>

// Declares the bytes of one embedded file and defines its accessor: the byte set is built once,
// on first use, and the same one is handed out for the rest of the run.
#define QINGHE_PICTURE(name)                                                                       \
    namespace pictures_data {                                                                      \
    extern const unsigned char name[];                                                             \
    extern const std::size_t name##_size;                                                          \
    }                                                                                              \
    const byte_set& name() {                                                                       \
        static const byte_set bytes(pictures_data::name,                                           \
                                    pictures_data::name + pictures_data::name##_size);             \
        return bytes;                                                                              \
    }

QINGHE_PICTURE(row_icon_png)

QINGHE_PICTURE(nav_document_grey_png)
QINGHE_PICTURE(nav_key_grey_png)
QINGHE_PICTURE(nav_box_grey_png)
QINGHE_PICTURE(nav_persons_grey_png)
QINGHE_PICTURE(nav_coin_grey_png)
QINGHE_PICTURE(nav_person_grey_png)
QINGHE_PICTURE(nav_document_green_png)
QINGHE_PICTURE(nav_key_green_png)
QINGHE_PICTURE(nav_box_green_png)
QINGHE_PICTURE(nav_persons_green_png)
QINGHE_PICTURE(nav_coin_green_png)

const std::array<std::reference_wrapper<const byte_set>, 6>& nav_normal_pngs() {
    static const std::array<std::reference_wrapper<const byte_set>, 6> pictures{
        nav_document_grey_png(), nav_key_grey_png(),  nav_box_grey_png(),
        nav_persons_grey_png(),  nav_coin_grey_png(), nav_person_grey_png()};
    return pictures;
}

QINGHE_PICTURE(toolbar_add_png)
QINGHE_PICTURE(toolbar_edit_png)
QINGHE_PICTURE(toolbar_delete_png)
QINGHE_PICTURE(toolbar_copy_png)

QINGHE_PICTURE(sidebar_background_png)
QINGHE_PICTURE(sidebar_button_hover_png)
QINGHE_PICTURE(sidebar_button_selected_png)
QINGHE_PICTURE(separator_line_png)
QINGHE_PICTURE(page_background_png)
QINGHE_PICTURE(list_area_png)
QINGHE_PICTURE(list_header_png)
QINGHE_PICTURE(list_column_divider_png)
QINGHE_PICTURE(list_row_divider_png)
QINGHE_PICTURE(list_white_png)
QINGHE_PICTURE(list_white_wide_png)
QINGHE_PICTURE(list_highlight_png)

QINGHE_PICTURE(main_minimise_normal_png)
QINGHE_PICTURE(main_minimise_hover_png)
QINGHE_PICTURE(main_minimise_pressed_png)
QINGHE_PICTURE(main_close_normal_png)
QINGHE_PICTURE(main_close_hover_png)
QINGHE_PICTURE(main_close_pressed_png)

QINGHE_PICTURE(frame_minimise_normal_png)
QINGHE_PICTURE(frame_minimise_hover_png)
QINGHE_PICTURE(frame_minimise_pressed_png)
QINGHE_PICTURE(frame_maximise_normal_png)
QINGHE_PICTURE(frame_maximise_hover_png)
QINGHE_PICTURE(frame_maximise_pressed_png)
QINGHE_PICTURE(frame_restore_normal_png)
QINGHE_PICTURE(frame_restore_hover_png)
QINGHE_PICTURE(frame_restore_pressed_png)
QINGHE_PICTURE(frame_close_normal_png)
QINGHE_PICTURE(frame_close_hover_png)
QINGHE_PICTURE(frame_close_pressed_png)

QINGHE_PICTURE(logo_png)
QINGHE_PICTURE(program_icon_png)
QINGHE_PICTURE(sponsor_icon_jpg)
QINGHE_PICTURE(emblem_png)
QINGHE_PICTURE(payment_small_jpg)
QINGHE_PICTURE(payment_large_jpg)
