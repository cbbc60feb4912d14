// The sidebar: selecting one of the six buttons, switching the page, fading the record toolbar,
// and the three buttons that also open the group-join link or a modal window.
#include "app/sidebar.h"

#include "app/fades.h"
#include "app/globals.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/page_control.h"
#include "platform/ui/super_button.h"
#include "platform/ui/windows/window.h"

const char* const group_join_link = "https://example.com/qinghe/join-group";

namespace {

constexpr int unselected_colour = 0x867D6F;
constexpr int selected_colour = 0x4CCE51;

QWidget* main_unit(const char* name) {
    return platform::window_unit<QWidget>(main_window(), name);
}

void select(const char* button_name, int page, const byte_set& selected_picture,
            void (*fade_routine)()) {
    select_nav_button(main_unit(button_name), main_unit("选择夹EX1"), page, selected_picture, 1,
                      fade_routine, 1);
}

} // namespace

void select_nav_button(QWidget* button, QWidget* page_control, int page,
                       const byte_set& selected_picture, int /*ignored*/, void (*fade_routine)(),
                       int start_fade) {
    for (int tag = 1; tag <= 6; ++tag) {
        auto* other = dynamic_cast<超级按钮EX*>(core_find_unit_by_tag(main_window(), tag));
        if (!other)
            continue;
        other->set_super_button_selected(0);
        other->set_super_button_text_colour(unselected_colour);
        other->set_super_button_icon(g_nav_normal_pictures->at(tag - 1));
    }
    if (auto* chosen = dynamic_cast<超级按钮EX*>(button)) {
        chosen->set_super_button_selected(1);
        chosen->set_super_button_text_colour(selected_colour);
        chosen->set_super_button_icon(selected_picture);
    }
    if (auto* pages = dynamic_cast<选择夹EX*>(page_control))
        pages->set_page_control_current_page(page);
    if (start_fade != 0) {
        // The fade thread gets the components and its place in line from here, the UI thread.
        prepare_toolbar_fade(fade_routine);
        // Should no thread start, the fade runs here: the toolbar still reaches the state that
        // this selection asks for.
        if (!start_thread(fade_routine, 0))
            fade_routine();
    }
}

void on_nav_welcome_clicked() {
    select("超级按钮EX_欢迎使用", 1, nav_document_green_png(), fade_out_toolbar);
}

void on_nav_stored_passwords_clicked() {
    select("超级按钮EX_储存密码", 2, nav_key_green_png(), fade_in_toolbar);
}

void on_nav_record_others_clicked() {
    select("超级按钮EX_记录其他", 3, nav_box_green_png(), fade_in_toolbar);
}

void on_nav_join_group_clicked() {
    select("超级按钮EX_加入Q群", 5, nav_persons_green_png(), fade_out_toolbar);
    open_web_address(gbk(group_join_link));
}

void on_nav_sponsor_clicked() {
    select("超级按钮EX_赞助青禾", 6, nav_coin_green_png(), fade_out_toolbar);
    core_load_window(sponsor_window(), true);
}

void on_nav_about_clicked() {
    // There is no green single figure: the about button shows the green filing drawer.
    select("超级按钮EX_关于作者", 4, nav_box_green_png(), fade_out_toolbar);
    core_load_window(about_window(), true);
}
