// How long a delete and an add take as the user meets them, on a running X server: from the
// click until the record file is in place (inotify's IN_MOVED_TO for Data.TXT), beside a floor
// that writes the same bytes to a temporary file in the same folder, flushes it and renames it.
// Beside them, what the program does before a rename beyond that floor: it reads the file that is
// to be replaced again and takes its digest.
//
//   save_latency FOLDER ROUNDS
// FOLDER holds the program (qinghe) and its Data.TXT. The program is started, its list shown
// ("储存密码") and the add-record window opened once; then each round, interleaved: row 1 is
// selected and "删除记录" pressed, "添加" is pressed (an empty record), and the floor writes the
// file's new bytes; then the file is read again as the program reads it before a rename. Prints
// the medians in milliseconds and each one over the floor.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

namespace {

using clock_type = std::chrono::steady_clock;

// Places on the main window (at 50,50 on the screen) and on the add-record window.
constexpr int main_left = 50, main_top = 50;
struct point {
    int x, y;
};
constexpr point show_list{100, 189};    // "储存密码"
constexpr point add_button{295, 61};    // toolbar "增加记录"
constexpr point delete_button{515, 61}; // toolbar "删除记录"
constexpr point first_row{370, 151};    // row 1 of the list (list at 221,101; header 30)
constexpr point store_button{213, 155}; // "添加" on the add-record window

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

void click(Display* dpy, int screen_x, int screen_y) {
    XTestFakeMotionEvent(dpy, -1, screen_x, screen_y, 0);
    XTestFakeButtonEvent(dpy, 1, True, 0);
    XTestFakeButtonEvent(dpy, 1, False, 0);
    XFlush(dpy);
}

// Waits until `name` is renamed into the watched folder; false after 60 s.
bool wait_moved_to(int watch_fd, const char* name) {
    const auto limit = clock_type::now() + std::chrono::seconds(60);
    alignas(inotify_event) char buffer[4096];
    while (clock_type::now() < limit) {
        pollfd p{watch_fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t got = read(watch_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((ev->mask & IN_MOVED_TO) && ev->len > 0 && std::strcmp(ev->name, name) == 0)
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    return false;
}

std::string read_all(const std::string& path) {
    std::string out;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char chunk[1 << 16];
    for (ssize_t n; fd >= 0 && (n = read(fd, chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<std::size_t>(n));
    if (fd >= 0)
        close(fd);
    return out;
}

// The floor: the bytes to a temporary file beside the target, flushed, renamed over it.
void write_floor(const std::string& folder, const std::string& bytes) {
    const std::string temporary = folder + "/.floor.tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || fsync(fd) != 0 || close(fd) != 0 ||
        rename(temporary.c_str(), (folder + "/Floor.TXT").c_str()) != 0) {
        std::perror("floor");
        std::exit(1);
    }
}

// What the program does before it replaces the file, beyond the floor: reads the file whole
// again, a buffer at a time, and takes the digest of its bytes.
XXH64_hash_t check_read(const std::string& path) {
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    std::vector<char> buffer(std::size_t{1} << 20);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer.data(), buffer.size())) > 0;)
        XXH3_64bits_update(state, buffer.data(), static_cast<std::size_t>(n));
    if (fd >= 0)
        close(fd);
    const XXH64_hash_t digest = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    return digest;
}

// Writes as many bytes as the record file holds to a scratch file and removes it again. On a
// virtual machine that hands freed memory back to its host, the first large write after a quiet
// spell waits for fresh memory and takes many times longer than the next one, whoever makes it
// (a plain writer sees 1.4 ms one time and 65 ms the next for the same 4.8 MB); done before each
// timed step, this gives the program and the floor the same memory to write into.
void warm_up(const std::string& folder, std::size_t size) {
    const std::string scratch = folder + "/.warm-up.tmp";
    const std::string bytes(size, 'w');
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("warm-up");
        std::exit(1);
    }
    close(fd);
    unlink(scratch.c_str());
}

// Lets the program handle what it was sent and paint.
void settle(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER ROUNDS\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int rounds = std::atoi(argv[2]);
    Display* dpy = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!dpy || !XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "no display with the XTEST extension\n");
        return 1;
    }
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO) < 0) {
        std::perror("inotify");
        return 1;
    }

    const pid_t pid = fork();
    if (pid == 0) {
        const std::string program = folder + "/qinghe";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Loaded, shown, the list on view and the add-record window open.
    settle(4000);
    click(dpy, main_left + show_list.x, main_top + show_list.y);
    settle(1000);
    click(dpy, main_left + add_button.x, main_top + add_button.y);
    settle(1500); // the add-record window stands at 50,50 too, clear of the places used below

    // Milliseconds from `act` until `name` is in place, added to `times`.
    const auto time_until_in_place = [&](std::vector<double>& times, const char* name,
                                         const auto& act) {
        const auto start = clock_type::now();
        act();
        if (!wait_moved_to(watch, name)) {
            std::fprintf(stderr, "%s was not written\n", name);
            std::exit(1);
        }
        times.push_back(ms_since(start));
        settle(300);
    };
    // Each timed step follows the same warm-up (see warm_up).
    std::vector<double> deletes, adds, floors, check_reads;
    XXH64_hash_t digests = 0; // kept, so that no read is left out
    const std::size_t size = read_all(folder + "/Data.TXT").size();
    for (int round = 0; round < rounds; ++round) {
        click(dpy, main_left + first_row.x, main_top + first_row.y);
        settle(300);
        warm_up(folder, size);
        time_until_in_place(deletes, "Data.TXT", [&] {
            click(dpy, main_left + delete_button.x, main_top + delete_button.y);
        });
        warm_up(folder, size);
        time_until_in_place(adds, "Data.TXT", [&] {
            click(dpy, main_left + store_button.x, main_top + store_button.y);
        });
        const std::string bytes = read_all(folder + "/Data.TXT");
        warm_up(folder, size);
        time_until_in_place(floors, "Floor.TXT", [&] { write_floor(folder, bytes); });
        warm_up(folder, size);
        const auto start = clock_type::now();
        digests ^= check_read(folder + "/Data.TXT");
        check_reads.push_back(ms_since(start));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    const double floor = median(floors);
    std::printf("delete\t%.1f ms\t%.2fx the floor\n", median(deletes), median(deletes) / floor);
    std::printf("add\t%.1f ms\t%.2fx the floor\n", median(adds), median(adds) / floor);
    std::printf("floor\t%.1f ms\n", floor);
    const double check = median(check_reads);
    std::printf("check read\t%.1f ms\t%.2fx the floor\n", check, check / floor);
    std::fprintf(stderr, "(digests %llx)\n", static_cast<unsigned long long>(digests));
    return 0;
}
