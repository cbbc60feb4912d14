// The record toolbar's fades: the writes that reach the toolbar and its line, in order, for
// fades from a settled state; quick selections, where the last one wins; closing mid-fade.
#include "app/globals.h"
#include "app/program_start.h"
#include "app/sidebar.h"
#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/skinned.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/test_support.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <thread>

namespace {

struct property_write {
    QString unit;
    QString property;
    int value;
    bool operator==(const property_write&) const = default;
};

QList<property_write> recorded;

// What a fade that runs alone writes.
QList<property_write> fade_in_writes() {
    QList<property_write> w{{"工具条EX1", "toolbar_visible", 1},
                            {"图片框EX4", "picture_box_visible", 1}};
    for (int v = 0; v <= 255; v += 15)
        w += {{"工具条EX1", "toolbar_opacity", v}, {"图片框EX4", "picture_box_opacity", v}};
    return w;
}
QList<property_write> fade_out_writes() {
    QList<property_write> w;
    for (int v = 255; v >= 0; v -= 15)
        w += {{"工具条EX1", "toolbar_opacity", v}, {"图片框EX4", "picture_box_opacity", v}};
    w += {{"工具条EX1", "toolbar_visible", 0}, {"图片框EX4", "picture_box_visible", 0}};
    return w;
}

QString describe(const QList<property_write>& writes) {
    QStringList parts;
    for (const property_write& w : writes)
        parts << QString("%1.%2=%3").arg(w.unit, w.property).arg(w.value);
    return parts.join(' ');
}

using test_support::settle;

工具条EX* toolbar() {
    return platform::window_unit<工具条EX>(main_window(), "工具条EX1");
}
图片框EX* line() {
    return platform::window_unit<图片框EX>(main_window(), "图片框EX4");
}

// What the screen shows of the toolbar and the line under it: "shown" when the line is black and
// the toolbar's icons show their full green, "hidden" when both have gone and the window's ground
// shows where they stood, else what is seen. A fade that stops short of its last step shows a
// grey line and paler icons.
QString toolbar_look() {
    const QImage shot = test_support::flushed_pixels(*platform::live_window(main_window()));
    const QColor ground(240, 242, 239);
    const QColor line_colour = shot.pixelColor(500, 85);
    bool green = false;
    for (int y = 37; y < 85 && !green; ++y)
        for (int x = 240; x < 240 + 4 * 110 && !green; ++x)
            green = shot.pixelColor(x, y) == QColor(99, 215, 102);
    if (line_colour == Qt::black && green)
        return "shown";
    if (line_colour == ground && !green && shot.pixelColor(245, 40) == ground)
        return "hidden";
    return QString("line %1, toolbar icons %2, toolbar corner %3")
        .arg(line_colour.name(), green ? "green" : "not green", shot.pixelColor(245, 40).name());
}

using handler = void (*)();

} // namespace

Q_DECLARE_METATYPE(handler)

class fade_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        bind_program_events();
        init_globals();
        platform::set_property_observer([](QWidget* unit, const char* property, int value) {
            recorded.append({unit->objectName(), QString::fromUtf8(property), value});
        });
    }
    void cleanupTestCase() { platform::set_property_observer({}); }
    void init() {
        show_start_window(main_window());
        QVERIFY(QTest::qWaitForWindowExposed(platform::live_window(main_window())));
        settle();
        recorded.clear();
    }
    void cleanup() { test_support::close_windows(); }

    // From a settled toolbar, one selection writes exactly one fade's sequence, or nothing.
    void single_fade_data() {
        QTest::addColumn<handler>("before");
        QTest::addColumn<handler>("selection");
        QTest::addColumn<QString>("expected");

        const handler none = nullptr;
        QTest::newRow("fade in from hidden") << none << &on_nav_stored_passwords_clicked << "in";
        QTest::newRow("record others from hidden") << none << &on_nav_record_others_clicked << "in";
        QTest::newRow("fade out from shown")
            << &on_nav_stored_passwords_clicked << &on_nav_welcome_clicked << "out";
        QTest::newRow("join group from shown")
            << &on_nav_record_others_clicked << &on_nav_join_group_clicked << "out";
        QTest::newRow("fade in while shown")
            << &on_nav_stored_passwords_clicked << &on_nav_record_others_clicked << "none";
        QTest::newRow("same button again while shown")
            << &on_nav_stored_passwords_clicked << &on_nav_stored_passwords_clicked << "none";
        QTest::newRow("fade out while hidden") << none << &on_nav_welcome_clicked << "none";
    }
    void single_fade() {
        QFETCH(handler, before);
        QFETCH(handler, selection);
        QFETCH(QString, expected);

        if (before) {
            before();
            settle();
            recorded.clear();
        }
        selection();
        settle();

        const QList<property_write> want = expected == "in"    ? fade_in_writes()
                                           : expected == "out" ? fade_out_writes()
                                                               : QList<property_write>{};
        QVERIFY2(recorded == want, qPrintable(describe(recorded)));
        const bool shown = expected == "in" || (expected == "none" && before);
        QCOMPARE(toolbar()->toolbar_visible(), shown ? 1 : 0);
        QCOMPARE(toolbar()->isVisible(), shown);
        QCOMPARE(line()->isVisible(), shown);
        QCOMPARE(toolbar()->toolbar_opacity(), shown ? 255 : 0);
        QCOMPARE(line()->picture_box_opacity(), shown ? 255 : 0);
        // The screen shows the end of the fade.
        QTRY_COMPARE(toolbar_look(), QString(shown ? "shown" : "hidden"));
    }

    // Selections less than a fade apart: the toolbar ends as the last one asked, and the two
    // components never part (each toolbar property_write is followed by the same property_write on
    // the line).
    void last_selection_wins_data() {
        QTest::addColumn<QList<handler>>("selections");
        QTest::addColumn<int>("gap_ms");
        QTest::addColumn<bool>("shown");

        const handler in = &on_nav_stored_passwords_clicked;
        const handler other_in = &on_nav_record_others_clicked;
        const handler out = &on_nav_welcome_clicked;
        const handler link_out = &on_nav_join_group_clicked;
        for (int gap : {0, 60, 150}) {
            const QByteArray at = " " + QByteArray::number(gap) + " ms apart";
            QTest::newRow("in, out" + at) << QList<handler>{in, out} << gap << false;
            QTest::newRow("in, out, in" + at) << QList<handler>{in, out, other_in} << gap << true;
            QTest::newRow("in, in" + at) << QList<handler>{in, other_in} << gap << true;
            QTest::newRow("in, out, out" + at) << QList<handler>{in, out, link_out} << gap << false;
        }
    }
    void last_selection_wins() {
        QFETCH(QList<handler>, selections);
        QFETCH(int, gap_ms);
        QFETCH(bool, shown);

        for (int i = 0; i < selections.size(); ++i) {
            if (i > 0 && gap_ms > 0)
                QTest::qWait(gap_ms);
            selections[i]();
        }
        settle();

        QCOMPARE(toolbar()->toolbar_visible(), shown ? 1 : 0);
        QCOMPARE(toolbar()->isVisible(), shown);
        QCOMPARE(line()->isVisible(), shown);
        QCOMPARE(toolbar()->toolbar_opacity(), shown ? 255 : 0);
        QCOMPARE(line()->picture_box_opacity(), shown ? 255 : 0);
        QTRY_COMPARE(toolbar_look(), QString(shown ? "shown" : "hidden"));
        for (int i = 0; i < recorded.size(); i += 2) {
            QVERIFY2(i + 1 < recorded.size(), qPrintable(describe(recorded)));
            QCOMPARE(recorded[i].unit, QString("工具条EX1"));
            QCOMPARE(recorded[i + 1].unit, QString("图片框EX4"));
            QCOMPARE(recorded[i + 1].value, recorded[i].value);
        }
        // A later settled selection of the same kind writes nothing more.
        recorded.clear();
        (shown ? on_nav_record_others_clicked : on_nav_welcome_clicked)();
        settle();
        QVERIFY2(recorded.isEmpty(), qPrintable(describe(recorded)));
    }

    // Closing the main window mid-fade: the fade writes nothing after the close, and nothing
    // reaches the window once it is gone.
    void closing_mid_fade() {
        工具条EX* bar = toolbar();
        on_nav_stored_passwords_clicked();
        // Close once the fade has written its first steps, while it still has more to write.
        const QDeadlineTimer deadline(10000);
        while (bar->toolbar_opacity() == 0 && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        platform::live_window(main_window())->close();
        const int opacity_at_close = bar->toolbar_opacity();
        const int visible_at_close = bar->toolbar_visible();
        QVERIFY2(opacity_at_close > 0 && opacity_at_close < 255,
                 qPrintable(QString("opacity %1 at the close").arg(opacity_at_close)));
        QCOMPARE(visible_at_close, 1);
        platform::join_all_threads(); // the window waits for its deferred deletion meanwhile
        QCOMPARE(bar->toolbar_opacity(), opacity_at_close);
        QCOMPARE(bar->toolbar_visible(), visible_at_close);
        QCOMPARE(platform::running_thread_count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!platform::live_window(main_window()));
    }

    // The whole program: a fade is running when the main window closes, the program winds down
    // and ends with 0. Runs last: the program releases the globals at its end.
    void program_ends_cleanly_mid_fade() {
        if (CoreWindow* w = platform::live_window(main_window()))
            w->close();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        release_globals(); // the program makes its own

        test_support::program_folder folder;
        QTimer::singleShot(0, [] {
            on_nav_stored_passwords_clicked();
            QTimer::singleShot(30, [] {
                on_nav_welcome_clicked();
                platform::live_window(main_window())->close();
            });
        });
        char name[] = "fade_test";
        char* argv[] = {name, nullptr};
        QCOMPARE(platform::run_program(1, argv, program_start), 0);
        QCOMPARE(platform::running_thread_count(), 0);
        QVERIFY(!platform::live_window(main_window()));
        QVERIFY(!folder.record_file_exists());
    }
};

QTEST_MAIN(fade_test)
#include "fade_test.moc"
