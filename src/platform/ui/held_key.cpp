// Repeats of a held key, told by Qt's mark or by the time they share with the release before.
#include "platform/ui/held_key.h"

#include <QKeyEvent>

bool held_key::repeats(const QKeyEvent& event) {
    if (event.type() == QEvent::KeyRelease) {
        released_key_ = event.key();
        released_at_ = event.timestamp();
        return event.isAutoRepeat();
    }
    if (event.type() != QEvent::KeyPress)
        return false;
    const bool paired =
        released_at_ != 0 && event.key() == released_key_ && event.timestamp() == released_at_;
    released_key_ = 0;
    released_at_ = 0;
    return event.isAutoRepeat() || paired;
}
