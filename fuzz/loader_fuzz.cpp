// The record-file reader on arbitrary bytes (zero bytes too): the load must not fail, its rows must
// be the records that the file's rule reads, fields_out must agree with them, the saved file must
// hold the very same records, and a file of lines as the program writes them must be saved back
// byte for byte.
#include "list/list_ops.h"
#include "platform/ui/super_list_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // In memory where it can be: every input is saved twice, each save flushed to the disk.
    static QTemporaryDir dir(QFileInfo("/dev/shm").isWritable()
                                 ? "/dev/shm/loader_fuzz-XXXXXX"
                                 : QDir::tempPath() + "/loader_fuzz-XXXXXX");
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

record_rows load(SuperListBox& list, field_list& fields_out) {
    list_ops ops;
    ops.load_file_into_list(record_path(), "|", list, 1, record_columns, 1, fields_out, 0);
    return read_rows(list);
}

std::string file_bytes() {
    QFile f(QString::fromStdString(record_path()));
    check(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

using record = std::array<text, 3>; // source, account, password

// What the bytes hold, told from the file's rule alone: a line ends at CR LF, LF or CR (a line
// end at the very end starts no further line); a separator counts only where a character begins;
// the source runs to the first separator, the account to the second, and the password is the rest
// of the line, whatever it holds. Missing fields are empty.
std::vector<record> records_of(std::string_view bytes) {
    std::vector<record> records;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string_view line = bytes.substr(start, end - start);
        record r;
        std::size_t field = 0;
        std::size_t from = 0;
        for (std::size_t i = 0; i < line.size() && field < 2; i += gbk_char_length(line, i)) {
            if (line[i] == '|') {
                r[field++] = line.substr(from, i - from);
                from = i + 1;
            }
        }
        r[field] = line.substr(from);
        records.push_back(std::move(r));
        start =
            end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return records;
}

std::vector<record> records_in(const record_rows& rows) {
    std::vector<record> records;
    for (const record_row& row : rows)
        records.push_back({row[1], row[2], row[3]});
    return records;
}

// The bytes as a save writes the records: each line the three fields joined by separators and
// ended by CR LF.
std::string as_saved(const std::vector<record>& records) {
    std::string bytes;
    for (const record& r : records)
        bytes += r[0] + "|" + r[1] + "|" + r[2] + "\r\n";
    return bytes;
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
    // each row the record that the file's rule reads from its line, and fields_out exactly the
    // non-empty cells in row and column order.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<record> expected = records_of(input);
    auto first = make_record_list();
    field_list fields;
    const record_rows loaded = load(*first, fields);
    check(records_in(loaded) == expected);
    text_list non_empty;
    for (const record_row& row : loaded) {
        check(row[0].empty());
        for (int c = 1; c < 4; ++c)
            if (!row[c].empty())
                non_empty.push_back(row[c]);
    }
    check(fields.texts() == non_empty);

    // Save, and read the saved bytes: the same records, line for line and field for field, every
    // line now ended by CR LF and its missing fields empty. A file already written that way is
    // written back byte for byte.
    list_ops ops;
    check(ops.save_list_to_file(*first, record_path(), record_columns, "|"));
    const std::string saved = file_bytes();
    check(records_of(saved) == expected);
    if (input == as_saved(expected))
        check(saved == input);

    // Loaded again, the rows are the same, and a second save writes the same bytes again.
    auto second = make_record_list();
    field_list fields_again;
    check(load(*second, fields_again) == loaded);
    check(ops.save_list_to_file(*second, record_path(), record_columns, "|"));
    check(file_bytes() == saved);
    return 0;
}
