// The four windows built from their layouts: what a person sees of them at start, and the points
// of the layout the program relies on (tags, pages, toolbar buttons, bound events).
#include "layout/windows.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/super_button.h"
#include "platform/ui/super_list_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/window.h"

#include "support/test_support.h"
#include "support/window_support.h"

#include <QImage>
#include <QtTest>
#include <string>
#include <vector>

namespace {

const QColor sidebar(20, 29, 38);
const QColor page_ground(240, 242, 239);

// The window as the screen shows it.
QImage grab_window(const window_layout& layout) {
    CoreWindow* w = platform::live_window(layout);
    return w ? test_support::flushed_pixels(*w) : QImage();
}

// Dark pixels (text) inside a rectangle of an image.
int dark_pixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                ++n;
            }
        }
    }
    return n;
}

} // namespace

class layout_windows_test : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(core_load_window(main_window())); }
    void cleanup() { test_support::close_windows(); }

    void main_window_place_and_size() {
        CoreWindow* w = platform::live_window(main_window());
        QVERIFY(w);
        QCOMPARE(w->pos(), QPoint(50, 50));
        QCOMPARE(w->size(), QSize(926, 618));
        QCOMPARE(grab_window(main_window()).size(), QSize(926, 618));
    }

    void sidebar_is_one_dark_band() {
        const QImage image = grab_window(main_window());
        // Logo box, the six buttons and the bottom box, top to bottom, at the left edge; the two
        // separator lines (rows 82-85 and 431-434) cross the band and are left out here.
        for (int y : {0,   40,  81,  86,  100, 154, 200, 223, 292, 330, 356,
                      400, 425, 430, 435, 470, 495, 496, 540, 560, 600, 617}) {
            QCOMPARE(QColor(image.pixel(2, y)), sidebar);
        }
        // Where the separator lines are opaque, in the middle of the band, they are light.
        for (int y : {83, 432}) {
            const QColor c(image.pixel(102, y));
            QVERIFY2(c.red() > 180 && c.green() > 180 && c.blue() > 180,
                     qPrintable(QString("row %1: %2").arg(y).arg(c.name())));
        }
    }

    void content_area_shows_page_ground() {
        const QImage image = grab_window(main_window());
        // Right of the sidebar, on the page control and beside it; the toolbar (around 300, 60)
        // and its black line (row 85) are hidden at start.
        for (QPoint p : {QPoint(215, 300), QPoint(230, 110), QPoint(600, 550), QPoint(900, 600),
                         QPoint(300, 60), QPoint(400, 85), QPoint(920, 85)}) {
            QCOMPARE(QColor(image.pixel(p)), page_ground);
        }
    }

    void toolbar_and_its_line_hidden_at_start() {
        CoreWindow* w = platform::live_window(main_window());
        QVERIFY(!w->unit("工具条EX1")->isVisible());
        QVERIFY(!w->unit("图片框EX4")->isVisible());
        QVERIFY(w->unit("标签EX1")->isVisible());
    }

    void tags_find_the_six_sidebar_buttons() {
        std::vector<std::string> clicked;
        const char* handlers[] = {"on_nav_welcome_clicked",       "on_nav_stored_passwords_clicked",
                                  "on_nav_record_others_clicked", "on_nav_join_group_clicked",
                                  "on_nav_sponsor_clicked",       "on_nav_about_clicked"};
        for (const char* h : handlers) {
            platform::register_handler(
                h, std::function<void()>([&clicked, h] { clicked.emplace_back(h); }));
        }
        int previous_top = -1;
        for (int tag = 1; tag <= 6; ++tag) {
            auto* button = dynamic_cast<SuperButton*>(core_find_unit_by_tag(main_window(), tag));
            QVERIFY2(button, qPrintable(QString("tag %1").arg(tag)));
            QVERIFY(button->isVisible());
            QVERIFY(!button->super_button_selected());
            // Top to bottom in tag order, each in the sidebar.
            QVERIFY(button->y() > previous_top);
            previous_top = button->y();
            QCOMPARE(button->x(), 0);
            QCOMPARE(button->width(), 205);
            // The bound handler runs on a click in the part no other button covers.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 35));
            QCOMPARE(clicked.size(), std::size_t(tag));
            QCOMPARE(clicked.back(), std::string(handlers[tag - 1]));
        }
        QVERIFY(!core_find_unit_by_tag(main_window(), 7));
        for (const char* h : handlers) {
            platform::register_handler(h, std::function<void()>());
        }
    }

    void welcome_on_page_one_list_on_page_two() {
        CoreWindow* w = platform::live_window(main_window());
        auto* pages = dynamic_cast<PageControl*>(w->unit("选择夹EX1"));
        QVERIFY(pages);
        QCOMPARE(pages->page_count(), 5);
        QCOMPARE(pages->page_control_current_page(), 1);
        auto* welcome = dynamic_cast<Label*>(w->unit("标签EX2"));
        auto* list = dynamic_cast<SuperListBox*>(w->unit("超级列表框EX1"));
        QVERIFY(welcome && list);
        QVERIFY(welcome->label_caption().find(gbk("青禾密码管理器")) != text::npos);
        QVERIFY(welcome->isVisible());
        QVERIFY(!list->isVisible());
        // The welcome text is drawn in black where its label stands on the page.
        const QRect welcome_box(221 + 31, 101 + 32, 627, 296);
        QVERIFY(dark_pixels(grab_window(main_window()), welcome_box) > 200);

        pages->set_page_control_current_page(2);
        QVERIFY(list->isVisible());
        QVERIFY(!welcome->isVisible());
        QCOMPARE(list->mapTo(w, QPoint(0, 0)), QPoint(221, 101));
        QCOMPARE(dark_pixels(grab_window(main_window()), welcome_box), 0);
    }

    void toolbar_has_four_buttons() {
        CoreWindow* w = platform::live_window(main_window());
        auto* toolbar = dynamic_cast<Toolbar*>(w->unit("工具条EX1"));
        QVERIFY(toolbar);
        toolbar->set_toolbar_visible(1);
        toolbar->set_toolbar_opacity(255);
        QVERIFY(toolbar->isVisible());
        std::vector<int> pressed;
        platform::register_handler("on_toolbar_button_clicked",
                                   std::function<void(int)>([&](int n) { pressed.push_back(n); }));
        for (int n = 1; n <= 4; ++n) {
            QTest::mouseClick(toolbar, Qt::LeftButton, {}, toolbar->button_rect(n).center());
        }
        // Right of the fourth button there is none.
        const QRect fourth = toolbar->button_rect(4);
        QTest::mouseClick(toolbar, Qt::LeftButton, {}, fourth.center() + QPoint(fourth.width(), 0));
        platform::register_handler("on_toolbar_button_clicked", std::function<void(int)>());
        QCOMPARE(pressed, (std::vector<int>{1, 2, 3, 4}));
        // Visible, the toolbar shows its captions and icons over the page ground.
        const QImage image = grab_window(main_window());
        bool drawn = false;
        for (int x = 240; x < 240 + 440 && !drawn; ++x) {
            drawn = QColor(image.pixel(x, 61)) != page_ground;
        }
        QVERIFY(drawn);
    }

    void secondary_windows_size_and_title_data() {
        QTest::addColumn<const window_layout*>("layout");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::newRow("add") << &add_record_window() << QSize(281, 199)
                             << QStringLiteral("青禾密码管理器");
        QTest::newRow("about") << &about_window() << QSize(541, 285) << QStringLiteral("关于作者");
        QTest::newRow("sponsor") << &sponsor_window() << QSize(627, 310)
                                 << QStringLiteral("赞助青禾");
    }
    void secondary_windows_size_and_title() {
        QFETCH(const window_layout*, layout);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        QVERIFY(core_load_window(*layout, layout != &add_record_window()));
        CoreWindow* w = platform::live_window(*layout);
        QVERIFY(w);
        QCOMPARE(w->pos(), QPoint(50, 50));
        QCOMPARE(w->size(), size);
        QCOMPARE(w->windowTitle(), title);
        // Something besides the frame is drawn: the window is not one flat colour.
        const QImage image = test_support::flushed_pixels(*w);
        const QRgb corner = image.pixel(size.width() / 2, size.height() - 40);
        bool varied = false;
        for (int y = 40; y < size.height() - 10 && !varied; y += 3) {
            for (int x = 10; x < size.width() - 10 && !varied; x += 3) {
                varied = image.pixel(x, y) != corner;
            }
        }
        QVERIFY(varied);
    }

    // The about text's seventeen lines show whole inside the label's box (left -38, top 32,
    // 366 x 248; the part left of the window's edge is not on the screen): seventeen bands of ink,
    // each as tall as a line of the font draws, none cut by the box's bottom edge.
    void about_text_shows_every_line_whole() {
        QVERIFY(core_load_window(about_window(), true));
        CoreWindow* w = platform::live_window(about_window());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage image = test_support::flushed_pixels(*w);
        const QRect box = QRect(-38, 32, 366, 248) & w->rect();
        // The rows of the box that hold ink, in bands of touching rows.
        QList<QPair<int, int>> bands;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            if (dark_pixels(image, QRect(box.left(), y, box.width(), 1)) == 0)
                continue;
            if (!bands.isEmpty() && bands.last().second == y - 1)
                bands.last().second = y;
            else
                bands.append({y, y});
        }
        QStringList seen;
        for (const auto& band : bands)
            seen << QString("%1-%2").arg(band.first).arg(band.second);
        const QString shown = "ink rows " + seen.join(' ');
        QVERIFY2(bands.size() == 17, qPrintable(shown));
        // The last line, "感谢您的支持！", ends above the box's bottom edge and is as tall as the
        // line before it.
        const auto [last_top, last_bottom] = bands.last();
        const auto [before_top, before_bottom] = bands[15];
        QVERIFY2(last_bottom < box.bottom(), qPrintable(shown));
        QVERIFY2(last_bottom - last_top >= before_bottom - before_top, qPrintable(shown));
    }

    void add_record_window_binds_its_events() {
        int created = 0, added = 0;
        platform::register_handler("on_add_window_created",
                                   std::function<void()>([&] { ++created; }));
        platform::register_handler("on_add_record_clicked",
                                   std::function<void()>([&] { ++added; }));
        QVERIFY(core_load_window(add_record_window()));
        QCOMPARE(created, 1);
        CoreWindow* w = platform::live_window(add_record_window());
        for (const char* box : {"编辑框EX1", "编辑框EX2", "编辑框EX3"}) {
            QVERIFY(w->unit(box) && w->unit(box)->isVisible());
        }
        QWidget* add = w->unit("按钮EX1");
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(added, 1);
        platform::register_handler("on_add_window_created", std::function<void()>());
        platform::register_handler("on_add_record_clicked", std::function<void()>());
    }
};

QTEST_MAIN(layout_windows_test)
#include "layout_windows_test.moc"
