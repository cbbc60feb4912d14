// Windows built from layout tables: stacking order, pages, tags, the created event, one
// non-modal window, modal blocking, event binding and the plain components' drawing.
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/plain_picture.h"
#include "platform/ui/skinned.h"
#include "platform/ui/super_button.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/windows/window.h"
#include "support/window_support.h"

#include <QBuffer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QtTest>
#include <deque>
#include <thread>

namespace {

// Encodes the image as PNG into an in-memory buffer and copies those bytes out, because the
// layouts take pictures only as pointers to encoded byte_set data.
byte_set png_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return byte_set(bytes.begin(), bytes.end());
}

// A picture of one opaque colour, for example 8x8 pure red for red_png; tests read its pixels back
// as exact qRgb values.
byte_set flat_png(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return png_of(image);
}

// Pictures live for the whole run, as the layout's pictures do.
const byte_set& red_png() {
    // A function-local static is built on the first call and kept to the end of the run, so the
    // pointer a layout stores stays valid across rows and tests.
    static const byte_set b = flat_png(8, 8, Qt::red);
    return b;
}
// Same as red_png: one shared 8x8 blue picture whose address stays fixed.
const byte_set& blue_png() {
    static const byte_set b = flat_png(8, 8, Qt::blue);
    return b;
}

// Builds a picture-box unit with its normal-state skin picture set; callers pass nullptr when they
// give the box a fill colour or a content picture instead.
unit_layout picture_box(const char* name, int l, int t, int w, int h,
                        const byte_set* skin_picture) {
    unit_layout u;
    u.kind = unit_class::picture_box;
    u.name = name;
    u.left = l;
    u.top = t;
    u.width = w;
    u.height = h;
    u.look.normal.picture = skin_picture;
    return u;
}

// Every window in these tests lists this frame last, so by the stacking rule checked below the
// other units are drawn over it; the modal test finds it again by the name "窗口EX1".
unit_layout frame_unit(const char* title) {
    unit_layout u;
    u.kind = unit_class::window_frame;
    u.name = "窗口EX1";
    u.width = 60;
    u.height = 60;
    u.text = title;
    return u;
}

// The units keep their vector order, and that order is the stacking order: the first listed is
// drawn on top. Every window here gets the same 300x200 box at (40, 40) unless the caller changes
// it.
window_layout window_of(const char* name, std::vector<unit_layout> units) {
    window_layout w;
    w.name = name;
    w.left = 40;
    w.top = 40;
    w.width = 300;
    w.height = 200;
    w.units = std::move(units);
    return w;
}

// Reads one pixel, in window coordinates, from what the window has actually flushed to its backing
// store rather than from a fresh render.
QRgb pixel(QWidget* w, QPoint p) {
    return test_support::flushed_pixels(*w).pixel(p);
}

// close() alone leaves closed windows waiting for deletion; delivering the pending DeferredDelete
// events here ends them now, so no window from one test is still alive in the next.
void close_all_windows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each slot loads windows from static layouts and checks them through platform lookups, flushed
// pixels or the property observer.
class window_test : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after each test function and after each data row, so every row starts
    // with no top-level windows.
    void cleanup() { close_all_windows(); }

    // Each *_data slot fills the rows for the slot of the same name; QtTest runs that slot once
    // per row.
    void first_listed_unit_is_drawn_on_top_data();
    void first_listed_unit_is_drawn_on_top();
    void units_on_pages_show_only_with_their_page_data();
    void units_on_pages_show_only_with_their_page();
    void start_state_follows_the_table();
    void find_unit_by_tag();
    void created_event_runs_once_with_the_window_built();
    void non_modal_window_is_one_window();
    void closed_window_is_built_afresh();
    void modal_window_blocks_input_to_other_windows();
    void events_run_the_named_handlers();
    void unknown_handler_does_nothing();
    void missing_handlers_are_reported_data();
    void missing_handlers_are_reported();
    void picture_box_fits_its_picture_data();
    void picture_box_fits_its_picture();
    void plain_picture_keeps_aspect_ratio();
    void label_colour_is_bbggrr_data();
    void label_colour_is_bbggrr();
    void label_caption_lines_part_at_cr_lf();
    void label_lines_stand_their_line_height_apart_data();
    void label_lines_stand_their_line_height_apart();
    void picture_box_writes_from_a_thread_arrive_in_order();
    void picture_box_writes_on_the_ui_thread_apply_at_once();
    void skin_piece_drawing_data();
    void skin_piece_drawing();
};

// Each row gives the listing order and the colour expected where the two boxes overlap.
void window_test::first_listed_unit_is_drawn_on_top_data() {
    QTest::addColumn<bool>("red_first");
    QTest::addColumn<QRgb>("overlap");
    QTest::newRow("red listed first") << true << qRgb(255, 0, 0);
    QTest::newRow("blue listed first") << false << qRgb(0, 0, 255);
}

// Red covers x 20 to 79 and blue x 60 to 119, both over y 50 to 109. So (70, 80) lies in both and
// shows the top one, while (30, 80) and (110, 80) lie in one box each.
void window_test::first_listed_unit_is_drawn_on_top() {
    QFETCH(bool, red_first);
    QFETCH(QRgb, overlap);
    // The layouts stay alive after their windows close. reserve(4) means the two rows' push_backs
    // do not reallocate, so the first row's layout keeps its address.
    static std::vector<window_layout> layouts;
    layouts.reserve(4);
    unit_layout red = picture_box("red", 20, 50, 60, 60, &red_png());
    unit_layout blue = picture_box("blue", 60, 50, 60, 60, &blue_png());
    layouts.push_back(window_of("z", red_first ? std::vector{red, blue, frame_unit("z")}
                                               : std::vector{blue, red, frame_unit("z")}));
    // Windows are found through their layout; the non-modal test compares layouts by address, so
    // the reference into the static vector is what gets passed on.
    const window_layout& layout = layouts.back();
    QVERIFY(core_load_window(layout));
    CoreWindow* w = platform::live_window(layout);
    QVERIFY(w);
    QCOMPARE(pixel(w, {70, 80}), overlap);
    QCOMPARE(pixel(w, {30, 80}), qRgb(255, 0, 0));
    QCOMPARE(pixel(w, {110, 80}), qRgb(0, 0, 255));
}

namespace {
// A page control of five pages at (100, 40) with a red box on page 1 and a blue one on page 2.
const window_layout& paged_window() {
    // Built once and reused by every row, so each row loads the same layout object again after
    // cleanup has closed the previous window.
    static const window_layout layout = [] {
        unit_layout on_page1 = picture_box("page1_box", 10, 10, 30, 30, &red_png());
        // parent names the page control by its unit name, and page picks one of its pages. The
        // control starts on page 1.
        on_page1.parent = "选择夹EX1";
        on_page1.page = 1;
        unit_layout on_page2 = picture_box("page2_box", 10, 10, 30, 30, &blue_png());
        on_page2.parent = "选择夹EX1";
        on_page2.page = 2;
        unit_layout control;
        control.kind = unit_class::page_control;
        control.name = "选择夹EX1";
        control.left = 100;
        control.top = 40;
        control.width = 150;
        control.height = 120;
        // Five entries that share one caption still make five pages; page_count counts entries,
        // not distinct captions.
        control.pages = {"默认子夹1", "默认子夹1", "默认子夹1", "默认子夹1", "默认子夹1"};
        // Both boxes are listed before the control so they are drawn above it.
        return window_of("paged", {on_page2, on_page1, control, frame_unit("paged")});
    }();
    return layout;
}
} // namespace

// Page 3 exists but holds nothing. Page 6 lies past the five pages and page 0 lies before the
// first, so neither box may show for them.
void window_test::units_on_pages_show_only_with_their_page_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("first_shown");
    QTest::addColumn<bool>("second_shown");
    QTest::newRow("page 1") << 1 << true << false;
    QTest::newRow("page 2") << 2 << false << true;
    QTest::newRow("empty page 3") << 3 << false << false;
    QTest::newRow("page 6, not defined") << 6 << false << false;
    QTest::newRow("page 0") << 0 << false << false;
}

void window_test::units_on_pages_show_only_with_their_page() {
    QFETCH(int, page);
    QFETCH(bool, first_shown);
    QFETCH(bool, second_shown);
    const window_layout& layout = paged_window();
    QVERIFY(core_load_window(layout));
    // window_unit looks a unit up by the layout and unit name and returns it as the asked type, or
    // null.
    auto* control = platform::window_unit<PageControl>(layout, "选择夹EX1");
    QVERIFY(control);
    QCOMPARE(control->page_count(), 5);
    QCOMPARE(control->page_control_current_page(), 1);
    QWidget* first = platform::live_window(layout)->unit("page1_box");
    QWidget* second = platform::live_window(layout)->unit("page2_box");
    QVERIFY(first && second);
    // Positions are relative to the page, whose corner is the control's.
    QCOMPARE(first->mapTo(platform::live_window(layout), QPoint(0, 0)), QPoint(110, 50));

    // The requested page is applied as given, including the out-of-range rows 0 and 6.
    control->set_page_control_current_page(page);
    QCOMPARE(first->isVisible(), first_shown);
    QCOMPARE(second->isVisible(), second_shown);
    // (120, 60) lies inside both boxes (x 110 to 139, y 50 to 79), so its colour tells which box,
    // if any, is showing.
    QRgb at_box = pixel(platform::live_window(layout), {120, 60});
    QCOMPARE(at_box == qRgb(255, 0, 0), first_shown);
    QCOMPARE(at_box == qRgb(0, 0, 255), second_shown);
}

// The table gives the start state: visible false hides a unit, and opacity is on a 0 to 255 scale
// for picture boxes and labels alike.
void window_test::start_state_follows_the_table() {
    static const window_layout layout = [] {
        unit_layout hidden = picture_box("hidden", 10, 40, 20, 20, &red_png());
        hidden.visible = false;
        hidden.opacity = 0;
        unit_layout faint = picture_box("faint", 40, 40, 20, 20, &red_png());
        faint.opacity = 100;
        unit_layout label;
        label.kind = unit_class::label;
        label.name = "dim_label";
        label.left = 70;
        label.top = 40;
        label.width = 50;
        label.height = 20;
        label.opacity = 128;
        return window_of("start", {hidden, faint, label, frame_unit("start")});
    }();
    QVERIFY(core_load_window(layout));
    CoreWindow* w = platform::live_window(layout);
    auto* hidden = platform::window_unit<PictureBox>(layout, "hidden");
    auto* faint = platform::window_unit<PictureBox>(layout, "faint");
    QVERIFY(hidden && faint);
    QVERIFY(!hidden->isVisible());
    // The property reads back the table's value as an int: 0 for hidden.
    QCOMPARE(hidden->picture_box_visible(), 0);
    QVERIFY(faint->isVisible());
    QCOMPARE(faint->picture_box_opacity(), 100);
    // An opacity of 100 becomes a QGraphicsOpacityEffect of 100/255, about 0.392; multiplying by
    // 255 and rounding gives 100 again.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(faint->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(qRound(effect->opacity() * 255), 100);
    auto* label_effect =
        qobject_cast<QGraphicsOpacityEffect*>(w->unit("dim_label")->graphicsEffect());
    QVERIFY(label_effect);
    QCOMPARE(qRound(label_effect->opacity() * 255), 128);
    // A hidden unit leaves the ground behind it showing.
    QVERIFY(pixel(w, {15, 45}) != qRgb(255, 0, 0));
}

namespace {
// Three labels tagged 1, 2 and 0, listed in the order a, c, b, so that the tag and not the list
// position decides which is found.
const window_layout& tagged_window() {
    static const window_layout layout = [] {
        unit_layout a;
        a.kind = unit_class::label;
        a.name = "tag_one";
        a.left = 10;
        a.top = 40;
        a.width = 40;
        a.height = 20;
        a.tag = 1;
        unit_layout b = a;
        b.name = "tag_two";
        b.top = 70;
        b.tag = 2;
        unit_layout c = a;
        c.name = "no_tag";
        c.top = 100;
        c.tag = 0;
        return window_of("tagged", {a, c, b, frame_unit("tagged")});
    }();
    return layout;
}
} // namespace

void window_test::find_unit_by_tag() {
    const window_layout& layout = tagged_window();
    // The lookup works only on an open window. Before the window is loaded it finds nothing.
    QCOMPARE(core_find_unit_by_tag(layout, 1), nullptr); // not open yet
    QVERIFY(core_load_window(layout));
    QWidget* two = core_find_unit_by_tag(layout, 2);
    QVERIFY(two);
    QCOMPARE(two->objectName(), QString::fromUtf8("tag_two"));
    QCOMPARE(core_find_unit_by_tag(layout, 1)->objectName(), QString::fromUtf8("tag_one"));
    // Tag 0 finds nothing even though no_tag carries it; tag 7 matches no unit.
    QCOMPARE(core_find_unit_by_tag(layout, 0), nullptr);
    QCOMPARE(core_find_unit_by_tag(layout, 7), nullptr);
}

namespace {
// Shared by three tests through count_created; each of those tests resets created_runs before
// loading.
int created_runs = 0;
bool created_saw_its_units = false;
// The label is inserted before the frame so it is drawn on top. created_event names a handler that
// is looked up by string when the window is built.
const window_layout& counted_window() {
    static const window_layout layout = [] {
        window_layout w = window_of("counted", {frame_unit("counted")});
        unit_layout label;
        label.kind = unit_class::label;
        label.name = "标签EX1";
        label.left = 10;
        label.top = 40;
        label.width = 100;
        label.height = 20;
        w.units.insert(w.units.begin(), label);
        w.created_event = "test_on_counted_created";
        return w;
    }();
    return layout;
}
// Looks the label up while the created event runs, which records whether the units already exist
// at that moment.
void count_created() {
    ++created_runs;
    created_saw_its_units = platform::window_unit<Label>(counted_window(), "标签EX1") != nullptr;
}
} // namespace

void window_test::created_event_runs_once_with_the_window_built() {
    created_runs = 0;
    // Handlers are registered by name, with the argument list fixed by the std::function type.
    // Later tests register the same name again.
    platform::register_handler("test_on_counted_created", std::function<void()>(count_created));
    QVERIFY(core_load_window(counted_window()));
    QCOMPARE(created_runs, 1);
    QVERIFY(created_saw_its_units);
    // After pending events are processed the count is still 1, so the created event was not also
    // queued to run a second time.
    QCoreApplication::processEvents();
    QCOMPARE(created_runs, 1);
}

// Loading a layout whose window is still open gives back the same window. The created event does
// not run again, and only one top-level window uses that layout.
void window_test::non_modal_window_is_one_window() {
    created_runs = 0;
    platform::register_handler("test_on_counted_created", std::function<void()>(count_created));
    QVERIFY(core_load_window(counted_window()));
    CoreWindow* first = platform::live_window(counted_window());
    QVERIFY(core_load_window(counted_window()));
    QCoreApplication::processEvents();
    QCOMPARE(platform::live_window(counted_window()), first);
    QCOMPARE(created_runs, 1);
    int instances = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* c = dynamic_cast<CoreWindow*>(w);
        // dynamic_cast skips top-level widgets that are not CoreWindow. The layout is compared by
        // address, so a copy of it would not count.
        if (c && &c->layout() == &counted_window()) {
            ++instances;
        }
    }
    QCOMPARE(instances, 1);
}

// Closing takes the window out of live_window at once, and the deferred delete then ends it. The
// next load builds a new window and runs the created event again, so the count reaches 2.
void window_test::closed_window_is_built_afresh() {
    created_runs = 0;
    platform::register_handler("test_on_counted_created", std::function<void()>(count_created));
    QVERIFY(core_load_window(counted_window()));
    QPointer<CoreWindow> first = platform::live_window(counted_window());
    first->close();
    QCOMPARE(platform::live_window(counted_window()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull()); // closing ends the window
    QVERIFY(core_load_window(counted_window()));
    QVERIFY(platform::live_window(counted_window()));
    QCOMPARE(created_runs, 2);
}

// The modal window sits at (400, 300), clear of the other window's 40 to 340 by 40 to 240, so the
// clicks below land on the other window and not on the modal one.
void window_test::modal_window_blocks_input_to_other_windows() {
    static const window_layout modal_layout = [] {
        window_layout w = window_of("modal", {frame_unit("modal")});
        w.left = 400;
        w.top = 300;
        // Gives the frame's close button a grey fill in its normal state.
        w.units.back().close.normal.fill_argb = 0xff808080;
        return w;
    }();
    static const window_layout closable = [] {
        window_layout w = window_of("closable", {frame_unit("closable")});
        w.units.back().close.normal.fill_argb = 0xff808080;
        return w;
    }();
    QVERIFY(core_load_window(closable));
    QPointer<CoreWindow> other = platform::live_window(closable);
    // Waits until the window is shown on screen, so synthesized clicks reach it.
    QVERIFY(QTest::qWaitForWindowExposed(other));
    auto* frame = other->findChild<WindowFrame*>(QString::fromUtf8("窗口EX1"));
    QVERIFY(frame);
    QPoint close_button = frame->close_rect().center();

    // The second argument asks for a modal load, which the window reports as application-modal.
    QVERIFY(core_load_window(modal_layout, true));
    QPointer<CoreWindow> modal = platform::live_window(modal_layout);
    QVERIFY(modal);
    QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
    QVERIFY(QTest::qWaitForWindowExposed(modal));

    // While the modal window is open the click on the other window's close button is blocked: that
    // window stays alive and visible.
    QTest::mouseClick(other->windowHandle(), Qt::LeftButton, {}, close_button);
    QCoreApplication::processEvents();
    QVERIFY(other);
    QVERIFY(other->isVisible());

    // Once the modal window is closed and deleted, the same click closes the other window, and the
    // deferred delete ends it.
    modal->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(other->windowHandle(), Qt::LeftButton, {}, close_button);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(other.isNull());
}

namespace {
// Log of handler runs, shared by the event tests and cleared before use.
std::vector<std::string> handled;
}

// The button's click runs a handler that takes nothing. The toolbar runs a handler that takes the
// button number.
void window_test::events_run_the_named_handlers() {
    static const window_layout layout = [] {
        unit_layout button;
        button.kind = unit_class::super_button;
        button.name = "超级按钮EX_测试";
        button.left = 10;
        button.top = 40;
        button.width = 100;
        button.height = 60;
        // Tag 3 lets the test find the button through core_find_unit_by_tag.
        button.tag = 3;
        button.text = "按钮";
        button.event = "test_on_button_clicked";
        unit_layout bar;
        bar.kind = unit_class::toolbar;
        bar.name = "工具条EX1";
        bar.left = 120;
        bar.top = 40;
        bar.width = 170;
        bar.height = 48;
        bar.items = {toolbar_item{"一", nullptr, 80}, toolbar_item{"二", nullptr, 80}};
        bar.event = "test_on_toolbar_button";
        return window_of("events", {button, bar, frame_unit("events")});
    }();
    handled.clear();
    platform::register_handler("test_on_button_clicked",
                               std::function<void()>([] { handled.push_back("click"); }));
    platform::register_handler("test_on_toolbar_button", std::function<void(int)>([](int n) {
                                   handled.push_back("toolbar " + std::to_string(n));
                               }));
    QVERIFY(core_load_window(layout));
    auto* button = dynamic_cast<SuperButton*>(core_find_unit_by_tag(layout, 3));
    QVERIFY(button);
    // (50, 30) lies inside the 100x60 button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 30));
    auto* bar = platform::window_unit<Toolbar>(layout, "工具条EX1");
    QVERIFY(bar && bar->on_button);
    // Calls the toolbar's bound callback directly with button 2. The log must show the click first
    // and then "toolbar 2".
    bar->on_button(2);
    QCOMPARE(handled, (std::vector<std::string>{"click", "toolbar 2"}));
}

// Unknown names, a null name and a wrong argument list all leave the program running and run
// nothing.
void window_test::unknown_handler_does_nothing() {
    platform::run_handler("no_such_handler");
    platform::run_handler("no_such_handler", 4);
    platform::run_handler(nullptr);
    platform::register_handler("test_void_only",
                               std::function<void()>([] { handled.push_back("v"); }));
    handled.clear();
    // A handler registered without an argument does not run when it is called with one.
    platform::run_handler("test_void_only", 1); // registered without an argument only
    QVERIFY(handled.empty());
}

// Each row gives the unit's class, its event name, the window's created-event name (an empty
// string binds none) and the warnings expected in order.
void window_test::missing_handlers_are_reported_data() {
    QTest::addColumn<int>("kind"); // the unit's class
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("created_event");
    QTest::addColumn<QStringList>("reported");
    // unit_class values are stored in the rows as int and cast back in the test.
    const int button = int(unit_class::super_button);
    const int toolbar = int(unit_class::toolbar);
    const int label = int(unit_class::label);
    QTest::newRow("all present") << button << "test_takes_nothing"
                                 << "test_takes_nothing" << QStringList{};
    QTest::newRow("toolbar, all present")
        << toolbar << "test_takes_a_number" << QString() << QStringList{};
    QTest::newRow("click, unknown name")
        << button << "test_no_such_handler" << QString()
        << QStringList{R"(window "missing", unit "单元1": no handler "test_no_such_handler" )"
                       "taking nothing"};
    // A plain button's click needs a handler that takes nothing, so one that takes a number is
    // reported under that rule.
    QTest::newRow("click, handler takes a number")
        << int(unit_class::button) << "test_takes_a_number" << QString()
        << QStringList{R"(window "missing", unit "单元1": no handler "test_takes_a_number" )"
                       "taking nothing"};
    // A toolbar needs a handler that takes the button number, so a no-argument one with the right
    // name is still missing.
    QTest::newRow("toolbar, handler takes nothing")
        << toolbar << "test_takes_nothing" << QString()
        << QStringList{R"(window "missing", unit "单元1": no handler "test_takes_nothing" )"
                       "taking a button number"};
    QTest::newRow("created event, unknown name")
        << button << QString() << "test_no_such_handler"
        << QStringList{R"(window "missing": no handler "test_no_such_handler" taking nothing )"
                       "for its created event"};
    // A label has no event, so any event name given to it is reported.
    QTest::newRow("a class without events")
        << label << "test_takes_nothing" << QString()
        << QStringList{R"(window "missing", unit "单元1": its class has no event to run )"
                       R"("test_takes_nothing")"};
}

// A layout that binds a handler the program lacks is told on stderr when the window is built.
void window_test::missing_handlers_are_reported() {
    QFETCH(int, kind);
    QFETCH(QString, event);
    QFETCH(QString, created_event);
    QFETCH(QStringList, reported);
    // Both names are registered before the window is built, so only the rows that ask for a wrong
    // name or argument list produce warnings.
    platform::register_handler("test_takes_nothing", std::function<void()>([] {}));
    platform::register_handler("test_takes_a_number", std::function<void(int)>([](int) {}));

    // A window keeps its layout: each row's layout and names live to the end of the run.
    static std::deque<std::pair<std::string, std::string>> names;
    // A deque's push_back never moves existing elements. Earlier rows' layouts, and the c_str
    // pointers into names, stay valid while their windows may still refer to them.
    static std::deque<window_layout> layouts;
    names.emplace_back(event.toStdString(), created_event.toStdString());
    unit_layout u;
    u.kind = static_cast<unit_class>(kind);
    u.name = "单元1";
    u.width = 100;
    u.height = 30;
    // An empty event string leaves the unit with no event at all, rather than one bound to an
    // empty name.
    u.event = event.isEmpty() ? nullptr : names.back().first.c_str();
    layouts.push_back(window_of("missing", {u, frame_unit("missing")}));
    window_layout& layout = layouts.back();
    layout.created_event = created_event.isEmpty() ? nullptr : names.back().second.c_str();

    std::vector<std::string> expected;
    for (const QString& line : reported) {
        // ignoreMessage makes each expected line a required Qt warning: if it is never emitted,
        // the test fails.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
        expected.push_back(line.toStdString());
    }
    QVERIFY(core_load_window(layout));
    // The window also keeps the same report as a list, in the order the warnings were given.
    QCOMPARE(platform::missing_handlers(layout), expected);
    platform::register_handler("test_takes_nothing", std::function<void()>());
    platform::register_handler("test_takes_a_number", std::function<void(int)>());
}

// Row 1: 800x1 into 205x4 is squeezed to 205 wide and keeps height 1, at y 60 + (4-1)/2 = 61. Row
// 2: 203x87 in 205x85 sits at x 1 and y 40 - 1, and clipping leaves rows 40 to 124. Row 3: 10x10
// in a 30x30 box at (50, 50) is offset by 10.
void window_test::picture_box_fits_its_picture_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("expected"); // where the picture lands, in window coordinates
    // A wide line squeezed to the box's width, keeping its height, centred vertically.
    QTest::newRow("800x1 in 205x4")
        << QSize(800, 1) << QRect(0, 60, 205, 4) << QRect(0, 61, 205, 1);
    // A picture a little larger than its box keeps its size, centred and clipped.
    QTest::newRow("203x87 in 205x85")
        << QSize(203, 87) << QRect(0, 40, 205, 85) << QRect(1, 40, 203, 85);
    QTest::newRow("small picture centred")
        << QSize(10, 10) << QRect(50, 50, 30, 30) << QRect(60, 60, 10, 10);
}

void window_test::picture_box_fits_its_picture() {
    QFETCH(QSize, picture);
    QFETCH(QRect, box);
    QFETCH(QRect, expected);
    // unique_ptr keeps each row's picture and layout at a fixed address while the vectors grow.
    static std::vector<std::unique_ptr<byte_set>> pictures;
    static std::vector<std::unique_ptr<window_layout>> layouts;
    pictures.push_back(
        std::make_unique<byte_set>(flat_png(picture.width(), picture.height(), Qt::red)));
    unit_layout u =
        picture_box("fitted", box.left(), box.top(), box.width(), box.height(), nullptr);
    u.look.normal.fill_argb = 0xff0000ff; // a blue ground where the picture does not reach
    // A content picture, separate from the skin's ground fill set above.
    u.picture = pictures.back().get();
    layouts.push_back(std::make_unique<window_layout>(window_of("fit", {u, frame_unit("fit")})));
    // A height of 300 keeps the lowest box, ending at y 124, inside the window.
    layouts.back()->height = 300;
    QVERIFY(core_load_window(*layouts.back()));
    QImage shot = test_support::flushed_pixels(*platform::live_window(*layouts.back()));
    // Every pixel of the box must be red inside the expected rectangle and blue elsewhere. The
    // first mismatch is reported in hex.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            QRgb want = expected.contains(x, y) ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
            if (shot.pixel(x, y) != want) {
                QFAIL(qPrintable(
                    QString("pixel %1,%2 is %3").arg(x).arg(y).arg(shot.pixel(x, y), 0, 16)));
            }
        }
    }
}

// A 200x100 picture in a 100x100 box at (20, 40) scales to 100x50 and is centred. Columns 20 and
// 119 are its edges, while (70, 50) and (70, 130) fall above and below it.
void window_test::plain_picture_keeps_aspect_ratio() {
    static const byte_set wide = flat_png(200, 100, Qt::green);
    static const window_layout layout = [] {
        unit_layout u;
        u.kind = unit_class::plain_picture;
        u.name = "图片框1";
        u.left = 20;
        u.top = 40;
        u.width = 100;
        u.height = 100;
        u.picture = &wide;
        return window_of("plain", {u, frame_unit("plain")});
    }();
    QVERIFY(core_load_window(layout));
    QImage shot = test_support::flushed_pixels(*platform::live_window(layout));
    // 200x100 into 100x100: 100x50, centred, rows 65 to 114 of the window.
    QCOMPARE(shot.pixel(20, 90), qRgb(0, 255, 0));
    QCOMPARE(shot.pixel(119, 90), qRgb(0, 255, 0));
    QVERIFY(shot.pixel(70, 50) != qRgb(0, 255, 0));
    QVERIFY(shot.pixel(70, 130) != qRgb(0, 255, 0));
}

namespace {
// The bounding box of the pixels that are near the colour, inside the area.
QRect ink(const QImage& image, const QRect& area, QColor colour) {
    // Each channel must be within 60 of the colour, so anti-aliased text edges still count.
    // Joining 1x1 rects grows the bounding box, and the result is an empty QRect when nothing
    // matches.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 60 &&
                std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

// A 16-pixel caption in a 200x120 label at (10, 40). The colour is passed as a bbggrr int, with -1
// for none given.
unit_layout label_unit(const char* caption, int colour) {
    unit_layout u;
    u.kind = unit_class::label;
    u.name = "标签EX1";
    u.left = 10;
    u.top = 40;
    u.width = 200;
    u.height = 120;
    u.text = caption;
    u.font_face = "微软雅黑";
    u.font_size = 16;
    u.text_colour = colour;
    return u;
}
} // namespace

void window_test::label_colour_is_bbggrr_data() {
    QTest::addColumn<int>("bbggrr");
    QTest::addColumn<QColor>("colour");
    // In bbggrr the low byte is red, so 0x0000FF is red and 0xFF0000 is blue.
    QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("not given: black") << -1 << QColor(0, 0, 0);
}

void window_test::label_colour_is_bbggrr() {
    QFETCH(int, bbggrr);
    QFETCH(QColor, colour);
    static std::vector<std::unique_ptr<window_layout>> layouts;
    layouts.push_back(std::make_unique<window_layout>(
        window_of("label", {label_unit("HHH", bbggrr), frame_unit("label")})));
    QVERIFY(core_load_window(*layouts.back()));
    QImage shot = test_support::flushed_pixels(*platform::live_window(*layouts.back()));
    // Ink wider than 10 pixels shows the text was drawn in the expected colour. Its left edge
    // below 20 and top edge below 60 put it near the label's corner at (10, 40).
    QRect found = ink(shot, QRect(10, 40, 200, 120), colour);
    QVERIFY(found.width() > 10);
    // Top-left aligned.
    QVERIFY(found.left() < 20);
    QVERIFY(found.top() < 60);
}

void window_test::label_caption_lines_part_at_cr_lf() {
    static const window_layout layout =
        window_of("lines", {label_unit("HHH", 0), frame_unit("lines")});
    QVERIFY(core_load_window(layout));
    auto* label = platform::window_unit<Label>(layout, "标签EX1");
    QVERIFY(label);
    QImage one = test_support::flushed_pixels(*platform::live_window(layout));
    QRect one_line = ink(one, QRect(10, 40, 200, 120), Qt::black);

    text caption = "HHH\r\nHHH";
    label->set_label_caption(caption);
    caption[0] = 'X'; // the label keeps its own copy
    QCOMPARE(label->label_caption(), text("HHH\r\nHHH"));
    QImage two = test_support::flushed_pixels(*platform::live_window(layout));
    QRect two_lines = ink(two, QRect(10, 40, 200, 120), Qt::black);
    // The second line repeats the first, so left edge and width match. The height grows past twice
    // one line's height because the gap between lines adds to it.
    QCOMPARE(two_lines.left(), one_line.left());
    QVERIFY(two_lines.height() > 2 * one_line.height());
    QCOMPARE(two_lines.width(), one_line.width());
}

void window_test::label_lines_stand_their_line_height_apart_data() {
    QTest::addColumn<int>("line_height");
    QTest::newRow("the font's own") << 0;
    QTest::newRow("14 pixels") << 14;
    QTest::newRow("30 pixels") << 30;
}

// Three lines of a red 16-pixel text: each begins the layout's line height below the one before
// it, or as far as the font sets lines apart when the layout gives none; every line in red.
void window_test::label_lines_stand_their_line_height_apart() {
    // A line height of 0 means the font's own lineSpacing sets the pitch.
    QFETCH(int, line_height);
    static std::deque<window_layout> layouts;
    unit_layout u = label_unit("HHH\r\nHHH\r\nHHH", 0x0000FF);
    u.line_height = line_height;
    layouts.push_back(window_of("pitch", {u, frame_unit("pitch")}));
    QVERIFY(core_load_window(layouts.back()));
    CoreWindow* w = platform::live_window(layouts.back());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QImage shot = test_support::flushed_pixels(*w);
    // The first row of each line's ink.
    QList<int> tops;
    bool in_line = false;
    // Scans the label row by row. A red-inked row that follows a row without ink starts a line, so
    // with three lines three tops are recorded.
    for (int y = 40; y < 160; ++y) {
        const bool inked = !ink(shot, QRect(10, y, 200, 1), Qt::red).isEmpty();
        if (inked && !in_line)
            tops << y;
        in_line = inked;
    }
    const int pitch =
        line_height > 0
            ? line_height
            : QFontMetrics(platform::window_unit<Label>(layouts.back(), "标签EX1")->font())
                  .lineSpacing();
    QCOMPARE(tops.size(), 3);
    QCOMPARE(tops[1] - tops[0], pitch);
    QCOMPARE(tops[2] - tops[1], pitch);
}

namespace {
// One write the observer saw: the unit, the property, the value and whether it ran on the UI
// thread. The defaulted == lets whole vectors be compared.
struct recorded_write {
    QWidget* unit;
    std::string property;
    int value;
    bool on_ui_thread;
    bool operator==(const recorded_write&) const = default;
};

// A 200x1 black line at y 60 that starts hidden and fully transparent.
const window_layout& line_window() {
    static const window_layout layout = [] {
        unit_layout line = picture_box("图片框EX4", 10, 60, 200, 1, nullptr);
        line.look.normal.fill_argb = 0xff000000;
        line.visible = false;
        line.opacity = 0;
        return window_of("line", {line, frame_unit("line")});
    }();
    return layout;
}
} // namespace

// The expected writes are visible 1, opacity 0 to 255 in steps of 15 (18 values), the same 18
// values back down, then visible 0: 38 writes in all, each applied on the UI thread.
void window_test::picture_box_writes_from_a_thread_arrive_in_order() {
    QVERIFY(core_load_window(line_window()));
    auto* line = platform::window_unit<PictureBox>(line_window(), "图片框EX4");
    QVERIFY(line);
    std::vector<recorded_write> seen;
    platform::set_property_observer([&](QWidget* unit, const char* property, int value) {
        seen.push_back({unit, property, value, QThread::currentThread() == qApp->thread()});
    });
    std::vector<recorded_write> expected;
    expected.push_back({line, "picture_box_visible", 1, true});
    for (int v = 0; v <= 255; v += 15) {
        expected.push_back({line, "picture_box_opacity", v, true});
    }
    for (int v = 255; v >= 0; v -= 15) {
        expected.push_back({line, "picture_box_opacity", v, true});
    }
    expected.push_back({line, "picture_box_visible", 0, true});

    // The worker finishes all its writes before any event is processed here.
    std::thread worker([line] {
        line->set_picture_box_visible(1);
        for (int v = 0; v <= 255; v += 15) {
            line->set_picture_box_opacity(v);
        }
        for (int v = 255; v >= 0; v -= 15) {
            line->set_picture_box_opacity(v);
        }
        line->set_picture_box_visible(0);
    });
    worker.join();
    // The values read back at once; the widget changes wait for the UI thread.
    QCOMPARE(line->picture_box_visible(), 0);
    QCOMPARE(line->picture_box_opacity(), 0);
    // Nothing has reached the widget yet: the worker's writes wait as posted events.
    QVERIFY(seen.empty());
    // Delivers the queued writes on this thread, in the order they were posted.
    QCoreApplication::sendPostedEvents();
    // The observer captures seen by reference, so it is cleared before seen goes out of scope.
    platform::set_property_observer({});
    QCOMPARE(seen.size(), expected.size());
    QVERIFY(seen == expected);
    QVERIFY(line->isHidden());
}

// On the UI thread each write reaches the widget at once. Two writes give two observer calls, and
// (100, 60) on the line turns black and then not black again at opacity 0.
void window_test::picture_box_writes_on_the_ui_thread_apply_at_once() {
    QVERIFY(core_load_window(line_window()));
    CoreWindow* w = platform::live_window(line_window());
    auto* line = platform::window_unit<PictureBox>(line_window(), "图片框EX4");
    QVERIFY(line);
    std::vector<recorded_write> seen;
    // Records true without checking the thread, since every call here comes from the UI thread.
    platform::set_property_observer([&](QWidget* unit, const char* property, int value) {
        seen.push_back({unit, property, value, true});
    });
    line->set_picture_box_visible(1);
    line->set_picture_box_opacity(255);
    platform::set_property_observer({});
    QVERIFY(line->isVisible());
    QCOMPARE(seen.size(), std::size_t(2));
    QCOMPARE(pixel(w, {100, 60}), qRgb(0, 0, 0));
    line->set_picture_box_opacity(0);
    QVERIFY(pixel(w, {100, 60}) != qRgb(0, 0, 0));
}

// With 2-pixel margins the border keeps its width: x 0 to 1, x 38 to 39 and y 28 to 29 stay red,
// while the stretched middle, including x 37, is blue. A fill of 0x80000000 over white gives 255 x
// (1 - 128/255) = 127.
void window_test::skin_piece_drawing_data() {
    QTest::addColumn<bool>("use_picture");
    QTest::addColumn<unsigned>("fill");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");
    // A 10x10 picture: a red border 2 pixels wide around blue, drawn into 40x30 with margins 2.
    QTest::newRow("margin keeps its width") << true << 0u << QPoint(1, 15) << qRgb(255, 0, 0);
    QTest::newRow("right margin") << true << 0u << QPoint(38, 15) << qRgb(255, 0, 0);
    QTest::newRow("just inside the right margin")
        << true << 0u << QPoint(37, 15) << qRgb(0, 0, 255);
    QTest::newRow("middle stretches") << true << 0u << QPoint(20, 15) << qRgb(0, 0, 255);
    QTest::newRow("bottom margin") << true << 0u << QPoint(20, 29) << qRgb(255, 0, 0);
    QTest::newRow("opaque fill") << false << 0xff00ff00u << QPoint(20, 15) << qRgb(0, 255, 0);
    QTest::newRow("half fill over white")
        << false << 0x80000000u << QPoint(20, 15) << qRgb(127, 127, 127);
    QTest::newRow("no fill") << false << 0u << QPoint(20, 15) << qRgb(255, 255, 255);
}

void window_test::skin_piece_drawing() {
    QFETCH(bool, use_picture);
    QFETCH(unsigned, fill);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    static const byte_set bordered = [] {
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QPainter p(&image);
        p.fillRect(2, 2, 6, 6, Qt::blue);
        p.end();
        return png_of(image);
    }();
    skin_piece piece;
    if (use_picture) {
        piece.picture = &bordered;
        // Each margin of 2 pixels keeps its size while the part between the margins stretches.
        piece.left = piece.top = piece.right = piece.bottom = 2;
    }
    piece.fill_argb = fill;
    // The target is filled white so that partly transparent fills blend against a known ground,
    // and with no picture and no fill it stays white.
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    platform::draw_skin_piece(painter, target.rect(), piece);
    painter.end();
    QColor got = target.pixelColor(at);
    QColor want = QColor::fromRgb(expected);
    // Allows 1 per channel for rounding when colours are blended and scaled.
    QVERIFY2(std::abs(got.red() - want.red()) <= 1 && std::abs(got.green() - want.green()) <= 1 &&
                 std::abs(got.blue() - want.blue()) <= 1,
             qPrintable(got.name()));
}

// Creates the application object and runs each private slot, with the _data rows and cleanup in
// between.
QTEST_MAIN(window_test)
#include "platform_window_test.moc"
