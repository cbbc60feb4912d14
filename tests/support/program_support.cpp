/*
 * Implements the fixture slots of program_test and the helpers that read the open main window.
 * initTestCase binds the program's handlers, makes its globals, and replaces the message presenter
 * with one that appends each text to the static list returned by messages(). init clears that list
 * and gives each test function a fresh program_folder. cleanup closes the windows before it drops
 * the folder.
 */
#include "support/program_support.h"

#include "app/globals.h"
#include "app/main_window.h"
#include "platform/core.h"
#include "platform/ui/windows/window.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QApplication>

namespace test_support {

void program_test::initTestCase() {
    bind_program_events();
    init_globals();
    platform::set_message_presenter([](const text& message, int style) {
        QString shown = gbk_to_qstring(message);
        // Style 0 adds nothing, so a plain message reads as its text alone; a message shown with
        // style 48 reads "text (style 48)".
        if (style != 0)
            shown += QString(" (style %1)").arg(style);
        messages() << shown;
    });
}

void program_test::cleanupTestCase() {
    // An empty function clears the presenter, so no later message lands in messages().
    platform::set_message_presenter({});
}

void program_test::init() {
    messages().clear();
    folder_ = std::make_unique<program_folder>();
}

void program_test::cleanup() {
    close_windows();
    folder_.reset();
}

QStringList& messages() {
    static QStringList shown;
    return shown;
}

超级列表框EX& main_list() {
    return *record_list();
}

QStringList row_texts(QChar separator) {
    QStringList rows;
    // Rows are numbered from 1, and cells 2 to 4 hold source, account and password, so a row of a,
    // b and c joined by '|' gives "a|b|c".
    for (int r = 1; r <= ui_list_row_count(main_list()); ++r) {
        QStringList cells;
        for (int c = 2; c <= 4; ++c)
            cells << gbk_to_qstring(ui_list_get_cell_text(main_list(), r, c));
        rows << cells.join(separator);
    }
    return rows;
}

int shown_windows(const window_layout& layout) {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<CoreWindow*>(w);
            window && &window->layout() == &layout && window->isVisible())
            ++shown;
    return shown;
}

} // namespace test_support
