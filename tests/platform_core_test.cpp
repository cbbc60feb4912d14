// Core services: the program's folder, whole files, the clipboard and message boxes.
#include "platform/core.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

text native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

unsigned mode_of(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

byte_set as_bytes(const QByteArray& b) {
    return byte_set(b.begin(), b.end());
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when the file now holds exactly the bytes.
[[nodiscard]] bool put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class platform_core_test : public QObject {
    Q_OBJECT

private slots:
    void program_folder_is_the_executables() {
        platform::set_program_folder_for_tests({});
        QCOMPARE(core_program_folder(), native(QCoreApplication::applicationDirPath()));
        QVERIFY(core_program_folder().back() != '/');
    }

    void program_folder_override() {
        {
            test_support::program_folder folder;
            QCOMPARE(core_program_folder(), folder.path());
            QCOMPARE(folder.record_file(), core_program_folder() + "/Data.TXT");
        }
        QCOMPARE(core_program_folder(), native(QCoreApplication::applicationDirPath()));
        platform::set_program_folder_for_tests("/tmp/somewhere/");
        QCOMPARE(core_program_folder(), text("/tmp/somewhere"));
        platform::set_program_folder_for_tests({});
    }

    void write_then_read() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        const QByteArray content("\x83\x7C|a|\0b\r\n||\r\n", 13);
        QVERIFY(core_write_file(native(path), as_bytes(content)));
        QCOMPARE(file_bytes(path), content);
        const byte_set read = core_read_file(native(path));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size())),
                 content);
        // A second write replaces the whole content; nothing is left beside the file.
        QVERIFY(core_write_file(native(path), as_bytes("x")));
        QCOMPARE(file_bytes(path), QByteArray("x"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"Data.TXT"});
    }

    // Bytes held elsewhere (a text's own bytes) are written as the byte set would be, with the
    // same safety: the whole content replaced, no temporary file left, a new file its owner's.
    void write_bytes_in_place() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        const text content("\x83\x7C|a|\0b\r\n||\r\n", 13);
        std::span<const std::uint8_t> bytes;
        core_text_to_bytes(content, bytes);
        QVERIFY(core_write_file(native(path), bytes.data(), bytes.size()));
        QCOMPARE(file_bytes(path), QByteArray(content.data(), qsizetype(content.size())));
        QCOMPARE(mode_of(path), 0600u);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        const std::uint8_t shorter[] = {'x'};
        QVERIFY(core_write_file(native(path), shorter, 1));
        QCOMPARE(file_bytes(path), QByteArray("x"));
        QCOMPARE(mode_of(path), 0640u); // an existing file keeps its permissions
        QVERIFY(core_write_file(native(path), nullptr, 0));
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"Data.TXT"});
        // A folder where the file should be: nothing written.
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(!core_write_file(native(dir.filePath("folder")), shorter, 1));
    }

    // A folder whose name is GBK bytes (not valid UTF-8): the path is used as the file system's
    // own bytes for both writing and reading.
    void folder_name_in_gbk_bytes() {
        QTemporaryDir dir;
        const text folder = native(dir.path()) + "/\xC7\xE0\xBA\xCC";
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        const text path = folder + "/Data.TXT";
        QVERIFY(core_write_file(path, as_bytes("a|b|c\r\n")));
        const byte_set read = core_read_file(path);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size())),
                 QByteArray("a|b|c\r\n"));
        QVERIFY(core_write_file(path, as_bytes("x")));
        QCOMPARE(core_read_file(path).size(), std::size_t(1));
    }

    void write_empty_content() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(put_file(path, "old"));
        QVERIFY(core_write_file(native(path), {}));
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void read_missing_or_unreadable() {
        QTemporaryDir dir;
        QVERIFY(core_read_file(native(dir.filePath("missing"))).empty());
        QVERIFY(core_read_file(native(dir.path())).empty());
        QVERIFY(core_read_file("").empty());
    }

    // A file whose size is unknown beforehand (the system reports 0) is read to its end.
    void read_file_of_unknown_size() {
        QFile status("/proc/self/status");
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray first_line = status.readLine();
        const byte_set read = core_read_file("/proc/self/status");
        QVERIFY(read.size() > std::size_t(first_line.size()));
        QVERIFY(QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size()))
                    .startsWith(first_line));
    }

    void read_large_file() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big");
        QByteArray content(3 * 1024 * 1024 + 17, 'a');
        for (qsizetype i = 0; i < content.size(); i += 4099)
            content[i] = static_cast<char>(i % 251);
        QVERIFY(put_file(path, content));
        const byte_set read = core_read_file(native(path));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size())),
                 content);
    }

    void new_file_is_private() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(core_write_file(native(path), as_bytes("a|b|c\r\n")));
        QCOMPARE(mode_of(path), 0600u);
    }

    void existing_file_keeps_permissions_data() {
        QTest::addColumn<unsigned>("mode");
        QTest::newRow("0644") << 0644u;
        QTest::newRow("0640") << 0640u;
        QTest::newRow("0666") << 0666u;
    }
    void existing_file_keeps_permissions() {
        QFETCH(unsigned, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(put_file(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
        QVERIFY(core_write_file(native(path), as_bytes("new")));
        QCOMPARE(file_bytes(path), QByteArray("new"));
        QCOMPARE(mode_of(path), mode);
    }

    void folder_where_the_file_should_be() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(QDir(dir.path()).mkdir("Data.TXT"));
        QVERIFY(put_file(path + "/inside", "kept"));
        QVERIFY(!core_write_file(native(path), as_bytes("a|b|c\r\n")));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(file_bytes(path + "/inside"), QByteArray("kept"));
    }

    void missing_folder() {
        QTemporaryDir dir;
        QVERIFY(!core_write_file(native(dir.filePath("no/such/Data.TXT")), as_bytes("x")));
    }

    // A write that runs out of room fails and leaves the previous file whole.
    void full_file_system_keeps_old_file() {
        QTemporaryDir dir;
        const QString mount_point = dir.filePath("small");
        QVERIFY(QDir(dir.path()).mkdir("small"));
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount_point}) !=
            0)
            QSKIP("cannot mount a small tmpfs here");
        struct unmount {
            QString at;
            ~unmount() { QProcess::execute("umount", {at}); }
        } guard{mount_point};

        const QString path = mount_point + "/Data.TXT";
        const QByteArray old_content = QByteArray("a|b|c\r\n").repeated(100);
        QVERIFY(core_write_file(native(path), as_bytes(old_content)));
        QVERIFY(!core_write_file(native(path), byte_set(256 * 1024, 'x')));
        QCOMPARE(file_bytes(path), old_content);
        QCOMPARE(QDir(mount_point).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"Data.TXT"});
    }

    void clipboard() {
        const text s = gbk("帐号：億東  密码：😀");
        QVERIFY(core_set_clipboard_text(s));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("帐号：億東  密码：😀"));
        QCOMPARE(qstring_to_gbk(QGuiApplication::clipboard()->text()), s);
    }

    void message_presenter_receives_messages() {
        std::vector<std::pair<text, int>> shown;
        platform::set_message_presenter(
            [&](const text& message, int style) { shown.emplace_back(message, style); });
        core_message_box(gbk("置剪切板成功！"));
        core_message_box(gbk("置剪切板失败！"), 3);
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
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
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
};

QTEST_MAIN(platform_core_test)
#include "platform_core_test.moc"
