// Start-up and shut-down: the application object, the start window and its message loop, the
// exit routines and the exit code.
#include "platform/ui/windows/startup.h"

#include "platform/thread.h"
#include "platform/ui/font.h"
#include "platform/ui/windows/window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

std::vector<void (*)()>& exit_routines() {
    static std::vector<void (*)()> routines;
    return routines;
}

// A limit on the size of the files that the process may write (RLIMIT_FSIZE) makes a write past
// it raise SIGXFSZ, which would end the process in the middle of a save. Ignored, the write fails
// with EFBIG instead, and the save fails as any other does: told, the old file whole.
void ignore_file_size_signal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

const window_layout* start_window = nullptr;
int exit_code = 0;

// Every top-level widget that is still there, its children with it.
void delete_top_level_widgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.emplace_back(w);
    for (auto& w : windows)
        delete w.data(); // null when deleting an earlier one took it along
}

// Ends the message loop when the start window is closed: it is either destroyed or, if it
// outlives its closing, no longer visible.
class close_watcher : public QObject {
public:
    explicit close_watcher(QWidget* window) : window_(window) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [] { QCoreApplication::quit(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) {
            QPointer<QWidget> window = window_;
            QTimer::singleShot(0, this, [window] {
                if (!window || !window->isVisible())
                    QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void register_exit_routine(void (*routine)()) {
    if (routine)
        exit_routines().push_back(routine);
}

void show_start_window(const window_layout& window) {
    start_window = &window;
    core_load_window(window, false);
    // Closing the start window ends the loop; the window itself stays until run_program has
    // waited for every thread, so that no worker ever writes to a component that is gone.
    if (CoreWindow* w = platform::live_window(window))
        w->setAttribute(Qt::WA_DeleteOnClose, false);
}

void run_message_loop() {
    if (!start_window || !QCoreApplication::instance())
        return;
    CoreWindow* window = platform::live_window(*start_window);
    if (!window)
        return;
    close_watcher watcher(window);
    QCoreApplication::exec();
}

void end_program(int code) {
    exit_code = code;
}

namespace platform {

void run_exit_routines() {
    std::vector<void (*)()> routines;
    routines.swap(exit_routines());
    std::vector<void (*)()> done;
    for (auto routine : routines) {
        if (std::find(done.begin(), done.end(), routine) != done.end())
            continue; // registered twice: still run once
        done.push_back(routine);
        routine();
    }
}

int run_program(int argc, char** argv, void (*start)()) {
    ignore_file_size_signal();
    exit_code = 0;
    start_window = nullptr;
    int qt_argc = argc; // QApplication keeps a reference to it
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QApplication>(qt_argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::map_layout_fonts();

    if (start)
        start();

    // Wind down: no thread may touch a window that goes away, and the exit routines run after
    // the last handler, before the windows and the application object go.
    join_all_threads();
    run_exit_routines();
    delete_top_level_widgets();
    start_window = nullptr;
    app.reset();
    return exit_code;
}

} // namespace platform
