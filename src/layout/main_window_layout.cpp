// The main window: dark sidebar with logo, six buttons and the count label; the record toolbar
// and its line (hidden at start) over a five-page control holding the welcome text and the list.
#include "layout/pictures.h"
#include "layout/unit_builders.h"
#include "layout/windows.h"

using namespace layout_detail;

namespace {

// Font face shared by the sidebar buttons, the record list, the welcome text, the toolbar and the
// count label.
constexpr const char* yahei = "微软雅黑";
// The page control's name: the list and the welcome text name it as their parent, and
// main_window.cpp and sidebar.cpp look it up under this same string, so a rename must reach all
// three.
constexpr const char* pages_owner = "选择夹EX1";

// Every sidebar button is 205x70 at the left edge. select_nav_button finds buttons by tags 1 to 6
// and gives each the grey picture at index tag - 1, so each tag here must match that picture's
// place in nav_normal_pngs (1 document, 2 key, 3 box, 4 persons, 5 coin, 6 person).
unit_layout nav_button(const char* name, int top, int tag, const char* caption,
                       const byte_set& icon, const char* handler) {
    unit_layout u = unit(unit_class::super_button, name, 0, top, 205, 70);
    u.tag = tag;
    u.text = caption;
    u.font_face = yahei;
    u.font_size = 16;
    u.text_colour = 0x887D6F;
    // Only the address is kept; it stays valid because each picture accessor returns a
    // function-local static that lives for the whole run.
    u.picture = &icon;
    u.look.normal = piece(sidebar_background_png(), 5);
    u.look.hover = piece(sidebar_button_hover_png(), 5);
    // The selected look keeps the triangle on its right edge unstretched.
    u.look.pressed = piece(sidebar_button_selected_png(), 5, 5, 17, 5);
    // A selected button looks the same as a pressed one.
    u.look.selected = u.look.pressed;
    // The handler is named by a string, so it must spell one of the on_nav_ routines in
    // sidebar.cpp exactly.
    u.event = handler;
    return u;
}

unit_layout separator(const char* name, int top) {
    unit_layout u = unit(unit_class::picture_box, name, 0, top, 205, 4);
    u.picture = &separator_line_png();
    u.look.normal = piece(separator_line_png());
    return u;
}

window_layout build_main_window() {
    // 926x618 matches page_background_png, which the frame stretches over the whole window.
    window_layout w = window("main_window", 926, 618, "on_main_window_created");

    auto& units = w.units;

    units.push_back(nav_button("超级按钮EX_赞助青禾", 356, 5, "赞助青禾", nav_coin_grey_png(),
                               "on_nav_sponsor_clicked"));

    // Page 2 is the page on_nav_stored_passwords_clicked switches to.
    unit_layout list = unit(unit_class::list_box, "超级列表框EX1", 0, 0, 721, 522);
    list.parent = pages_owner;
    list.page = 2;
    list.font_face = yahei;
    list.font_size = 12;
    list.look.parts = {
        piece(list_area_png(), 5, 2, 5, 2),   // area and frame
        piece(list_header_png(), 0, 1, 0, 2), // header strip: its top and bottom rows kept
        piece(list_column_divider_png()),
        piece(list_row_divider_png()),
        piece(list_white_png()),
        piece(list_highlight_png()),
    };
    units.push_back(list);

    unit_layout welcome =
        label("标签EX2", 31, 32, 627, 296,
              "欢迎使用青禾密码管理器\r\n一定要加群哦！觉得好用\r\n就一定要赞助我们！", yahei, 24);
    welcome.parent = pages_owner;
    // Page 1 is shown at start, because setup_record_list calls on_nav_welcome_clicked and then
    // selects page 1 again.
    welcome.page = 1;
    units.push_back(welcome);

    // on_toolbar_button_clicked gets an item's place from 1, so reordering the items changes which
    // command runs: 1 add, 2 edit (does nothing), 3 delete, 4 copy.
    unit_layout toolbar = unit(unit_class::toolbar, "工具条EX1", 240, 37, 686, 48);
    toolbar.items = {
        {"增加记录", &toolbar_add_png(), 110},
        {"修改记录", &toolbar_edit_png(), 110},
        {"删除记录", &toolbar_delete_png(), 110},
        {"置剪切板", &toolbar_copy_png(), 110},
    };
    toolbar.font_face = yahei;
    toolbar.font_size = 15;
    toolbar.look.hover = fill(0x18000000, 5);
    toolbar.look.pressed = fill(0x2F000000, 5);
    // The toolbar starts hidden and fully clear; the fade routines find it and its line by name
    // and raise or lower both together.
    toolbar.visible = false;
    toolbar.opacity = 0;
    toolbar.event = "on_toolbar_button_clicked";
    units.push_back(toolbar);

    units.push_back(separator("图片框EX5", 431));

    // Top 85 is the toolbar's bottom edge (37 + 48), so the 1-pixel line sits right under it.
    unit_layout toolbar_line = unit(unit_class::picture_box, "图片框EX4", 206, 85, 721, 1);
    toolbar_line.look.normal = fill(0xFF000000, 5);
    toolbar_line.visible = false;
    toolbar_line.opacity = 0;
    units.push_back(toolbar_line);

    // on_main_window_created replaces this text with the real row count once the records are
    // loaded.
    units.push_back(label("标签EX1", 43, 560, 120, 32, "已储存密码 0 个", yahei, 12, 0xFFFFFF));

    // 496 + 122 = 618: the box fills the sidebar from the bottom of the lowest button down to the
    // window's edge.
    unit_layout bottom = unit(unit_class::picture_box, "图片框EX3", 0, 496, 205, 122);
    bottom.look.normal = piece(sidebar_background_png(), 5);
    units.push_back(bottom);

    units.push_back(nav_button("超级按钮EX_记录其他", 223, 3, "记录其他", nav_box_grey_png(),
                               "on_nav_record_others_clicked"));
    units.push_back(nav_button("超级按钮EX_加入Q群", 292, 4, "加入Q群", nav_persons_grey_png(),
                               "on_nav_join_group_clicked"));
    units.push_back(nav_button("超级按钮EX_关于作者", 426, 6, "关于作者", nav_person_grey_png(),
                               "on_nav_about_clicked"));
    units.push_back(nav_button("超级按钮EX_储存密码", 154, 2, "储存密码", nav_key_grey_png(),
                               "on_nav_stored_passwords_clicked"));

    unit_layout pages = unit(unit_class::page_control, pages_owner, 221, 101, 721, 530);
    pages.pages = {"默认子夹1", "默认子夹1", "默认子夹1", "默认子夹1", "默认子夹1"};
    pages.look.normal = piece(page_background_png(), 5);
    units.push_back(pages);

    units.push_back(nav_button("超级按钮EX_欢迎使用", 85, 1, "欢迎使用", nav_document_grey_png(),
                               "on_nav_welcome_clicked"));

    units.push_back(separator("图片框EX2", 82));

    // 85 pixels tall, so it ends where the first sidebar button (top 85) begins.
    unit_layout logo = unit(unit_class::picture_box, "图片框EX1", 0, 0, 205, 85);
    logo.picture = &logo_png();
    logo.look.normal = piece(sidebar_background_png(), 5);
    units.push_back(logo);

    // The frame lies behind everything and draws the whole window; its own box is not used.
    unit_layout frame = unit(unit_class::window_frame, "窗口EX1", 0, 0, 60, 60);
    frame.text = "EX_UI窗口";
    frame.look.normal = piece(page_background_png(), 5);
    // The main window gets only minimise and close looks; unlike the secondary windows it sets no
    // maximise or restore.
    frame.minimise = title_looks(main_minimise_normal_png(), main_minimise_hover_png(),
                                 main_minimise_pressed_png());
    frame.close =
        title_looks(main_close_normal_png(), main_close_hover_png(), main_close_pressed_png());
    units.push_back(frame);

    return w;
}

} // namespace

const window_layout& main_window() {
    // Built on the first call; every later call returns the same object.
    static const window_layout layout = build_main_window();
    return layout;
}
