#include "support/window_support.h"

#include "platform/ui/windows/window.h"
#include "support/test_support.h"

#include <QApplication>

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

} // namespace test_support
