// The multi-column list: cells, columns, rows, marks, the current row, scrolling, pictures, fonts
// and what the list draws.
#include "platform/core.h"
#include "platform/layout.h"
#include "platform/ui/font.h"
#include "platform/ui/picture_object.h"
#include "platform/ui/super_list_box.h"
#include "support/window_support.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

namespace {

const QColor picture_colour(200, 30, 30);

byte_set png_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return byte_set(bytes.begin(), bytes.end());
}

byte_set solid_png(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return png_of(image);
}

// A list with the record list's columns: picture, source, account, password.
void add_record_columns(SuperListBox& list) {
    list_column_options picture;
    picture.kind = 1;
    picture.picture_width = 32;
    picture.picture_height = 32;
    ui_list_insert_column(list, 1, 40, {}, picture);
    ui_list_insert_column(list, 2, 90, gbk("  记录来源"));
    ui_list_insert_column(list, 3, 140, gbk("帐号"));
    ui_list_insert_column(list, 4, 140, gbk("密码"));
}

void fill_rows(SuperListBox& list, int rows) {
    for (int i = 1; i <= rows; ++i) {
        const int row = ui_list_add_row(list);
        ui_list_set_cell_text(list, row, 2, "s" + std::to_string(i), true);
        ui_list_set_cell_text(list, row, 3, "a" + std::to_string(i), true);
        ui_list_set_cell_text(list, row, 4, "p" + std::to_string(i), true);
    }
}

// Shows the list at 500 x 230 (five whole rows in view) with the record list's columns and
// `rows` rows; true once it is exposed.
[[nodiscard]] bool show_list(SuperListBox& list, int rows) {
    list.resize(500, 230);
    add_record_columns(list);
    fill_rows(list, rows);
    list.show();
    return QTest::qWaitForWindowExposed(&list);
}

// A click at a point of the list, as the pointer gives it: to the part of the list under it (the
// header or the rows).
void click(SuperListBox& list, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* under = list.childAt(at);
    QWidget* target = under ? under : &list;
    QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(&list, at));
}

std::vector<text> row_texts(const SuperListBox& list, int row) {
    std::vector<text> out;
    for (int c = 1; c <= ui_list_column_count(list); ++c) {
        out.push_back(ui_list_get_cell_text(list, row, c));
    }
    return out;
}

// The five bands in view of a 500 x 230 list as the screen shows them, top to bottom, each read
// on every pixel row in the picture column (x 20) and right of the last column (x 480): "M" for a
// band blue across the whole width, "-" for a white one with its divider, "." for the list's area
// below the last row, "?" for anything else (shown_list_bands); then "|frame" when the frame's
// bottom line shows in its colour.
QString shown_bands(const SuperListBox& list) {
    const QImage shot = test_support::flushed_pixels(list);
    const bool frame = shot.pixelColor(480, 229) == QColor(153, 166, 182);
    return test_support::shown_list_bands(shot, 5, {20, 480}) + (frame ? "|frame" : "|no frame");
}

} // namespace

class list_box_test : public QObject {
    Q_OBJECT

private slots:
    void cells_hold_bytes_unchanged();
    void cells_match_a_plain_model_data();
    void cells_match_a_plain_model();
    void cells_outside_the_list_data();
    void cells_outside_the_list();
    void insert_column_data();
    void insert_column();
    void current_row_after_delete_data();
    void current_row_after_delete();
    void marks_single_and_multi();
    void scroll_to_row_data();
    void scroll_to_row();
    void picture_outlives_its_object();
    void picture_values_shared_and_bad_bytes();
    void font_description_round_trip();
    void paints_header_rows_picture_and_highlight();
    void skin_pieces_and_font_from_layout();
    void click_makes_row_current();
    void marks_shown_as_whole_bands_data();
    void marks_shown_as_whole_bands();
    void marks_after_a_message_box_closes();
    void ctrl_click_toggles_in_multi_select();
    void keys_move_current_row();
    void model_checked_while_rows_change();
    void long_cell_drawn_from_a_prefix();
};

void list_box_test::cells_hold_bytes_unchanged() {
    SuperListBox list;
    add_record_columns(list);
    const int row = ui_list_add_row(list);
    QCOMPARE(row, 1);
    // GBK characters whose second byte is "|" or "\", a long text and an empty one.
    const text tricky = "\x83\x7C\xD0\x5C|x";
    const text long_text(1000, 'q');
    ui_list_set_cell_text(list, row, 2, tricky, true);
    ui_list_set_cell_text(list, row, 3, long_text);
    ui_list_set_cell_text(list, row, 4, {});
    QCOMPARE(ui_list_get_cell_text(list, row, 2), tricky);
    QCOMPARE(ui_list_get_cell_text(list, row, 3), long_text);
    QCOMPARE(ui_list_get_cell_text(list, row, 4), text());
    // Rewriting a middle cell, shorter, keeps its neighbours.
    ui_list_set_cell_text(list, row, 3, "b");
    ui_list_set_cell_picture(list, row, 1, 7);
    QCOMPARE(row_texts(list, row), (std::vector<text>{"", tricky, "b", ""}));
    QCOMPARE(ui_list_get_cell_picture(list, row, 1), 7);
    QCOMPARE(ui_list_get_cell_picture(list, row, 2), 0);
    // A zero byte is a byte of the text like any other.
    ui_list_set_cell_text(list, row, 4, text("ab\0cd", 5));
    QCOMPARE(ui_list_get_cell_text(list, row, 4), text("ab\0cd", 5));
}

void list_box_test::cells_match_a_plain_model_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("loaded"); // the rows start as the lines of one load
    QTest::newRow("four columns") << 4 << false;
    QTest::newRow("130 columns") << 130 << false;
    QTest::newRow("four columns, loaded rows") << 4 << true;
    QTest::newRow("130 columns, loaded rows") << 130 << true;
}

// Random writes of texts (short and long), pictures (also negative), column inserts and rows
// deleted and added again, checked against plain vectors after every step. Loaded rows start as
// views of their load's bytes and must read the same as rows filled cell by cell, also once some
// of them have taken cells of their own and the load's other rows are gone.
void list_box_test::cells_match_a_plain_model() {
    QFETCH(int, columns);
    QFETCH(bool, loaded);
    struct model_cell {
        text value;
        int picture = 0;
    };
    std::vector<std::vector<model_cell>> model(5, std::vector<model_cell>(columns));
    SuperListBox list;
    for (int c = 1; c <= columns; ++c) {
        ui_list_insert_column(list, c, 10, "c");
    }
    if (loaded) {
        // Fields to columns 2, 4 and 3; a fourth non-empty field joins the third one.
        auto bytes = std::make_shared<const text>("a|b|c\r\n||x\r\n\r\nd\r\ne|f|g|h|\r\n");
        QCOMPARE(ui_list_add_lines(list, bytes, "|", {2, 4, 3}), 5);
        const std::vector<std::vector<text>> start{
            {"a", "c", "b"}, {"", "x", ""}, {"", "", ""}, {"d", "", ""}, {"e", "g|h|", "f"}};
        for (int r = 0; r < 5; ++r) {
            for (int k = 0; k < 3; ++k)
                model[r][k + 1].value = start[r][k];
        }
    } else {
        for (int r = 0; r < 5; ++r) {
            ui_list_add_row(list);
        }
    }
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % bound);
    };
    for (int step = 0; step < 3000; ++step) {
        const int row = next(5);
        const int column = next(static_cast<std::uint32_t>(model[0].size()));
        const int op = next(21);
        if (op == 20) {
            QVERIFY(ui_list_delete_row(list, row + 1));
            model.erase(model.begin() + row);
            QCOMPARE(ui_list_add_row(list), 5);
            model.emplace_back(model[0].size());
        } else if (op < 12) {
            const int length = next(4) == 0 ? 100 + next(200) : next(12);
            text value(static_cast<std::size_t>(length), static_cast<char>('a' + next(26)));
            ui_list_set_cell_text(list, row + 1, column + 1, value);
            model[row][column].value = value;
        } else if (op < 19) {
            const int picture = next(3) == 0 ? -1 - next(5) : next(300);
            ui_list_set_cell_picture(list, row + 1, column + 1, picture);
            model[row][column].picture = picture;
        } else if (op == 19) {
            QCOMPARE(ui_list_insert_column(list, column + 1, 10, "n"), column + 1);
            for (auto& cells : model) {
                cells.insert(cells.begin() + column, model_cell{});
            }
        }
        if (step % 50 == 0 || step > 2950) {
            QCOMPARE(ui_list_column_count(list), static_cast<int>(model[0].size()));
            for (int r = 0; r < 5; ++r) {
                std::vector<std::string_view> row_texts;
                ui_list_get_row_texts(list, r + 1, row_texts);
                QCOMPARE(row_texts.size(), model[r].size());
                for (std::size_t c = 0; c < model[r].size(); ++c) {
                    const int col = static_cast<int>(c) + 1;
                    QCOMPARE(ui_list_get_cell_text(list, r + 1, col), model[r][c].value);
                    QCOMPARE(text(row_texts[c]), model[r][c].value);
                    QCOMPARE(ui_list_get_cell_picture(list, r + 1, col), model[r][c].picture);
                }
            }
        }
    }
}

void list_box_test::cells_outside_the_list_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("row 0") << 0 << 2;
    QTest::newRow("row past the last") << 3 << 2;
    QTest::newRow("negative row") << -1 << 2;
    QTest::newRow("column 0") << 1 << 0;
    QTest::newRow("column past the last") << 1 << 5;
    QTest::newRow("negative column") << 2 << -3;
}

void list_box_test::cells_outside_the_list() {
    QFETCH(int, row);
    QFETCH(int, column);
    SuperListBox list;
    add_record_columns(list);
    fill_rows(list, 2);
    ui_list_set_cell_text(list, row, column, "x");
    ui_list_set_cell_picture(list, row, column, 3);
    QCOMPARE(ui_list_get_cell_text(list, row, column), text());
    QCOMPARE(ui_list_get_cell_picture(list, row, column), 0);
    if (row < 1 || row > 2) {
        ui_list_set_row_selected(list, row, true, true, true);
        ui_list_scroll_to_row(list, row);
        QVERIFY(!ui_list_delete_row(list, row));
        QCOMPARE(list.list_current_row(), 0);
        QVERIFY(!list.row_selected(row));
        std::vector<std::string_view> texts{"left over"};
        ui_list_get_row_texts(list, row, texts);
        QVERIFY(texts.empty());
    }
    QCOMPARE(ui_list_row_count(list), 2);
    QCOMPARE(row_texts(list, 1), (std::vector<text>{"", "s1", "a1", "p1"}));
    QCOMPARE(row_texts(list, 2), (std::vector<text>{"", "s2", "a2", "p2"}));
}

void list_box_test::insert_column_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("number");
    QTest::addColumn<std::vector<text>>("cells");
    QTest::newRow("first") << 1 << 1 << std::vector<text>{"", "a", "b", "c"};
    QTest::newRow("middle") << 2 << 2 << std::vector<text>{"a", "", "b", "c"};
    QTest::newRow("last") << 3 << 3 << std::vector<text>{"a", "b", "", "c"};
    QTest::newRow("just past the end") << 4 << 4 << std::vector<text>{"a", "b", "c", ""};
    QTest::newRow("far past the end") << 40 << 4 << std::vector<text>{"a", "b", "c", ""};
}

void list_box_test::insert_column() {
    QFETCH(int, position);
    QFETCH(int, number);
    QFETCH(std::vector<text>, cells);
    SuperListBox list;
    for (int c = 1; c <= 3; ++c) {
        QCOMPARE(ui_list_insert_column(list, c, 50, "t"), c);
    }
    const int row = ui_list_add_row(list);
    ui_list_set_cell_text(list, row, 1, "a");
    ui_list_set_cell_text(list, row, 2, "b");
    ui_list_set_cell_text(list, row, 3, "c");
    ui_list_set_cell_picture(list, row, 3, 5);
    ui_list_add_row(list); // a row with no cell set at all
    QCOMPARE(ui_list_insert_column(list, position, 50, "new"), number);
    QCOMPARE(ui_list_column_count(list), 4);
    QCOMPARE(row_texts(list, 1), cells);
    QCOMPARE(row_texts(list, 2), std::vector<text>(4));
    // The picture moved with its cell.
    const int c_column = position <= 3 ? 4 : 3;
    QCOMPARE(ui_list_get_cell_picture(list, 1, c_column), 5);
    // The new column takes texts.
    ui_list_set_cell_text(list, 2, number, "n");
    QCOMPARE(ui_list_get_cell_text(list, 2, number), text("n"));
}

void list_box_test::current_row_after_delete_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("expected");
    QTest::addColumn<text>("expected_source"); // the current row's source afterwards
    QTest::newRow("the current row") << 3 << 3 << 0 << text();
    QTest::newRow("a row before it") << 3 << 1 << 2 << text("s3");
    QTest::newRow("a row after it") << 3 << 5 << 3 << text("s3");
    QTest::newRow("the last, current") << 5 << 5 << 0 << text();
    QTest::newRow("none current") << 0 << 2 << 0 << text();
}

void list_box_test::current_row_after_delete() {
    QFETCH(int, current);
    QFETCH(int, deleted);
    QFETCH(int, expected);
    QFETCH(text, expected_source);
    SuperListBox list;
    add_record_columns(list);
    fill_rows(list, 5);
    if (current > 0) {
        ui_list_set_row_selected(list, current, true, true, true);
    }
    QVERIFY(ui_list_delete_row(list, deleted));
    QCOMPARE(ui_list_row_count(list), 4);
    QCOMPARE(list.list_current_row(), expected);
    QCOMPARE(ui_list_get_cell_text(list, list.list_current_row(), 2), expected_source);
    // The marks moved with their rows.
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(list.row_selected(row), expected != 0 && row == expected);
    }
}

void list_box_test::marks_single_and_multi() {
    SuperListBox list;
    add_record_columns(list);
    fill_rows(list, 6);
    QCOMPARE(list.list_multi_select(), 0);
    ui_list_set_row_selected(list, 2, true, false, true);
    ui_list_set_row_selected(list, 5, true, false, true);
    QVERIFY(!list.row_selected(2));
    QVERIFY(list.row_selected(5));
    QCOMPARE(list.list_current_row(), 0); // marking alone does not make current
    ui_list_set_row_selected(list, 4, true, true, true);
    QVERIFY(!list.row_selected(5));
    QCOMPARE(list.list_current_row(), 4);
    // The current row is the selected one: taking its mark off leaves no row current.
    ui_list_set_row_selected(list, 4, false, false, true);
    QCOMPARE(list.list_current_row(), 0);
    ui_list_set_row_selected(list, 4, true, true, true);

    list.set_list_multi_select(1);
    QCOMPARE(list.list_multi_select(), 1);
    ui_list_set_row_selected(list, 1, true, false, true);
    ui_list_set_row_selected(list, 6, true, false, true);
    QVERIFY(list.row_selected(1) && list.row_selected(4) && list.row_selected(6));
    ui_list_set_row_selected(list, 4, false, false, true);
    QVERIFY(!list.row_selected(4));
    QVERIFY(list.row_selected(1) && list.row_selected(6));

    // Back to one at a time: the next mark clears all the others.
    list.set_list_multi_select(0);
    ui_list_set_row_selected(list, 3, true, false, true);
    for (int row = 1; row <= 6; ++row) {
        QCOMPARE(list.row_selected(row), row == 3);
    }
    for (int row = 1; row <= 6; ++row) {
        ui_list_set_row_selected(list, row, false, false, true);
    }
    for (int row = 1; row <= 6; ++row) {
        QVERIFY(!list.row_selected(row));
    }
}

void list_box_test::scroll_to_row_data() {
    QTest::addColumn<int>("start"); // row scrolled to first
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    // The list shows five whole rows (30 + 5 * 40 = 230 pixels).
    QTest::newRow("down: row at the bottom") << 1 << 50 << 46;
    QTest::newRow("already in view") << 1 << 4 << 1;
    QTest::newRow("up: row at the top") << 50 << 20 << 20;
    QTest::newRow("the last row") << 1 << 100 << 96;
    QTest::newRow("past the end: no move") << 1 << 101 << 1;
}

void list_box_test::scroll_to_row() {
    QFETCH(int, start);
    QFETCH(int, row);
    QFETCH(int, first);
    SuperListBox list;
    QVERIFY(show_list(list, 100));
    QCOMPARE(list.first_visible_row(), 1);
    ui_list_scroll_to_row(list, start);
    ui_list_scroll_to_row(list, row);
    QCOMPARE(list.first_visible_row(), first);
}

void list_box_test::picture_outlives_its_object() {
    SuperListBox list;
    add_record_columns(list);
    fill_rows(list, 3);
    int value = 0;
    {
        picture_object object;
        ui_picture_object_create(object);
        ui_picture_object_reset(object);
        ui_picture_object_add_picture(object, solid_png(32, 32, picture_colour));
        value = ui_picture_object_get_picture(object, 1);
        QCOMPARE(ui_picture_object_get_picture(object, 2), 0);
        QCOMPARE(ui_picture_object_get_picture(object, 0), 0);
        for (int row = 1; row <= 3; ++row) {
            ui_list_set_cell_picture(list, row, 1, value);
        }
        ui_picture_object_destroy(object);
    }
    QVERIFY(value >= 1);
    QCOMPARE(ui_list_get_cell_picture(list, 2, 1), value);
    const QImage& image = platform::picture_for_value(value);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.pixelColor(16, 16), picture_colour);
}

void list_box_test::picture_values_shared_and_bad_bytes() {
    const byte_set png = solid_png(8, 8, Qt::green);
    picture_object a;
    picture_object b;
    ui_picture_object_create(a);
    ui_picture_object_create(b);
    ui_picture_object_add_picture(a, byte_set{1, 2, 3}); // not a picture
    ui_picture_object_add_picture(a, png);
    ui_picture_object_add_picture(b, png);
    ui_picture_object_add_picture(b, solid_png(8, 8, Qt::blue));
    QCOMPARE(ui_picture_object_get_picture(a, 1), 0);
    QVERIFY(ui_picture_object_get_picture(a, 2) >= 1);
    QCOMPARE(ui_picture_object_get_picture(a, 2), ui_picture_object_get_picture(b, 1));
    QVERIFY(ui_picture_object_get_picture(b, 2) != ui_picture_object_get_picture(b, 1));
    QVERIFY(platform::picture_for_value(0).isNull());
    QVERIFY(platform::picture_for_value(1 << 30).isNull());
    ui_picture_object_reset(b);
    QCOMPARE(ui_picture_object_get_picture(b, 1), 0);
    ui_picture_object_add_picture(b, png);
    QCOMPARE(ui_picture_object_get_picture(b, 1), ui_picture_object_get_picture(a, 2));
}

void list_box_test::font_description_round_trip() {
    const byte_set description = ui_make_font(gbk("微软雅黑"), 12, 1, 255, 6, 4, 0xFFFFFF, 255);
    const QFont font = platform::font_from_description(description);
    QCOMPARE(font.family(), QString::fromUtf8("微软雅黑"));
    QCOMPARE(font.pixelSize(), 12);
    // The face draws with the installed CJK font.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
    QCOMPARE(QFontInfo(platform::layout_font(gbk("宋体"), 9)).family(),
             QStringLiteral("WenQuanYi Micro Hei"));
    // Malformed descriptions give the default font.
    byte_set cut = description;
    cut.pop_back();
    const QFont fallback;
    QCOMPARE(platform::font_from_description(cut).family(), fallback.family());
    QCOMPARE(platform::font_from_description({}).family(), fallback.family());
    byte_set long_face = description;
    long_face[3] = 0xFF;
    QCOMPARE(platform::font_from_description(long_face).family(), fallback.family());
}

void list_box_test::paints_header_rows_picture_and_highlight() {
    SuperListBox list;
    list.resize(500, 230);
    add_record_columns(list);
    fill_rows(list, 2);
    picture_object object;
    ui_picture_object_create(object);
    ui_picture_object_add_picture(object, solid_png(32, 32, picture_colour));
    ui_list_set_cell_picture(list, 1, 1, ui_picture_object_get_picture(object, 1));
    ui_picture_object_destroy(object);
    ui_list_set_row_selected(list, 2, true, true, true);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QImage shot = test_support::flushed_pixels(list);
    QCOMPARE(shot.size(), QSize(500, 230));
    const int x = 480; // right of every column: no text there
    const auto at = [&](int px, int py) { return shot.pixelColor(px, py); };
    // Frame and area.
    QCOMPARE(at(0, 200), QColor(153, 166, 182));
    QCOMPARE(at(x, 200), QColor(244, 247, 250)); // below the last row
    // Header strip: y < 30.
    QCOMPARE(at(x, 1), QColor(Qt::white));
    QCOMPARE(at(x, 15), QColor(252, 252, 252));
    QCOMPARE(at(x, 28), QColor(232, 241, 251));
    QCOMPARE(at(x, 29), QColor(Qt::white));
    // Row 1 from y = 30 to 69, its last line a divider.
    QCOMPARE(at(x, 30), QColor(Qt::white));
    QCOMPARE(at(x, 68), QColor(Qt::white));
    QCOMPARE(at(x, 69), QColor(240, 240, 240));
    // Row 2 marked: solid highlight from y = 70 to 109.
    QCOMPARE(at(x, 70), QColor(51, 153, 255));
    QCOMPARE(at(x, 109), QColor(51, 153, 255));
    QCOMPARE(at(x, 110), QColor(244, 247, 250));
    // The 32x32 picture whole and centred in the 40-pixel picture column of row 1.
    for (const QPoint corner : {QPoint(4, 34), QPoint(35, 34), QPoint(4, 65), QPoint(35, 65)}) {
        QCOMPARE(at(corner.x(), corner.y()), picture_colour);
    }
    QCOMPARE(at(3, 50), QColor(Qt::white));
    QCOMPARE(at(36, 50), QColor(Qt::white));
    QCOMPARE(at(20, 33), QColor(Qt::white));
    QCOMPARE(at(20, 66), QColor(Qt::white));
    // Texts are drawn: dark pixels in row 1's source cell, white ones in marked row 2's.
    const auto has_pixel = [&](QRect box, auto test) {
        for (int py = box.top(); py <= box.bottom(); ++py) {
            for (int px = box.left(); px <= box.right(); ++px) {
                if (test(shot.pixelColor(px, py))) {
                    return true;
                }
            }
        }
        return false;
    };
    QVERIFY(has_pixel(QRect(40, 30, 90, 39), [](QColor c) { return c.lightness() < 100; }));
    QVERIFY(has_pixel(QRect(40, 70, 90, 40), [](QColor c) { return c == Qt::white; }));
    // The column titles are drawn in the header.
    QVERIFY(has_pixel(QRect(40, 2, 90, 26), [](QColor c) { return c.lightness() < 100; }));
    QVERIFY(!has_pixel(QRect(2, 2, 36, 26), [](QColor c) { return c.lightness() < 100; }));
}

void list_box_test::skin_pieces_and_font_from_layout() {
    // One distinct colour per piece, in the layout's order: area and frame, header strip, column
    // divider, row divider, white piece, highlight.
    const std::vector<QColor> colours{QColor(10, 20, 30),    QColor(40, 50, 60),
                                      QColor(70, 80, 90),    QColor(100, 110, 120),
                                      QColor(130, 140, 150), QColor(160, 170, 180)};
    std::vector<byte_set> pictures;
    for (const QColor& c : colours) {
        pictures.push_back(solid_png(8, 8, c));
    }
    unit_layout layout;
    layout.kind = unit_class::list_box;
    layout.name = "超级列表框EX1";
    layout.left = 3;
    layout.top = 4;
    layout.width = 500;
    layout.height = 230;
    layout.font_face = "微软雅黑";
    layout.font_size = 12;
    for (const byte_set& picture : pictures) {
        skin_piece piece;
        piece.picture = &picture;
        layout.look.parts.push_back(piece);
    }
    QWidget window;
    window.resize(510, 240);
    SuperListBox list(layout, &window);
    QCOMPARE(list.geometry(), QRect(3, 4, 500, 230));
    QCOMPARE(list.objectName(), QString::fromUtf8("超级列表框EX1"));
    QCOMPARE(list.font().family(), QString::fromUtf8("微软雅黑"));
    QCOMPARE(list.font().pixelSize(), 12);
    add_record_columns(list);
    fill_rows(list, 2);
    ui_list_set_row_selected(list, 2, true, true, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = test_support::flushed_pixels(list);
    const int x = 480;
    QCOMPARE(shot.pixelColor(x, 200), colours[0]);
    QCOMPARE(shot.pixelColor(x, 15), colours[1]);
    QCOMPARE(shot.pixelColor(39, 14), colours[2]); // after the 40-pixel picture column
    QCOMPARE(shot.pixelColor(x, 69), colours[3]);
    QCOMPARE(shot.pixelColor(x, 40), colours[4]);
    QCOMPARE(shot.pixelColor(x, 90), colours[5]);
}

void list_box_test::click_makes_row_current() {
    SuperListBox list;
    QVERIFY(show_list(list, 3));
    click(list, QPoint(200, 30 + 40 + 20));
    QCOMPARE(list.list_current_row(), 2);
    QVERIFY(list.row_selected(2));
    click(list, QPoint(200, 30 + 2 * 40 + 39));
    QCOMPARE(list.list_current_row(), 3);
    QVERIFY(!list.row_selected(2));
    // Below the last row and on the header: nothing changes.
    click(list, QPoint(200, 30 + 3 * 40 + 5));
    click(list, QPoint(200, 10));
    QCOMPARE(list.list_current_row(), 3);
    QVERIFY(list.row_selected(3));
    // The row is drawn marked.
    QCOMPARE(shown_bands(list), QString("--M..|frame"));
}

void list_box_test::marks_shown_as_whole_bands_data() {
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("marked");
    // The list starts with four rows and no mark. "right": at x 480, right of the last column.
    QTest::newRow("click, then another row")
        << false << QStringList{"click 2", "click 4"} << QList<int>{4};
    // After a full repaint the mark of row 2 is whole; the next click must take it all away.
    QTest::newRow("click, redraw, click another")
        << false << QStringList{"click 2", "refresh", "click 4"} << QList<int>{4};
    QTest::newRow("click right of the last column")
        << false << QStringList{"click 2", "click 4 right"} << QList<int>{4};
    QTest::newRow("click below the last row")
        << false << QStringList{"click 2 right", "click 5 right"} << QList<int>{2};
    QTest::newRow("ctrl-click") << true
                                << QStringList{"click 1", "ctrl-click 3", "ctrl-click 4 right",
                                               "ctrl-click 1 right"}
                                << QList<int>{3, 4};
    QTest::newRow("keys") << false << QStringList{"click 2", "key down", "key down", "key up"}
                          << QList<int>{3};
    QTest::newRow("End and Home") << false << QStringList{"key end", "key home"} << QList<int>{1};
    QTest::newRow("marks, one at a time")
        << false << QStringList{"mark 2", "mark 4"} << QList<int>{4};
    QTest::newRow("marks, several") << true << QStringList{"mark 2", "mark 4"} << QList<int>{2, 4};
    QTest::newRow("a mark taken off")
        << true << QStringList{"mark 2", "mark 4", "refresh", "unmark 2"} << QList<int>{4};
    QTest::newRow("every mark taken off")
        << true << QStringList{"mark 1", "mark 3", "mark 4", "refresh", "unmark all"}
        << QList<int>{};
    QTest::newRow("delete a row above the mark")
        << false << QStringList{"click 3", "delete 1"} << QList<int>{2};
    QTest::newRow("delete the marked row")
        << false << QStringList{"click 2", "delete 2"} << QList<int>{};
    QTest::newRow("add a row") << false << QStringList{"click 4", "add"} << QList<int>{4};
}

// Each way of changing the marks, read from the screen as it was last painted: a marked row is
// blue across the list's whole width, right of the last column too, and a row that lost its mark
// is white there again; below the last row the list's area shows.
void list_box_test::marks_shown_as_whole_bands() {
    QFETCH(bool, multi);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, marked);
    SuperListBox list;
    QVERIFY(show_list(list, 4));
    list.set_list_multi_select(multi ? 1 : 0);
    (void)test_support::flushed_pixels(list); // the first paint is done
    const auto band_top = [](int row) { return 30 + (row - 1) * 40; };

    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        const QString& verb = words[0];
        const int row = words.size() > 1 ? words[1].toInt() : 0;
        const QPoint at(words.size() > 2 ? 480 : 200, band_top(row) + 20);
        if (verb == "click" || verb == "ctrl-click") {
            click(list, at, verb == "click" ? Qt::NoModifier : Qt::ControlModifier);
        } else if (verb == "key") {
            const QHash<QString, Qt::Key> keys{{"down", Qt::Key_Down},
                                               {"up", Qt::Key_Up},
                                               {"home", Qt::Key_Home},
                                               {"end", Qt::Key_End}};
            QTest::keyClick(&list, keys.value(words[1]));
        } else if (verb == "mark" || verb == "unmark") {
            const int first = words[1] == "all" ? 1 : row;
            const int last = words[1] == "all" ? ui_list_row_count(list) : row;
            for (int r = first; r <= last; ++r)
                ui_list_set_row_selected(list, r, verb == "mark", false, true);
        } else if (verb == "delete") {
            QVERIFY(ui_list_delete_row(list, row));
        } else if (verb == "add") {
            fill_rows(list, 1);
        } else if (verb == "refresh") {
            ui_list_refresh(list);
            (void)test_support::flushed_pixels(list);
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }

    QString expected;
    for (int row = 1; row <= 5; ++row) {
        QCOMPARE(list.row_selected(row), marked.contains(row));
        expected += row > ui_list_row_count(list) ? '.' : marked.contains(row) ? 'M' : '-';
    }
    QCOMPARE(shown_bands(list), expected + "|frame");
}

// A message box shown over the list and closed with its button: the list shows its mark as it
// did, and the next click moves the whole band.
void list_box_test::marks_after_a_message_box_closes() {
    SuperListBox list;
    QVERIFY(show_list(list, 4));
    click(list, QPoint(200, 30 + 40 + 20));
    QTimer closer;
    bool closed = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            closer.stop();
            box->button(QMessageBox::Ok)->click();
            closed = true;
        }
    });
    closer.start(10);
    core_message_box(gbk("置剪切板成功！"));
    QVERIFY(closed);
    QCOMPARE(shown_bands(list), QString("-M--.|frame"));
    click(list, QPoint(200, 30 + 3 * 40 + 20));
    QCOMPARE(shown_bands(list), QString("---M.|frame"));
}

void list_box_test::ctrl_click_toggles_in_multi_select() {
    SuperListBox list;
    list.resize(500, 230);
    add_record_columns(list);
    fill_rows(list, 4);
    list.set_list_multi_select(1);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const auto row_point = [](int row) { return QPoint(200, 30 + (row - 1) * 40 + 20); };
    click(list, row_point(1));
    click(list, row_point(3), Qt::ControlModifier);
    click(list, row_point(4), Qt::ControlModifier);
    QVERIFY(list.row_selected(1) && list.row_selected(3) && list.row_selected(4));
    QCOMPARE(list.list_current_row(), 4);
    click(list, row_point(3), Qt::ControlModifier);
    QVERIFY(!list.row_selected(3));
    // A plain click selects just that row.
    click(list, row_point(2));
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(list.row_selected(row), row == 2);
    }
}

void list_box_test::keys_move_current_row() {
    SuperListBox list;
    QVERIFY(show_list(list, 20));
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.list_current_row(), 1);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(&list, Qt::Key_Down);
    }
    QCOMPARE(list.list_current_row(), 7);
    QVERIFY(list.row_selected(7) && !list.row_selected(6));
    QCOMPARE(list.first_visible_row(), 3);               // the current row stays in view
    QCOMPARE(shown_bands(list), QString("----M|frame")); // rows 3 to 7
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.list_current_row(), 6);
    QCOMPARE(shown_bands(list), QString("---M-|frame"));
    QTest::keyClick(&list, Qt::Key_End);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.list_current_row(), 20);
    QCOMPARE(list.first_visible_row(), 16);
    QCOMPARE(shown_bands(list), QString("----M|frame"));
    // The wheel scrolls, and the mark goes with its row.
    QTest::keyClick(&list, Qt::Key_Home);
    QCOMPARE(list.first_visible_row(), 1);
    QCOMPARE(shown_bands(list), QString("M----|frame"));
    QWheelEvent wheel(QPointF(200, 100), list.viewport()->mapToGlobal(QPointF(200, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    const int first = list.first_visible_row();
    QVERIFY(first > 1);
    QCOMPARE(shown_bands(list), QString("-----|frame"));
    // Back up by the wheel until row 1 shows again.
    QWheelEvent back(QPointF(200, 100), list.viewport()->mapToGlobal(QPointF(200, 100)), QPoint(),
                     QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &back);
    QCOMPARE(list.first_visible_row(), 1);
    QCOMPARE(shown_bands(list), QString("M----|frame"));
    // Page Down scrolls and marks nothing.
    QTest::keyClick(&list, Qt::Key_PageDown);
    QVERIFY(list.first_visible_row() > 1);
    QCOMPARE(list.list_current_row(), 1);
    QCOMPARE(shown_bands(list), QString("-----|frame"));
}

// Qt's model tester watches every signal of the model while rows are loaded, added, changed,
// marked and deleted through the list operations and the view, and columns are inserted; a
// column's pictures set row by row are told to the view together, once the event loop runs.
void list_box_test::model_checked_while_rows_change() {
    SuperListBox list;
    list.resize(500, 230);
    QAbstractItemModelTester tester(&list.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    add_record_columns(list);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    auto bytes = std::make_shared<const text>("s1|a1|p1\r\ns2|a2|p2\r\n|a3|\r\n");
    QCOMPARE(ui_list_add_lines(list, bytes, "|", {2, 3, 4}), 3);
    fill_rows(list, 4);
    QCOMPARE(ui_list_row_count(list), 7);
    QCOMPARE(row_texts(list, 3), (std::vector<text>{"", "", "a3", ""}));

    QSignalSpy changes(&list.rows(), &QAbstractItemModel::dataChanged);
    for (int row = 1; row <= 7; ++row)
        ui_list_set_cell_picture(list, row, 1, 3);
    ui_list_set_cell_text(list, 2, 3, "changed");
    QTRY_VERIFY(!changes.isEmpty());
    const QModelIndex top_left = changes.last().at(0).toModelIndex();
    const QModelIndex bottom_right = changes.last().at(1).toModelIndex();
    QVERIFY(top_left.row() == 0 && top_left.column() == 0);
    QVERIFY(bottom_right.row() == 6 && bottom_right.column() >= 2);

    ui_list_set_row_selected(list, 2, true, true);
    list.set_list_multi_select(1);
    ui_list_set_row_selected(list, 5, true);
    click(list, QPoint(200, 30 + 3 * 40 + 20), Qt::ControlModifier);
    QVERIFY(list.row_selected(2) && list.row_selected(4) && list.row_selected(5));
    QCOMPARE(list.list_current_row(), 4);

    QVERIFY(ui_list_delete_row(list, 4));
    QVERIFY(ui_list_delete_row(list, 1));
    QCOMPARE(list.list_current_row(), 0);
    QVERIFY(list.row_selected(1) && list.row_selected(3));
    ui_list_insert_column(list, 2, 50, "new");
    QCOMPARE(row_texts(list, 1), (std::vector<text>{"", "", "s2", "changed", "p2"}));
    QCOMPARE(row_texts(list, 2), (std::vector<text>{"", "", "", "a3", ""}));
    while (ui_list_row_count(list) > 0)
        QVERIFY(ui_list_delete_row(list, 1));
    QTest::qWait(1); // the last changes told, checked by the tester
}

// A 50 MB cell is drawn from the few bytes that its column can show: it looks like any long cell
// of the same start, elided, and drawing it decodes no more than that.
void list_box_test::long_cell_drawn_from_a_prefix() {
    SuperListBox list;
    list.resize(500, 230);
    add_record_columns(list);
    const std::size_t huge = 50u << 20;
    auto bytes = std::make_shared<text>();
    *bytes = "s|a|" + text(huge, 'q') + "\r\ns|a|" + text(1000, 'q') + "\r\n";
    QCOMPARE(ui_list_add_lines(list, bytes, "|", {2, 3, 4}), 2);
    std::string_view cell;
    ui_list_get_cell_text(list, 1, 4, cell);
    QCOMPARE(cell.size(), huge);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // The list is painted here on purpose, afresh and alone, to count what one paint decodes.
    const std::size_t before = list.rows().decoded_bytes();
    const QImage shot = list.grab().toImage();
    QVERIFY(list.rows().decoded_bytes() - before < 64 * 1024);
    // Both password cells show the same elided start.
    const QRect long_cell(270, 30, 140, 39);
    const QRect shorter_cell = long_cell.translated(0, 40);
    QCOMPARE(shot.copy(long_cell), shot.copy(shorter_cell));
    bool drawn = false;
    for (int x = long_cell.left(); x <= long_cell.right() && !drawn; ++x)
        drawn = shot.pixelColor(x, long_cell.center().y()).lightness() < 100;
    QVERIFY(drawn);
    // What the model gives to show is just as short, and says that it was cut.
    const QString shown = list.rows().data(list.rows().index(0, 3), Qt::DisplayRole).toString();
    QVERIFY(shown.size() < 1024);
    QVERIFY(shown.endsWith(QChar(0x2026)));

    // Once the load's rows are gone, another long line reads as itself, wherever its bytes lie.
    QVERIFY(ui_list_delete_row(list, 1));
    QVERIFY(ui_list_delete_row(list, 1));
    bytes.reset();
    const text other = "x|" + text(100000, 'z') + "|y\r\n";
    QCOMPARE(ui_list_add_lines(list, std::make_shared<const text>(other), "|", {2, 3, 4}), 1);
    QCOMPARE(row_texts(list, 1), (std::vector<text>{"", "x", text(100000, 'z'), "y"}));
}

QTEST_MAIN(list_box_test)
#include "platform_list_box_test.moc"
