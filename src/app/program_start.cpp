// The program's start routine: globals, their release at the end, the main window, the loop.
#include "app/program_start.h"

#include "app/globals.h"
#include "layout/windows.h"
#include "platform/ui/windows/startup.h"

void program_start() {
    init_globals();
    register_exit_routine(release_globals);
    show_start_window(main_window());
    run_message_loop();
    end_program(0);
}
