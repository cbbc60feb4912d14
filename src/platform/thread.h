// Worker threads, a pause, and opening a web address.
#pragma once

#include "platform/text.h"

// Runs the routine on a new thread and returns at once. The platform keeps track of its threads:
// the end of the program waits for every one of them before any window goes away, and an end
// through exit() waits for them too.
bool start_thread(void (*routine)(), int argument = 0);
// Pauses the calling thread for the given milliseconds.
void pause_thread(int milliseconds);
// Hands the web address to the system's default handler; true when it was handed over.
bool open_web_address(const text& address);

namespace platform {
// Waits for every thread that start_thread started and has not yet been joined.
void join_all_threads();
// How many threads that start_thread started are still running.
int running_thread_count();
} // namespace platform
