#include "support/window_support.h"

#include "platform/ui/list_delegate.h"
#include "platform/ui/windows/window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace test_support {

void close_windows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<CoreWindow*>(w) && w->isVisible())
            w->close();
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<CoreWindow*>(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage flushed_pixels(const QWidget& widget) {
    // A change asks for a paint with a posted request, and a list lays its rows out on a timer
    // that asks for one more: two rounds of events let both reach the screen.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::processEvents();
    QWidget* window = widget.window();
    const QRect box(widget.mapTo(window, QPoint(0, 0)), widget.size());
    // A top-level window already has its id: asking for it makes no native child window.
    return window->screen()
        ->grabWindow(window->winId(), box.x(), box.y(), box.width(), box.height())
        .toImage();
}

QString shown_list_bands(const QImage& shot, int count, const QList<int>& at) {
    const QRgb marked = qRgb(51, 153, 255);
    const QRgb row = qRgb(255, 255, 255);
    const QRgb divider = qRgb(240, 240, 240);
    const QRgb area = qRgb(244, 247, 250);
    const int last_y = shot.height() - 2; // the frame's bottom line is below
    QString bands;
    QString odd;
    const auto note = [&](int slot, int x, int y) {
        if (odd.isEmpty())
            odd = QString(" (band %1: #%2 at x %3, y %4)")
                      .arg(slot + 1)
                      .arg(shot.pixel(x, y) & 0xffffff, 6, 16, QChar('0'))
                      .arg(x)
                      .arg(y);
    };
    for (int slot = 0; slot < count; ++slot) {
        const int top = ListDelegate::header_height + slot * ListDelegate::row_height;
        const int bottom = top + ListDelegate::row_height - 1;
        // The band's top row says what it is; every other pixel row must agree.
        const QRgb first = shot.pixel(at.first(), top);
        QChar look = first == marked ? 'M' : first == row ? '-' : first == area ? '.' : '?';
        for (int y = top; y <= std::min(bottom, last_y) && look != '?'; ++y) {
            const QRgb expected = look == 'M'   ? marked
                                  : look == '.' ? area
                                  : y == bottom ? divider
                                                : row;
            for (const int x : at) {
                if (look != '?' && shot.pixel(x, y) != expected) {
                    look = '?';
                    note(slot, x, y);
                }
            }
        }
        if (look == '?')
            note(slot, at.first(), top); // unless a pixel further down was noted
        bands += look;
    }
    return bands + odd;
}

} // namespace test_support
