// Start-up and shut-down: the platform runs the program's start routine inside its application
// object and ends the process with the code that the program gives.
#pragma once

struct window_layout;

// Keeps the routine and runs it once when the program ends, after the last event handler and
// after every thread that start_thread started has ended.
void register_exit_routine(void (*routine)());
// Builds the window from its layout, shows it and runs its created event.
void show_start_window(const window_layout& window);
// Delivers input and events to the bound handlers; returns once the start window is closed.
void run_message_loop();
// Ends the program with the exit code: the platform winds down (threads, exit routines, windows)
// once the start routine returns.
void end_program(int exit_code);

namespace platform {
// The process's entry: readies the process (a write past a limit on file sizes fails instead of
// ending it), makes the application object, runs `start`, then winds down and returns the exit
// code that end_program gave (0 when it was not called).
int run_program(int argc, char** argv, void (*start)());
// Runs the registered exit routines now (once each) and forgets them; for run_program and tests.
void run_exit_routines();
} // namespace platform
