// The handler table: every event that the four windows' layouts name has a handler that takes
// what the event gives.
#include "layout/windows.h"
#include "platform/ui/windows/window.h"
#include "windows/event_table.h"

#include <QtTest>

class event_table_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { bind_program_events(); }

    void every_named_event_has_a_handler_data() {
        QTest::addColumn<const window_layout*>("layout");
        QTest::newRow("main window") << &main_window();
        QTest::newRow("add-record window") << &add_record_window();
        QTest::newRow("about window") << &about_window();
        QTest::newRow("sponsor window") << &sponsor_window();
    }
    void every_named_event_has_a_handler() {
        QFETCH(const window_layout*, layout);
        const std::vector<std::string> missing = platform::missing_handlers(*layout);
        QStringList lines;
        for (const std::string& line : missing)
            lines << QString::fromStdString(line);
        QVERIFY2(missing.empty(), qPrintable(lines.join('\n')));
    }
};

QTEST_MAIN(event_table_test)
#include "event_table_test.moc"
