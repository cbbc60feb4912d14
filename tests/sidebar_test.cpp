// The sidebar: clicks at each button's place select it (looks, page, toolbar), hand over the
// group-join link, and open the about and sponsor windows modally.
#include "app/globals.h"
#include "app/sidebar.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/page_control.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/super_button.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/test_support.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

namespace {

// The vertical centre of each sidebar button (tag 1 to 6) in the main window; x 100 is inside
// all six. Where two buttons overlap the centre lies in the part that shows.
constexpr int button_tops[] = {85, 154, 223, 292, 356, 426};
// Tag must be 1 to 6, since it indexes button_tops at tag - 1; tag 3 gives (100, 223 + 35) = (100,
// 258).
QPoint button_centre(int tag) {
    return {100, button_tops[tag - 1] + 35};
}

超级按钮EX* nav_button(int tag) {
    // Null when the unit found by tag is not a 超级按钮EX.
    return dynamic_cast<超级按钮EX*>(core_find_unit_by_tag(main_window(), tag));
}

int current_page() {
    // Reads the page index of the main window's page control named 选择夹EX1.
    return platform::window_unit<选择夹EX>(main_window(), "选择夹EX1")->page_control_current_page();
}

// Waits for the fades and lets their posted writes take effect.
using test_support::settle;

void click_through_window(int tag) {
    CoreWindow* w = platform::live_window(main_window());
    // The click goes to the native window at a position, as a user's would, so a modal window can
    // block it and the button under that point receives it.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, button_centre(tag));
    QCoreApplication::processEvents();
}

void close_window(const window_layout& layout) {
    if (CoreWindow* w = platform::live_window(layout))
        w->close();
    // Delivers pending deferred deletes at once rather than waiting for the next event loop round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// QFETCH and the data columns need these pointer types registered with the meta-type system.
Q_DECLARE_METATYPE(const byte_set*)
Q_DECLARE_METATYPE(const window_layout*)

class sidebar_test : public QObject {
    Q_OBJECT

public slots:
    // Called by name through QDesktopServices for every https link; it records the URL instead of
    // opening it.
    void open_link(const QUrl& url) { links_.append(url); }

private slots:
    void initTestCase() {
        // Handlers and globals are made once for all test functions.
        bind_program_events();
        init_globals();
        QDesktopServices::setUrlHandler("https", this, "open_link");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }
    void init() {
        // Each test function starts with an empty record of links and a freshly shown main window.
        links_.clear();
        show_start_window(main_window());
        // Clicks are made only once the window is exposed, so they reach it.
        QVERIFY(QTest::qWaitForWindowExposed(platform::live_window(main_window())));
        settle();
    }
    // Closing every window lets the next init show a new main window.
    void cleanup() { test_support::close_windows(); }

    // Each row gives a sidebar tag and what it should select. Tags and pages differ past 3: tag 4
    // goes to page 5, tag 5 to page 6 and tag 6 to page 4. Only tags 2 and 3 show the toolbar.
    void click_selects_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("page");
        QTest::addColumn<const byte_set*>("green");
        QTest::addColumn<bool>("toolbar_shown");
        QTest::addColumn<QString>("link");
        QTest::addColumn<const window_layout*>("modal");

        QTest::newRow("欢迎使用") << 1 << 1 << &nav_document_green_png() << false << QString()
                                  << static_cast<const window_layout*>(nullptr);
        QTest::newRow("储存密码") << 2 << 2 << &nav_key_green_png() << true << QString()
                                  << static_cast<const window_layout*>(nullptr);
        QTest::newRow("记录其他") << 3 << 3 << &nav_box_green_png() << true << QString()
                                  << static_cast<const window_layout*>(nullptr);
        QTest::newRow("加入Q群") << 4 << 5 << &nav_persons_green_png() << false
                                 << QString(group_join_link)
                                 << static_cast<const window_layout*>(nullptr);
        QTest::newRow("赞助青禾") << 5 << 6 << &nav_coin_green_png() << false << QString()
                                  << &sponsor_window();
        QTest::newRow("关于作者") << 6 << 4 << &nav_box_green_png() << false << QString()
                                  << &about_window();
    }
    void click_selects() {
        QFETCH(int, tag);
        QFETCH(int, page);
        QFETCH(const byte_set*, green);
        QFETCH(bool, toolbar_shown);
        QFETCH(QString, link);
        QFETCH(const window_layout*, modal);

        click_through_window(tag);
        // Settling lets the fades finish and their posted writes land before anything is read.
        settle();

        // Exactly the clicked button has selected 1, the selected text colour and its green icon;
        // each other button has 0, the other colour and its normal icon from nav_normal_pngs at t
        // - 1.
        for (int t = 1; t <= 6; ++t) {
            超级按钮EX* b = nav_button(t);
            const bool chosen = t == tag;
            QCOMPARE(b->super_button_selected(), chosen ? 1 : 0);
            QCOMPARE(b->super_button_text_colour(), chosen ? 0x4CCE51 : 0x867D6F);
            QVERIFY(b->super_button_icon() == (chosen ? *green : nav_normal_pngs()[t - 1].get()));
        }
        QCOMPARE(current_page(), page);

        auto* toolbar = platform::window_unit<工具条EX>(main_window(), "工具条EX1");
        auto* line = platform::window_unit<图片框EX>(main_window(), "图片框EX4");
        // The toolbar and the line picture 图片框EX4 show together at opacity 255, or hide together
        // at 0.
        QCOMPARE(toolbar->toolbar_visible(), toolbar_shown ? 1 : 0);
        QCOMPARE(toolbar->toolbar_opacity(), toolbar_shown ? 255 : 0);
        QCOMPARE(toolbar->isVisible(), toolbar_shown);
        QCOMPARE(line->isVisible(), toolbar_shown);
        QCOMPARE(line->picture_box_opacity(), toolbar_shown ? 255 : 0);

        // An empty expected link means no link was handed over; otherwise exactly one link, with
        // that URL.
        if (link.isEmpty())
            QVERIFY(links_.isEmpty());
        else
            QCOMPARE(links_, QList<QUrl>{QUrl(link)});

        // Of the about and sponsor windows, only the row's expected one is live, and it is shown
        // and modal.
        for (const window_layout* w : {&about_window(), &sponsor_window()}) {
            CoreWindow* open = platform::live_window(*w);
            QCOMPARE(open != nullptr, w == modal);
            if (open) {
                QVERIFY(open->isVisible());
                QVERIFY(open->isModal());
            }
        }
        // The main window stays shown even while a modal window is open.
        QVERIFY(platform::live_window(main_window())->isVisible());
    }

    // A modal window blocks the main window: a click on another sidebar button does nothing,
    // and the button stays selected once the window has closed.
    void modal_window_blocks_main_window_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("page");
        QTest::addColumn<const window_layout*>("modal");
        QTest::newRow("关于作者") << 6 << 4 << &about_window();
        QTest::newRow("赞助青禾") << 5 << 6 << &sponsor_window();
    }
    void modal_window_blocks_main_window() {
        QFETCH(int, tag);
        QFETCH(int, page);
        QFETCH(const window_layout*, modal);

        click_through_window(tag);
        QVERIFY(platform::live_window(*modal));
        // The modal window must be exposed before the second click, or the click could reach the
        // main window first.
        QVERIFY(QTest::qWaitForWindowExposed(platform::live_window(*modal)));
        click_through_window(2);
        settle();
        // The blocked click leaves button 2 unselected, and the earlier button and its page
        // unchanged.
        QCOMPARE(nav_button(2)->super_button_selected(), 0);
        QCOMPARE(nav_button(tag)->super_button_selected(), 1);
        QCOMPARE(current_page(), page);

        // Closing the modal window does not undo its button's selection or change the page.
        close_window(*modal);
        settle();
        QVERIFY(!platform::live_window(*modal));
        QCOMPARE(nav_button(tag)->super_button_selected(), 1);
        QCOMPARE(current_page(), page);

        // The main window takes clicks again.
        click_through_window(2);
        // Button 2 now takes the click, and the earlier button is deselected.
        settle();
        QCOMPARE(nav_button(2)->super_button_selected(), 1);
        QCOMPARE(nav_button(tag)->super_button_selected(), 0);
        QCOMPARE(current_page(), 2);
    }

    // Clicking the selected button again writes everything again and leaves it as it was.
    void second_click_on_selected_button() {
        click_through_window(2);
        settle();
        click_through_window(2);
        settle();
        // Adding up all six selected flags checks that the second click selected nothing more.
        int selected = 0;
        for (int t = 1; t <= 6; ++t)
            selected += nav_button(t)->super_button_selected();
        QCOMPARE(selected, 1);
        QCOMPARE(nav_button(2)->super_button_selected(), 1);
        QCOMPARE(current_page(), 2);
        // Page 2 shows the toolbar at full opacity, as the first click left it.
        QCOMPARE(platform::window_unit<工具条EX>(main_window(), "工具条EX1")->toolbar_opacity(),
                 255);
    }

    // Each group-join click hands the link over once more.
    void join_group_twice() {
        click_through_window(4);
        // No settle between the clicks: each click hands the link over on its own.
        click_through_window(4);
        settle();
        const QUrl link{QString(group_join_link)};
        // The parentheses keep the braced list's comma from splitting the macro's arguments.
        QCOMPARE(links_, (QList<QUrl>{link, link}));
    }

private:
    // URLs received by open_link since init cleared the list.
    QList<QUrl> links_;
};

// QTEST_MAIN makes the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(sidebar_test)
#include "sidebar_test.moc"
