// The window frame: title and icon, title-bar buttons at the top-right corner with their looks,
// closing, minimising, maximising, and moving the window by its title bar.
#include "platform/ui/window_frame.h"
#include "platform/ui/windows/window.h"
#include "support/window_support.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QtTest>

namespace {

byte_set flat_png(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return byte_set(bytes.begin(), bytes.end());
}

const QColor normal_colour(100, 100, 100), hover_colour(255, 102, 0), pressed_colour(200, 0, 0);
const QColor restore_colour(0, 160, 0);

// Title-bar buttons of the given height: grey, orange under the pointer, red when pressed.
title_button button_of(int height) {
    // Cache of button pictures, one triple per height. Each button stores pointers into it, so the
    // cache must outlive every layout. std::map nodes never move on insertion, so those pointers
    // stay valid. try_emplace builds the triple only the first time a height is asked for.
    static std::map<int, std::array<byte_set, 3>> pictures;
    auto [it, made] = pictures.try_emplace(height);
    if (made) {
        it->second = {flat_png(30, height, normal_colour), flat_png(30, height, hover_colour),
                      flat_png(30, height, pressed_colour)};
    }
    // Each call returns a new button pointing at the shared pictures. A caller can therefore
    // repoint one look, as the restore button does, without touching the cache or the other
    // buttons.
    title_button b;
    b.normal.picture = &it->second[0];
    b.hover.picture = &it->second[1];
    b.pressed.picture = &it->second[2];
    return b;
}

// Function-local static, built once, so frame.icon can keep its address.
const byte_set& icon_png() {
    static const byte_set b = flat_png(48, 48, QColor(20, 40, 60));
    return b;
}
const byte_set& ground_png() {
    static const byte_set b = flat_png(20, 20, QColor(240, 242, 239));
    return b;
}

// A frame 400x250 at (100, 100); buttons 30 or 31 high, maximise present or not.
std::unique_ptr<window_layout> framed(bool with_maximise, int button_height, bool with_ground) {
    // The unit is stored with a 48x48 box. title_and_icon checks that the frame still covers the
    // whole 400x250 window.
    unit_layout frame;
    frame.kind = unit_class::window_frame;
    frame.name = "窗口EX1";
    frame.width = 48;
    frame.height = 48;
    frame.text = "关于作者";
    frame.font_face = "宋体";
    frame.font_size = 12;
    frame.minimise = button_of(button_height);
    frame.close = button_of(button_height);
    // Maximise, restore and the icon are set only in this branch. Restore's normal look is a flat
    // fill instead of a picture, so maximise_button_toggles can tell it apart from the grey
    // maximise look by colour.
    if (with_maximise) {
        frame.maximise = button_of(button_height);
        frame.restore = button_of(button_height);
        frame.restore.normal.picture = nullptr;
        frame.restore.normal.fill_argb = QColor(restore_colour).rgba();
        frame.icon = &icon_png();
    }
    // A ground picture with 5-pixel margins on each side. background expects its colour at the
    // window's centre.
    if (with_ground) {
        frame.look.normal.picture = &ground_png();
        frame.look.normal.left = frame.look.normal.top = 5;
        frame.look.normal.right = frame.look.normal.bottom = 5;
    }
    auto w = std::make_unique<window_layout>();
    w->name = "framed";
    w->left = 100;
    w->top = 100;
    w->width = 400;
    w->height = 250;
    // The window's unit list holds a copy of frame, which carries its picture pointers with it.
    w->units = {frame};
    return w;
}

// layout must stay alive because the window and frame are looked up through it. The QPointer turns
// null once the window object is deleted, which close_button_closes_the_window checks.
struct open_window {
    std::unique_ptr<window_layout> layout;
    QPointer<CoreWindow> window;
    WindowFrame* frame = nullptr;
};

// The window and frame are looked up only after core_load_window. The exposure wait is skipped
// when no window exists, so a failed load ends in a QVERIFY failure instead of a null dereference.
open_window open(bool with_maximise = true, int button_height = 30, bool with_ground = false) {
    open_window o;
    o.layout = framed(with_maximise, button_height, with_ground);
    core_load_window(*o.layout);
    o.window = platform::live_window(*o.layout);
    o.frame = platform::window_unit<WindowFrame>(*o.layout, "窗口EX1");
    if (o.window) {
        (void)QTest::qWaitForWindowExposed(o.window);
    }
    return o;
}

QColor colour_at(QWidget* w, QPoint p) {
    return test_support::flushed_pixels(*w).pixelColor(p);
}

} // namespace

class frame_test : public QObject {
    Q_OBJECT

private slots:
    // Closes every top-level window and runs pending deferred deletes, so no window carries over
    // into the next test.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void title_and_icon() {
        open_window o = open(true);
        QVERIFY(o.window && o.frame);
        QCOMPARE(o.window->windowTitle(), QString::fromUtf8("关于作者"));
        QVERIFY(!o.window->windowIcon().isNull());
        QVERIFY(o.window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(o.window->size(), QSize(400, 250));
        QCOMPARE(o.window->pos(), QPoint(100, 100));
        // The frame covers the whole window whatever box it is stored with.
        QCOMPARE(o.frame->geometry(), o.window->rect());
    }

    void buttons_at_the_top_right_data() {
        QTest::addColumn<bool>("with_maximise");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("minimise");
        QTest::addColumn<QRect>("maximise");
        QTest::addColumn<QRect>("close");
        // Buttons are 30 wide and packed against the right edge of the 400-wide window: close at
        // 400-30=370, maximise at 340, minimise at 310. Without maximise, minimise moves to 340.
        // The height follows the button pictures.
        QTest::newRow("three buttons, 30 high") << true << 30 << QRect(310, 0, 30, 30)
                                                << QRect(340, 0, 30, 30) << QRect(370, 0, 30, 30);
        QTest::newRow("no maximise, 31 high")
            << false << 31 << QRect(340, 0, 30, 31) << QRect() << QRect(370, 0, 30, 31);
    }
    void buttons_at_the_top_right() {
        QFETCH(bool, with_maximise);
        QFETCH(int, height);
        QFETCH(QRect, minimise);
        QFETCH(QRect, maximise);
        QFETCH(QRect, close);
        open_window o = open(with_maximise, height);
        QVERIFY(o.frame);
        QCOMPARE(o.frame->minimise_rect(), minimise);
        QCOMPARE(o.frame->maximise_rect(), maximise);
        QCOMPARE(o.frame->close_rect(), close);
        // Each button shows its normal look where the layout puts it.
        for (QRect r : {minimise, maximise, close}) {
            // An absent maximise gives QRect(), which is empty, so it is not sampled.
            if (!r.isEmpty()) {
                QCOMPARE(colour_at(o.window, r.center()), normal_colour);
            }
        }
    }

    void background_data() {
        QTest::addColumn<bool>("with_ground");
        QTest::newRow("background picture") << true;
        QTest::newRow("no background: light ground") << false;
    }
    void background() {
        QFETCH(bool, with_ground);
        open_window o = open(false, 31, with_ground);
        QVERIFY(o.window);
        QImage shot = test_support::flushed_pixels(*o.window);
        // Points near the bottom corners and the centre, away from the title bar and the buttons.
        // Every one must be light, with or without a ground picture.
        for (QPoint p : {QPoint(2, 247), QPoint(200, 150), QPoint(397, 247), QPoint(200, 240)}) {
            QColor c = shot.pixelColor(p);
            QVERIFY2(c.lightness() > 220, qPrintable(c.name()));
        }
        if (with_ground) {
            QCOMPARE(shot.pixelColor(200, 150), QColor(240, 242, 239));
        }
    }

    void hover_and_pressed_looks() {
        open_window o = open(true);
        QVERIFY(o.window);
        QPoint close = o.frame->close_rect().center();
        QWindow* handle = o.window->windowHandle();
        QTest::mouseMove(handle, close);
        QCOMPARE(colour_at(o.window, close), hover_colour);
        QCOMPARE(colour_at(o.window, o.frame->minimise_rect().center()), normal_colour);
        // Pressing while over the button turns it from orange to red.
        QTest::mousePress(handle, Qt::LeftButton, {}, close);
        QCOMPARE(colour_at(o.window, close), pressed_colour);
        // Released away from the button: nothing happens.
        QTest::mouseMove(handle, QPoint(200, 150));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(200, 150));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(o.window);
        QVERIFY(o.window->isVisible());
        QCOMPARE(colour_at(o.window, close), normal_colour);
    }

    void close_button_closes_the_window() {
        open_window o = open(true);
        QVERIFY(o.window);
        QTest::mouseClick(o.window->windowHandle(), Qt::LeftButton, {},
                          o.frame->close_rect().center());
        // The layout no longer reports a live window right after the click. The object itself is
        // gone only once the deferred deletes run.
        QCOMPARE(platform::live_window(*o.layout), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(o.window.isNull());
    }

    void minimise_button_minimises() {
        open_window o = open(false, 31);
        QVERIFY(o.window);
        QTest::mouseClick(o.window->windowHandle(), Qt::LeftButton, {},
                          o.frame->minimise_rect().center());
        QVERIFY(o.window->isMinimized());
        // Loading it again brings it back.
        core_load_window(*o.layout);
        QVERIFY(!o.window->isMinimized());
        QCOMPARE(platform::live_window(*o.layout), o.window.data());
    }

    void maximise_button_toggles() {
        open_window o = open(true);
        QVERIFY(o.window);
        QTest::mouseClick(o.window->windowHandle(), Qt::LeftButton, {},
                          o.frame->maximise_rect().center());
        QVERIFY(o.window->isMaximized());
        // The maximise rect is read again after maximising, since the wider window moves the
        // button.
        QPoint maximise = o.frame->maximise_rect().center();
        // Moving the pointer away means the button shows its normal restore look instead of hover.
        QTest::mouseMove(o.window->windowHandle(), QPoint(200, 150));
        QCOMPARE(colour_at(o.window, maximise), restore_colour);
        QTest::mouseClick(o.window->windowHandle(), Qt::LeftButton, {}, maximise);
        QVERIFY(!o.window->isMaximized());
    }

    // The window follows the pointer while the left button is held down in the title bar.
    void dragging_moves_the_window_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("moved_by");
        // Presses at y 10 and 30 drag the window, one at y 31 does not. (325, 10) lies inside the
        // minimise rect (x 310 to 339), so it does not drag either.
        QTest::newRow("title bar") << QPoint(150, 10) << QPoint(40, 25);
        QTest::newRow("title bar, last row") << QPoint(150, 30) << QPoint(-30, 60);
        QTest::newRow("below the title bar") << QPoint(150, 31) << QPoint(0, 0);
        QTest::newRow("on a button") << QPoint(325, 10) << QPoint(0, 0);
    }
    void dragging_moves_the_window() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, moved_by);
        open_window o = open(true);
        QVERIFY(o.window);
        QWindow* handle = o.window->windowHandle();
        QPoint start = o.window->pos();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // The first move is always (40, 25) in window coordinates. If the window follows, the
        // pointer ends up back at from relative to the moved window.
        QPoint last = from + QPoint(40, 25);
        QTest::mouseMove(handle, last);
        if (moved_by != QPoint(0, 0)) {
            QCOMPARE(o.window->pos(), start + QPoint(40, 25));
            // The window has followed the pointer; the next move is measured on the screen.
            last = from + (moved_by - QPoint(40, 25));
            QTest::mouseMove(handle, last);
        }
        // Released where the pointer is on the screen, wherever the window now stands.
        QPoint pointer = start + from + (moved_by == QPoint(0, 0) ? QPoint(40, 25) : moved_by);
        // mapFromGlobal turns the screen point into coordinates of wherever the window now stands.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, o.window->mapFromGlobal(pointer));
        QVERIFY(o.window);
        // Rows that must not drag expect moved_by (0, 0), so the window stays at start.
        QCOMPARE(o.window->pos(), start + moved_by);
    }
};

QTEST_MAIN(frame_test)
#include "platform_frame_test.moc"
