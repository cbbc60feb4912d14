// Start-up as a user sees it, on a running X server: the time from a program's start to the first
// frame that shows its content, its peak memory and, optionally, the main thread's CPU time for
// one step of the mouse wheel over its list. The programs given run in turn, interleaved, and
// medians are reported.
//
// First paint: the first top-level window that is mapped is watched with XDamage. After each
// damage report the given regions of the window are read with XGetImage; the run's first paint
// is the first report after which every region already shows what it shows once the program has
// settled (the count label and the welcome text, say), not the map of a blank window.
//
//   startup_probe RUNS SPEC [SPEC ...]  with SPEC = NAME;REGIONS;CLICK;WHEEL;COMMAND
//     REGIONS  x,y,w,h[+x,y,w,h...] in window coordinates
//     CLICK    x,y clicked before the wheel steps (to show the list), or -
//     WHEEL    x,y where the wheel turns, or - for no wheel steps
// Prints one line per program: name, first paint ms, peak MB, CPU ms per wheel step (medians),
// tab-separated after a header line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

struct spec {
    std::string name;
    std::vector<XRectangle> regions;
    bool click = false;
    int click_x = 0, click_y = 0;
    bool wheel = false;
    int wheel_x = 0, wheel_y = 0;
    std::string command;
};

struct sample {
    double first_paint_ms = -1;
    double peak_mb = 0;
    double wheel_ms = -1;
};

constexpr int wheel_steps = 30;

// A window may be gone by the time it is read or its damage released: no fault here.
int ignore_x_errors(Display*, XErrorEvent*) {
    return 0;
}

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// A hash of what the regions show now; 0 when they cannot be read.
std::size_t regions_hash(Display* dpy, Window window, const std::vector<XRectangle>& regions) {
    std::size_t h = 1469598103934665603ull;
    for (const XRectangle& r : regions) {
        XImage* image = XGetImage(dpy, window, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x)
                h = (h ^ XGetPixel(image, x, y)) * 1099511628211ull;
        }
        XDestroyImage(image);
    }
    return h;
}

// The main thread's CPU time so far, from the scheduler's own count.
double cpu_ms(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                     "/schedstat");
    unsigned long long ns = 0;
    in >> ns;
    return static_cast<double>(ns) / 1e6;
}

// Handles the X events until `done` says so or `limit` passes; `on_damage` runs after each
// damage report.
void pump(Display* dpy, int damage_event, Damage damage, clock_type::time_point limit,
          const std::function<void()>& on_damage, const std::function<bool()>& done) {
    while (clock_type::now() < limit && !done()) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damage_event + XDamageNotify) {
                XDamageSubtract(dpy, damage, None, None);
                on_damage();
            }
        }
        usleep(200);
    }
}

void click_at(Display* dpy, Window window, int x, int y, unsigned button) {
    int sx = 0, sy = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), x, y, &sx, &sy, &child);
    XTestFakeMotionEvent(dpy, -1, sx, sy, 0);
    XTestFakeButtonEvent(dpy, button, True, 0);
    XTestFakeButtonEvent(dpy, button, False, 0);
    XFlush(dpy);
}

sample run_once(Display* dpy, int damage_event, const spec& s) {
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True); // drop what came before this run

    const auto start = clock_type::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + s.command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // The map of the first top-level window.
    Window window = 0;
    Damage damage = 0;
    const auto deadline = start + std::chrono::seconds(30);
    while (!window && clock_type::now() < deadline) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && !ev.xmap.override_redirect) {
                window = ev.xmap.window;
                damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
                XFlush(dpy);
                break;
            }
        }
        if (!window)
            usleep(200);
    }

    sample out;
    if (window) {
        // What the regions show after each report, until nothing has changed for half a second.
        std::vector<std::pair<double, std::size_t>> shown;
        auto last_report = clock_type::now();
        pump(
            dpy, damage_event, damage, deadline,
            [&] {
                last_report = clock_type::now();
                shown.emplace_back(ms_since(start), regions_hash(dpy, window, s.regions));
            },
            [&] { return clock_type::now() - last_report > std::chrono::milliseconds(500); });
        const std::size_t settled = regions_hash(dpy, window, s.regions);
        for (const auto& [ms, hash] : shown) {
            if (hash == settled && hash != 0) {
                out.first_paint_ms = ms;
                break;
            }
        }

        if (s.wheel) {
            if (s.click) {
                click_at(dpy, window, s.click_x, s.click_y, 1);
                auto quiet = clock_type::now();
                pump(
                    dpy, damage_event, damage, clock_type::now() + std::chrono::seconds(5),
                    [&] { quiet = clock_type::now(); },
                    [&] { return clock_type::now() - quiet > std::chrono::milliseconds(600); });
            }
            const double before = cpu_ms(pid);
            for (int step = 0; step < wheel_steps; ++step) {
                bool painted = false;
                click_at(dpy, window, s.wheel_x, s.wheel_y, 5);
                pump(
                    dpy, damage_event, damage, clock_type::now() + std::chrono::milliseconds(500),
                    [&] { painted = true; }, [&] { return painted; });
                usleep(30 * 1000); // the step's last paint done before the next one
            }
            out.wheel_ms = (cpu_ms(pid) - before) / wheel_steps;
        }
        XDamageDestroy(dpy, damage);
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    XSelectInput(dpy, root, NoEventMask);
    XSync(dpy, True);
    return out;
}

bool parse_point(const std::string& text, int& x, int& y) {
    return text != "-" && std::sscanf(text.c_str(), "%d,%d", &x, &y) == 2;
}

bool parse_spec(const std::string& arg, spec& s) {
    std::vector<std::string> parts;
    std::stringstream in(arg);
    std::string part;
    for (int i = 0; i < 4 && std::getline(in, part, ';'); ++i)
        parts.push_back(part);
    if (parts.size() != 4 || !std::getline(in, s.command))
        return false;
    s.name = parts[0];
    std::stringstream regions(parts[1]);
    while (std::getline(regions, part, '+')) {
        int x, y, w, h;
        if (std::sscanf(part.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4)
            return false;
        s.regions.push_back({static_cast<short>(x), static_cast<short>(y),
                             static_cast<unsigned short>(w), static_cast<unsigned short>(h)});
    }
    s.click = parse_point(parts[2], s.click_x, s.click_y);
    s.wheel = parse_point(parts[3], s.wheel_x, s.wheel_y);
    return !s.regions.empty();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS NAME;REGIONS;CLICK;WHEEL;COMMAND ...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<spec> specs;
    for (int i = 2; i < argc; ++i) {
        spec s;
        if (!parse_spec(argv[i], s)) {
            std::fprintf(stderr, "not NAME;REGIONS;CLICK;WHEEL;COMMAND: %s\n", argv[i]);
            return 2;
        }
        specs.push_back(s);
    }

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_errors);
    int damage_event = 0, damage_error = 0, xtest_event = 0, xtest_error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error) ||
        !XTestQueryExtension(dpy, &xtest_event, &xtest_error, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks the DAMAGE or XTEST extension\n");
        return 1;
    }

    std::map<std::string, std::vector<double>> paint, memory, wheel;
    for (int r = 0; r < runs; ++r) {
        for (const spec& s : specs) {
            const sample got = run_once(dpy, damage_event, s);
            if (got.first_paint_ms < 0) {
                std::fprintf(stderr, "%s: its regions never settled within 30 s\n", s.name.c_str());
                return 1;
            }
            paint[s.name].push_back(got.first_paint_ms);
            memory[s.name].push_back(got.peak_mb);
            if (got.wheel_ms >= 0)
                wheel[s.name].push_back(got.wheel_ms);
        }
    }

    std::printf("program\tfirst paint ms\tpeak MB\twheel step CPU ms\n");
    for (const spec& s : specs) {
        std::printf("%s\t%.1f\t%.1f\t%.3f\n", s.name.c_str(), median(paint[s.name]),
                    median(memory[s.name]), median(wheel[s.name]));
    }
    XCloseDisplay(dpy);
    return 0;
}
