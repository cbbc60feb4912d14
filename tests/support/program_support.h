// Test helpers for the whole program: its handlers and globals, the message boxes it shows, the
// main window's record list and its open windows.
#pragma once

#include "platform/layout.h"
#include "platform/ui/super_list_box.h"

#include <QStringList>

namespace test_support {

// Binds the program's handlers, makes its globals and records message boxes instead of showing
// them; for initTestCase.
void start_program();
// Shows message boxes again; for cleanupTestCase.
void stop_recording_messages();
// The messages shown since the list was last cleared, as texts. A message shown with a style
// other than 0 is followed by " (style N)".
QStringList& messages();

// The record list of the open main window.
超级列表框EX& main_list();
// The main list's rows, each its source, account and password joined by `separator`.
QStringList row_texts(QChar separator);
// How many windows built from this layout are open and shown.
int shown_windows(const window_layout& layout);

} // namespace test_support
