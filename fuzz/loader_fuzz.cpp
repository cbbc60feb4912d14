// The record-file reader on arbitrary bytes (zero bytes too): the load must not fail, its rows and
// fields_out must agree with each other, saving the loaded rows and loading them again must give
// them back, and a file of lines as the program writes them must be saved back byte for byte.
#include "list/list_ops.h"
#include "platform/ui/super_list_box.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using record_row = std::array<text, 4>; // columns 1 to 4
using record_rows = std::vector<record_row>;

void check(bool ok) {
    if (!ok)
        std::abort();
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "loader_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

const text& record_path() {
    static QTemporaryDir dir;
    static const text path = dir.path().toStdString() + "/Data.TXT";
    return path;
}

std::unique_ptr<SuperListBox> make_record_list() {
    auto list = std::make_unique<SuperListBox>();
    for (int position = 1; position <= 4; ++position)
        ui_list_insert_column(*list, position, 80, text());
    return list;
}

record_rows read_rows(const SuperListBox& list) {
    record_rows rows;
    for (int r = 1; r <= ui_list_row_count(list); ++r) {
        record_row row;
        for (int c = 1; c <= 4; ++c)
            row[c - 1] = ui_list_get_cell_text(list, r, c);
        rows.push_back(std::move(row));
    }
    return rows;
}

record_rows load(SuperListBox& list, text_list& fields_out) {
    list_ops ops;
    ops.load_file_into_list(record_path(), "|", list, 1, record_columns, 1, fields_out, 0);
    return read_rows(list);
}

std::string file_bytes() {
    QFile f(QString::fromStdString(record_path()));
    check(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

// Whether the cell's last character is a lone lead byte of a double-byte character (one that no
// valid second byte followed). Written back before the separator, such a byte pairs with the
// separator into one character at the next load: a file can hold this only when it was broken to
// begin with (typed texts are always whole characters), and no writer without escaping could give
// that row back.
bool ends_in_lone_lead_byte(const text& cell) {
    std::size_t i = 0;
    std::size_t last = 0;
    while (i < cell.size()) {
        last = i;
        i += gbk_char_length(cell, i);
    }
    if (cell.empty() || i - last != 1)
        return false;
    const auto byte = static_cast<unsigned char>(cell[last]);
    return byte >= 0x81 && byte <= 0xFE;
}

// Whether the line is one that a save writes back unchanged: at least two separators, and when
// there are more, a byte other than a separator after the third (the password then holds the
// line's rest). Separators count only at character boundaries, as the reader finds them.
bool saved_as_read(std::string_view line) {
    int separators = 0;
    bool after_third = false;
    for (std::size_t i = 0; i < line.size(); i += gbk_char_length(line, i)) {
        if (line[i] == '|')
            ++separators;
        else if (separators >= 3)
            after_third = true;
    }
    return separators == 2 || (separators > 2 && after_third);
}

// Whether the bytes are whole lines (every one ended by CR LF) that a save writes back unchanged.
bool whole_record_lines(const std::string& bytes) {
    const text_list lines = core_split_text(bytes, "\r\n");
    std::string rebuilt;
    for (const text& line : lines) {
        if (!saved_as_read(line))
            return false;
        rebuilt += line + "\r\n";
    }
    return rebuilt == bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    {
        QFile f(QString::fromStdString(record_path()));
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
              static_cast<qint64>(size));
    }

    // First load: one row per line (a zero byte is a byte like any other), nothing in column 1,
    // and fields_out holds exactly the non-empty cells in row and column order.
    const std::string input(reinterpret_cast<const char*>(data), size);
    auto first = make_record_list();
    text_list fields;
    const record_rows loaded = load(*first, fields);
    check(loaded.size() == core_split_text(input, "\r\n").size());
    text_list non_empty;
    for (const record_row& row : loaded) {
        check(row[0].empty());
        for (int c = 1; c < 4; ++c)
            if (!row[c].empty())
                non_empty.push_back(row[c]);
    }
    check(fields == non_empty);

    // Save and load again. Every row comes back whole: empty rows stay (as "||"), lone CR and LF
    // bytes stay inside their cells (only CR LF parts lines, and a loaded cell never holds it),
    // and a password joined from the fields past the last column is written with its separators
    // and joined the same way again. The one exception is a source or account that ends in a lone
    // lead byte (see ends_in_lone_lead_byte): for such a row only its place is checked.
    list_ops ops;
    check(ops.save_list_to_file(*first, record_path(), record_columns, "|"));
    const std::string saved = file_bytes();
    if (whole_record_lines(input))
        check(saved == input);
    auto second = make_record_list();
    text_list fields_again;
    const record_rows reloaded = load(*second, fields_again);
    check(reloaded.size() == loaded.size());
    bool every_row_whole = true;
    for (std::size_t r = 0; r < loaded.size(); ++r) {
        if (ends_in_lone_lead_byte(loaded[r][1]) || ends_in_lone_lead_byte(loaded[r][2])) {
            every_row_whole = false;
            continue;
        }
        check(reloaded[r] == loaded[r]);
    }

    // With every row whole, a second save writes the same bytes again: the file is stable.
    if (every_row_whole) {
        check(ops.save_list_to_file(*second, record_path(), record_columns, "|"));
        check(file_bytes() == saved);
    }
    return 0;
}
