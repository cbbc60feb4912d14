// The main window's creation: the record list's columns, the stored records with their row
// pictures, the count label, the welcome selection, page 1 and the hidden toolbar.
#include "app/globals.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/picture_object.h"
#include "platform/ui/super_button.h"
#include "platform/ui/super_list_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/test_support.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QImage>
#include <QtTest>

namespace {

// Looks up the main window's unit called `name` through platform::window_unit and returns it as a
// T pointer; the tests pass names from the main window's layout and dereference some results
// without a null check.
template <class T> T* unit(const char* name) {
    return platform::window_unit<T>(main_window(), name);
}

struct row {
    const char* source;
    const char* account;
    const char* password;
};

} // namespace

// Each test builds its own test_support::program_folder, optionally writes the record file into
// it, shows the start window and then reads back units of the main window by name or tag.
class main_window_test : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the program's events are bound and the globals are
    // initialised before any test shows the main window.
    void initTestCase() {
        bind_program_events();
        init_globals();
    }
    // Runs after every test and after every data row, so windows opened by one row do not carry
    // into the next.
    void cleanup() { test_support::close_windows(); }

    void loads_rows_and_counts_them_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("file_exists");
        QTest::addColumn<QList<QStringList>>("rows");

        // "no file" and "empty file" both expect zero rows; they differ only in whether a record
        // file exists, and the final existence check tells them apart.
        QTest::newRow("no file") << QByteArray() << false << QList<QStringList>{};
        QTest::newRow("empty file") << QByteArray() << true << QList<QStringList>{};
        QTest::newRow("one record")
            << QByteArray("mail|me|pw\r\n") << true << QList<QStringList>{{"mail", "me", "pw"}};
        // A blank line between records is not skipped: it becomes a row of three empty fields, so
        // the list has three rows here.
        QTest::newRow("empty line between records")
            << QByteArray("a|b|c\r\n\r\nd|e|f\r\n") << true
            << QList<QStringList>{{"a", "b", "c"}, {"", "", ""}, {"d", "e", "f"}};
        // Fields are kept exactly as written: an empty field stays empty and the spaces around "
        // me " are not trimmed.
        QTest::newRow("empty fields and spaces")
            << QByteArray("x||z\r\n| me |\r\n") << true
            << QList<QStringList>{{"x", "", "z"}, {"", " me ", ""}};
        QTest::newRow("Chinese texts") << QByteArray("网站|用户|密码\r\n") << true
                                       << QList<QStringList>{{"网站", "用户", "密码"}};
    }
    void loads_rows_and_counts_them() {
        QFETCH(QByteArray, file);
        QFETCH(bool, file_exists);
        QFETCH(QList<QStringList>, rows);

        test_support::program_folder folder;
        // The bytes go through gbk before they are written, and the expected cell texts below go
        // through the same gbk, so both sides are compared in one encoding.
        if (file_exists)
            folder.write_record_bytes(gbk(file.toStdString()));
        show_start_window(main_window());

        auto* list = unit<超级列表框EX>("超级列表框EX1");
        QVERIFY(list);
        // There are four columns: column 1 holds the row picture and text(), and columns 2 to 4
        // hold the record's three fields.
        QCOMPARE(ui_list_column_count(*list), 4);
        QCOMPARE(ui_list_row_count(*list), rows.size());
        // The expected picture value is derived from the row icon's bytes; the non-zero check
        // stops the per-row comparison from passing merely because a cell holds no picture.
        const int row_picture = platform::picture_value_for_bytes(row_icon_png());
        QVERIFY(row_picture != 0);
        // List rows and columns are 1-based, so cell (r, c) is compared with rows[r - 1][c - 2];
        // for example, cell (1, 2) takes rows[0][0].
        for (int r = 1; r <= rows.size(); ++r) {
            QCOMPARE(ui_list_get_cell_picture(*list, r, 1), row_picture);
            QCOMPARE(ui_list_get_cell_text(*list, r, 1), text());
            for (int c = 2; c <= 4; ++c)
                QCOMPARE(ui_list_get_cell_text(*list, r, c), gbk(rows[r - 1][c - 2].toStdString()));
        }
        // The caption embeds the row count, e.g. "已储存密码 1 个" for the single-record row.
        QCOMPARE(unit<标签EX>("标签EX1")->label_caption(),
                 gbk("已储存密码 " + std::to_string(rows.size()) + " 个"));
        // Loading reads the record file and never writes it.
        QCOMPARE(folder.record_file_exists(), file_exists);
        // The file's bytes are compared byte for byte with what was written, so any rewrite made
        // on load would show up here.
        QCOMPARE(folder.record_bytes(), gbk(file.toStdString()));
    }

    // 1234 records check that the count appears as plain digits, with no group separator, and that
    // rows are not capped.
    void count_label_has_plain_digits() {
        test_support::program_folder folder;
        std::string many;
        for (int i = 0; i < 1234; ++i)
            many += "s" + std::to_string(i) + "|a|p\r\n";
        // The lines are pure ASCII, so they are written as they are, without gbk.
        folder.write_record_bytes(many);
        show_start_window(main_window());
        QCOMPARE(unit<标签EX>("标签EX1")->label_caption(), gbk("已储存密码 1234 个"));
        // i runs from 0 to 1233, so the last row, 1234, holds the source "s1233" in column 2.
        QCOMPARE(ui_list_get_cell_text(*unit<超级列表框EX>("超级列表框EX1"), 1234, 2),
                 text("s1233"));
    }

    void starts_on_welcome_with_toolbar_hidden() {
        test_support::program_folder folder;
        folder.write_record_bytes("a|b|c\r\n");
        show_start_window(main_window());
        platform::join_all_threads(); // the welcome fade finds the toolbar hidden
        // Delivers events queued by the joined threads, so the checks below see every write
        // applied on the UI thread.
        QCoreApplication::processEvents();

        // Tags 1 to 6 are the navigation buttons. Only tag 1 is chosen: it is selected, has green
        // text 0x4CCE51 and the green document icon, while the others are grey 0x867D6F with grey
        // icon tag - 1.
        for (int tag = 1; tag <= 6; ++tag) {
            auto* b = dynamic_cast<超级按钮EX*>(core_find_unit_by_tag(main_window(), tag));
            QVERIFY(b);
            const bool chosen = tag == 1;
            QCOMPARE(b->super_button_selected(), chosen ? 1 : 0);
            QCOMPARE(b->super_button_text_colour(), chosen ? 0x4CCE51 : 0x867D6F);
            const byte_set& icon =
                chosen ? nav_document_green_png() : nav_normal_pngs()[tag - 1].get();
            // Icons are compared by their bytes, not by identity.
            QVERIFY(b->super_button_icon() == icon);
        }
        // Page 1 shows 标签EX2 and hides the list; the list becomes visible only on page 2, which
        // the column test switches to.
        QCOMPARE(unit<选择夹EX>("选择夹EX1")->page_control_current_page(), 1);
        QVERIFY(unit<标签EX>("标签EX2")->isVisible());
        QVERIFY(!unit<超级列表框EX>("超级列表框EX1")->isVisible());

        auto* toolbar = unit<工具条EX>("工具条EX1");
        auto* line = unit<图片框EX>("图片框EX4");
        // Both the toolbar and the line below it are checked twice: the stored property reads 0,
        // and the widget itself is hidden.
        QCOMPARE(toolbar->toolbar_visible(), 0);
        QCOMPARE(toolbar->toolbar_opacity(), 0);
        QVERIFY(!toolbar->isVisible());
        QCOMPARE(line->picture_box_visible(), 0);
        QVERIFY(!line->isVisible());

        // The grey pictures are the global's own copies, in tag order.
        QCOMPARE(g_nav_normal_pictures->size(), std::size_t(6));
        for (int i = 0; i < 6; ++i)
            QVERIFY((*g_nav_normal_pictures)[i] == nav_normal_pngs()[i].get());
    }

    // The header shows a divider at the end of each column: widths 40, 90, 140, 140. Column 1
    // has no title; the other titles are drawn, and "  记录来源" starts two spaces in.
    void columns_have_their_widths_and_titles() {
        // No record file is written, so the list has no rows and only the header is painted.
        test_support::program_folder folder;
        show_start_window(main_window());
        unit<选择夹EX>("选择夹EX1")->set_page_control_current_page(2);
        auto* list = unit<超级列表框EX>("超级列表框EX1");
        QVERIFY(list->isVisible());
        // flushed_pixels returns the list as it was last painted, header included.
        const QImage header = test_support::flushed_pixels(*list);
        const QRgb divider = qRgb(240, 240, 240);

        // The ends are running sums of the widths: 40, 40 + 90 = 130, 130 + 140 = 270 and 270 +
        // 140 = 410. The divider sits in column end - 1, and column end - 3 must differ from it.
        const int ends[] = {40, 130, 270, 410};
        for (int end : ends) {
            QCOMPARE(QColor(header.pixel(end - 1, 14)), QColor(divider));
            QVERIFY(header.pixel(end - 3, 14) != divider);
        }
        // No other divider between them.
        for (int x = 2; x < 409; ++x) {
            if (x == 39 || x == 129 || x == 269)
                continue;
            if (header.pixel(x, 8) == divider && header.pixel(x, 20) == divider)
                QFAIL(qPrintable(QString("a divider at x %1").arg(x)));
        }

        // The first dark (text) pixel of each column's header, from its left edge.
        auto first_text_x = [&](int from, int to) {
            // Scans the columns from left to right and, in each, the rows 2 to 27; it returns the
            // offset from `from` of the first column with a pixel whose grey is below 128, or -1
            // when there is none.
            for (int x = from; x < to; ++x)
                for (int y = 2; y < 28; ++y)
                    if (qGray(header.pixel(x, y)) < 128)
                        return x - from;
            return -1;
        };
        // Column 1 has no title, so nothing dark appears in x 0 to 37.
        QCOMPARE(first_text_x(0, 38), -1);
        const int source_offset = first_text_x(40, 128);
        const int account_offset = first_text_x(130, 268);
        const int password_offset = first_text_x(270, 408);
        QVERIFY(account_offset >= 0 && password_offset >= 0);
        // The two leading spaces push the source title at least 4 pixels further right than the
        // account title.
        QVERIFY2(source_offset >= account_offset + 4,
                 qPrintable(QString("%1 vs %2").arg(source_offset).arg(account_offset)));
    }
};

QTEST_MAIN(main_window_test)
#include "main_window_test.moc"
