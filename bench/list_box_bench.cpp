// The multi-column list at a million rows: filling it as the record loader does, reading cells
// back, painting the rows in view, and the heap a row costs.
#include "platform/ui/picture_object.h"
#include "platform/ui/super_list_box.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

void add_columns(SuperListBox& list) {
    list_column_options picture;
    picture.kind = 1;
    picture.picture_width = 32;
    picture.picture_height = 32;
    ui_list_insert_column(list, 1, 40, {}, picture);
    ui_list_insert_column(list, 2, 90, gbk("  记录来源"));
    ui_list_insert_column(list, 3, 140, gbk("帐号"));
    ui_list_insert_column(list, 4, 140, gbk("密码"));
}

int row_picture() {
    static const int value = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return platform::picture_value_for_bytes(byte_set(bytes.begin(), bytes.end()));
    }();
    return value;
}

// Three short fields (10 + 18 + 12 bytes) and the row picture, as a loaded record has.
void fill(SuperListBox& list, int rows) {
    const text source = gbk("百度网盘") + "00";
    const text account = "user@example.co";
    const text password = "Pa55word12";
    for (int i = 0; i < rows; ++i) {
        const int row = ui_list_add_row(list);
        ui_list_set_cell_text(list, row, 2, source, true);
        ui_list_set_cell_text(list, row, 3, account + char('a' + i % 26), true);
        ui_list_set_cell_text(list, row, 4, password, true);
        ui_list_set_cell_picture(list, row, 1, row_picture());
    }
}

std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and mmapped ones (the row vectors)
}

void add_rows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::size_t per_row = 0;
    for (auto _ : state) {
        auto list = std::make_unique<SuperListBox>();
        add_columns(*list);
        const std::size_t before = heap_in_use();
        fill(*list, rows);
        per_row = (heap_in_use() - before) / static_cast<std::size_t>(rows);
        benchmark::DoNotOptimize(ui_list_row_count(*list));
        state.PauseTiming();
        list.reset(); // freeing the rows is not part of the filling
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_row"] = static_cast<double>(per_row);
    state.counters["text_bytes_per_row"] = 10 + 16 + 10;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(add_rows)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void read_cells(benchmark::State& state) {
    SuperListBox list;
    add_columns(list);
    fill(list, 1'000'000);
    std::size_t total = 0;
    for (auto _ : state) {
        for (int row = 1; row <= 1'000'000; ++row) {
            total += ui_list_get_cell_text(list, row, 3).size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(read_cells)->Unit(benchmark::kMillisecond);

void paint_rows_in_view(benchmark::State& state) {
    SuperListBox list;
    list.resize(721, 522);
    add_columns(list);
    fill(list, 1'000'000);
    ui_list_scroll_to_row(list, 500'000);
    QPixmap target(list.size());
    for (auto _ : state) {
        list.render(&target);
    }
}
BENCHMARK(paint_rows_in_view)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
