// What a paste of the longest text an edit box takes costs the user, in the add-record window of
// the running program (its real windows, built from the layout): the clipboard holds the text and
// Ctrl+V is pressed in the first box, as a user pastes.
//
// (a) Answer after the paste: from the Ctrl+V key press handed to the window (as the window
//     system hands it over) until the event loop handles the first event posted after the box has
//     painted a frame that holds the pasted text; that frame is flushed to the window system in
//     the same pass, before the posted event runs. The median over ROUNDS pastes into the emptied
//     box. Goal: under 100 ms.
// (b) Idle: the CPU time (user and system) the process uses over 5 s of idle with the text in the
//     focused box of the active window, its cursor blinking. Goal: near zero.
// (c) One repaint of the box with the text in it (QWidget::repaint: the paint and its flush, as
//     each blink of the cursor and each key costs it), the median over ROUNDS. Goal: within one
//     frame at 60 Hz (16.7 ms), so that the box paints at once.
//
// (d) A refused paste: 50 million characters with a line break in every ten (a whole file copied
//     by mistake), from the Ctrl+V handed to the window until the event loop handles an event
//     posted once the message has been told; the box must still be empty. Goal: under 100 ms,
//     beside the accepted short paste.
//
// Each figure stands beside the same measurement with a short text (the floor) and, for (a),
// beside a plain QLineEdit in a window of its own that takes the same text. Every paste is checked
// to have landed: the box holds the whole text afterwards, else the program fails.
//
//   xvfb-run -a build/edit_paste [ROUNDS]     (on screen; QT_QPA_PLATFORM=offscreen also runs)
#include "app/globals.h"
#include "app/toolbar_commands.h"
#include "layout/windows.h"
#include "platform/core.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "windows/event_table.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

// Chinese, Latin, a character that GBK lacks and two outside the Basic Multilingual Plane, as the
// add-record tests paste, up to the box's limit.
QString longest_text() {
    const QString piece = QStringLiteral("青禾密码abc123,億東 xyzᎠ𠀀🔑");
    QString s;
    while (s.size() + piece.size() <= EditBox::max_text_length)
        s += piece;
    return s + QString(EditBox::max_text_length - s.size(), u'x');
}

const QString short_text = QStringLiteral("青禾密码abc123");

// Posted after the box's first frame with the whole text has been painted; marks when the loop
// handles it.
class frame_watch : public QObject {
public:
    QLineEdit* box = nullptr;
    qsizetype expected = -1;
    bool painted = false;
    bool answered = false;
    QElapsedTimer clock;
    qint64 answered_at = -1;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box && event->type() == QEvent::Paint && !painted &&
            box->text().size() == expected) {
            painted = true;
            // Below the repaint's own priority: it runs after the pass that paints and flushes.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
        }
        return false;
    }
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        answered = true;
        answered_at = clock.nsecsElapsed();
        return true;
    }
};

void fail(const char* what) {
    std::fprintf(stderr, "edit_paste: %s\n", what);
    std::exit(1);
}

void wait_until(const bool& done) {
    QElapsedTimer limit;
    limit.start();
    while (!done) {
        if (limit.elapsed() > 60'000)
            fail("no frame within 60 s");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// Empties the box and waits until that frame is on the screen.
void empty(QLineEdit* box, frame_watch& watch) {
    watch.box = box;
    watch.expected = 0;
    watch.painted = watch.answered = false;
    box->clear();
    box->update();
    wait_until(watch.answered);
}

// One paste of `text` with Ctrl+V into the focused box of `window`; milliseconds until the window
// answers again.
double paste_ms(QWidget* window, QLineEdit* box, const QString& text, frame_watch& watch) {
    empty(box, watch);
    QGuiApplication::clipboard()->setText(text);
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != box)
        fail("the box lost the focus");
    watch.expected = text.size();
    watch.painted = watch.answered = false;
    watch.clock.start();
    QTest::keyClick(window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    wait_until(watch.answered);
    if (box->text() != text)
        fail("the paste did not land whole");
    return static_cast<double>(watch.answered_at) / 1e6;
}

// One Ctrl+V of `text`, which the box must refuse; milliseconds until the window answers again.
double refused_ms(QWidget* window, QLineEdit* box, const QString& text, int& told) {
    box->clear();
    QGuiApplication::clipboard()->setText(text);
    QCoreApplication::processEvents();
    const int told_before = told;
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QTimer::singleShot(0, [&answered] { answered = true; });
    wait_until(answered);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (told != told_before + 1 || !box->text().isEmpty())
        fail("the long paste was not refused and told");
    return ms;
}

// The median of `rounds` synchronous repaints of the box holding `text`, in milliseconds.
double repaint_ms(QLineEdit* box, const QString& text, int rounds) {
    box->setText(text);
    QCoreApplication::processEvents();
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        box->repaint();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU milliseconds over 5 s of idle with `text` in the focused box; the box's paints go to
// `paints` (the cursor's blinks: about ten when it blinks).
double idle_cpu_ms(QLineEdit* box, const QString& text, int& paints) {
    box->setText(text);
    box->setFocus();
    QCoreApplication::processEvents();
    struct paint_counter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    box->installEventFilter(&counter);
    const double before = cpu_seconds();
    QEventLoop idle;
    QTimer::singleShot(5000, &idle, &QEventLoop::quit);
    idle.exec();
    const double used = cpu_seconds() - before;
    box->removeEventFilter(&counter);
    paints = counter.count;
    if (box->text() != text)
        fail("the idle box does not hold its text");
    return used * 1000;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void activate(QWidget* window, QWidget* focus) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        fail("the window did not become active");
    focus->setFocus();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    QTemporaryDir folder; // no record file of anyone's is read or written
    platform::set_program_folder_for_tests(folder.path().toStdString());
    bind_program_events();
    init_globals();
    show_start_window(main_window());
    on_toolbar_button_clicked(1); // "增加记录"
    CoreWindow* window = platform::live_window(add_record_window());
    auto* box = platform::window_unit<编辑框EX>(add_record_window(), "编辑框EX1");
    if (!window || !box || !QTest::qWaitForWindowExposed(window))
        fail("no add-record window");

    QWidget peer_window;
    auto* peer = new QLineEdit(&peer_window);
    peer->setGeometry(10, 10, 140, 26);
    peer_window.resize(160, 46);
    peer_window.move(400, 400);
    peer_window.show();
    if (!QTest::qWaitForWindowExposed(&peer_window))
        fail("no peer window");

    frame_watch watch;
    box->installEventFilter(&watch);
    peer->installEventFilter(&watch);
    const QString longest = longest_text();
    std::vector<double> long_ms, short_ms, peer_ms;
    for (int round = 0; round <= rounds; ++round) {
        activate(window, box);
        const double l = paste_ms(window, box, longest, watch);
        const double s = paste_ms(window, box, short_text, watch);
        activate(&peer_window, peer);
        const double p = paste_ms(&peer_window, peer, longest, watch);
        if (round == 0)
            continue; // warm-up: fonts and glyph caches
        long_ms.push_back(l);
        short_ms.push_back(s);
        peer_ms.push_back(p);
    }
    activate(window, box);
    int long_paints = 0, short_paints = 0;
    const double idle_long = idle_cpu_ms(box, longest, long_paints);
    const double idle_short = idle_cpu_ms(box, short_text, short_paints);

    // The message is counted, not shown: a message box would wait for a click.
    int told = 0;
    platform::set_message_presenter([&told](const text&, int) { ++told; });
    const QString whole_file = QStringLiteral("abcdefgh\r\n").repeated(5'000'000);
    std::vector<double> refused;
    for (int round = 0; round < rounds; ++round)
        refused.push_back(refused_ms(window, box, whole_file, told));
    platform::set_message_presenter({});

    const double repaint_long = repaint_ms(box, longest, rounds);
    const double repaint_short = repaint_ms(box, short_text, rounds);

    const double paste_long = median(long_ms), paste_short = median(short_ms);
    const double paste_peer = median(peer_ms);
    std::printf("platform %s, %d rounds, box limit %d characters\n",
                qPrintable(QGuiApplication::platformName()), rounds, EditBox::max_text_length);
    std::printf("(a) paste of %lld characters until the window answers: %.1f ms (goal < 100 ms)\n",
                static_cast<long long>(longest.size()), paste_long);
    std::printf("    short text (%lld characters): %.1f ms; ratio %.1fx\n",
                static_cast<long long>(short_text.size()), paste_short, paste_long / paste_short);
    std::printf("    plain QLineEdit, same text: %.1f ms; ratio %.2fx\n", paste_peer,
                paste_long / paste_peer);
    std::printf("(b) CPU over 5 s idle, longest text in the box: %.1f ms (%.2f %% of a core; goal "
                "near zero), %d paints\n",
                idle_long, idle_long / 50, long_paints);
    std::printf("    short text: %.1f ms, %d paints; ratio %.1fx\n", idle_short, short_paints,
                idle_short > 0 ? idle_long / idle_short : 0.0);
    std::printf("(d) refused paste of %lld characters until the window answers: %.1f ms (goal < "
                "100 ms); ratio %.1fx the short paste\n",
                static_cast<long long>(whole_file.size()), median(refused),
                median(refused) / paste_short);
    std::printf("(c) one repaint, longest text in the box: %.2f ms (goal < 16.7 ms)\n",
                repaint_long);
    std::printf("    short text: %.2f ms; ratio %.1fx\n", repaint_short,
                repaint_long / repaint_short);
    platform::live_window(add_record_window())->close();
    platform::live_window(main_window())->close();
    return 0;
}
