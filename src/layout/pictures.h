// The program's pictures: the PNG and JPEG bytes committed in src/layout/pictures/ and embedded
// in the binary. Each function gives the same bytes for the whole run.
#pragma once

#include "platform/text.h"

#include <array>
#include <functional>

// The row picture: 32x32, a thin green ring around a green pencil.
const byte_set& row_icon_png();

// Sidebar icons, 48x48: grey (unselected) and green (selected), each green the shape of its grey.
const byte_set& nav_document_grey_png();
const byte_set& nav_key_grey_png();
const byte_set& nav_box_grey_png();
const byte_set& nav_persons_grey_png();
const byte_set& nav_coin_grey_png();
const byte_set& nav_person_grey_png();
const byte_set& nav_document_green_png();
const byte_set& nav_key_green_png();
const byte_set& nav_box_green_png();
const byte_set& nav_persons_green_png();
const byte_set& nav_coin_green_png();
// The six grey pictures in tag order 1 to 6.
const std::array<std::reference_wrapper<const byte_set>, 6>& nav_normal_pngs();

// Record toolbar icons, 32x32, green: add, edit, delete, copy.
const byte_set& toolbar_add_png();
const byte_set& toolbar_edit_png();
const byte_set& toolbar_delete_png();
const byte_set& toolbar_copy_png();

// Skins.
const byte_set& sidebar_background_png();      // 80x50, RGB(20, 29, 38); also the button's normal
const byte_set& sidebar_button_hover_png();    // 80x50, RGB(7, 11, 15)
const byte_set& sidebar_button_selected_png(); // 80x50, RGB(11, 16, 20) with the triangle
const byte_set& separator_line_png();          // 800x1, RGB(235, 235, 236) fading at both ends
const byte_set& page_background_png();         // 926x618, RGB(240, 242, 239); also the window's
const byte_set& list_area_png();               // 109x82
const byte_set& list_header_png();             // 66x18
const byte_set& list_column_divider_png();     // 1x13
const byte_set& list_row_divider_png();        // 18x1
const byte_set& list_white_png();              // 10x8
const byte_set& list_white_wide_png();         // 49x10
const byte_set& list_highlight_png();          // 27x12

// The main window's title-bar buttons, 30x31: normal, under the pointer, pressed.
const byte_set& main_minimise_normal_png();
const byte_set& main_minimise_hover_png();
const byte_set& main_minimise_pressed_png();
const byte_set& main_close_normal_png();
const byte_set& main_close_hover_png();
const byte_set& main_close_pressed_png();

// The secondary windows' title-bar buttons, 30x30 white glyphs: a clear ground, then white at
// about 15 % and 30 % (red and dark red for close).
const byte_set& frame_minimise_normal_png();
const byte_set& frame_minimise_hover_png();
const byte_set& frame_minimise_pressed_png();
const byte_set& frame_maximise_normal_png();
const byte_set& frame_maximise_hover_png();
const byte_set& frame_maximise_pressed_png();
const byte_set& frame_restore_normal_png();
const byte_set& frame_restore_hover_png();
const byte_set& frame_restore_pressed_png();
const byte_set& frame_close_normal_png();
const byte_set& frame_close_hover_png();
const byte_set& frame_close_pressed_png();

const byte_set& logo_png();          // 203x87
const byte_set& program_icon_png();  // 128x128
const byte_set& sponsor_icon_jpg();  // 48x48, "EX" in light blue on a dark square
const byte_set& emblem_png();        // 189x168, opaque
const byte_set& payment_small_jpg(); // 171x174
const byte_set& payment_large_jpg(); // 154x158
