// The add-record window: typed texts become a new last row of the record list and the record
// file is rewritten at once; the window stays open with its texts and is one window.
#include "app/globals.h"
#include "app/sidebar.h"
#include "app/toolbar_commands.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "platform/core.h"
#include "platform/thread.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_object.h"
#include "platform/ui/super_list_box.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/program_support.h"
#include "support/test_support.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

using test_support::main_list;
using test_support::messages;
using test_support::settle;

编辑框EX* box(int n) {
    const std::string name = "编辑框EX" + std::to_string(n);
    return platform::window_unit<编辑框EX>(add_record_window(), name.c_str());
}

// How a held key's repeats come: none (the key let go at once), presses marked as repeats,
// release and press pairs marked so, or such pairs unmarked.
enum key_repeats { none, marked, marked_pairs, unmarked_pairs };

void open_add_window() {
    on_toolbar_button_clicked(1);
    QCoreApplication::processEvents();
}

// Types the three texts into the boxes, replacing what they hold.
void type_record(const QString& source, const QString& account, const QString& password) {
    const QString texts[] = {source, account, password};
    for (int n = 1; n <= 3; ++n) {
        box(n)->clear();
        for (QChar c : texts[n - 1]) {
            // QTest types Latin-1 keys only; other characters arrive as key events' text.
            if (c.unicode() < 0x80)
                QTest::keyClick(box(n), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, box(n), Qt::Key_unknown, QString(c), {});
        }
    }
}

// Presses "添加" at its place in the add-record window.
void press_add() {
    CoreWindow* w = platform::live_window(add_record_window());
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(177 + 36, 142 + 13));
    QCoreApplication::processEvents();
}

// Closes the program's windows and shows the main window again, as a new start does: the records
// are read anew from the file.
void restart() {
    platform::live_window(add_record_window())->close();
    platform::live_window(main_window())->close();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    show_start_window(main_window());
}

// The ways a text reaches a box from elsewhere.
enum class route { ctrl_v, shift_insert, menu, drop };

// The longest text a box takes: Chinese, Latin, characters that GBK lacks (Ꭰ) and characters
// outside the Basic Multilingual Plane (𠀀, 🔑: two code units each), never cut inside one.
QString longest_text() {
    const QString piece = QStringLiteral("青禾密码abc123,億東 xyzᎠ𠀀🔑");
    QString s;
    while (s.size() + piece.size() <= EditBox::max_text_length)
        s += piece;
    return s + QString(EditBox::max_text_length - s.size(), u'x');
}

QStringList row_texts() {
    return test_support::row_texts(u'¦');
}

QByteArray file_text(const test_support::program_folder& folder) {
    return gbk_to_qstring(folder.record_bytes()).toUtf8();
}

} // namespace

class add_record_test : public test_support::program_test {
    Q_OBJECT

private slots:
    void init() {
        program_test::init();
        folder_->write_record_bytes("old|me|pw\r\n");
        show_start_window(main_window());
        settle();
    }

    void add_record_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("line");

        QTest::newRow("three texts") << "mail"
                                     << "me@example.com"
                                     << "s3cret" << QByteArray("mail|me@example.com|s3cret\r\n");
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << "" << QByteArray("||\r\n");
        QTest::newRow("account only empty") << "a"
                                            << ""
                                            << "c" << QByteArray("a||c\r\n");
        QTest::newRow("spaces kept") << " web "
                                     << "  me"
                                     << "pw  " << QByteArray(" web |  me|pw  \r\n");
        QTest::newRow("Chinese texts") << "银行"
                                       << "张三"
                                       << "密码！" << QByteArray("银行|张三|密码！\r\n");
        QTest::newRow("bar in the password") << "s"
                                             << "a"
                                             << "p|q" << QByteArray("s|a|p|q\r\n");
    }
    void add_record() {
        QFETCH(QString, source);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QByteArray, line);

        on_nav_welcome_clicked(); // the list need not be in view
        open_add_window();
        type_record(source, account, password);
        press_add();

        QCOMPARE(ui_list_row_count(main_list()), 2);
        QCOMPARE(row_texts().last(), QStringList({source, account, password}).join(u'¦'));
        QCOMPARE(row_texts().first(), QString("old¦me¦pw"));
        QCOMPARE(ui_list_get_cell_picture(main_list(), 2, 1),
                 platform::picture_value_for_bytes(row_icon_png()));
        QCOMPARE(file_text(*folder_), "old|me|pw\r\n" + line);
        QVERIFY(messages().isEmpty());

        // The window stays open with its texts; the count label keeps its start-up count.
        QVERIFY(platform::live_window(add_record_window())->isVisible());
        QCOMPARE(box(1)->text(), source);
        QCOMPARE(box(2)->text(), account);
        QCOMPARE(box(3)->text(), password);
        QCOMPARE(platform::window_unit<标签EX>(main_window(), "标签EX1")->label_caption(),
                 gbk("已储存密码 1 个"));
    }

    // The saved record reads back at the next start, in the list and on the clipboard; every "|"
    // in the password stays in it, trailing ones too.
    void added_record_reads_back_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "pw";
        QTest::newRow("bar") << "p|q";
        QTest::newRow("two bars") << "|x|";
        QTest::newRow("ends in a bar") << "pw|";
        QTest::newRow("only a bar") << "|";
        QTest::newRow("only bars") << "||";
    }
    void added_record_reads_back() {
        QFETCH(QString, password);
        open_add_window();
        type_record("s", "a", password);
        press_add();
        restart();
        QCOMPARE(row_texts(), (QStringList{"old¦me¦pw", "s¦a¦" + password}));
        ui_list_set_row_selected(main_list(), 2, true, true);
        on_toolbar_button_clicked(4);
        QCOMPARE(QGuiApplication::clipboard()->text(), "帐号：a  密码：" + password);
    }

    // The longest text a box takes, pasted into each box as a user pastes (the clipboard, then
    // Ctrl+V): every character is kept, those outside GBK and outside the Basic Multilingual Plane
    // too; the record file holds every byte of it and it reads back whole.
    void longest_paste_is_kept_whole() {
        const QString pasted = longest_text();
        QCOMPARE(pasted.size(), EditBox::max_text_length);
        open_add_window();
        QGuiApplication::clipboard()->setText(pasted);
        for (int n = 1; n <= 3; ++n) {
            box(n)->setFocus();
            QTest::keyClick(box(n), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box(n)->text(), pasted);
        }
        press_add();
        QVERIFY(messages().isEmpty());
        const text field = qstring_to_gbk(pasted);
        QCOMPARE(folder_->record_bytes(),
                 "old|me|pw\r\n" + field + "|" + field + "|" + field + "\r\n");
        restart();
        QCOMPARE(row_texts(), (QStringList{"old¦me¦pw", QStringList(3, pasted).join(u'¦')}));
    }

    // A paste or drop that would take a box past its limit, counting the selection it replaces and
    // each line break as the one space it becomes, is refused whole: the box keeps its text, cursor
    // and selection, the user is told once, and nothing is written. One that reaches the limit
    // exactly is taken whole.
    void paste_past_the_limit_is_refused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selection_start");
        QTest::addColumn<int>("selection_length");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after"); // null: refused

        const int limit = EditBox::max_text_length;
        const QString one_past(limit + 1, u'a');
        // Pairs of "ab" CR LF, 4 characters each, that the box holds as 3, up to the limit.
        const QString tail(limit % 3, u'z');
        const QString lines = QString("ab\r\n").repeated(limit / 3) + tail;
        const QString spaced = QString("ab ").repeated(limit / 3) + tail;
        QCOMPARE(spaced.size(), limit);

        QTest::newRow("Ctrl+V, one past, empty box")
            << int(route::ctrl_v) << "" << 0 << 0 << one_past << QString();
        QTest::newRow("Shift+Insert, one past, empty box")
            << int(route::shift_insert) << "" << 0 << 0 << one_past << QString();
        QTest::newRow("Ctrl+V, with the text held, one past")
            << int(route::ctrl_v) << "abc" << 3 << 0 << QString(limit - 2, u'b') << QString();
        QTest::newRow("Ctrl+V, with the text held, at the limit")
            << int(route::ctrl_v) << "abc" << 1 << 0 << QString(limit - 3, u'b')
            << "a" + QString(limit - 3, u'b') + "bc";
        QTest::newRow("Ctrl+V over a selection that makes room")
            << int(route::ctrl_v) << "abcdef" << 1 << 3 << QString(limit - 3, u'x')
            << "a" + QString(limit - 3, u'x') + "ef";
        QTest::newRow("Ctrl+V over a selection, one past")
            << int(route::ctrl_v) << "abcdef" << 1 << 2 << QString(limit - 3, u'x') << QString();
        QTest::newRow("Ctrl+V, line breaks make it fit")
            << int(route::ctrl_v) << "" << 0 << 0 << lines << spaced;
        QTest::newRow("Ctrl+V, line breaks, one past")
            << int(route::ctrl_v) << "q" << 0 << 0 << lines << QString();
        QTest::newRow("menu Paste, one past")
            << int(route::menu) << "abc" << 3 << 0 << QString(limit - 2, u'b') << QString();
        QTest::newRow("menu Paste over a selection, line breaks make it fit")
            << int(route::menu) << "abc" << 0 << 3 << lines << spaced;
        QTest::newRow("drop, one past")
            << int(route::drop) << "abc" << 1 << 1 << QString(limit - 2, u'b') << QString();
        QTest::newRow("drop, line breaks make it fit")
            << int(route::drop) << "" << 0 << 0 << lines << spaced;
    }
    void paste_past_the_limit_is_refused() {
        QFETCH(int, route);
        QFETCH(QString, before);
        QFETCH(int, selection_start);
        QFETCH(int, selection_length);
        QFETCH(QString, pasted);
        QFETCH(QString, after);

        open_add_window();
        CoreWindow* w = platform::live_window(add_record_window());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        编辑框EX* b = box(1);
        b->setFocus();
        b->setText(before);
        b->setCursorPosition(selection_start);
        if (selection_length > 0)
            b->setSelection(selection_start, selection_length);
        const QPoint at = b->geometry().center(); // in the window
        // The box as it stands when the text reaches it (a drag moves the cursor as it passes).
        int cursor = b->cursorPosition();
        int selected_from = b->selectionStart();
        QString selected = b->selectedText();

        switch (static_cast<enum route>(route)) {
        case route::ctrl_v:
        case route::shift_insert:
            QGuiApplication::clipboard()->setText(pasted);
            if (static_cast<enum route>(route) == route::ctrl_v)
                QTest::keyClick(w->windowHandle(), Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(w->windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case route::menu: {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, at);
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* paste = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QLineEdit::tr("&Paste")))
                    paste = action;
            QVERIFY(paste);
            QVERIFY(paste->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
            break;
        }
        case route::drop: {
            // As the window system hands a drag from another program to the box: it enters,
            // moves to where it lands (past the text held), and is dropped there.
            QMimeData data;
            data.setText(pasted);
            const QPoint inside(b->width() - 4, b->height() / 2);
            QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(b, &enter);
            QVERIFY(enter.isAccepted());
            QDragMoveEvent move(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(b, &move);
            QVERIFY(move.isAccepted());
            cursor = b->cursorPosition();
            selected_from = b->selectionStart();
            selected = b->selectedText();
            QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(b, &drop);
            QCOMPARE(drop.isAccepted(), !after.isNull());
            break;
        }
        }

        if (after.isNull()) {
            QTRY_COMPARE(messages(), QStringList{"文本过长，未粘贴！"});
            QCOMPARE(b->text(), before);
            QCOMPARE(b->cursorPosition(), cursor);
            QCOMPARE(b->selectionStart(), selected_from);
            QCOMPARE(b->selectedText(), selected);
        } else {
            QCOMPARE(b->text(), after);
        }
        QCoreApplication::processEvents();
        QCOMPARE(messages().size(), after.isNull() ? 1 : 0);
        QCOMPARE(folder_->record_bytes(), "old|me|pw\r\n");
    }

    // A held key acts once: the window system sends a press, then repeated presses, then the
    // release. Qt marks the repeats it knows as such; on X11 each repeat is a release and a press
    // of one time, which Qt sometimes leaves unmarked. Enter in a box and Space on the focused
    // "添加" add one record however the repeats come; Enter on the focused button adds none, as
    // one press of it does. Two presses of the key, lifted between them, add two.
    void held_key_adds_one_record_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("on_button");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("added");
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        QTest::newRow("Enter in a box") << enter << false << int(marked) << 1 << 1;
        QTest::newRow("Enter in a box, X11 repeats")
            << enter << false << int(marked_pairs) << 1 << 1;
        QTest::newRow("Enter in a box, X11 repeats unmarked")
            << enter << false << int(unmarked_pairs) << 1 << 1;
        QTest::newRow("keypad Enter in a box")
            << int(Qt::Key_Enter) << false << int(unmarked_pairs) << 1 << 1;
        QTest::newRow("Enter pressed twice in a box") << enter << false << int(none) << 2 << 2;
        QTest::newRow("Space on the button") << space << true << int(marked) << 1 << 1;
        QTest::newRow("Space on the button, X11 repeats")
            << space << true << int(marked_pairs) << 1 << 1;
        QTest::newRow("Space on the button, X11 repeats unmarked")
            << space << true << int(unmarked_pairs) << 1 << 1;
        QTest::newRow("Space pressed twice on the button") << space << true << int(none) << 2 << 2;
        QTest::newRow("Enter on the button") << enter << true << int(unmarked_pairs) << 1 << 0;
    }
    void held_key_adds_one_record() {
        QFETCH(int, key);
        QFETCH(bool, on_button);
        QFETCH(int, repeats);
        QFETCH(int, presses);
        QFETCH(int, added);

        open_add_window();
        type_record("held", "key", "pw");
        CoreWindow* w = platform::live_window(add_record_window());
        QWidget* target = on_button ? platform::window_unit<QWidget>(add_record_window(), "按钮EX1")
                                    : static_cast<QWidget*>(box(2));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        // Each event carries its time, in milliseconds, as a window system's does; a repeat
        // comes every 40 ms.
        const QString typed = key == Qt::Key_Space ? QString(" ") : QString("\r");
        quint64 now = 100'000;
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, key, Qt::NoModifier, typed, repeat);
            event.setTimestamp(now);
            QApplication::sendEvent(target, &event);
        };
        for (int press = 0; press < presses; ++press) {
            send(QEvent::KeyPress, false);
            for (int i = 0; repeats != none && i < 40; ++i) {
                now += 40;
                if (repeats != marked)
                    send(QEvent::KeyRelease, repeats == marked_pairs);
                send(QEvent::KeyPress, repeats != unmarked_pairs);
            }
            now += 60;
            send(QEvent::KeyRelease, false);
            now += 100;
        }
        settle();

        QStringList rows{"old¦me¦pw"};
        QByteArray file("old|me|pw\r\n");
        for (int i = 0; i < added; ++i) {
            rows << "held¦key¦pw";
            file += "held|key|pw\r\n";
        }
        QCOMPARE(row_texts(), rows);
        QCOMPARE(file_text(*folder_), file);
        QVERIFY(messages().isEmpty());
    }

    void two_identical_adds() {
        open_add_window();
        type_record("x", "y", "z");
        press_add();
        press_add();
        QCOMPARE(row_texts(), (QStringList{"old¦me¦pw", "x¦y¦z", "x¦y¦z"}));
        QCOMPARE(file_text(*folder_), QByteArray("old|me|pw\r\nx|y|z\r\nx|y|z\r\n"));
    }

    // A second "增加记录" brings the open window with its texts; no second window.
    void window_is_reused() {
        open_add_window();
        CoreWindow* first = platform::live_window(add_record_window());
        type_record("keep", "these", "texts");
        press_add();
        open_add_window();
        QCOMPARE(platform::live_window(add_record_window()), first);
        QCOMPARE(box(1)->text(), QString("keep"));
        QCOMPARE(test_support::shown_windows(add_record_window()), 1);
        QCOMPARE(g_row_icon_picture->pictures.size(), std::size_t(1));
    }

    // Closed and opened again: empty boxes, and the same row picture for new rows.
    void reopened_window_starts_empty() {
        open_add_window();
        type_record("a", "b", "c");
        press_add();
        platform::live_window(add_record_window())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!platform::live_window(add_record_window()));

        open_add_window();
        for (int n = 1; n <= 3; ++n)
            QVERIFY(box(n)->text().isEmpty());
        press_add();
        QCOMPARE(row_texts(), (QStringList{"old¦me¦pw", "a¦b¦c", "¦¦"}));
        QCOMPARE(ui_list_get_cell_picture(main_list(), 3, 1),
                 ui_list_get_cell_picture(main_list(), 2, 1));
        QCOMPARE(g_row_icon_picture->pictures.size(), std::size_t(1));
        QCOMPARE(file_text(*folder_), QByteArray("old|me|pw\r\na|b|c\r\n||\r\n"));
    }

    // Rows deleted in the main window meanwhile: the next add follows the remaining rows.
    void add_after_delete() {
        open_add_window();
        ui_list_set_row_selected(main_list(), 1, true, true);
        on_toolbar_button_clicked(3);
        QCOMPARE(ui_list_row_count(main_list()), 0);
        type_record("new", "row", "only");
        press_add();
        QCOMPARE(row_texts(), QStringList{"new¦row¦only"});
        QCOMPARE(file_text(*folder_), QByteArray("new|row|only\r\n"));
    }

    // A save that fails is told; the row stays in the list and the next save writes it.
    void failed_save_is_told() {
        open_add_window();
        type_record("first", "f", "1");
        const QString path = QString::fromStdString(folder_->record_file());
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        press_add();
        QCOMPARE(messages(), QStringList{"保存记录失败！"});
        QCOMPARE(ui_list_row_count(main_list()), 2);

        QVERIFY(QDir().rmdir(path));
        messages().clear();
        type_record("second", "s", "2");
        press_add();
        QVERIFY(messages().isEmpty());
        QCOMPARE(file_text(*folder_), QByteArray("old|me|pw\r\nfirst|f|1\r\nsecond|s|2\r\n"));
    }

    // "添加" pressed in the add-record window after the main window has closed: nothing to add to,
    // no crash, and the record file stays as it was.
    void add_after_main_window_closed() {
        open_add_window();
        type_record("late", "l", "0");
        platform::live_window(main_window())->close();
        QVERIFY(platform::live_window(main_window()) == nullptr);
        press_add();
        QCOMPARE(file_text(*folder_), QByteArray("old|me|pw\r\n"));
        QVERIFY(messages().isEmpty());
    }
};

QTEST_MAIN(add_record_test)
#include "add_record_test.moc"
