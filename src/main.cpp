// The process's entry: the platform runs the program's start routine.
#include "app/program_start.h"
#include "platform/ui/windows/startup.h"
#include "windows/event_table.h"

int main(int argc, char** argv) {
    bind_program_events();
    return platform::run_program(argc, argv, program_start);
}
