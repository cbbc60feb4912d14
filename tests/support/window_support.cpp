#include "support/window_support.h"

#include "platform/ui/windows/window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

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

} // namespace test_support
