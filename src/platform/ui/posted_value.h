// A component property that any thread may write: the value is stored at once, for readers on any
// thread, and its effect on the widget runs on the widget's own thread, at once when written
// there, posted in the order written from any other thread.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>

namespace platform {

class posted_value {
public:
    explicit posted_value(int value) : value_(value) {}

    // The last value written, also before its posted effect has run.
    int get() const { return value_.load(); }

    // Stores the value, then runs apply(value) on the owner's thread.
    template <class Apply> void set(QObject* owner, int value, Apply apply) {
        value_.store(value);
        auto effect = [apply, value] { apply(value); };
        if (QThread::currentThread() == owner->thread())
            effect();
        else
            QMetaObject::invokeMethod(owner, effect, Qt::QueuedConnection);
    }

private:
    std::atomic<int> value_;
};

} // namespace platform
