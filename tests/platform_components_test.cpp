// The super button, toolbar, edit box and button, built from layouts made here and driven with
// the mouse and keyboard; colours read back from the screen as it was last painted.
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/skinned.h"
#include "platform/ui/super_button.h"
#include "platform/ui/toolbar.h"
#include "support/window_support.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// The background colour of every test window; pixels outside the units are compared with it.
const QColor window_colour(240, 242, 239);

// Encodes a size by size square of one colour as PNG bytes through an in-memory QBuffer, so an
// icon drawn on screen can be recognised by its colour alone.
byte_set png_of(const QColor& colour, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return byte_set(bytes.begin(), bytes.end());
}

// A skin piece that sets only fill_argb, so every pixel of that state's skin has exactly this
// colour.
skin_piece flat(unsigned argb) {
    skin_piece piece;
    piece.fill_argb = argb;
    return piece;
}

// A top-level window of the light window colour that holds the units under test.
std::unique_ptr<QWidget> make_window(int width, int height) {
    auto window = std::make_unique<QWidget>();
    // Without auto-fill, the palette's Window colour would not be painted, and pixels outside the
    // units would not equal window_colour.
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, window_colour);
    window->setPalette(palette);
    window->resize(width, height);
    return window;
}

// Shows the window; true once it is exposed.
[[nodiscard]] bool show(QWidget& window) {
    window.show();
    // False if the window is not exposed within QTest's default timeout; the tests wrap the call
    // in QVERIFY, because reading pixels from an unexposed window would be meaningless.
    return QTest::qWaitForWindowExposed(&window);
}

// Black at `alpha` over `under`, as a painter blends it.
QColor shaded(const QColor& under, int alpha) {
    // Each channel becomes c * (255 - alpha) / 255, and the + 127 rounds to the nearest integer.
    // For example, alpha 24 over window_colour (240, 242, 239) gives (217, 219, 217).
    auto mix = [alpha](int c) { return (c * (255 - alpha) + 127) / 255; };
    return QColor(mix(under.red()), mix(under.green()), mix(under.blue()));
}

// Allows each channel to differ by at most one; it is used only for blended shades, whose computed
// value can be off by one because of rounding.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

// Both edges are inclusive (QRect's right() and bottom() are the last pixel), colours must match
// exactly, and the search stops at the first match.
bool holds_colour(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

QColor pixel(QWidget& window, const QPoint& at) {
    // Takes a fresh image on every call, so each read sees the painting up to that moment; loops
    // grab one image and read it many times instead.
    return test_support::flushed_pixels(window).pixelColor(at);
}

} // namespace

class components_test : public QObject {
    Q_OBJECT

    // The sidebar button's skin as flat fills: normal, hover, pressed, selected.
    const QColor normal_colour{20, 29, 38}, hover_colour{7, 11, 15}, pressed_colour{11, 16, 20},
        selected_colour{0, 90, 0};
    // The icons have colours that occur in no skin and not in the window, so a pixel of that
    // colour proves the icon was drawn.
    const byte_set grey_icon = png_of(QColor(114, 130, 145), 48);
    const byte_set green_icon = png_of(QColor(79, 208, 79), 48);
    const byte_set toolbar_icon = png_of(QColor(99, 215, 102), 32);

    // Builds the layout of a sidebar button, 205 by 70 with tag 2. The text colour is in BBGGRR
    // order, as the text colour test shows: 0x0000FF draws red. The layout points at the member
    // grey_icon, so the test object must outlive any button built from it.
    unit_layout super_button_layout() const {
        unit_layout u;
        u.kind = unit_class::super_button;
        u.name = "超级按钮EX_储存密码";
        u.width = 205;
        u.height = 70;
        u.tag = 2;
        u.text = "储存密码";
        u.font_face = "微软雅黑";
        u.font_size = 16;
        u.text_colour = 0x887D6F;
        u.picture = &grey_icon;
        u.look.normal = flat(normal_colour.rgba());
        u.look.hover = flat(hover_colour.rgba());
        u.look.pressed = flat(pressed_colour.rgba());
        u.look.selected = flat(selected_colour.rgba());
        return u;
    }

    // Builds a toolbar with four 110-wide items, so button n covers x 110(n - 1) to 110n - 1 in
    // toolbar coordinates; the buttons take 440 of the 686 width, and the rest holds no button.
    // The hover and pressed fills are black at alpha 0x18 = 24 and 0x2F = 47, matching the alphas
    // in the shade test.
    unit_layout toolbar_layout(bool visible, int opacity) const {
        unit_layout u;
        u.kind = unit_class::toolbar;
        u.name = "工具条EX1";
        u.left = 10;
        u.top = 20;
        u.width = 686;
        u.height = 48;
        u.font_face = "微软雅黑";
        u.font_size = 15;
        u.look.hover = flat(0x18000000);
        u.look.pressed = flat(0x2F000000);
        u.visible = visible;
        u.opacity = opacity;
        for (const char* caption : {"增加记录", "修改记录", "删除记录", "置剪切板"})
            u.items.push_back(toolbar_item{caption, &toolbar_icon, 110});
        return u;
    }

    static Toolbar* add_toolbar(QWidget& window, const unit_layout& u) {
        // The window becomes the toolbar's parent and deletes it; the geometry comes from the
        // layout's left, top, width and height.
        auto* toolbar = new Toolbar(u, &window);
        toolbar->setGeometry(u.left, u.top, u.width, u.height);
        return toolbar;
    }

    static unit_layout edit_layout() {
        unit_layout u;
        u.kind = unit_class::edit_box;
        u.name = "编辑框EX1";
        u.width = 140;
        u.height = 26;
        return u;
    }

    static unit_layout button_layout() {
        unit_layout u;
        u.kind = unit_class::button;
        u.name = "按钮EX1";
        u.width = 72;
        u.height = 26;
        u.text = "添加";
        return u;
    }

private slots:
    // Clears the property observer after each test, so a lambda that captured a finished test's
    // locals is never called again.
    void cleanup() { platform::set_property_observer({}); }

    // -- super button --

    void super_button_draws_the_skin_of_its_state_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("normal") << "normal" << normal_colour;
        QTest::newRow("under the pointer") << "hover" << hover_colour;
        QTest::newRow("pressed") << "pressed" << pressed_colour;
        QTest::newRow("selected") << "selected" << selected_colour;
        // Selection wins over hover: a selected button under the pointer still shows the selected
        // skin.
        QTest::newRow("selected under the pointer") << "selected+hover" << selected_colour;
    }
    void super_button_draws_the_skin_of_its_state() {
        QFETCH(QString, state);
        QFETCH(QColor, expected);
        auto window = make_window(300, 100);
        const unit_layout u = super_button_layout();
        auto* button = new SuperButton(u, window.get());
        button->setGeometry(0, 10, 205, 70);
        QVERIFY(show(*window));
        // Moves the pointer to the window's far corner first, so the button starts without hover,
        // wherever the previous row left the pointer.
        QTest::mouseMove(window.get(), QPoint(290, 90));
        if (state.contains("hover"))
            QTest::mouseMove(button, QPoint(180, 35));
        if (state.contains("selected"))
            button->set_super_button_selected(1);
        if (state == "pressed")
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(180, 35));
        // A corner away from icon and caption shows the skin alone.
        QCOMPARE(pixel(*window, QPoint(3, 13)), expected);
        QCOMPARE(pixel(*window, QPoint(200, 75)), expected);
        // Outside the button: the window.
        QCOMPARE(pixel(*window, QPoint(250, 50)), window_colour);
        if (state == "pressed")
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(180, 35));
    }

    void super_button_pointer_leaving_restores_normal_look() {
        auto window = make_window(300, 100);
        const unit_layout u = super_button_layout();
        auto* button = new SuperButton(u, window.get());
        button->setGeometry(0, 0, 205, 70);
        QVERIFY(show(*window));
        QTest::mouseMove(button, QPoint(100, 35));
        // The hover skin appears as soon as the pointer is over the button, and leaving restores
        // normal without any click.
        QCOMPARE(pixel(*window, QPoint(3, 3)), hover_colour);
        QTest::mouseMove(window.get(), QPoint(260, 90));
        QCOMPARE(pixel(*window, QPoint(3, 3)), normal_colour);
    }

    void super_button_keeps_icon_bytes_and_draws_the_icon() {
        auto window = make_window(300, 100);
        const unit_layout u = super_button_layout();
        auto* button = new SuperButton(u, window.get());
        button->setGeometry(0, 0, 205, 70);
        QVERIFY(show(*window));
        // The layout's picture is the start icon, drawn at the left, centred in height.
        QVERIFY(button->super_button_icon() == grey_icon);
        // x = 24 + 24 and y = 35, half of the button's height of 70; this point must lie inside
        // the 48-pixel icon.
        const QPoint icon_middle(24 + 24, 35);
        QCOMPARE(pixel(*window, icon_middle), QColor(114, 130, 145));

        button->set_super_button_icon(green_icon);
        QVERIFY(button->super_button_icon() == green_icon);
        QCOMPARE(pixel(*window, icon_middle), QColor(79, 208, 79));

        // The button keeps its own copy: the caller's bytes may go.
        {
            byte_set temporary = grey_icon;
            // The temporary is destroyed at the closing brace; the reads below prove the button
            // stored the bytes rather than pointing at them.
            button->set_super_button_icon(temporary);
        }
        QVERIFY(button->super_button_icon() == grey_icon);
        QCOMPARE(pixel(*window, icon_middle), QColor(114, 130, 145));
    }

    void super_button_caption_takes_the_text_colour_data() {
        QTest::addColumn<int>("bbggrr");
        QTest::addColumn<QColor>("expected");
        // The low byte is red: 0x4CCE51 gives red 0x51 = 81, green 0xCE = 206 and blue 0x4C = 76,
        // i.e. QColor(81, 206, 76).
        QTest::newRow("selected green") << 0x4CCE51 << QColor(81, 206, 76);
        QTest::newRow("unselected grey") << 0x867D6F << QColor(111, 125, 134);
        QTest::newRow("pure red") << 0x0000FF << QColor(255, 0, 0);
        QTest::newRow("pure blue") << 0xFF0000 << QColor(0, 0, 255);
    }
    void super_button_caption_takes_the_text_colour() {
        QFETCH(int, bbggrr);
        QFETCH(QColor, expected);
        auto window = make_window(300, 100);
        const unit_layout u = super_button_layout();
        auto* button = new SuperButton(u, window.get());
        button->setGeometry(0, 0, 205, 70);
        QVERIFY(show(*window));
        QCOMPARE(button->super_button_text_colour(), 0x887D6F);
        const QRect caption_area(80, 10, 120, 50);
        // Checking for absence first proves that the match found later comes from the new colour,
        // not from the skin or the initial 0x887D6F.
        QVERIFY(!holds_colour(test_support::flushed_pixels(*window), caption_area, expected));
        button->set_super_button_text_colour(bbggrr);
        QCOMPARE(button->super_button_text_colour(), bbggrr);
        QVERIFY(holds_colour(test_support::flushed_pixels(*window), caption_area, expected));
    }

    void super_button_selected_property() {
        QWidget window;
        const unit_layout u = super_button_layout();
        // The window is never shown: the selected property is stored and read back without any
        // painting.
        SuperButton button(u, &window);
        QCOMPARE(button.super_button_selected(), 0);
        button.set_super_button_selected(1);
        QCOMPARE(button.super_button_selected(), 1);
        button.set_super_button_selected(0);
        QCOMPARE(button.super_button_selected(), 0);
    }

    void super_button_click_runs_handler_once() {
        auto window = make_window(300, 100);
        const unit_layout u = super_button_layout();
        auto* button = new SuperButton(u, window.get());
        button->setGeometry(0, 0, 205, 70);
        int clicks = 0;
        button->on_click = [&clicks] { ++clicks; };
        QVERIFY(show(*window));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 35));
        QCOMPARE(clicks, 1);
        // A right click is no click.
        QTest::mouseClick(button, Qt::RightButton, {}, QPoint(100, 35));
        // Only the left button clicks; the count stays at 1 after a right click.
        QCOMPARE(clicks, 1);
    }

    void super_button_press_ending_outside_is_no_click() {
        auto window = make_window(300, 100);
        const unit_layout u = super_button_layout();
        auto* button = new SuperButton(u, window.get());
        button->setGeometry(0, 0, 205, 70);
        int clicks = 0;
        button->on_click = [&clicks] { ++clicks; };
        QVERIFY(show(*window));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 35));
        // x 250 is past the button's width of 205, so the release happens outside the button.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(250, 35));
        QCOMPARE(clicks, 0);
        // Not left pressed either.
        QCOMPARE(pixel(*window, QPoint(3, 3)), normal_colour);
    }

    // -- toolbar --

    void toolbar_click_runs_handler_with_button_number_data() {
        QTest::addColumn<int>("number");
        for (int k = 1; k <= 4; ++k)
            QTest::newRow(qPrintable(QString("button %1").arg(k))) << k;
    }
    void toolbar_click_runs_handler_with_button_number() {
        QFETCH(int, number);
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(true, 255);
        Toolbar* toolbar = add_toolbar(*window, u);
        std::vector<int> got;
        toolbar->on_button = [&got](int n) { got.push_back(n); };
        QVERIFY(show(*window));
        // Button numbers are 1-based: for n = 3, the rectangle starts at x 220.
        QCOMPARE(toolbar->button_rect(number), QRect(110 * (number - 1), 0, 110, 48));
        const QPoint at = toolbar->mapTo(window.get(), toolbar->button_rect(number).center());
        // The click is sent to the window at a mapped point, so Qt's hit testing delivers it to
        // the toolbar as a real click would.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(got, std::vector<int>{number});
    }

    void toolbar_press_and_release_on_different_buttons_is_no_click() {
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(true, 255);
        Toolbar* toolbar = add_toolbar(*window, u);
        int calls = 0;
        toolbar->on_button = [&calls](int) { ++calls; };
        QVERIFY(show(*window));
        QTest::mousePress(toolbar, Qt::LeftButton, {}, toolbar->button_rect(1).center());
        // Pressing on button 1 and releasing on button 2 does not count for either button.
        QTest::mouseRelease(toolbar, Qt::LeftButton, {}, toolbar->button_rect(2).center());
        // Past the last button there is no button.
        QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(600, 24));
        QCOMPARE(calls, 0);
    }

    void toolbar_shades_hovered_and_pressed_button_data() {
        QTest::addColumn<bool>("press");
        QTest::addColumn<int>("alpha");
        // The alphas equal the layout's hover (0x18) and pressed (0x2F) fills.
        QTest::newRow("under the pointer") << false << 24;
        QTest::newRow("pressed") << true << 47;
    }
    void toolbar_shades_hovered_and_pressed_button() {
        QFETCH(bool, press);
        QFETCH(int, alpha);
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(true, 255);
        Toolbar* toolbar = add_toolbar(*window, u);
        QVERIFY(show(*window));
        // Translated by the toolbar's left and top into window coordinates, since pixels are read
        // from the window image.
        const QRect second = toolbar->button_rect(2).translated(u.left, u.top);
        const QRect first = toolbar->button_rect(1).translated(u.left, u.top);
        // Corners of a button lie away from its icon and caption.
        const QPoint corner = second.topLeft() + QPoint(2, 2);
        const QPoint far_corner = second.bottomRight() - QPoint(2, 2);
        // Before any hover, the toolbar paints nothing over the window at a button corner.
        QCOMPARE(pixel(*window, corner), window_colour);

        QTest::mouseMove(toolbar, toolbar->button_rect(2).center());
        if (press)
            QTest::mousePress(toolbar, Qt::LeftButton, {}, toolbar->button_rect(2).center());
        const QImage image = test_support::flushed_pixels(*window);
        const QColor expected = shaded(window_colour, alpha);
        QVERIFY2(near(image.pixelColor(corner), expected),
                 qPrintable(image.pixelColor(corner).name() + " vs " + expected.name()));
        QVERIFY(near(image.pixelColor(far_corner), expected));
        // Only that button is shaded.
        QCOMPARE(image.pixelColor(first.topLeft() + QPoint(2, 2)), window_colour);
        // Button 2's last column is window x 229, so x 232 lies in button 3, which must stay
        // unshaded.
        QCOMPARE(image.pixelColor(second.topRight() + QPoint(3, 2)), window_colour);
        if (press)
            QTest::mouseRelease(toolbar, Qt::LeftButton, {}, toolbar->button_rect(2).center());

        // Leaving the toolbar takes the shade away.
        QTest::mouseMove(window.get(), QPoint(5, 95));
        QCOMPARE(pixel(*window, corner), window_colour);
    }

    void toolbar_draws_icons_and_fades_with_opacity() {
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(true, 255);
        Toolbar* toolbar = add_toolbar(*window, u);
        QVERIFY(show(*window));
        const QColor icon_colour(99, 215, 102);
        for (int n = 1; n <= 4; ++n) {
            const QRect box = toolbar->button_rect(n).translated(u.left, u.top);
            // Each of the four buttons draws its icon somewhere inside its own rectangle.
            QVERIFY(holds_colour(test_support::flushed_pixels(*window), box, icon_colour));
        }
        toolbar->set_toolbar_opacity(0);
        const QRect all(u.left, u.top, u.width, u.height);
        // At opacity 0, no icon pixel remains anywhere in the toolbar, and a point in button 1
        // shows the window colour.
        QVERIFY(!holds_colour(test_support::flushed_pixels(*window), all, icon_colour));
        QCOMPARE(pixel(*window, QPoint(u.left + 50, u.top + 24)), window_colour);
    }

    void toolbar_starts_as_the_layout_says() {
        auto window = make_window(720, 100);
        const unit_layout hidden = toolbar_layout(false, 0);
        Toolbar* toolbar = add_toolbar(*window, hidden);
        QVERIFY(show(*window));
        QCOMPARE(toolbar->toolbar_visible(), 0);
        QCOMPARE(toolbar->toolbar_opacity(), 0);
        // Even after the window is shown, a toolbar laid out as hidden stays hidden and reports 0.
        QVERIFY(!toolbar->isVisible());
        const unit_layout shown = toolbar_layout(true, 255);
        Toolbar* other = add_toolbar(*window, shown);
        // A child added to an already-shown window stays hidden until show() is called, which is
        // Qt's rule for late children.
        other->show();
        QCOMPARE(other->toolbar_visible(), 1);
        QCOMPARE(other->toolbar_opacity(), 255);
        QVERIFY(other->isVisible());
    }

    void toolbar_writes_on_ui_thread_take_effect_at_once() {
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(false, 0);
        Toolbar* toolbar = add_toolbar(*window, u);
        QVERIFY(show(*window));
        std::vector<std::tuple<QWidget*, QString, int>> seen;
        platform::set_property_observer([&seen](QWidget* unit, const char* property, int value) {
            seen.emplace_back(unit, QString::fromUtf8(property), value);
        });
        // On the UI thread, each write reaches the observer at once and in call order, with the
        // widget, the property name and the value.
        toolbar->set_toolbar_visible(1);
        QVERIFY(toolbar->isVisible());
        toolbar->set_toolbar_opacity(120);
        QCOMPARE(seen.size(), std::size_t(2));
        QCOMPARE(seen[0],
                 std::make_tuple(static_cast<QWidget*>(toolbar), QString("toolbar_visible"), 1));
        QCOMPARE(seen[1],
                 std::make_tuple(static_cast<QWidget*>(toolbar), QString("toolbar_opacity"), 120));
    }

    void toolbar_writes_from_worker_arrive_in_order_on_ui_thread() {
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(false, 0);
        Toolbar* toolbar = add_toolbar(*window, u);
        QVERIFY(show(*window));

        struct write {
            QString property;
            int value;
            bool on_ui_thread;
            // A defaulted comparison, so two writes are equal when all three fields are equal.
            bool operator==(const write&) const = default;
        };
        std::vector<write> seen;
        // Remembered so the observer can record whether each write was applied on the UI thread.
        QThread* ui = QThread::currentThread();
        platform::set_property_observer(
            [&seen, ui, toolbar](QWidget* unit, const char* property, int value) {
                if (unit == toolbar)
                    seen.push_back(
                        {QString::fromUtf8(property), value, QThread::currentThread() == ui});
            });

        // A fade in and a fade out as the fade threads write them; each read right after a write
        // gives the value just written.
        std::vector<write> expected;
        bool reads_follow_writes = true;
        // The worker fades in, from 0 to 255 in steps of 15 (18 values), then fades out, from 255
        // to 0 (18 values), then writes visible 0 and 1: 39 writes in all.
        std::thread worker([&] {
            toolbar->set_toolbar_visible(1);
            reads_follow_writes &= toolbar->toolbar_visible() == 1;
            for (int v = 0; v <= 255; v += 15) {
                toolbar->set_toolbar_opacity(v);
                reads_follow_writes &= toolbar->toolbar_opacity() == v;
            }
            for (int v = 255; v >= 0; v -= 15)
                toolbar->set_toolbar_opacity(v);
            toolbar->set_toolbar_visible(0);
            reads_follow_writes &= toolbar->toolbar_visible() == 0;
            toolbar->set_toolbar_visible(1);
            reads_follow_writes &= toolbar->toolbar_visible() == 1;
        });
        // Joined before any check, because the worker writes reads_follow_writes and the toolbar
        // through references.
        worker.join();
        expected.push_back({"toolbar_visible", 1, true});
        for (int v = 0; v <= 255; v += 15)
            expected.push_back({"toolbar_opacity", v, true});
        for (int v = 255; v >= 0; v -= 15)
            expected.push_back({"toolbar_opacity", v, true});
        expected.push_back({"toolbar_visible", 0, true});
        expected.push_back({"toolbar_visible", 1, true});

        QVERIFY(reads_follow_writes);
        // The widget has not changed yet: the writes wait for the UI thread.
        QVERIFY(seen.empty());
        QVERIFY(!toolbar->isVisible());
        // The stored value changed at once on the worker, but the widget itself has not: the
        // property reads 1 while isVisible() is still false.
        QCOMPARE(toolbar->toolbar_visible(), 1);

        // Delivers the writes posted to the toolbar, in order, on this thread; the observer then
        // sees each of them with on_ui_thread true.
        QCoreApplication::sendPostedEvents(toolbar);
        QCOMPARE(seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(seen[i].property, expected[i].property);
            QCOMPARE(seen[i].value, expected[i].value);
            QVERIFY(seen[i].on_ui_thread);
        }
        QVERIFY(toolbar->isVisible());
        // The last opacity written was 0, and the last visible write was 1.
        QCOMPARE(toolbar->toolbar_opacity(), 0);
    }

    void hidden_toolbar_takes_no_click() {
        auto window = make_window(720, 100);
        const unit_layout u = toolbar_layout(false, 0);
        Toolbar* toolbar = add_toolbar(*window, u);
        int calls = 0;
        toolbar->on_button = [&calls](int) { ++calls; };
        QVERIFY(show(*window));
        const QPoint at = toolbar->button_rect(1).center() + QPoint(u.left, u.top);
        // While hidden, the toolbar takes no clicks: the click at button 1's centre goes to the
        // window.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(calls, 0);
        // Shown, even at opacity 0, it does.
        toolbar->set_toolbar_visible(1);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(calls, 1);
    }

    // -- edit box --

    void edit_box_content_is_gbk_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("latin") << QString("user@example.org");
        QTest::newRow("chinese") << QString::fromUtf8("青禾 密码");
        QTest::newRow("spaces kept") << QString("  a b  ");
        QTest::newRow("emoji") << QString::fromUtf8("钥匙🔑");
        // GB18030 encodes every Unicode character, so even characters outside GBK and the emoji
        // have an exact expected byte string.
        QTest::newRow("outside gbk") << QString::fromUtf8("Ꭰ𠀀x");
        // The row mixes CJK letters with a literal '|' and '\', so the expected bytes must match
        // exactly around them.
        QTest::newRow("bar and backslash letters") << QString::fromUtf8("億東|誠\\");
    }
    void edit_box_content_is_gbk() {
        QFETCH(QString, typed);
        QWidget window;
        const unit_layout u = edit_layout();
        EditBox box(u, &window);
        // As an input method hands a typed text over.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QCoreApplication::sendEvent(&box, &commit);
        QCOMPARE(box.text(), typed);
        QStringEncoder gb18030("GB18030");
        const QByteArray expected = gb18030.encode(typed);
        QCOMPARE(QByteArray::fromStdString(box.edit_box_content()), expected);
        // No '?' may appear, since none of the typed texts holds one; a '?' would mean a character
        // was replaced rather than encoded.
        QVERIFY(box.edit_box_content().find('?') == std::string::npos);
    }

    void edit_box_pasted_line_breaks_become_spaces_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor_after");
        // Each CR LF, lone LF or lone CR becomes one space, while LF followed by CR is two breaks
        // and gives two spaces. The cursor ends after the pasted text, e.g. 1 + 3 = 4 for "Xa bY".
        QTest::newRow("CR LF") << "" << 0 << "a\r\nb"
                               << "a b" << 3;
        QTest::newRow("LF") << "" << 0 << "a\nb"
                            << "a b" << 3;
        QTest::newRow("CR") << "" << 0 << "a\rb"
                            << "a b" << 3;
        QTest::newRow("LF CR is two") << "" << 0 << "a\n\rb"
                                      << "a  b" << 4;
        QTest::newRow("two lines") << "" << 0 << "a\r\n\r\nb"
                                   << "a  b" << 4;
        QTest::newRow("trailing") << "" << 0 << "line\r\n"
                                  << "line " << 5;
        QTest::newRow("into the middle") << "XY" << 1 << "a\nb"
                                         << "Xa bY" << 4;
        QTest::newRow("no break") << "XY" << 2 << "ab"
                                  << "XYab" << 4;
    }
    void edit_box_pasted_line_breaks_become_spaces() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, cursor_after);
        auto window = make_window(200, 60);
        const unit_layout u = edit_layout();
        auto* box = new EditBox(u, window.get());
        box->setGeometry(10, 10, 140, 26);
        QVERIFY(show(*window));
        box->setText(before);
        box->setCursorPosition(cursor);
        QGuiApplication::clipboard()->setText(pasted);
        // Ctrl+V pastes the clipboard at the cursor position set above.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), after);
        QCOMPARE(box->cursorPosition(), cursor_after);
        // Every row is ASCII, so toLatin1 gives the bytes the content must equal.
        QCOMPARE(QByteArray::fromStdString(box->edit_box_content()), after.toLatin1());
    }

    void edit_box_set_text_takes_no_line_break() {
        QWidget window;
        const unit_layout u = edit_layout();
        EditBox box(u, &window);
        box.setText("x\r\ny");
        // setText converts line breaks to spaces in the same way a paste does.
        QCOMPARE(box.text(), QString("x y"));
    }

    // Typed keys stop at the limit, as a line edit's own do: a box past it would paint slowly.
    void edit_box_typing_stops_at_the_limit() {
        auto window = make_window(200, 60);
        const unit_layout u = edit_layout();
        auto* box = new EditBox(u, window.get());
        box->setGeometry(10, 10, 140, 26);
        QVERIFY(show(*window));
        // A string of max_text_length 'a's; its prefix leaves room for exactly one more character.
        const QString full(EditBox::max_text_length, u'a');
        box->setFocus();
        box->setText(full.left(EditBox::max_text_length - 1));
        // Keys go to the window handle and reach the box through focus, just as typed keys would.
        QTest::keyClick(window->windowHandle(), Qt::Key_B);
        QCOMPARE(box->text(), full.left(EditBox::max_text_length - 1) + "b");
        // At the limit, 'c' is dropped, so the length stays at max_text_length and the text still
        // ends with 'b'.
        QTest::keyClick(window->windowHandle(), Qt::Key_C);
        QCOMPARE(box->text().size(), EditBox::max_text_length);
        QVERIFY(box->text().endsWith(u'b'));
    }

    void enter_presses_the_one_bound_button_data() {
        QTest::addColumn<int>("bound_buttons");
        QTest::addColumn<int>("unbound_buttons");
        QTest::addColumn<int>("expected_clicks");
        // Enter clicks only when exactly one button has a handler; unbound buttons are ignored,
        // and with two bound buttons neither is clicked.
        QTest::newRow("one bound button") << 1 << 0 << 1;
        QTest::newRow("one bound beside an unbound one") << 1 << 1 << 1;
        QTest::newRow("no bound button") << 0 << 1 << 0;
        QTest::newRow("two bound buttons") << 2 << 0 << 0;
    }
    void enter_presses_the_one_bound_button() {
        QFETCH(int, bound_buttons);
        QFETCH(int, unbound_buttons);
        QFETCH(int, expected_clicks);
        auto window = make_window(281, 199);
        const unit_layout edit = edit_layout();
        const unit_layout add = button_layout();
        auto* box = new EditBox(edit, window.get());
        int clicks = 0;
        // Every button is built from the same layout and is owned by the window.
        for (int i = 0; i < bound_buttons; ++i)
            (new Button(add, window.get()))->on_click = [&clicks] { ++clicks; };
        for (int i = 0; i < unbound_buttons; ++i)
            new Button(add, window.get());
        QVERIFY(show(*window));
        QTest::keyClicks(box, "abc");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(clicks, expected_clicks);
        // Enter adds nothing to the text.
        QCOMPARE(box->text(), QString("abc"));
    }

    // -- button --

    void button_shows_caption_and_click_runs_handler() {
        auto window = make_window(281, 199);
        const unit_layout u = button_layout();
        auto* button = new Button(u, window.get());
        button->setGeometry(177, 142, 72, 26);
        QCOMPARE(button->text(), QString::fromUtf8("添加"));
        int clicks = 0;
        button->on_click = [&clicks] { ++clicks; };
        QVERIFY(show(*window));
        // Window point (213, 155) is the button's origin (177, 142) plus (36, 13), its centre.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(213, 155));
        QCOMPARE(clicks, 1);
        // A press that ends outside is no click.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(36, 13));
        // The release at x 150 is past the button's width of 72.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 13));
        QCOMPARE(clicks, 1);
    }

    // A click on a button that no handler is bound to goes through (an unbound handler would throw
    // out of the event loop here and end the test).
    void button_without_handler_does_nothing_on_click() {
        auto window = make_window(281, 199);
        const unit_layout u = button_layout();
        auto* button = new Button(u, window.get());
        button->setGeometry(177, 142, 72, 26);
        QVERIFY(show(*window));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(213, 155));
        // The clicked signal still fires once, although no handler is bound.
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(components_test)
#include "platform_components_test.moc"
