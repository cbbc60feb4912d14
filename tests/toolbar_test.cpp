// The record toolbar, clicked at its buttons' places: delete with the record file's bytes after
// each, copy to the clipboard with its message, the failed-save message, and the add window.
#include "app/globals.h"
#include "app/sidebar.h"
#include "app/toolbar_commands.h"
#include "layout/windows.h"
#include "platform/core.h"
#include "platform/thread.h"
#include "platform/ui/label.h"
#include "platform/ui/super_list_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/program_support.h"
#include "support/test_support.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QtTest>

namespace {

using test_support::main_list;
using test_support::messages;
using test_support::settle;

// Clicks toolbar button n at its place, through the main window; false when the toolbar is not
// shown, and then nothing is clicked.
[[nodiscard]] bool click_toolbar(int n) {
    CoreWindow* w = platform::live_window(main_window());
    auto* toolbar = platform::window_unit<工具条EX>(main_window(), "工具条EX1");
    if (!toolbar || !toolbar->isVisible())
        return false;
    const QPoint at = toolbar->mapTo(w, toolbar->button_rect(n).center());
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    return true;
}

QStringList row_texts() {
    return test_support::row_texts('|');
}

QString label_text() {
    return gbk_to_qstring(platform::window_unit<标签EX>(main_window(), "标签EX1")->label_caption());
}

} // namespace

class toolbar_test : public test_support::program_test {
    Q_OBJECT

private slots:

    void delete_record_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("rows");

        // The file lacks its last CR LF, so any save would change its bytes.
        const QByteArray three = "a|b|c\r\nd|e|f\r\ng|h|i";
        QTest::newRow("none selected")
            << three << 0 << 2 << three << QStringList{"a|b|c", "d|e|f", "g|h|i"};
        QTest::newRow("middle row")
            << three << 2 << 2 << QByteArray("a|b|c\r\ng|h|i\r\n") << QStringList{"a|b|c", "g|h|i"};
        QTest::newRow("first row")
            << three << 1 << 2 << QByteArray("d|e|f\r\ng|h|i\r\n") << QStringList{"d|e|f", "g|h|i"};
        QTest::newRow("last row") << three << 3 << 2 << QByteArray("a|b|c\r\nd|e|f\r\n")
                                  << QStringList{"a|b|c", "d|e|f"};
        QTest::newRow("only row") << QByteArray("网站|我|密码\r\n") << 1 << 2 << QByteArray()
                                  << QStringList{};
        QTest::newRow("while page 3 is shown")
            << three << 2 << 3 << QByteArray("a|b|c\r\ng|h|i\r\n") << QStringList{"a|b|c", "g|h|i"};
        QTest::newRow("empty fields and spaces kept")
            << QByteArray("x||z\r\n\r\n a | b | c \r\n") << 1 << 2
            << QByteArray("||\r\n a | b | c \r\n") << QStringList{"||", " a | b | c "};
        // Lines ended by LF or CR alone (edited by hand, or kept where line ends are converted)
        // are records each: the delete takes one, and every line is written back with CR LF.
        QTest::newRow("LF line ends")
            << QByteArray("a|b|c\nd|e|f\ng|h|i\n") << 1 << 2 << QByteArray("d|e|f\r\ng|h|i\r\n")
            << QStringList{"d|e|f", "g|h|i"};
        QTest::newRow("CR line ends")
            << QByteArray("a|b|c\rd|e|f\rg|h|i\r") << 3 << 2 << QByteArray("a|b|c\r\nd|e|f\r\n")
            << QStringList{"a|b|c", "d|e|f"};
    }
    void delete_record() {
        QFETCH(QByteArray, file);
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, rows);

        folder_->write_record_bytes(gbk(file.toStdString()));
        show_start_window(main_window());
        const QString label = label_text();
        (page == 3 ? on_nav_record_others_clicked : on_nav_stored_passwords_clicked)();
        settle();
        if (row > 0)
            ui_list_set_row_selected(main_list(), row, true, true);
        QCOMPARE(main_list().list_current_row(), row);

        QVERIFY(click_toolbar(3));

        QCOMPARE(row_texts(), rows);
        QCOMPARE(folder_->record_bytes(), gbk(after.toStdString()));
        QVERIFY(folder_->record_file_exists());
        QVERIFY(messages().isEmpty());
        QCOMPARE(label_text(), label); // the count is written only at creation
    }

    // The deleted row was the selected one: no row is current after it, so a second delete right
    // after the first deletes nothing.
    void delete_twice() {
        folder_->write_record_bytes("a|b|c\r\nd|e|f\r\n");
        show_start_window(main_window());
        on_nav_stored_passwords_clicked();
        settle();
        ui_list_set_row_selected(main_list(), 1, true, true);
        QVERIFY(click_toolbar(3));
        QCOMPARE(main_list().list_current_row(), 0);
        QVERIFY(click_toolbar(3));
        QCOMPARE(row_texts(), QStringList{"d|e|f"});
        QCOMPARE(folder_->record_bytes(), std::string("d|e|f\r\n"));
    }

    void copy_record_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("shown");

        const QByteArray file = "mail|me@example.com|secret\r\n||\r\n站点|用户名|密码 1 \r\n";
        const QString before = "unchanged";
        QTest::newRow("none selected") << file << 0 << before << QStringList{};
        QTest::newRow("account and password")
            << file << 1 << QString("帐号：me@example.com  密码：secret")
            << QStringList{"置剪切板成功！"};
        QTest::newRow("empty cells")
            << file << 2 << QString("帐号：  密码：") << QStringList{"置剪切板成功！"};
        QTest::newRow("Chinese texts and spaces")
            << file << 3 << QString("帐号：用户名  密码：密码 1 ") << QStringList{"置剪切板成功！"};
    }
    void copy_record() {
        QFETCH(QByteArray, file);
        QFETCH(int, row);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, shown);

        folder_->write_record_bytes(gbk(file.toStdString()));
        show_start_window(main_window());
        on_nav_stored_passwords_clicked();
        settle();
        QGuiApplication::clipboard()->setText("unchanged");
        if (row > 0)
            ui_list_set_row_selected(main_list(), row, true, true);

        QVERIFY(click_toolbar(4));

        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(messages(), shown);
        QCOMPARE(folder_->record_bytes(), gbk(file.toStdString())); // nothing written
        QCOMPARE(ui_list_row_count(main_list()), 3);
    }

    // Another program takes the clipboard over at once: the copy is told to have failed.
    void copy_refused_by_clipboard() {
        folder_->write_record_bytes("mail|me|pw\r\n");
        show_start_window(main_window());
        on_nav_stored_passwords_clicked();
        settle();
        ui_list_set_row_selected(main_list(), 1, true, true);

        QClipboard* clipboard = QGuiApplication::clipboard();
        bool taking = false;
        const auto taker = connect(clipboard, &QClipboard::dataChanged, this, [&] {
            if (taking)
                return;
            taking = true;
            clipboard->setText("taken by another program");
            taking = false;
        });
        QVERIFY(click_toolbar(4));
        disconnect(taker);

        QCOMPARE(messages(), QStringList{"置剪切板失败！"});
    }

    // A save that fails is told; the row stays deleted and the next save writes the list.
    void failed_save_is_told() {
        folder_->write_record_bytes("a|b|c\r\nd|e|f\r\ng|h|i\r\n");
        show_start_window(main_window());
        on_nav_stored_passwords_clicked();
        settle();

        const QString path = QString::fromStdString(folder_->record_file());
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path)); // a folder where the record file should be
        ui_list_set_row_selected(main_list(), 1, true, true);
        QVERIFY(click_toolbar(3));
        QCOMPARE(messages(), QStringList{"保存记录失败！"});
        QCOMPARE(row_texts(), (QStringList{"d|e|f", "g|h|i"}));

        QVERIFY(QDir().rmdir(path));
        messages().clear();
        ui_list_set_row_selected(main_list(), 2, true, true);
        QVERIFY(click_toolbar(3));
        QVERIFY(messages().isEmpty());
        QCOMPARE(folder_->record_bytes(), std::string("d|e|f\r\n"));
    }

    // "修改记录" and numbers the toolbar does not have do nothing.
    void other_buttons_do_nothing_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("修改记录 clicked") << 2;
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("-1") << -1;
    }
    void other_buttons_do_nothing() {
        QFETCH(int, button);
        const std::string file = "a|b|c\r\nd|e|f";
        folder_->write_record_bytes(file);
        show_start_window(main_window());
        on_nav_stored_passwords_clicked();
        settle();
        ui_list_set_row_selected(main_list(), 1, true, true);
        QGuiApplication::clipboard()->setText("unchanged");

        if (button == 2)
            QVERIFY(click_toolbar(2));
        else
            on_toolbar_button_clicked(button);

        QCOMPARE(ui_list_row_count(main_list()), 2);
        QCOMPARE(folder_->record_bytes(), file);
        QVERIFY(messages().isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("unchanged"));
        QVERIFY(!platform::live_window(add_record_window()));
    }

    // "增加记录" opens one add-record window that does not block the main window; a second
    // click brings the same window.
    void add_opens_one_window() {
        show_start_window(main_window());
        on_nav_stored_passwords_clicked();
        settle();
        QVERIFY(click_toolbar(1));
        CoreWindow* added = platform::live_window(add_record_window());
        QVERIFY(added);
        QVERIFY(added->isVisible());
        QVERIFY(!added->isModal());
        QVERIFY(click_toolbar(1));
        QCOMPARE(platform::live_window(add_record_window()), added);
        QCOMPARE(test_support::shown_windows(add_record_window()), 1);
    }
};

QTEST_MAIN(toolbar_test)
#include "toolbar_test.moc"
