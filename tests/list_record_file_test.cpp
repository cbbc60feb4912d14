// The record file: save_list_to_file and load_file_into_list against the bytes of Data.TXT.
#include "list/list_ops.h"
#include "platform/core.h"
#include "platform/ui/super_list_box.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

// The record columns of one row: source, account, password (list columns 2, 3, 4).
using record_row = std::array<std::string, 3>;
using record_rows = std::vector<record_row>;
// Registering record_rows, text_list and std::string as Qt meta-types lets the data-driven tests
// pass them through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(record_rows)
Q_DECLARE_METATYPE(text_list)
Q_DECLARE_METATYPE(std::string)

namespace {

// The field separator of the record file, used by every save and load here except those that pass
// their own.
const text separator = "|";

// Builds a list of four 80-wide columns and no rows; column 1 holds the row picture and columns 2
// to 4 the record.
std::unique_ptr<SuperListBox> make_list() {
    auto list = std::make_unique<SuperListBox>();
    for (int position = 1; position <= 4; ++position)
        ui_list_insert_column(*list, position, 80, "c" + std::to_string(position));
    return list;
}

// Appends one list row per record, writing row[0], row[1] and row[2] to columns 2, 3 and 4, so
// column 1 stays empty.
void add_rows(SuperListBox& list, const record_rows& rows) {
    for (const record_row& row : rows) {
        const int r = ui_list_add_row(list);
        for (int k = 0; k < 3; ++k)
            ui_list_set_cell_text(list, r, k + 2, row[k]);
    }
}

// Reads columns 2 to 4 of every row back into records; column 1 is not read, so anything there
// never shows in a comparison.
record_rows read_rows(const SuperListBox& list) {
    record_rows rows;
    for (int r = 1; r <= ui_list_row_count(list); ++r)
        rows.push_back({ui_list_get_cell_text(list, r, 2), ui_list_get_cell_text(list, r, 3),
                        ui_list_get_cell_text(list, r, 4)});
    return rows;
}

// Loads the record file the way the main window does, into an empty list.
record_rows load_records(const test_support::program_folder& folder, int* result = nullptr) {
    auto list = make_list();
    list_ops ops;
    field_list fields;
    // fill_list is 1 and collect 0, so the file's fields go into a fresh list that is then read
    // back; result, when given, receives the load's return value.
    const int r = ops.load_file_into_list(folder.record_file(), separator, *list, 1, record_columns,
                                          1, fields, 0);
    if (result)
        *result = r;
    return read_rows(*list);
}

// Percent-encodes every cell so separators, zero bytes, line ends and non-ASCII bytes print
// readably in a failure message; "a|b" shows as "a%7Cb" and a zero byte as "%00".
QString show(const record_rows& rows) {
    QStringList out;
    for (const record_row& row : rows) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromLatin1(QByteArray::fromStdString(cell).toPercentEncoding());
        out << "[" + cells.join(", ") + "]";
    }
    return out.join(" ");
}

// A macro rather than a function, so QFAIL returns from the calling test; each argument is
// evaluated once, and do/while(0) makes it one statement even after an unbraced if.
#define COMPARE_ROWS(actual, expected)                                                             \
    do {                                                                                           \
        const record_rows a_ = (actual);                                                           \
        const record_rows e_ = (expected);                                                         \
        if (a_ != e_)                                                                              \
            QFAIL(                                                                                 \
                qPrintable("rows differ\n  actual:   " + show(a_) + "\n  expected: " + show(e_))); \
    } while (0)

} // namespace

// Each test creates its own program_folder, which record_file_path points into; the missing-file
// test shows a fresh one holds no record file.
class list_record_file_test : public QObject {
    Q_OBJECT

private slots:
    void record_file_path_is_the_program_folder_and_data_txt() {
        test_support::program_folder folder;
        // record_file_path must name the same file the folder helper reads and writes, Data.TXT in
        // the program folder.
        QCOMPARE(record_file_path(), folder.record_file());
        QVERIFY(record_file_path().ends_with("/Data.TXT"));
    }

    // A save writes exactly these bytes, and a load of them gives the rows back.
    void save_then_load_data() {
        // Each record is written as source, account and password joined by the separator and ended
        // by CR LF, an empty row as "||", with no escaping: separators inside the password are
        // written as they are, and on load everything after the second separator goes back to the
        // password, so "s|a|p|q" reads as {"s", "a", "p|q"}.
        QTest::addColumn<record_rows>("rows");
        QTest::addColumn<std::string>("bytes");

        QTest::newRow("no rows: empty file") << record_rows{} << std::string();
        QTest::newRow("one record")
            << record_rows{{"mail", "alice", "pw1"}} << std::string("mail|alice|pw1\r\n");
        QTest::newRow("rows in order")
            << record_rows{{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}
            << std::string("a|b|c\r\nd|e|f\r\ng|h|i\r\n");
        QTest::newRow("all cells empty") << record_rows{{"", "", ""}} << std::string("||\r\n");
        QTest::newRow("empty rows between records")
            << record_rows{{"a", "b", "c"}, {"", "", ""}, {"", "", ""}, {"d", "e", "f"}}
            << std::string("a|b|c\r\n||\r\n||\r\nd|e|f\r\n");
        QTest::newRow("empty account")
            << record_rows{{"src", "", "pw"}} << std::string("src||pw\r\n");
        QTest::newRow("empty source and password")
            << record_rows{{"", "acc", ""}} << std::string("|acc|\r\n");
        QTest::newRow("spaces kept")
            << record_rows{{" src ", "  ", "pw "}} << std::string(" src |  |pw \r\n");
        const text gbk_source = gbk("億東質"); // each ends in the byte 0x7C
        const text gbk_account = gbk("東");
        const text gbk_password = gbk("密码億");
        QTest::newRow("GBK characters whose second byte is 0x7C")
            << record_rows{{gbk_source, gbk_account, gbk_password}}
            << gbk_source + "|" + gbk_account + "|" + gbk_password + "\r\n";
        QTest::newRow("password holding the separator")
            << record_rows{{"s", "a", "p|q"}} << std::string("s|a|p|q\r\n");
        QTest::newRow("password holding two separators")
            << record_rows{{"s", "a", "p||q"}} << std::string("s|a|p||q\r\n");
        QTest::newRow("password starting with the separator")
            << record_rows{{"s", "a", "|q"}} << std::string("s|a||q\r\n");
        // Zero bytes are written as bytes of their cells, so the expected line is built with an
        // explicit length of 9.
        QTest::newRow("zero bytes in cells")
            << record_rows{{std::string("a\0b", 3), "c", std::string(1, '\0')}}
            << std::string("a\0b|c|\0\r\n", 9);
        QTest::newRow("password ending with the separator")
            << record_rows{{"s", "a", "p|q|"}} << std::string("s|a|p|q|\r\n");
        QTest::newRow("password of one trailing separator")
            << record_rows{{"src", "acc", "pw|"}} << std::string("src|acc|pw|\r\n");
        // The last row, {"", "", "|"}, is written "|||": two separators and then the password
        // itself.
        QTest::newRow("password that is only separators")
            << record_rows{{"a", "b", "|"}, {"c", "d", "||"}, {"", "", "|"}}
            << std::string("a|b||\r\nc|d|||\r\n|||\r\n");
        // A text that ends in a broken character (a lone lead byte, as only a damaged file gives)
        // with nothing after it: the separators of the empty cells after it would pair with that
        // byte, so they are left out, and the row reads back as it was.
        QTest::newRow("lone lead byte before empty cells")
            << record_rows{{"a\x81", "", ""}, {"s", "b\x81", ""}, {"s", "", "p\x81"}}
            << std::string("a\x81\r\ns|b\x81\r\ns||p\x81\r\n");
    }
    // The save must return true, create the file and write exactly the expected bytes, and a load
    // of that file must give the same rows.
    void save_then_load() {
        QFETCH(record_rows, rows);
        QFETCH(std::string, bytes);
        test_support::program_folder folder;

        auto list = make_list();
        add_rows(*list, rows);
        list_ops ops;
        QVERIFY(ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
        QVERIFY(folder.record_file_exists());
        QCOMPARE(folder.record_bytes(), bytes);

        COMPARE_ROWS(load_records(folder), rows);
    }

    void save_writes_only_the_given_columns() {
        test_support::program_folder folder;
        auto list = make_list();
        add_rows(*list, {{"s", "a", "p"}});
        ui_list_set_cell_text(*list, 1, 1, "picture column");
        list_ops ops;

        QVERIFY(ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
        // record_columns writes only columns 2 to 4, so the text in column 1 stays out of the
        // file.
        QCOMPARE(folder.record_bytes(), std::string("s|a|p\r\n"));

        // Any columns in any order, any separator.
        QVERIFY(ops.save_list_to_file(*list, record_file_path(), {4, 1, 2}, ", "));
        // Columns {4, 1, 2} with ", " give the password, the text of column 1 and the source, in
        // that order.
        QCOMPARE(folder.record_bytes(), std::string("p, picture column, s\r\n"));

        // No columns: every row is an empty line.
        add_rows(*list, {{"x", "y", "z"}});
        QVERIFY(ops.save_list_to_file(*list, record_file_path(), {}, separator));
        // Two rows with no column each become a bare CR LF.
        QCOMPARE(folder.record_bytes(), std::string("\r\n\r\n"));
    }

    // After the save both rows, empty cells included, read back from the list as they were.
    void save_leaves_the_list_unchanged() {
        test_support::program_folder folder;
        auto list = make_list();
        const record_rows rows{{"s", "a", "p"}, {"", "b", ""}};
        add_rows(*list, rows);
        list_ops ops;
        QVERIFY(ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
        COMPARE_ROWS(read_rows(*list), rows);
    }

    void save_replaces_the_whole_file() {
        test_support::program_folder folder;
        folder.write_record_bytes("old|old|old\r\nold|old|old\r\nold|old|old\r\n");
        // Read first: a file that was never read is not replaced.
        QCOMPARE(load_records(folder).size(), std::size_t(3));
        auto list = make_list();
        add_rows(*list, {{"n", "e", "w"}});
        list_ops ops;
        QVERIFY(ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
        // The three old lines are gone; the file holds only the one new record.
        QCOMPARE(folder.record_bytes(), std::string("n|e|w\r\n"));

        ui_list_delete_row(*list, 1);
        QVERIFY(ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
        QVERIFY(folder.record_file_exists());
        // With no rows left the file still exists, now with zero bytes.
        QCOMPARE(folder.record_bytes(), std::string());
    }

    // A folder standing where the file should be: the write cannot succeed (also as root), the
    // result says so, and what stands there is left as it was.
    void save_that_cannot_be_written_returns_false() {
        test_support::program_folder folder;
        // mkpath makes a directory at the path of Data.TXT, and a file is put inside that a failed
        // save must leave alone.
        QVERIFY(QDir().mkpath(QString::fromStdString(folder.record_file())));
        const QString inside = QString::fromStdString(folder.record_file()) + "/kept";
        {
            QFile f(inside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        auto list = make_list();
        add_rows(*list, {{"s", "a", "p"}});
        list_ops ops;

        // The save returns false, the directory stays a directory and the file inside keeps "old".
        QVERIFY(!ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
        QVERIFY(QFileInfo(QString::fromStdString(folder.record_file())).isDir());
        QFile f(inside);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        // The list keeps its rows.
        COMPARE_ROWS(read_rows(*list), (record_rows{{"s", "a", "p"}}));
    }

    // A write that fails part-way (a full file system) leaves the previous file whole. Needs the
    // right to mount a small tmpfs; skipped without it.
    void failed_save_keeps_the_previous_file() {
        // Mounts a 64 KiB tmpfs on a temporary directory; a non-zero exit from the mount command
        // means it cannot be done here, and the test is skipped.
        QTemporaryDir mount_point;
        const QByteArray where = mount_point.path().toLocal8Bit();
        const QByteArray mount = "mount -t tmpfs -o size=64k tmpfs '" + where + "' 2>/dev/null";
        if (std::system(mount.constData()) != 0)
            QSKIP("cannot mount a small tmpfs here");
        // The guard unmounts when the test leaves this scope, also when a check fails and returns
        // early; it is made only after the mount worked, since QSKIP returns before it.
        struct unmount {
            QByteArray where;
            ~unmount() {
                const QByteArray command = "umount '" + where + "'";
                [[maybe_unused]] int rc = std::system(command.constData());
            }
        } unmount_guard{where};

        const text path = where.toStdString() + "/Data.TXT";
        const std::string old_bytes = "old|old|old\r\n";
        list_ops ops;
        {
            auto list = make_list();
            add_rows(*list, {{"old", "old", "old"}});
            // The first save, of a list that ends with the block, puts the old bytes in place.
            QVERIFY(ops.save_list_to_file(*list, path, record_columns, separator));
        }
        // A new content far larger than the file system.
        auto list = make_list();
        // A thousand rows of three 100-byte cells come to 1000 × (300 + 2 separators + CR LF) =
        // 304,000 bytes, far over 64 KiB.
        const std::string big(100, 'x');
        for (int i = 0; i < 1000; ++i)
            add_rows(*list, {{big, big, big}});
        QVERIFY(!ops.save_list_to_file(*list, path, record_columns, separator));

        // Reading the file again shows the old bytes whole.
        const byte_set after = core_read_file(path);
        QCOMPARE(std::string(after.begin(), after.end()), old_bytes);
    }

    // What a load makes of the file's bytes: the rows, fields_out and the result.
    void load_data() {
        // In every row here the result equals the number of separator-split pieces on the file's
        // last line, a trailing empty piece not counted: "s|a|p|" gives 3, "s|a|p||" gives 4, and
        // an empty file, an empty last line or only empty lines give 0. Pieces after the second
        // separator join the password, and fields gets only the non-empty texts, in file order.
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<record_rows>("rows");
        QTest::addColumn<text_list>("fields");
        QTest::addColumn<int>("result");

        QTest::newRow("empty file") << std::string() << record_rows{} << text_list{} << 0;
        QTest::newRow("three fields") << std::string("s|a|p\r\n") << record_rows{{"s", "a", "p"}}
                                      << text_list{"s", "a", "p"} << 3;
        QTest::newRow("last line without CR LF")
            << std::string("s|a|p\r\nt|b|q") << record_rows{{"s", "a", "p"}, {"t", "b", "q"}}
            << text_list{"s", "a", "p", "t", "b", "q"} << 3;
        // "||" still gives a row of three empty cells but no field, since fields gets only
        // non-empty texts.
        QTest::newRow("two separators only")
            << std::string("||\r\n") << record_rows{{"", "", ""}} << text_list{} << 2;
        QTest::newRow("empty line between records")
            << std::string("a|b|c\r\n\r\nd|e|f\r\n")
            << record_rows{{"a", "b", "c"}, {"", "", ""}, {"d", "e", "f"}}
            << text_list{"a", "b", "c", "d", "e", "f"} << 3;
        QTest::newRow("only empty lines")
            << std::string("\r\n\r\n") << record_rows{{"", "", ""}, {"", "", ""}} << text_list{}
            << 0;
        QTest::newRow("empty account")
            << std::string("s||p\r\n") << record_rows{{"s", "", "p"}} << text_list{"s", "p"} << 3;
        QTest::newRow("one field")
            << std::string("s\r\n") << record_rows{{"s", "", ""}} << text_list{"s"} << 1;
        QTest::newRow("two fields")
            << std::string("s|a\r\n") << record_rows{{"s", "a", ""}} << text_list{"s", "a"} << 2;
        QTest::newRow("spaces are not empty")
            << std::string(" | |  \r\n") << record_rows{{" ", " ", "  "}}
            << text_list{" ", " ", "  "} << 3;
        QTest::newRow("trailing separator stays in the password")
            << std::string("s|a|p|\r\n") << record_rows{{"s", "a", "p|"}}
            << text_list{"s", "a", "p|"} << 3;
        QTest::newRow("trailing separators stay in the password")
            << std::string("s|a|p||\r\n") << record_rows{{"s", "a", "p||"}}
            << text_list{"s", "a", "p||"} << 4;
        QTest::newRow("password of one separator")
            << std::string("a|b||\r\n") << record_rows{{"a", "b", "|"}} << text_list{"a", "b", "|"}
            << 3;
        // A CR, an LF or a CR LF each end a line; "\r\r\n" ends "|d" at the CR and then an empty
        // line at the CR LF, which still becomes a row.
        QTest::newRow("lines end at CR LF, LF or CR")
            << std::string("a\rb|c\n|d\r\r\ne|f|g")
            << record_rows{{"a", "", ""},
                           {"b", "c", ""},
                           {"", "d", ""},
                           {"", "", ""},
                           {"e", "f", "g"}}
            << text_list{"a", "b", "c", "d", "e", "f", "g"} << 3;
        QTest::newRow("fourth field joins the password")
            << std::string("s|a|p|q\r\n") << record_rows{{"s", "a", "p|q"}}
            << text_list{"s", "a", "p|q"} << 4;
        QTest::newRow("empty field between joined ones")
            << std::string("s|a|p||q\r\n") << record_rows{{"s", "a", "p||q"}}
            << text_list{"s", "a", "p||q"} << 5;
        QTest::newRow("joined text keeps a trailing separator")
            << std::string("s|a|p|q|\r\n") << record_rows{{"s", "a", "p|q|"}}
            << text_list{"s", "a", "p|q|"} << 4;
        QTest::newRow("empty account and a fourth field")
            << std::string("s||p|q\r\n") << record_rows{{"s", "", "p|q"}} << text_list{"s", "p|q"}
            << 4;
        QTest::newRow("empty password field and a fourth field")
            << std::string("s|a||q\r\n") << record_rows{{"s", "a", "|q"}}
            << text_list{"s", "a", "|q"} << 4;
        QTest::newRow("only a fourth field")
            << std::string("|||q\r\n") << record_rows{{"", "", "|q"}} << text_list{"|q"} << 4;
        QTest::newRow("a later line still loads after a joined one")
            << std::string("s|a|p|q|r\r\nt|b|c\r\n")
            << record_rows{{"s", "a", "p|q|r"}, {"t", "b", "c"}}
            << text_list{"s", "a", "p|q|r", "t", "b", "c"} << 3;
        QTest::newRow("LF-only file: a record a line")
            << std::string("a|b|c\nd|e|f\n") << record_rows{{"a", "b", "c"}, {"d", "e", "f"}}
            << text_list{"a", "b", "c", "d", "e", "f"} << 3;
        // The last line is the empty one between the last two CRs, so the result is 0 though six
        // fields load.
        QTest::newRow("CR-only file: a record a line")
            << std::string("a|b|c\rd|e|f\r\r")
            << record_rows{{"a", "b", "c"}, {"d", "e", "f"}, {"", "", ""}}
            << text_list{"a", "b", "c", "d", "e", "f"} << 0;
        const text yi = gbk("億"), dong = gbk("東"), zhi = gbk("質");
        QTest::newRow("GBK second byte 0x7C is no separator")
            << yi + "|" + dong + dong + "|a" + zhi + "\r\n"
            << record_rows{{yi, dong + dong, "a" + zhi}} << text_list{yi, dong + dong, "a" + zhi}
            << 3;
        // The separator after the character ends the source, the next one leaves the account
        // empty, and the rest, its separator included, becomes the password: four pieces, result
        // 4.
        QTest::newRow("GBK character right before the separator")
            << yi + "||" + zhi + "|" + dong + "\r\n"
            << record_rows{{yi, "", zhi + "|" + dong}} << text_list{yi, zhi + "|" + dong} << 4;
        const std::string zero_t("\0t", 2);
        QTest::newRow("a zero byte is a byte of its field")
            << std::string("s|a|p\r\n\0t|b|q\r\n", 15)
            << record_rows{{"s", "a", "p"}, {zero_t, "b", "q"}}
            << text_list{"s", "a", "p", zero_t, "b", "q"} << 3;
    }
    // The file is written with the given bytes and loaded with fill_list 1 and collect 0 into an
    // empty list.
    void load() {
        QFETCH(std::string, bytes);
        QFETCH(record_rows, rows);
        QFETCH(text_list, fields);
        QFETCH(int, result);
        test_support::program_folder folder;
        folder.write_record_bytes(bytes);

        auto list = make_list();
        list_ops ops;
        field_list fields_out;
        QCOMPARE(ops.load_file_into_list(record_file_path(), separator, *list, 1, record_columns, 1,
                                         fields_out, 0),
                 result);
        COMPARE_ROWS(read_rows(*list), rows);
        QCOMPARE(fields_out.texts(), fields);
        // Column 1 (the row picture) is never written by a load.
        for (int r = 1; r <= ui_list_row_count(*list); ++r) {
            QCOMPARE(ui_list_get_cell_text(*list, r, 1), text());
            QCOMPARE(ui_list_get_cell_picture(*list, r, 1), 0);
        }
    }

    // With no file the load adds no row and returns 0.
    void load_of_a_missing_file_adds_no_row() {
        test_support::program_folder folder;
        QVERIFY(!folder.record_file_exists());
        int result = -1;
        COMPARE_ROWS(load_records(folder, &result), record_rows{});
        QCOMPARE(result, 0);
    }

    // A load appends: the rows already in the list come first and fields_out keeps "before" ahead
    // of the new fields; "|w|" gives only "w" to fields and the result 2.
    void load_appends_after_existing_rows_and_fields() {
        test_support::program_folder folder;
        folder.write_record_bytes("x|y|z\r\n|w|\r\n");
        auto list = make_list();
        add_rows(*list, {{"a", "b", "c"}, {"d", "", "f"}});
        field_list fields_out{"before"};
        list_ops ops;

        QCOMPARE(ops.load_file_into_list(record_file_path(), separator, *list, 1, record_columns, 1,
                                         fields_out, 0),
                 2);
        COMPARE_ROWS(
            read_rows(*list),
            (record_rows{{"a", "b", "c"}, {"d", "", "f"}, {"x", "y", "z"}, {"", "w", ""}}));
        QCOMPARE(fields_out.texts(), (text_list{"before", "x", "y", "z", "w"}));
    }

    // With "::" as separator, "one::two::::four" splits into "one", "two", "" and "four", so the
    // third listed column gets the rest after the second separator, "::four", column 3 stays
    // empty, and the result is 4.
    void load_into_other_columns_with_another_separator() {
        test_support::program_folder folder;
        folder.write_record_bytes("one::two::::four\r\n");
        auto list = make_list();
        field_list fields_out;
        list_ops ops;
        // Field 1 to column 4, field 2 to column 1, field 3 to column 2.
        QCOMPARE(ops.load_file_into_list(record_file_path(), "::", *list, 1, {4, 1, 2}, 1,
                                         fields_out, 0),
                 4);
        QCOMPARE(ui_list_row_count(*list), 1);
        QCOMPARE(ui_list_get_cell_text(*list, 1, 4), text("one"));
        QCOMPARE(ui_list_get_cell_text(*list, 1, 1), text("two"));
        QCOMPARE(ui_list_get_cell_text(*list, 1, 2), text("::four"));
        QCOMPARE(ui_list_get_cell_text(*list, 1, 3), text());
        QCOMPARE(fields_out.texts(), (text_list{"one", "two", "::four"}));
    }

    // Without any column a non-empty field has nowhere to go: it is passed over, the row is
    // still added.
    void load_without_columns_adds_empty_rows() {
        test_support::program_folder folder;
        folder.write_record_bytes("s|a|p\r\nq\r\n");
        auto list = make_list();
        field_list fields_out;
        list_ops ops;
        QCOMPARE(
            ops.load_file_into_list(record_file_path(), separator, *list, 1, {}, 1, fields_out, 0),
            1);
        COMPARE_ROWS(read_rows(*list), (record_rows{{"", "", ""}, {"", "", ""}}));
        QVERIFY(fields_out.empty());
    }

    // With fill_list set, collect is never looked at.
    void filling_ignores_collect_data() {
        // Any non-zero fill_list fills the list the same way, whatever collect holds, -5 included.
        QTest::addColumn<int>("fill_list");
        QTest::addColumn<int>("collect");
        QTest::newRow("fill 1, collect 0") << 1 << 0;
        QTest::newRow("fill 1, collect 1") << 1 << 1;
        QTest::newRow("fill -1, collect -5") << -1 << -5;
        QTest::newRow("fill 2, collect 2") << 2 << 2;
    }
    void filling_ignores_collect() {
        QFETCH(int, fill_list);
        QFETCH(int, collect);
        test_support::program_folder folder;
        folder.write_record_bytes("s||p\r\nt|b|q|r\r\n");
        auto list = make_list();
        field_list fields_out;
        list_ops ops;
        // Both lines load with the join, and "t|b|q|r" on the last line gives 4.
        QCOMPARE(ops.load_file_into_list(record_file_path(), separator, *list, fill_list,
                                         record_columns, 1, fields_out, collect),
                 4);
        COMPARE_ROWS(read_rows(*list), (record_rows{{"s", "", "p"}, {"t", "b", "q|r"}}));
        QCOMPARE(fields_out.texts(), (text_list{"s", "p", "t", "b", "q|r"}));
    }

    // Collecting: every field, the empty ones too, and no join; the list does not change.
    void collecting_gathers_every_field_data() {
        // With fill_list 0, any non-zero collect gathers pieces instead of filling the list.
        QTest::addColumn<int>("collect");
        QTest::newRow("collect 1") << 1;
        QTest::newRow("collect -1") << -1;
    }
    void collecting_gathers_every_field() {
        QFETCH(int, collect);
        test_support::program_folder folder;
        folder.write_record_bytes("s||p\r\n\r\nt|b|q|r\r\nu|v\r\n");
        auto list = make_list();
        add_rows(*list, {{"a", "b", "c"}});
        field_list fields_out{"before"};
        list_ops ops;
        // Collecting keeps every piece, the empty one between "s" and "p" too, joins nothing so
        // "q" and "r" stay apart, adds nothing for the empty line and leaves the list as it was;
        // the result still follows the last line, "u|v", giving 2.
        QCOMPARE(ops.load_file_into_list(record_file_path(), separator, *list, 0, record_columns, 1,
                                         fields_out, collect),
                 2);
        QCOMPARE(fields_out.texts(),
                 (text_list{"before", "s", "", "p", "t", "b", "q", "r", "u", "v"}));
        COMPARE_ROWS(read_rows(*list), (record_rows{{"a", "b", "c"}}));
    }

    // With fill_list and collect both 0 the load returns 0 and leaves fields_out and the list as
    // they were.
    void neither_filling_nor_collecting_changes_nothing() {
        test_support::program_folder folder;
        folder.write_record_bytes("s|a|p\r\nt|b|q\r\n");
        auto list = make_list();
        add_rows(*list, {{"a", "b", "c"}});
        field_list fields_out{"before"};
        list_ops ops;
        QCOMPARE(ops.load_file_into_list(record_file_path(), separator, *list, 0, record_columns, 1,
                                         fields_out, 0),
                 0);
        QCOMPARE(fields_out.texts(), text_list{"before"});
        COMPARE_ROWS(read_rows(*list), (record_rows{{"a", "b", "c"}}));
    }

    // Loading a saved file and saving it again gives the same bytes: no row grows at each start.
    void repeated_load_and_save_is_stable() {
        // Three rounds of load and save over a file with empty cells and an all-empty row; each
        // round must keep 3 rows and give back the same bytes, so "||" never turns into more rows
        // or separators.
        test_support::program_folder folder;
        const std::string bytes = "a|b|c\r\n||\r\n|x|\r\n";
        folder.write_record_bytes(bytes);
        list_ops ops;
        for (int round = 0; round < 3; ++round) {
            auto list = make_list();
            field_list fields_out;
            ops.load_file_into_list(record_file_path(), separator, *list, 1, record_columns, 1,
                                    fields_out, 0);
            QCOMPARE(ui_list_row_count(*list), 3);
            QVERIFY(ops.save_list_to_file(*list, record_file_path(), record_columns, separator));
            QCOMPARE(folder.record_bytes(), bytes);
        }
    }
};

// QTEST_MAIN supplies main, running each private slot with its _data slot first.
QTEST_MAIN(list_record_file_test)
#include "list_record_file_test.moc"
