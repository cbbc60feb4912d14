// Worker threads are tracked and joined; web addresses go to the system's handler.
#include "platform/thread.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QTimer>

#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<bool> release{false};
std::atomic<int> finished{0};

void wait_for_release() {
    while (!release.load())
        pause_thread(1);
    ++finished;
}

void start_another() {
    start_thread(wait_for_release, 0);
    ++finished;
}

std::atomic<bool> started{false};
// Set by an exit routine of the C library that the child registers once the threads' registry
// exists: it runs when exit() begins, before the registry's end.
std::atomic<bool> exiting{false};
// The file in which a thread of the child tells that it ran to its end (a plain array: nothing of
// it is undone while the process ends).
char end_file[PATH_MAX] = {};

void tell_exiting() {
    exiting = true;
}

void write_end_file() {
    const int fd = ::open(end_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::write(fd, "ended", 5) != 5)
        ::unlink(end_file);
    ::close(fd);
}

// Still running when exit() begins: it ends a while after, and only then writes the file.
void end_after_exit_began() {
    started = true;
    while (!exiting.load())
        pause_thread(1);
    pause_thread(100);
    write_end_file();
}

// The order of events at the program's end.
std::vector<int> ending;

void slow_worker() {
    pause_thread(50);
    ending.push_back(0);
}
void first_exit_routine() {
    ending.push_back(1);
}
void second_exit_routine() {
    ending.push_back(2);
}

void start_routine() {
    register_exit_routine(first_exit_routine);
    register_exit_routine(second_exit_routine);
    register_exit_routine(first_exit_routine);
    start_thread(slow_worker, 0);
    run_message_loop(); // no start window: returns at once
    end_program(3);
}

window_layout start_layout{"start", 0, 0, 200, 100, nullptr, {}};
window_layout other_layout{"other", 0, 0, 100, 50, nullptr, {}};
bool loop_returned = false;

// Shows a start window and another one, closes the start window from the loop.
void windowed_start() {
    show_start_window(start_layout);
    core_load_window(other_layout, false);
    QTimer::singleShot(20, [] {
        if (CoreWindow* w = platform::live_window(start_layout))
            w->close();
    });
    run_message_loop();
    loop_returned = true;
    end_program(0);
}

} // namespace

class url_catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class platform_thread_test : public QObject {
    Q_OBJECT

private slots:
    void threads_are_tracked_and_joined() {
        release = false;
        finished = 0;
        for (int i = 0; i < 3; ++i)
            QVERIFY(start_thread(wait_for_release, 0));
        QCOMPARE(platform::running_thread_count(), 3);
        release = true;
        platform::join_all_threads();
        QCOMPARE(finished.load(), 3);
        QCOMPARE(platform::running_thread_count(), 0);
    }

    // A thread started by a tracked thread is waited for as well.
    void join_waits_for_threads_started_by_threads() {
        release = false;
        finished = 0;
        QVERIFY(start_thread(start_another, 0));
        release = true;
        platform::join_all_threads();
        QCOMPARE(finished.load(), 2);
        QCOMPARE(platform::running_thread_count(), 0);
    }

    // The process ends through exit() while a thread that start_thread started is still tracked:
    // running, or ended but not yet joined (Qt ends the program so when the display goes away).
    // It ends with its exit code, not with an abort, and not before the thread has ended: one
    // still running when exit() begins finishes its work (it writes a file as its last act).
    void exit_while_a_thread_is_tracked_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("running") << true;
        QTest::newRow("ended") << false;
    }
    void exit_while_a_thread_is_tracked() {
        QFETCH(bool, running);
        const QString role = test_support::child_role();
        if (role.startsWith("exit:")) {
            qstrncpy(end_file, QFile::encodeName(role.mid(5)).constData(), sizeof end_file);
            started = false;
            start_thread(running ? end_after_exit_began : write_end_file, 0);
            // After the registry is made: the C library runs this first when the process ends.
            std::atexit(tell_exiting);
            while (running ? !started.load() : platform::running_thread_count() > 0)
                pause_thread(1);
            std::exit(0);
        }
        QTemporaryDir dir;
        const QString ended = dir.filePath("thread ended");
        const QString function =
            QString("exit_while_a_thread_is_tracked:%1").arg(QTest::currentDataTag());
        const test_support::child_run child =
            test_support::run_as_child("exit:" + ended, {function});
        QVERIFY2(child.ended, qPrintable(child.output));
        QVERIFY2(!child.crashed, qPrintable(child.output));
        QCOMPARE(child.exit_code, 0);
        QVERIFY2(!child.output.contains("terminate called"), qPrintable(child.output));
        QCOMPARE(test_support::file_bytes(ended), QByteArray("ended"));
    }

    void no_routine() { QVERIFY(!start_thread(nullptr, 0)); }

    // At the end the threads are joined first, then each exit routine runs once, in order.
    void program_end() {
        ending.clear();
        char name[] = "platform_thread_test";
        char* argv[] = {name, nullptr};
        QCOMPARE(platform::run_program(1, argv, start_routine), 3);
        QCOMPARE(ending, (std::vector<int>{0, 1, 2}));
        platform::run_exit_routines(); // already forgotten
        QCOMPARE(ending.size(), std::size_t{3});
    }

    // The loop ends when the start window is closed; windows still open go at the end.
    void loop_ends_with_the_start_window() {
        char name[] = "platform_thread_test";
        char* argv[] = {name, nullptr};
        QCOMPARE(platform::run_program(1, argv, windowed_start), 0);
        QVERIFY(loop_returned);
        QVERIFY(!platform::live_window(start_layout));
        QVERIFY(!platform::live_window(other_layout));
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void web_address_goes_to_the_handler() {
        url_catcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QVERIFY(open_web_address(gbk("https://example.com/join?k=青禾")));
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first(), QUrl(QStringLiteral("https://example.com/join?k=青禾")));
    }
};

QTEST_MAIN(platform_thread_test)
#include "platform_thread_test.moc"
