// Core services: the program's folder, the clipboard and message boxes.
#include "platform/core.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

// Turns a Qt path into the file system's bytes, the form core_program_folder returns, so the two
// can be compared.
text native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

// QTest runs each private slot as a test function; a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class platform_core_test : public QObject {
    Q_OBJECT

private slots:
    void program_folder_is_the_executables() {
        // An empty override makes the folder come from the running executable, so no override set
        // by an earlier test leaks into this one.
        platform::set_program_folder_for_tests({});
        QCOMPARE(core_program_folder(), native(QCoreApplication::applicationDirPath()));
        // The folder has no trailing slash, so appending "/Data.TXT" gives a single separator.
        QVERIFY(core_program_folder().back() != '/');
    }

    void program_folder_override() {
        {
            // The helper overrides the folder only while it lives in this scope.
            test_support::program_folder folder;
            QCOMPARE(core_program_folder(), folder.path());
            QCOMPARE(folder.record_file(), core_program_folder() + "/Data.TXT");
        }
        // Once the helper goes out of scope, the executable's folder is back.
        QCOMPARE(core_program_folder(), native(QCoreApplication::applicationDirPath()));
        // A trailing slash in the override is dropped: "/tmp/somewhere/" reads back as
        // "/tmp/somewhere".
        platform::set_program_folder_for_tests("/tmp/somewhere/");
        QCOMPARE(core_program_folder(), text("/tmp/somewhere"));
        platform::set_program_folder_for_tests({});
    }

    // The program's path as the system's link to it names it; where that cannot be read, or
    // names no absolute path, the folder is unknown (never the current folder, nor the root).
    void program_folder_from_the_link_data() {
        QTest::addColumn<QByteArray>("target"); // empty: no link at all
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("a folder") << QByteArray("/opt/qinghe/qinghe") << QByteArray("/opt/qinghe");
        // The root keeps its slash: "/qinghe" gives "/", not the empty value that the rows below
        // use for an unknown folder.
        QTest::newRow("the root folder") << QByteArray("/qinghe") << QByteArray("/");
        QTest::newRow("no link") << QByteArray() << QByteArray();
        QTest::newRow("a relative path") << QByteArray("qinghe") << QByteArray();
        QTest::newRow("a bare name in a relative folder")
            << QByteArray("bin/qinghe") << QByteArray();
    }
    void program_folder_from_the_link() {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, folder);
        QTemporaryDir dir;
        const QByteArray link = QFile::encodeName(dir.filePath("exe"));
        // With an empty target no link is made, so the link path names nothing.
        if (!target.isEmpty())
            QCOMPARE(::symlink(target.constData(), link.constData()), 0);
        platform::set_program_folder_for_tests({});
        // The folder override is cleared first so that the folder is worked out from this link.
        platform::set_program_link_for_tests(link.toStdString());
        const text found = core_program_folder();
        // The link override is cleared before any check, so a failing QCOMPARE cannot leave it set
        // for later tests.
        platform::set_program_link_for_tests({});
        QCOMPARE(QByteArray::fromStdString(found), folder);
        QCOMPARE(core_program_folder(), native(QCoreApplication::applicationDirPath()));
    }

    void clipboard() {
        const text s = gbk("帐号：億東  密码：😀");
        QVERIFY(core_set_clipboard_text(s));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("帐号：億東  密码：😀"));
        // The text must survive both directions: from GBK bytes to the clipboard's Unicode, then
        // back to the same bytes.
        QCOMPARE(qstring_to_gbk(QGuiApplication::clipboard()->text()), s);
    }

    void message_presenter_receives_messages() {
        std::vector<std::pair<text, int>> shown;
        platform::set_message_presenter(
            [&](const text& message, int style) { shown.emplace_back(message, style); });
        core_message_box(gbk("置剪切板成功！"));
        core_message_box(gbk("置剪切板失败！"), 3);
        // Cleared before the checks, so a failing QCOMPARE never leaves installed a lambda that
        // refers to this local vector.
        platform::set_message_presenter({});
        QCOMPARE(shown.size(), std::size_t{2});
        QCOMPARE(shown[0].first, gbk("置剪切板成功！"));
        QCOMPARE(shown[0].second, 0);
        QCOMPARE(shown[1].first, gbk("置剪切板失败！"));
        QCOMPARE(shown[1].second, 3);
    }

    void message_box_waits_for_its_button() {
        QString title;
        QString message;
        int buttons = -1;
        // The box is modal and blocks core_message_box, so a timer polling every 10 ms runs inside
        // the box's event loop to find it and press OK.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so the timer never acts on another box.
            closer.stop();
            title = box->windowTitle();
            message = box->text();
            buttons = static_cast<int>(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        closer.start();
        core_message_box(gbk("置剪切板成功！"));
        QCOMPARE(title, QStringLiteral("青禾密码管理器"));
        QCOMPARE(message, QStringLiteral("置剪切板成功！"));
        QCOMPARE(buttons, 1);
    }

    // A message box that nothing closes: the test that meets it fails within seconds, naming the
    // box's text, and goes on once the box is closed; run as a child, which is to fail.
    void unattended_message_box_fails_the_test() {
        // Run with this role, the same executable shows a box that nothing closes; the branch
        // below checks what the child reports.
        if (test_support::child_role() == "unattended box") {
            core_message_box(gbk("无人关闭的消息"));
            qInfo("went on after the box");
            return;
        }
        const test_support::child_run child =
            test_support::run_as_child("unattended box", {"unattended_message_box_fails_the_test"});
        // The child must end on its own, without crashing.
        QVERIFY2(child.ended, qPrintable(child.output));
        QVERIFY2(!child.crashed, qPrintable(child.output));
        QCOMPARE(child.exit_code, 1); // one test function failed
        QVERIFY2(child.output.contains("FAIL!  : platform_core_test::unattended_message_box_fails_"
                                       "the_test() a message box that no test closes stayed "
                                       "open: \"无人关闭的消息\""),
                 qPrintable(child.output));
        // This line shows that the child went on once the box was closed.
        QVERIFY2(child.output.contains("went on after the box"), qPrintable(child.output));
    }
};

// Supplies the main function and the application object that the clipboard and the message boxes
// need.
QTEST_MAIN(platform_core_test)
#include "platform_core_test.moc"
