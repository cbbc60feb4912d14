// The multi-column list drawing its rows in view: a million loaded records, and one record whose
// password is 50 MB beside one whose password is short. A repaint decodes only what a cell shows,
// so the long cell repaints as fast as the short one.
#include "platform/ui/picture_object.h"
#include "platform/ui/super_list_box.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>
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

// The record list's size, filled from `records` as a load fills it, every row with its picture.
std::unique_ptr<SuperListBox> record_list(text records) {
    auto list = std::make_unique<SuperListBox>();
    list->resize(721, 522);
    add_columns(*list);
    ui_list_add_lines(*list, std::make_shared<const text>(std::move(records)), "|", {2, 3, 4});
    for (int row = 1; row <= ui_list_row_count(*list); ++row)
        ui_list_set_cell_picture(*list, row, 1, row_picture());
    return list;
}

void paint(benchmark::State& state, SuperListBox& list) {
    QPixmap target(list.size());
    for (auto _ : state)
        list.render(&target);
}

text million_records() {
    text records;
    for (int i = 0; i < 1'000'000; ++i)
        records += gbk("网站") + std::to_string(i) + "|user" + std::to_string(i) + "@example.com|" +
                   gbk("口令") + std::to_string(i * 7919LL % 100000000) + "\r\n";
    return records;
}

void paint_million_rows(benchmark::State& state) {
    auto list = record_list(million_records());
    ui_list_scroll_to_row(*list, 500'000);
    paint(state, *list);
}
BENCHMARK(paint_million_rows)->Unit(benchmark::kMillisecond);

// Deleting the first of a million rows while it is marked and current, as the delete command
// does before its save, and adding a row at the end with its texts and picture, as the add does.
void delete_and_add_at_a_million(benchmark::State& state) {
    auto list = record_list(million_records());
    list->show();
    for (auto _ : state) {
        ui_list_set_row_selected(*list, 1, true, true);
        ui_list_delete_row(*list, 1);
        const int row = ui_list_add_row(*list);
        ui_list_set_cell_picture(*list, row, 1, row_picture());
        for (int column = 2; column <= 4; ++column)
            ui_list_set_cell_text(*list, row, column, "text");
        QCoreApplication::processEvents(); // what the changes post
    }
}
BENCHMARK(delete_and_add_at_a_million)->Unit(benchmark::kMillisecond);

// Two records whose passwords are `length` bytes long.
void paint_password_of(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const text record = "shop|alice|" + text(length, 'q') + "\r\n";
    auto list = record_list(record + record);
    paint(state, *list);
    state.counters["decoded_bytes_per_paint"] =
        static_cast<double>(list->rows().decoded_bytes()) / static_cast<double>(state.iterations());
}
BENCHMARK(paint_password_of)->Arg(20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
