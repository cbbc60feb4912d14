// Loading and saving the record file at 10 thousand, 100 thousand and 1 million rows, each beside
// its floor: the file read whole with one offset kept per line (as the plain Qt peer keeps it),
// and the same bytes written to a temporary file that is flushed and renamed. Each load runs in a
// process of its own, as a start does.
#include "list/list_ops.h"
#include "platform/core.h"
#include "platform/ui/super_list_box.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Realistic records: fields of 8 to 20 bytes, Latin letters and digits mixed with GBK characters
// (none with the second byte 0x7C, so that the floor's plain byte split stays right).
std::string make_field(std::mt19937& random) {
    static const text wide = gbk("青禾密码管理器网站邮箱银行账号");
    static const std::string narrow =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._@";
    const std::size_t length = 8 + random() % 13;
    std::string field;
    while (field.size() < length) {
        if (random() % 4 == 0 && field.size() + 2 <= length) {
            const std::size_t at = (random() % (wide.size() / 2)) * 2;
            field.append(wide, at, 2);
        } else {
            field += narrow[random() % narrow.size()];
        }
    }
    return field;
}

std::string make_content(int rows) {
    std::mt19937 random(20240601u + static_cast<unsigned>(rows));
    std::string content;
    content.reserve(static_cast<std::size_t>(rows) * 48);
    for (int r = 0; r < rows; ++r) {
        content += make_field(random);
        content += '|';
        content += make_field(random);
        content += '|';
        content += make_field(random);
        content += "\r\n";
    }
    return content;
}

// One folder for the run, one record file per size.
struct files {
    QTemporaryDir dir;
    std::map<int, text> by_rows;

    const text& record_file(int rows) {
        auto found = by_rows.find(rows);
        if (found != by_rows.end())
            return found->second;
        const text path = dir.path().toStdString() + "/rows" + std::to_string(rows) + "/Data.TXT";
        QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
        const std::string content = make_content(rows);
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(content.data(), static_cast<qint64>(content.size())) !=
                static_cast<qint64>(content.size()))
            std::abort();
        return by_rows.emplace(rows, path).first->second;
    }
};

files& bench_files() {
    static files instance;
    return instance;
}

std::unique_ptr<SuperListBox> make_record_list() {
    auto list = std::make_unique<SuperListBox>();
    ui_list_insert_column(*list, 1, 40, text());
    ui_list_insert_column(*list, 2, 160, "source");
    ui_list_insert_column(*list, 3, 160, "account");
    ui_list_insert_column(*list, 4, 160, "password");
    return list;
}

// Milliseconds since `start`.
double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs `work` in a child process of its own and returns what it measured there (milliseconds, or
// less than 0 for a wrong result). The child starts from this process's state before any load, so
// a load pays for its memory as a start of the program does: no pages or free lists left over
// from an earlier run, no allocator settings.
template <typename Work> double in_fresh_process(Work work) {
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double ms = work();
        [[maybe_unused]] const ssize_t n = write(fds[1], &ms, sizeof ms);
        _exit(0);
    }
    close(fds[1]);
    double ms = -1;
    if (read(fds[0], &ms, sizeof ms) != sizeof ms)
        ms = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return ms;
}

// Times `work` once per iteration, each in a fresh process.
template <typename Work> void fresh_runs(benchmark::State& state, int rows, Work work) {
    for (auto _ : state) {
        const double ms = in_fresh_process(work);
        if (ms < 0) {
            state.SkipWithError("wrong result");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// A load as the main window does it at start: the record list filled, fields_out dropped unread.
void load(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const text& path = bench_files().record_file(rows);
    fresh_runs(state, rows, [&] {
        auto list = make_record_list(); // made with the window, before the load
        list_ops ops;
        const auto start = std::chrono::steady_clock::now();
        field_list fields;
        ops.load_file_into_list(path, "|", *list, 1, record_columns, 1, fields, 0);
        const double ms = ms_since(start);
        return ui_list_row_count(*list) == rows ? ms : -1;
    });
}

// The floor of a load: the file read whole and one offset kept per line, as the plain Qt peer
// keeps it.
void load_floor(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const text& path = bench_files().record_file(rows);
    fresh_runs(state, rows, [&] {
        const auto start = std::chrono::steady_clock::now();
        text bytes;
        core_read_file(path, bytes);
        std::vector<std::size_t> starts;
        for (std::size_t at = 0; at < bytes.size();) {
            starts.push_back(at);
            const std::size_t end = bytes.find("\r\n", at);
            at = end == text::npos ? bytes.size() : end + 2;
        }
        benchmark::DoNotOptimize(starts.data());
        const double ms = ms_since(start);
        return starts.size() == static_cast<std::size_t>(rows) ? ms : -1;
    });
}

void save(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const text& source = bench_files().record_file(rows);
    const text path = source.substr(0, source.rfind('/')) + "/Saved.TXT";
    list_ops ops;
    auto list = make_record_list();
    field_list fields;
    ops.load_file_into_list(source, "|", *list, 1, record_columns, 1, fields, 0);
    fields = {};
    for (auto _ : state) {
        if (!ops.save_list_to_file(*list, path, record_columns, "|"))
            state.SkipWithError("save failed");
    }
    if (core_read_file(path) != core_read_file(source))
        state.SkipWithError("saved bytes differ from the loaded file");
    state.SetItemsProcessed(state.iterations() * rows);
}

// The floor of a save: the same bytes written to a temporary file, flushed and renamed.
void save_floor(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const text& source = bench_files().record_file(rows);
    const text folder = source.substr(0, source.rfind('/'));
    const text temporary = folder + "/.Floor.TXT.tmp";
    const text path = folder + "/Floor.TXT";
    text bytes;
    core_read_file(source, bytes);
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool ok =
            fd >= 0 &&
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
        if (fd < 0 || ::close(fd) != 0 || !ok || ::rename(temporary.c_str(), path.c_str()) != 0)
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(load)->Apply(sizes)->UseManualTime();
BENCHMARK(load_floor)->Apply(sizes)->UseManualTime();
BENCHMARK(save)->Apply(sizes);
BENCHMARK(save_floor)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
