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

std::mutex registry_mutex;
std::list<tracked_thread> registry;

// Joins the threads that have ended; the caller holds the registry's lock.
void reap_finished_locked() {
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->done->load(std::memory_order_acquire)) {
            it->thread.join();
            it = registry.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

bool start_thread(void (*routine)(), int /*argument: the routines take none*/) {
    if (!routine)
        return false;
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(registry_mutex);
    reap_finished_locked();
    try {
        registry.push_back({std::thread([routine, done] {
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
    const auto self = std::this_thread::get_id();
    // A joined thread may have started others: repeat until none is left.
    for (;;) {
        std::list<tracked_thread> taken;
        {
            std::lock_guard lock(registry_mutex);
            for (auto it = registry.begin(); it != registry.end();) {
                auto next = std::next(it);
                if (it->thread.get_id() != self)
                    taken.splice(taken.end(), registry, it);
                it = next;
            }
        }
        if (taken.empty())
            return;
        for (auto& t : taken)
            t.thread.join();
    }
}

int running_thread_count() {
    std::lock_guard lock(registry_mutex);
    int count = 0;
    for (const auto& t : registry) {
        if (!t.done->load(std::memory_order_acquire))
            ++count;
    }
    return count;
}

} // namespace platform
