// Measures how long a program takes from its start to its first painted top-level window, and its
// peak memory, on a running X server. It starts the programs given in turn, interleaved, and
// reports medians: the first window to be mapped is watched with the XDamage extension, and the
// first damage it reports is taken as the first paint.
//
//   startup_probe RUNS NAME=COMMAND [NAME=COMMAND ...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

struct sample {
    double first_paint_ms = -1;
    long peak_kb = 0;
};

// A window may be gone by the time its damage object is released: that is no fault here.
int ignore_x_errors(Display*, XErrorEvent*) {
    return 0;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the command (through the shell), waits for its first painted window, closes it and
// returns the figures.
sample run_once(Display* dpy, int damage_event_base, const std::string& command) {
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True); // drop what came before this run

    const auto start = clock_type::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    sample s;
    Damage damage = 0;
    const auto deadline = start + std::chrono::seconds(20);
    while (clock_type::now() < deadline && s.first_paint_ms < 0) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && !damage && !ev.xmap.override_redirect) {
                damage = XDamageCreate(dpy, ev.xmap.window, XDamageReportNonEmpty);
                XFlush(dpy);
            } else if (ev.type == damage_event_base + XDamageNotify && damage) {
                s.first_paint_ms =
                    std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
                break;
            }
        }
        if (s.first_paint_ms < 0)
            usleep(200);
    }
    if (damage)
        XDamageDestroy(dpy, damage);
    // Let the program settle for a moment so that its peak memory includes the first frames.
    usleep(300 * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    s.peak_kb = usage.ru_maxrss;
    XSelectInput(dpy, root, NoEventMask);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS NAME=COMMAND [NAME=COMMAND ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<std::pair<std::string, std::string>> cases;
    for (int i = 2; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq) {
            std::fprintf(stderr, "not NAME=COMMAND: %s\n", argv[i]);
            return 2;
        }
        cases.emplace_back(std::string(argv[i], static_cast<std::size_t>(eq - argv[i])),
                           std::string(eq + 1));
    }

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_errors);
    int damage_event_base = 0, damage_error_base = 0;
    if (!XDamageQueryExtension(dpy, &damage_event_base, &damage_error_base)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }

    std::map<std::string, std::vector<double>> times, memory;
    for (int r = 0; r < runs; ++r) {
        for (const auto& [name, command] : cases) {
            const sample s = run_once(dpy, damage_event_base, command);
            if (s.first_paint_ms < 0) {
                std::fprintf(stderr, "%s: no painted window within 20 s\n", name.c_str());
                return 1;
            }
            times[name].push_back(s.first_paint_ms);
            memory[name].push_back(s.peak_kb / 1024.0);
        }
    }

    const double base = median(times[cases.front().first]);
    std::printf("%-24s %14s %10s %14s\n", "program", "first paint ms", "ratio", "peak MB");
    for (const auto& [name, command] : cases) {
        const double t = median(times[name]);
        std::printf("%-24s %14.1f %10.2f %14.1f\n", name.c_str(), t, base > 0 ? t / base : 0,
                    median(memory[name]));
    }
    XCloseDisplay(dpy);
    return 0;
}
