// Test helpers for the whole program: its handlers and globals, the message boxes it shows, the
// main window's record list and its open windows.
#pragma once

#include "platform/layout.h"
#include "platform/ui/super_list_box.h"
#include "support/test_support.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace test_support {

// The base of a test of the whole program: the program's handlers are bound and its globals
// made once, its message boxes recorded instead of shown (messages()), and each test function
// runs in a fresh program folder (folder_) and has its windows closed after it. A test that
// needs more before or after each function declares its own init or cleanup and calls these.
class program_test : public QObject {
    Q_OBJECT

protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

protected:
    std::unique_ptr<program_folder> folder_;
};

// The messages shown since the current test function began, as texts. A message shown with a
// style other than 0 is followed by " (style N)".
QStringList& messages();

// The record list of the open main window.
超级列表框EX& main_list();
// The main list's rows, each its source, account and password joined by `separator`.
QStringList row_texts(QChar separator);
// How many windows built from this layout are open and shown.
int shown_windows(const window_layout& layout);

} // namespace test_support
