// Worker threads that the platform keeps track of, a pause, and the web-link opener.
#include "platform/thread.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct tracked_thread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

// The threads that start_thread started and nothing has joined yet. The process's end destroys
// the registry, and its destructor waits for every thread, whichever way the process ends: after
// run_program none is left, but exit() called from anywhere (Qt calls it when the connection to
// the display breaks) comes here with them still tracked, and a std::thread destroyed unjoined
// would abort the process. The program's threads only pause and post their writes, so the wait
// is short. The registry is made at its first use, once the application object runs, so the
// end destroys it before the statics made earlier, which stay whole while the threads end.
class thread_registry {
public:
    thread_registry() = default;
    thread_registry(const thread_registry&) = delete;
    thread_registry& operator=(const thread_registry&) = delete;
    ~thread_registry() {
        join_all();
        // Only a thread that ends the process itself can be left: it cannot wait for itself.
        for (auto& t : threads)
            t.thread.detach();
    }

    // Joins every thread but the calling one, also those that joined threads started meanwhile.
    void join_all() {
        const auto self = std::this_thread::get_id();
        for (;;) {
            std::list<tracked_thread> taken;
            {
                std::lock_guard lock(mutex);
                for (auto it = threads.begin(); it != threads.end();) {
                    auto next = std::next(it);
                    if (it->thread.get_id() != self)
                        taken.splice(taken.end(), threads, it);
                    it = next;
                }
            }
            if (taken.empty())
                return;
            for (auto& t : taken)
                t.thread.join();
        }
    }

    // Joins the threads that have ended; the caller holds the lock.
    void reap_finished_locked() {
        for (auto it = threads.begin(); it != threads.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                it->thread.join();
                it = threads.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex;
    std::list<tracked_thread> threads;
};

thread_registry& registry() {
    static thread_registry threads;
    return threads;
}

} // namespace

bool start_thread(void (*routine)(), int /*argument: the routines take none*/) {
    if (!routine)
        return false;
    auto done = std::make_shared<std::atomic<bool>>(false);
    thread_registry& tracked = registry();
    std::lock_guard lock(tracked.mutex);
    tracked.reap_finished_locked();
    try {
        tracked.threads.push_back({std::thread([routine, done] {
                                       routine();
                                       done->store(true, std::memory_order_release);
                                   }),
                                   done});
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void pause_thread(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool open_web_address(const text& address) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(QUrl(gbk_to_qstring(address)));
}

namespace platform {

void join_all_threads() {
    registry().join_all();
}

int running_thread_count() {
    thread_registry& tracked = registry();
    std::lock_guard lock(tracked.mutex);
    int count = 0;
    for (const auto& t : tracked.threads) {
        if (!t.done->load(std::memory_order_acquire))
            ++count;
    }
    return count;
}

} // namespace platform
