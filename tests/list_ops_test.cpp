// list_ops on a real list: the row picture in a column, clearing row marks, keyword search.
#include "list/list_ops.h"
#include "platform/ui/picture_object.h"
#include "platform/ui/super_list_box.h"
#include "support/window_support.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <memory>
#include <vector>

// Registering text_list and std::vector<int> as Qt meta-types lets QTest::addColumn and QFETCH
// carry them as columns of the data-driven tests below.
Q_DECLARE_METATYPE(text_list)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Builds a list with four 80-wide columns named c1 to c4 and the given number of rows, writing
// "r<row>c<column>" into columns 2 to 4 and leaving column 1 without text; row 2, column 3 reads
// "r2c3". Rows and columns count from 1, and zero rows gives only the columns.
std::unique_ptr<SuperListBox> make_list(int rows) {
    auto list = std::make_unique<SuperListBox>();
    for (int position = 1; position <= 4; ++position)
        ui_list_insert_column(*list, position, 80, "c" + std::to_string(position));
    for (int r = 1; r <= rows; ++r) {
        ui_list_add_row(*list);
        for (int c = 2; c <= 4; ++c)
            ui_list_set_cell_text(*list, r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    }
    return list;
}

// Encodes a 32 by 32 image of one colour as PNG into memory and returns those bytes; that is the
// size whole_list_gets_the_picture expects when it looks the stored picture up again.
byte_set png_bytes(QColor colour) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return byte_set(data.begin(), data.end());
}

// Collects, in ascending order, the rows whose cell in column holds a picture value other than 0,
// the value a cell without a picture reports.
std::vector<int> rows_with_picture(const SuperListBox& list, int column) {
    std::vector<int> rows;
    for (int r = 1; r <= ui_list_row_count(list); ++r)
        if (ui_list_get_cell_picture(list, r, column) != 0)
            rows.push_back(r);
    return rows;
}

// Collects, in ascending order, the rows the list reports as selected, so a set of marks can be
// compared with one QCOMPARE.
std::vector<int> marked_rows(const SuperListBox& list) {
    std::vector<int> rows;
    for (int r = 1; r <= ui_list_row_count(list); ++r)
        if (list.row_selected(r))
            rows.push_back(r);
    return rows;
}

// Turns each QString into its UTF-8 std::string and then through gbk, so column numbers and
// keywords reach search_rows in the same encoding make_search_list uses for the cell texts.
text_list gbk_list(const QStringList& utf8) {
    text_list out;
    for (const QString& s : utf8)
        out.push_back(gbk(s.toStdString()));
    return out;
}

} // namespace

// Every slot builds its own list and list_ops, so no marks, pictures or selection settings carry
// from one test to the next.
class list_ops_test : public QObject {
    Q_OBJECT

private slots:
    void whole_list_gets_the_picture() {
        auto list = make_list(3);
        const byte_set picture = png_bytes(Qt::green);
        list_ops ops;
        // The choice 0 never reads the range.
        QCOMPARE(ops.set_column_picture(*list, picture, 1, text_list{"2", "2"}, 0), 1);
        // The range {"2", "2"} would write no row if it were read, so all three rows carrying the
        // picture shows the whole column was written.
        QCOMPARE(rows_with_picture(*list, 1), (std::vector<int>{1, 2, 3}));
        // The value the list stores is the one picture_value_for_bytes gives for these bytes; it
        // must be non-zero, or rows_with_picture could not tell it from an empty cell.
        const int value = platform::picture_value_for_bytes(picture);
        QVERIFY(value != 0);
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(ui_list_get_cell_picture(*list, r, 1), value);
            // No other cell is touched.
            for (int c = 2; c <= 4; ++c) {
                QCOMPARE(ui_list_get_cell_picture(*list, r, c), 0);
                QCOMPARE(ui_list_get_cell_text(*list, r, c),
                         "r" + std::to_string(r) + "c" + std::to_string(c));
            }
        }
        // The picture outlives the call's own picture object.
        QVERIFY(!platform::picture_for_value(value).isNull());
        // Looking the value up yields a 32 by 32 picture, the size png_bytes encoded.
        QCOMPARE(platform::picture_for_value(value).size(), QSize(32, 32));
    }

    // Zero rows with an empty range: the call still returns 1 and adds no row.
    void empty_list_and_empty_range() {
        auto list = make_list(0);
        list_ops ops;
        QCOMPARE(ops.set_column_picture(*list, png_bytes(Qt::green), 1, {}, 0), 1);
        QCOMPARE(ui_list_row_count(*list), 0);
    }

    // The column number picks the column: column 3 gets the picture in both rows and column 1
    // stays empty.
    void other_column_gets_the_picture() {
        auto list = make_list(2);
        list_ops ops;
        QCOMPARE(ops.set_column_picture(*list, png_bytes(Qt::red), 3, {}, 0), 1);
        QCOMPARE(rows_with_picture(*list, 3), (std::vector<int>{1, 2}));
        QVERIFY(rows_with_picture(*list, 1).empty());
    }

    // The range is read from its first two members as first and last row: a range is written only
    // when the first is below the last, both ends are held to rows 1 to 6, a text without a number
    // counts as below row 1, fewer than two members write nothing, and any non-zero choice means a
    // range. Example: {"5", "9"} is held to rows 5 and 6.
    void range_of_rows_data() {
        QTest::addColumn<text_list>("range");
        QTest::addColumn<int>("choice");
        QTest::addColumn<std::vector<int>>("rows");

        QTest::newRow("3 to 5") << text_list{"3", "5"} << 1 << std::vector<int>{3, 4, 5};
        QTest::newRow("3 to 4") << text_list{"3", "4"} << 1 << std::vector<int>{3, 4};
        QTest::newRow("4 to 4 writes nothing") << text_list{"4", "4"} << 1 << std::vector<int>{};
        QTest::newRow("5 to 3 writes nothing") << text_list{"5", "3"} << 1 << std::vector<int>{};
        QTest::newRow("choice 2 is a range")
            << text_list{"3", "5"} << 2 << std::vector<int>{3, 4, 5};
        QTest::newRow("choice -1 is a range")
            << text_list{"1", "2"} << -1 << std::vector<int>{1, 2};
        QTest::newRow("only two members read")
            << text_list{"2", "3", "6"} << 1 << std::vector<int>{2, 3};
        QTest::newRow("below row 1") << text_list{"-2", "2"} << 1 << std::vector<int>{1, 2};
        QTest::newRow("past the last row") << text_list{"5", "9"} << 1 << std::vector<int>{5, 6};
        QTest::newRow("whole list")
            << text_list{"1", "6"} << 1 << std::vector<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("text without a number")
            << text_list{"x", "2"} << 1 << std::vector<int>{1, 2};
        QTest::newRow("one member") << text_list{"3"} << 1 << std::vector<int>{};
        QTest::newRow("no member") << text_list{} << 1 << std::vector<int>{};
    }
    // Six rows each time; the unchanged row count shows a range past the last row never adds rows.
    void range_of_rows() {
        QFETCH(text_list, range);
        QFETCH(int, choice);
        QFETCH(std::vector<int>, rows);
        auto list = make_list(6);
        list_ops ops;
        QCOMPARE(ops.set_column_picture(*list, png_bytes(Qt::green), 1, range, choice), 1);
        QCOMPARE(rows_with_picture(*list, 1), rows);
        QCOMPARE(ui_list_row_count(*list), 6);
    }

    // Bytes that do not decode as a picture still give the result 1 but leave every cell of column
    // 1 without a picture.
    void picture_that_does_not_decode() {
        auto list = make_list(2);
        list_ops ops;
        QCOMPARE(ops.set_column_picture(*list, byte_set{1, 2, 3}, 1, {}, 0), 1);
        QVERIFY(rows_with_picture(*list, 1).empty());
    }

    // Multi-selection is switched on so rows 2 and 4 can be marked together; the result is the row
    // count, 5, and the cell texts stay as make_list wrote them.
    void clear_row_selection_unmarks_every_row() {
        auto list = make_list(5);
        list->set_list_multi_select(1);
        ui_list_set_row_selected(*list, 2, true);
        ui_list_set_row_selected(*list, 4, true);
        QCOMPARE(marked_rows(*list), (std::vector<int>{2, 4}));
        list_ops ops;
        QCOMPARE(ops.clear_row_selection(*list), 5);
        QVERIFY(marked_rows(*list).empty());
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(ui_list_get_cell_text(*list, r, 2), "r" + std::to_string(r) + "c2");
    }

    void clear_row_selection_on_an_empty_list() {
        auto list = make_list(0);
        list_ops ops;
        // An empty list gives 0, matching its row count.
        QCOMPARE(ops.clear_row_selection(*list), 0);
    }

    // Rows of the searched list (columns 1 to 4):
    //   1: "",     "mail",  "alice", "pw1"
    //   2: "",     "bank",  "bob",   "secret"
    //   3: "",     "shop",  "carol", "zeta"
    //   4: "",     "game",  "zeta",  "pw4"
    //   5: "",     "bank",  "dave",  "東京"
    //   6: "zeta", "forum", "erin",  "pw6"
    void search_data() {
        // column_texts holds column numbers as text and is read only when use_given_columns is
        // non-zero; a keyword matches as part of a cell's text, a row is a hit when any keyword is
        // found in a searched column, and each row repeats for modes 1, 0, 2 and -1 with the same
        // hits. Example: columns 4 and 2 with "zeta" hit row 3 only, as rows 4 and 6 hold it in
        // columns 3 and 1.
        QTest::addColumn<QStringList>("column_texts");
        QTest::addColumn<int>("use_given_columns");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::vector<int>>("hits");

        for (int mode : {1, 0, 2, -1}) {
            const QByteArray m = " mode " + QByteArray::number(mode);
            QTest::newRow("all columns" + m)
                << QStringList{} << 0 << QStringList{"bank"} << mode << std::vector<int>{2, 5};
            QTest::newRow("all columns, column texts ignored" + m)
                << QStringList{"3"} << 0 << QStringList{"zeta"} << mode
                << std::vector<int>{3, 4, 6};
            QTest::newRow("given columns 4 and 2" + m)
                << QStringList{"4", "2"} << 1 << QStringList{"zeta"} << mode << std::vector<int>{3};
            QTest::newRow("given columns, use 2" + m)
                << QStringList{"4", "2"} << 2 << QStringList{"zeta"} << mode << std::vector<int>{3};
            QTest::newRow("given columns, use -1" + m)
                << QStringList{"4", "2"} << -1 << QStringList{"zeta"} << mode
                << std::vector<int>{3};
            QTest::newRow("given column 3" + m)
                << QStringList{"3"} << 1 << QStringList{"zeta"} << mode << std::vector<int>{4};
            QTest::newRow("no given column" + m)
                << QStringList{} << 1 << QStringList{"bank"} << mode << std::vector<int>{};
            QTest::newRow("no keyword" + m)
                << QStringList{} << 0 << QStringList{} << mode << std::vector<int>{};
            QTest::newRow("several keywords" + m)
                << QStringList{} << 0 << QStringList{"nothing", "bob", "erin"} << mode
                << std::vector<int>{2, 6};
            // "ba" and "nk" are each found inside "bank" in column 2, so rows 2 and 5 are hits.
            QTest::newRow("two keywords in one cell" + m)
                << QStringList{"2"} << 1 << QStringList{"ba", "nk"} << mode
                << std::vector<int>{2, 5};
            QTest::newRow("GBK keyword" + m)
                << QStringList{} << 0 << QStringList{"京"} << mode << std::vector<int>{5};
            // Column numbers 0 and 9 lie outside the four columns, so nothing is searched and no
            // row is a hit.
            QTest::newRow("column outside the list" + m)
                << QStringList{"0", "9"} << 1 << QStringList{"bank"} << mode << std::vector<int>{};
        }
    }
    void search() {
        QFETCH(QStringList, column_texts);
        QFETCH(int, use_given_columns);
        QFETCH(QStringList, keywords);
        QFETCH(int, mode);
        QFETCH(std::vector<int>, hits);

        auto list = make_search_list();
        // Start from the opposite setting, to see it written.
        list->set_list_multi_select(mode == 1 ? 0 : 1);
        list_ops ops;
        // search_rows returns an empty text in every case here.
        QCOMPARE(ops.search_rows(*list, gbk_list(column_texts), use_given_columns,
                                 gbk_list(keywords), mode),
                 text());

        // Only mode 1 turns multi-selection on; 0, 2 and -1 all leave the list in single
        // selection.
        if (mode == 1) {
            // Every row with a hit is marked, and the list is not scrolled.
            QCOMPARE(list->list_multi_select(), 1);
            QCOMPARE(marked_rows(*list), hits);
            QCOMPARE(list->first_visible_row(), 1);
        } else {
            // Single selection: each hit row is marked in turn; the last one stays marked,
            // current and in view.
            QCOMPARE(list->list_multi_select(), 0);
            if (hits.empty()) {
                QVERIFY(marked_rows(*list).empty());
                QCOMPARE(list->first_visible_row(), 1);
            } else {
                const int last = hits.back();
                QVERIFY(list->row_selected(last));
                QCOMPARE(list->list_current_row(), last);
                // With room for about one and a half rows, the last hit is in view when it is the
                // first visible row or the one after it.
                QVERIFY2(list->first_visible_row() <= last && last <= list->first_visible_row() + 1,
                         qPrintable(QString("first visible row %1, last hit %2")
                                        .arg(list->first_visible_row())
                                        .arg(last)));
            }
        }
    }

    // In mode 1 a search only adds marks: rows 1 and 6, marked beforehand, stay marked beside the
    // hits 2 and 5, and a keyword with no hit removes nothing.
    void search_never_clears_a_mark() {
        auto list = make_search_list();
        list->set_list_multi_select(1);
        ui_list_set_row_selected(*list, 1, true);
        ui_list_set_row_selected(*list, 6, true);
        list_ops ops;
        ops.search_rows(*list, {}, 0, {"bank"}, 1);
        QCOMPARE(marked_rows(*list), (std::vector<int>{1, 2, 5, 6}));
        // Searching with nothing to find leaves the marks too.
        ops.search_rows(*list, {}, 0, {"nothing"}, 1);
        QCOMPARE(marked_rows(*list), (std::vector<int>{1, 2, 5, 6}));
    }

    // The marks that searches set and take, as the screen shows them on every pixel row of each
    // band: a marked row is blue across the whole width of the list, in the first column (x 20)
    // and right of the last column (x 480), its last pixel row too, and white with its divider
    // again once its mark is gone.
    void search_marks_show_as_whole_bands() {
        // As in make_search_list, 30 pixels go to the header and one and a half rows take 60, so a
        // height of 30 + 6 * 40 fits all six rows.
        auto list = make_list(6);
        list->resize(500, 30 + 6 * 40);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        (void)test_support::flushed_pixels(*list);
        // Reads a fresh picture of the list into one character per row, "M" for a marked band and
        // "-" otherwise, checked at x 20 and x 480.
        const auto shown_marks = [&list] {
            return test_support::shown_list_bands(test_support::flushed_pixels(*list), 6,
                                                  {20, 480});
        };
        list_ops ops;
        // "r2c3" is in row 2 and "r5c4" in row 5, which gives "-M--M-".
        ops.search_rows(*list, {}, 0, {"r2c3", "r5c4"}, 1);
        QCOMPARE(shown_marks(), QString("-M--M-"));
        ui_list_refresh(*list);
        // One row at a time: the hit takes the other marks away.
        ops.search_rows(*list, {}, 0, {"r4c2"}, 0);
        QCOMPARE(marked_rows(*list), std::vector<int>{4});
        QCOMPARE(shown_marks(), QString("---M--"));
        // Clearing takes the last mark away, and every band shows unmarked again.
        ops.clear_row_selection(*list);
        QCOMPARE(shown_marks(), QString("------"));
    }

    // Only mode 1 sets multi-selection; mode 3 behaves like mode 0.
    void search_of_an_empty_list_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("multi_select");
        QTest::newRow("mode 1") << 1 << 1;
        QTest::newRow("mode 0") << 0 << 0;
        QTest::newRow("mode 3") << 3 << 0;
    }
    void search_of_an_empty_list() {
        QFETCH(int, mode);
        QFETCH(int, multi_select);
        auto list = make_list(0);
        // The list starts from the opposite setting, so the check below sees the search write it
        // even when there is no row to search.
        list->set_list_multi_select(1 - multi_select);
        list_ops ops;
        QCOMPARE(ops.search_rows(*list, {"2"}, 1, {"x"}, mode), text());
        QCOMPARE(list->list_multi_select(), multi_select);
        QCOMPARE(ui_list_row_count(*list), 0);
    }

private:
    // Fills an empty four-column list with the six rows listed above search_data, passing each
    // text through gbk, then sizes and shows it.
    static std::unique_ptr<SuperListBox> make_search_list() {
        auto list = make_list(0);
        const std::vector<QStringList> rows{
            {"", "mail", "alice", "pw1"},  {"", "bank", "bob", "secret"},
            {"", "shop", "carol", "zeta"}, {"", "game", "zeta", "pw4"},
            {"", "bank", "dave", "東京"},  {"zeta", "forum", "erin", "pw6"},
        };
        for (const QStringList& row : rows) {
            const int r = ui_list_add_row(*list);
            for (int c = 1; c <= 4; ++c)
                ui_list_set_cell_text(*list, r, c, gbk(row[c - 1].toStdString()));
        }
        // Room for about one and a half rows under the header, so scrolling shows.
        list->resize(320, 30 + 60 + 2 * list->frameWidth());
        list->show();
        return list;
    }
};

// QTEST_MAIN supplies main, which runs every private slot of list_ops_test, each _data slot before
// its test.
QTEST_MAIN(list_ops_test)
#include "list_ops_test.moc"
