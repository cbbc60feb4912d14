// Loading and saving the record file at 10 thousand, 100 thousand and 1 million rows, each beside
// its floor: a plain read of the same file split into byte-string fields, and a plain write of the
// same bytes through a temporary file that is flushed and renamed.
#include "list/list_ops.h"
#include "platform/core.h"
#include "platform/ui/super_list_box.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>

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

void load(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const text& path = bench_files().record_file(rows);
    list_ops ops;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = make_record_list();
        field_list fields;
        state.ResumeTiming();

        ops.load_file_into_list(path, "|", *list, 1, record_columns, 1, fields, 0);
        benchmark::DoNotOptimize(ui_list_row_count(*list));

        state.PauseTiming();
        if (ui_list_row_count(*list) != rows)
            state.SkipWithError("wrong row count");
        list.reset();
        fields = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The floor of a load: the file read whole and split into one byte string per field.
void load_floor(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const text& path = bench_files().record_file(rows);
    for (auto _ : state) {
        std::vector<std::string> fields;
        {
            const byte_set bytes = core_read_file(path);
            const char* at = reinterpret_cast<const char*>(bytes.data());
            const char* const end = at + bytes.size();
            while (at < end) {
                const char* line_end = static_cast<const char*>(std::memchr(at, '\n', end - at));
                const char* stop = line_end ? line_end : end;
                const char* field_end = stop > at && stop[-1] == '\r' ? stop - 1 : stop;
                while (true) {
                    const char* bar =
                        static_cast<const char*>(std::memchr(at, '|', field_end - at));
                    if (!bar) {
                        fields.emplace_back(at, field_end);
                        break;
                    }
                    fields.emplace_back(at, bar);
                    at = bar + 1;
                }
                at = stop + 1;
            }
        }
        benchmark::DoNotOptimize(fields.data());
        state.PauseTiming();
        if (fields.size() != static_cast<std::size_t>(rows) * 3)
            state.SkipWithError("wrong field count");
        fields = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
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
    const QString path = QString::fromStdString(source.substr(0, source.rfind('/'))) + "/Floor.TXT";
    const byte_set bytes = core_read_file(source);
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
            !file.commit())
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(load)->Apply(sizes);
BENCHMARK(load_floor)->Apply(sizes);
BENCHMARK(save)->Apply(sizes);
BENCHMARK(save_floor)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process, for the operations and their floors alike: otherwise
    // each run pays the system for fresh pages at a cost that varies from run to run (a freshly
    // touched page is very dear on some machines), and the figures measure that instead.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
