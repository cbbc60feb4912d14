// The record toolbar's fades: 18 opacity steps of 15 with a 15 ms pause after each, on a worker
// thread that posts its writes to the UI thread.
#pragma once

void fade_in_toolbar();
void fade_out_toolbar();

// UI thread, right before a fade routine is handed to start_thread: finds the toolbar and its
// line in the open main window and records this selection as the newest, so that older fades
// still running stop and leave the toolbar to this one.
void prepare_toolbar_fade(void (*fade_routine)());
// UI thread: every fade, running or about to start, ends at its next step and writes nothing
// more. Run when the main window closes.
void stop_toolbar_fades();
