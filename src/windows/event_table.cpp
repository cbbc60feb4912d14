// The handler table: every handler name that the four windows' layouts bind, with its routine.
#include "windows/event_table.h"

#include "app/main_window.h"
#include "app/sidebar.h"
#include "app/toolbar_commands.h"
#include "platform/ui/windows/window.h"
#include "windows/add_record.h"

#include <functional>

// Registers each routine under the name a layout binds; a name holds one handler, so calling this
// again replaces each entry with the same routine. A window built before this runs reports its
// bound names on stderr as missing.
void bind_program_events() {
    using no_argument = std::function<void()>;
    platform::register_handler("on_main_window_created", no_argument(on_main_window_created));
    // The toolbar's button event passes the button's number, so this routine is registered as
    // taking an int; run_handler finds a handler only when it was registered with the arguments it
    // is given.
    platform::register_handler("on_toolbar_button_clicked",
                               std::function<void(int)>(on_toolbar_button_clicked));
    platform::register_handler("on_nav_welcome_clicked", no_argument(on_nav_welcome_clicked));
    platform::register_handler("on_nav_stored_passwords_clicked",
                               no_argument(on_nav_stored_passwords_clicked));
    platform::register_handler("on_nav_record_others_clicked",
                               no_argument(on_nav_record_others_clicked));
    platform::register_handler("on_nav_join_group_clicked", no_argument(on_nav_join_group_clicked));
    platform::register_handler("on_nav_sponsor_clicked", no_argument(on_nav_sponsor_clicked));
    platform::register_handler("on_nav_about_clicked", no_argument(on_nav_about_clicked));
    // The add-record window's two events: its creation and its "添加" button.
    platform::register_handler("on_add_window_created", no_argument(on_add_window_created));
    platform::register_handler("on_add_record_clicked", no_argument(on_add_record_clicked));
}
