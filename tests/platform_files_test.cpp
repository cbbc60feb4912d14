// Whole files: what a read makes of what stands at a path, and when a write may replace it.
#include "platform/files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(read_result)
Q_DECLARE_METATYPE(platform::file_step)

namespace {

using test_support::file_bytes;
using test_support::put_file;

text native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

struct stat status_of(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

unsigned mode_of(const QString& path) {
    return status_of(path).st_mode & 07777;
}

// Every name in the folder, hidden ones too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

read_result read_at(const QString& path, QByteArray* content = nullptr) {
    text bytes;
    const read_result result = core_read_file(native(path), bytes);
    if (content)
        *content = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return result;
}

bool write_at(const QString& path, const QByteArray& bytes) {
    return core_write_file(native(path), std::string_view(bytes.constData(), bytes.size()));
}

// write_at, counting how often the file about to be replaced is read again to compare its bytes.
bool write_counting_second_reads(const QString& path, const QByteArray& bytes, int& second_reads) {
    second_reads = 0;
    platform::set_file_fault_for_tests([&](platform::file_step step) {
        second_reads += step == platform::file_step::verify ? 1 : 0;
        return 0;
    });
    const bool written = write_at(path, bytes);
    platform::set_file_fault_for_tests({});
    return written;
}

// Sets the file's modification time `seconds` later than it is.
bool shift_modified(const QString& path, int seconds) {
    const struct stat info = status_of(path);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += seconds;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Rewrites the file in place with `bytes`, as an editor that keeps the inode would, then puts
// its access and modification times back as they were.
bool edit_keeping_times(const QString& path, const QByteArray& bytes) {
    const struct stat info = status_of(path);
    if (!put_file(path, bytes))
        return false;
    const timespec times[2] = {info.st_atim, info.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A folder on a file system in memory where there is one: the tests that write a whole GiB
// spare the disk.
QString memory_backed_base() {
    return QFileInfo("/dev/shm").isDir() && QFileInfo("/dev/shm").isWritable()
               ? QStringLiteral("/dev/shm/qinghe-test-XXXXXX")
               : QDir::tempPath() + "/qinghe-test-XXXXXX";
}

// What stands at the path when a read comes.
enum class at_path {
    nothing,
    empty_file,
    records_with_zero_bytes,
    folder,
    fifo,
    device_link,
    too_big,
    link_to_records,
    link_to_nothing,
};

const QByteArray records("base|x|y\r\na|b\0c|d\r\nm|n|o\r\n", 26);

bool make(at_path what, const QString& path) {
    const QByteArray where = QFile::encodeName(path);
    switch (what) {
    case at_path::nothing:
        return true;
    case at_path::empty_file:
        return put_file(path, {});
    case at_path::records_with_zero_bytes:
        return put_file(path, records);
    case at_path::folder:
        return QDir().mkdir(path);
    case at_path::fifo:
        return ::mkfifo(where.constData(), 0600) == 0;
    case at_path::device_link:
        return ::symlink("/dev/zero", where.constData()) == 0;
    case at_path::too_big: {
        // Sparse: a byte past the limit costs no room on the disk.
        if (!put_file(path, {}))
            return false;
        return ::truncate(where.constData(), off_t(largest_readable_file) + 1) == 0;
    }
    case at_path::link_to_records:
        return put_file(path + ".real", records) &&
               ::symlink(QFile::encodeName(QFileInfo(path).fileName() + ".real").constData(),
                         where.constData()) == 0;
    case at_path::link_to_nothing:
        return ::symlink("nowhere.txt", where.constData()) == 0;
    }
    return false;
}

} // namespace

class platform_files_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        platform::set_file_fault_for_tests({});
        platform::set_file_call_observer_for_tests({});
    }

    // A read never blocks, never takes room for more than the limit, and keeps every byte.
    void read_data() {
        QTest::addColumn<at_path>("what");
        QTest::addColumn<read_result>("result");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << at_path::nothing << read_result::missing << QByteArray();
        QTest::newRow("empty file") << at_path::empty_file << read_result::read << QByteArray();
        QTest::newRow("zero bytes kept")
            << at_path::records_with_zero_bytes << read_result::read << records;
        QTest::newRow("folder") << at_path::folder << read_result::failed << QByteArray();
        QTest::newRow("FIFO without a writer")
            << at_path::fifo << read_result::failed << QByteArray();
        QTest::newRow("link to a device")
            << at_path::device_link << read_result::failed << QByteArray();
        QTest::newRow("over the limit") << at_path::too_big << read_result::failed << QByteArray();
        QTest::newRow("link to a file") << at_path::link_to_records << read_result::read << records;
        QTest::newRow("link to nothing")
            << at_path::link_to_nothing << read_result::missing << QByteArray();
    }
    void read() {
        QFETCH(at_path, what);
        QFETCH(read_result, result);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(make(what, path));
        QByteArray got("left over");
        QCOMPARE(read_at(path, &got), result);
        QCOMPARE(got, content);
        QCOMPARE(core_read_failed(native(path)), result == read_result::failed);
    }

    // A file whose size the system does not report (it says 0) is read to its end.
    void read_file_of_unknown_size() {
        QFile status("/proc/self/status");
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray first_line = status.readLine();
        QByteArray got;
        QCOMPARE(read_at("/proc/self/status", &got), read_result::read);
        QVERIFY(got.size() > first_line.size());
        QVERIFY(got.startsWith(first_line));
    }

    void read_large_file() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big");
        QByteArray content(3 * 1024 * 1024 + 17, 'a');
        for (qsizetype i = 0; i < content.size(); i += 4099)
            content[i] = static_cast<char>(i % 251);
        QVERIFY(put_file(path, content));
        QByteArray got;
        QCOMPARE(read_at(path, &got), read_result::read);
        QCOMPARE(got, content);
        QCOMPARE(core_read_file(native(path)).size(), std::size_t(content.size()));
    }

    // A write gives back what a read then finds; nothing but the file is left in the folder.
    void write_then_read() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        const QByteArray content("\x83\x7C|a|\0b\r\n||\r\n", 13);
        QVERIFY(write_at(path, content));
        QCOMPARE(file_bytes(path), content);
        QByteArray got;
        QCOMPARE(read_at(path, &got), read_result::read);
        QCOMPARE(got, content);
        QVERIFY(write_at(path, "x"));
        QCOMPARE(file_bytes(path), QByteArray("x"));
        QVERIFY(write_at(path, {}));
        QVERIFY(QFile::exists(path));
        QCOMPARE(file_bytes(path), QByteArray());
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }

    // A folder whose name is GBK bytes (not valid UTF-8): the path stays the file system's bytes.
    void folder_name_in_gbk_bytes() {
        QTemporaryDir dir;
        const text folder = native(dir.path()) + "/\xC7\xE0\xBA\xCC";
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        const text path = folder + "/Data.TXT";
        QVERIFY(core_write_file(path, std::string_view("a|b|c\r\n")));
        text got;
        QCOMPARE(core_read_file(path, got), read_result::read);
        QCOMPARE(got, text("a|b|c\r\n"));
        QVERIFY(core_write_file(path, std::string_view("x")));
        QCOMPARE(core_read_file(path).size(), std::size_t(1));
    }

    // A new file is its owner's alone. An existing one keeps its mode, which the temporary file
    // takes only once the content is in it: while the passwords are written, only the owner may
    // read them.
    void modes_data() {
        QTest::addColumn<unsigned>("mode");
        QTest::newRow("new file") << 0u;
        QTest::newRow("0644") << 0644u;
        QTest::newRow("0640") << 0640u;
        QTest::newRow("0666") << 0666u;
    }
    void modes() {
        QFETCH(unsigned, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        if (mode != 0) {
            QVERIFY(put_file(path, "old"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
            QCOMPARE(read_at(path), read_result::read);
        }
        QStringList temporaries;
        unsigned mode_while_written = 0;
        platform::set_file_fault_for_tests([&](platform::file_step step) {
            if (step == platform::file_step::sync) {
                temporaries = entries(dir.path()).filter(".qinghe-save.");
                if (temporaries.size() == 1)
                    mode_while_written = mode_of(dir.filePath(temporaries[0]));
            }
            return 0;
        });
        QVERIFY(write_at(path, "new"));
        QCOMPARE(temporaries.size(), 1);
        QCOMPARE(mode_while_written, 0600u);
        QCOMPARE(file_bytes(path), QByteArray("new"));
        QCOMPARE(mode_of(path), mode == 0 ? 0600u : mode);
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }

    // A write replaces only the file that this program last read whole or wrote; a path where
    // no file stands is written, but never over a file that appeared there.
    void write_guard_data() {
        QTest::addColumn<QString>("since");
        QTest::addColumn<bool>("written");
        QTest::newRow("read, unchanged") << "read" << true;
        QTest::newRow("written, unchanged") << "written" << true;
        QTest::newRow("never read") << "never read" << false;
        QTest::newRow("edited in place, same size, later time") << "edited" << false;
        QTest::newRow("grown") << "grown" << false;
        QTest::newRow("touched only") << "touched" << false;
        QTest::newRow("edited in place, same size, times put back")
            << "edited, times back" << false;
        QTest::newRow("grown, times put back") << "grown, times back" << false;
        QTest::newRow("replaced by a copy with the same bytes and time") << "replaced" << false;
        QTest::newRow("deleted") << "deleted" << true;
        QTest::newRow("made where none stood") << "made" << false;
        QTest::newRow("unreadable at the read, a file now") << "unreadable, then a file" << false;
        QTest::newRow("unreadable at the read, nothing now") << "unreadable, then nothing" << true;
    }
    void write_guard() {
        QFETCH(QString, since);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        const QByteArray mine("mine|a|b\r\n");
        const QByteArray theirs("them|c|d\r\n");
        if (since == "read" || since.startsWith("edited") || since.startsWith("grown") ||
            since == "touched" || since == "replaced" || since == "deleted") {
            QVERIFY(put_file(path, mine));
            QCOMPARE(read_at(path), read_result::read);
        } else if (since == "written") {
            QVERIFY(write_at(path, mine));
        } else if (since == "never read") {
            QVERIFY(put_file(path, theirs));
        } else if (since == "made") {
            QCOMPARE(read_at(path), read_result::missing);
            QVERIFY(put_file(path, theirs));
        } else if (since.startsWith("unreadable")) {
            QVERIFY(QDir().mkdir(path));
            QCOMPARE(read_at(path), read_result::failed);
            QVERIFY(QDir().rmdir(path));
            if (since.endsWith("a file"))
                QVERIFY(put_file(path, theirs));
        }
        if (since == "edited") {
            QVERIFY(put_file(path, theirs));
            QVERIFY(shift_modified(path, 1));
        } else if (since == "grown") {
            QVERIFY(put_file(path, mine + theirs));
        } else if (since == "edited, times back") {
            QVERIFY(edit_keeping_times(path, theirs));
        } else if (since == "grown, times back") {
            QVERIFY(edit_keeping_times(path, mine + theirs));
        } else if (since == "touched") {
            QVERIFY(shift_modified(path, 1));
        } else if (since == "replaced") {
            // Another inode with the very bytes and time of the file read.
            const QString copy = dir.filePath("copy");
            QVERIFY(put_file(copy, mine));
            const struct stat old = status_of(path);
            const timespec times[2] = {old.st_atim, old.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0), 0);
            QCOMPARE(
                ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()),
                0);
        } else if (since == "deleted") {
            QVERIFY(QFile::remove(path));
        }
        const QByteArray before = file_bytes(path);
        const bool existed = QFileInfo::exists(path);

        // A change that the file's status shows is refused without reading the file again; a
        // file that is to be replaced is read once more and compared.
        int second_reads = 0;
        QCOMPARE(write_counting_second_reads(path, "new|e|f\r\n", second_reads), written);
        QCOMPARE(file_bytes(path), written ? QByteArray("new|e|f\r\n") : before);
        QCOMPARE(second_reads, written && existed ? 1 : 0);
        QCOMPARE(entries(dir.path()).filter(".qinghe-save."), QStringList());
        // A written file is known from then on: the next write goes through too.
        if (written)
            QVERIFY(write_at(path, "next\r\n"));
    }

    // Where the file system keeps whole seconds (FAT, as on a USB stick), another program's change
    // made in the same second as the program's last save shows no new time. A change of size is
    // seen from the file's status alone; a change of the bytes alone, by reading the file again
    // and comparing it with what was written.
    void change_within_the_same_second_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("second_reads");
        QTest::newRow("none") << "none" << true << 1;
        QTest::newRow("same size, other bytes") << "edited" << false << 1;
        QTest::newRow("grown") << "grown" << false << 0;
    }
    void change_within_the_same_second() {
        QFETCH(QString, change);
        QFETCH(bool, written);
        QFETCH(int, second_reads);
        platform::set_whole_second_times_for_tests(true);
        struct restore {
            ~restore() { platform::set_whole_second_times_for_tests(false); }
        } restore_times;
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        const QByteArray mine("mine|a|b\r\n");
        const QByteArray theirs = change == "grown" ? mine + "them|c|d\r\n" : "them|c|d\r\n";
        // The save and the change fall into one second unless the clock turns between them:
        // then, once more.
        bool same_second = false;
        for (int attempt = 0; attempt < 20 && !same_second; ++attempt) {
            QVERIFY(write_at(path, mine));
            const struct stat saved = status_of(path);
            if (change != "none")
                QVERIFY(put_file(path, theirs));
            const struct stat now = status_of(path);
            same_second = now.st_mtim.tv_sec == saved.st_mtim.tv_sec &&
                          now.st_ctim.tv_sec == saved.st_ctim.tv_sec;
        }
        QVERIFY(same_second);
        const QByteArray before = file_bytes(path);

        int reads = 0;
        QCOMPARE(write_counting_second_reads(path, "new|e|f\r\n", reads), written);
        QCOMPARE(file_bytes(path), written ? QByteArray("new|e|f\r\n") : before);
        QCOMPARE(reads, second_reads);
        QCOMPARE(entries(dir.path()).filter(".qinghe-save."), QStringList());
    }

    // Where no file stood, the new one never takes the place of a file that another program makes
    // at the last moment, right before the rename.
    void file_made_right_before_the_rename_stays() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QCOMPARE(read_at(path), read_result::missing);
        bool made = false;
        platform::set_file_fault_for_tests([&](platform::file_step step) {
            if (step == platform::file_step::rename && !made)
                made = put_file(path, "them|c|d\r\n");
            return 0;
        });
        QVERIFY(!write_at(path, "new|e|f\r\n"));
        QVERIFY(made);
        QCOMPARE(file_bytes(path), QByteArray("them|c|d\r\n"));
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }

    // The content reaches the disk before it takes the file's place, and the rename reaches it
    // with the folder: one flush of the temporary file after its last write and before the
    // rename, one of the folder after it. Counted as the calls that reached the system.
    void flushed_before_and_after_the_rename_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("replaced file") << true;
    }
    void flushed_before_and_after_the_rename() {
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        if (existing)
            QVERIFY(write_at(path, "old|a|b\r\n"));
        QStringList calls;
        platform::set_file_call_observer_for_tests([&](platform::file_step step) {
            static const QMap<platform::file_step, QString> names{
                {platform::file_step::write, "write"},
                {platform::file_step::sync, "sync"},
                {platform::file_step::rename, "rename"},
                {platform::file_step::sync_folder, "sync folder"}};
            if (names.contains(step))
                calls << names[step];
        });
        QVERIFY(core_write_file(native(path), [](file_content& content) {
            content.append(std::string(std::size_t{3} << 20, 'x'));
        }));
        QCOMPARE(file_bytes(path), QByteArray(3 << 20, 'x'));
        // The writes, then one call of each of the others, in this order.
        const qsizetype writes = calls.count("write");
        QVERIFY(writes > 0);
        QCOMPARE(calls.mid(0, writes), QStringList(writes, "write"));
        QCOMPARE(calls.mid(writes), (QStringList{"sync", "rename", "sync folder"}));
    }

    // A write never makes a file larger than a read takes: the next start could not read it, and
    // its records would be locked away. Exactly the limit is written and read back; one byte more
    // is refused, and the file stays as it was.
    void largest_file() {
        QTemporaryDir dir(memory_backed_base());
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("Data.TXT");
        const std::string piece(std::size_t{1} << 20, 'a');
        const auto write_size = [&](std::size_t size) {
            return core_write_file(native(path), [&](file_content& content) {
                for (std::size_t left = size; left > 0;) {
                    const std::size_t n = std::min(left, piece.size());
                    content.append(std::string_view(piece).substr(0, n));
                    left -= n;
                }
            });
        };
        QVERIFY(write_size(largest_readable_file));
        QCOMPARE(std::size_t(status_of(path).st_size), largest_readable_file);
        {
            text content;
            QCOMPARE(core_read_file(native(path), content), read_result::read);
            QCOMPARE(content.size(), largest_readable_file);
        }
        QVERIFY(!write_size(largest_readable_file + 1));
        QCOMPARE(std::size_t(status_of(path).st_size), largest_readable_file);
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
        QVERIFY(write_size(3));
        QCOMPARE(file_bytes(path), QByteArray("aaa"));
    }

    // A link is written through: its target gets the content, with the temporary file beside
    // it, and the link stays a link.
    void link_is_written_through() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("program") && QDir(dir.path()).mkdir("synced"));
        const QString path = dir.filePath("program/Data.TXT");
        const QString target = dir.filePath("synced/records.txt");
        QVERIFY(put_file(target, "old|a|b\r\n"));
        QCOMPARE(::symlink("../synced/records.txt", QFile::encodeName(path).constData()), 0);
        QCOMPARE(read_at(path), read_result::read);

        QStringList beside_target;
        platform::set_file_fault_for_tests([&](platform::file_step step) {
            if (step == platform::file_step::sync)
                beside_target = entries(dir.filePath("synced")).filter(".qinghe-save.");
            return 0;
        });
        QVERIFY(write_at(path, "new|c|d\r\n"));
        QCOMPARE(beside_target.size(), 1);
        QVERIFY(S_ISLNK(status_of(path).st_mode));
        QCOMPARE(QFile::symLinkTarget(path), QFileInfo(target).absoluteFilePath());
        QCOMPARE(file_bytes(target), QByteArray("new|c|d\r\n"));
        QCOMPARE(entries(dir.filePath("program")), QStringList{"Data.TXT"});
        QCOMPARE(entries(dir.filePath("synced")), QStringList{"records.txt"});
        QVERIFY(write_at(path, "next\r\n"));
        QCOMPARE(file_bytes(target), QByteArray("next\r\n"));
    }

    // A content handed over in pieces of every size (none, small, a buffer's worth and more)
    // comes out whole and in order. A write that fails part-way, after some of it has gone to the
    // temporary file, leaves the file as it was and no temporary file.
    void content_in_pieces_data() {
        QTest::addColumn<int>("failing_write");
        QTest::newRow("every write goes through") << 0;
        QTest::newRow("the third write fails") << 3;
    }
    void content_in_pieces() {
        QFETCH(int, failing_write);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(write_at(path, "old|a|b\r\n"));
        std::vector<std::string> pieces;
        for (const std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{1} << 20,
                                       std::size_t{3}, (std::size_t{5} << 19) + 11,
                                       std::size_t{1} << 19, std::size_t{1} << 19, std::size_t{1}})
            pieces.emplace_back(size, static_cast<char>('a' + pieces.size()));
        int writes = 0;
        platform::set_file_fault_for_tests([&](platform::file_step step) {
            return step == platform::file_step::write && ++writes == failing_write ? EIO : 0;
        });

        const bool written = core_write_file(native(path), [&](file_content& content) {
            for (const std::string& piece : pieces)
                content.append(piece);
        });
        QCOMPARE(written, failing_write == 0);
        QByteArray whole;
        for (const std::string& piece : pieces)
            whole += QByteArray::fromStdString(piece);
        QCOMPARE(file_bytes(path), written ? whole : QByteArray("old|a|b\r\n"));
        // Several writes, a buffer at a time; none after the one that failed.
        if (failing_write == 0)
            QVERIFY(writes > 3);
        else
            QCOMPARE(writes, failing_write);
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }

    // A step that fails leaves the file as it was and no temporary file; the next write, with
    // the fault gone, goes through.
    void failed_step_data() {
        QTest::addColumn<platform::file_step>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("not writable") << platform::file_step::access << EACCES;
        QTest::newRow("write: disk full") << platform::file_step::write << ENOSPC;
        QTest::newRow("write: I/O error") << platform::file_step::write << EIO;
        QTest::newRow("flush") << platform::file_step::sync << EIO;
        QTest::newRow("second read") << platform::file_step::verify << EIO;
        QTest::newRow("rename") << platform::file_step::rename << EXDEV;
    }
    void failed_step() {
        QFETCH(platform::file_step, step);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(write_at(path, "old|a|b\r\n"));
        platform::set_file_fault_for_tests(
            [&](platform::file_step at) { return at == step ? error : 0; });
        QList<platform::file_step> calls;
        platform::set_file_call_observer_for_tests([&](platform::file_step at) { calls << at; });
        QVERIFY(!write_at(path, "new|c|d\r\n"));
        QCOMPARE(file_bytes(path), QByteArray("old|a|b\r\n"));
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
        // The failed call never reached the system, and nothing was renamed.
        QVERIFY(!calls.contains(step));
        QVERIFY(!calls.contains(platform::file_step::rename));
        platform::set_file_fault_for_tests({});
        QVERIFY(write_at(path, "new|c|d\r\n"));
        QCOMPARE(file_bytes(path), QByteArray("new|c|d\r\n"));
    }

    // A file that cannot be read whole (an I/O error, no right to open it) is never replaced.
    void unreadable_file_is_kept_data() {
        QTest::addColumn<platform::file_step>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("no right to open") << platform::file_step::open << EACCES;
        QTest::newRow("I/O error while reading") << platform::file_step::read << EIO;
    }
    void unreadable_file_is_kept() {
        QFETCH(platform::file_step, step);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(put_file(path, records));
        platform::set_file_fault_for_tests(
            [&](platform::file_step at) { return at == step ? error : 0; });
        QByteArray got;
        QCOMPARE(read_at(path, &got), read_result::failed);
        QCOMPARE(got, QByteArray());
        QVERIFY(core_read_failed(native(path)));
        platform::set_file_fault_for_tests({});
        QVERIFY(!write_at(path, "new|c|d\r\n"));
        QCOMPARE(file_bytes(path), records);
        // Read whole at last, it may be replaced.
        QCOMPARE(read_at(path), read_result::read);
        QVERIFY(!core_read_failed(native(path)));
        QVERIFY(write_at(path, "new|c|d\r\n"));
    }

    void folder_where_the_file_should_be() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(QDir(dir.path()).mkdir("Data.TXT"));
        QVERIFY(put_file(path + "/inside", "kept"));
        QVERIFY(!write_at(path, "a|b|c\r\n"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(file_bytes(path + "/inside"), QByteArray("kept"));
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }

    void missing_folder() {
        QTemporaryDir dir;
        QVERIFY(!write_at(dir.filePath("no/such/Data.TXT"), "x"));
    }

    // The empty path (a program that does not know its own folder has no record file) names no
    // file: its read fails, it is never written, and nothing in the current folder is touched,
    // not even what would be a leftover of a file with no name.
    void empty_path_names_no_file() {
        QTemporaryDir dir;
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QStringList kept{"..qinghe-save.a1B2c3", "Data.TXT"};
        for (const QString& name : kept)
            QVERIFY(put_file(dir.filePath(name), "secret"));

        text content = "stale";
        const read_result read = core_read_file({}, content);
        const bool read_failed = core_read_failed({});
        const bool written = core_write_file({}, "a|b|c\r\n");
        core_remove_leftover_temporaries({});
        QVERIFY(QDir::setCurrent(was));

        QCOMPARE(read, read_result::failed);
        QVERIFY(content.empty());
        QVERIFY(read_failed);
        QVERIFY(!written);
        QCOMPARE(entries(dir.path()), kept);
        for (const QString& name : kept)
            QCOMPARE(file_bytes(dir.filePath(name)), QByteArray("secret"));
    }

    // A write that runs out of room fails and leaves the previous file whole. Needs the right to
    // mount a small tmpfs; skipped without it.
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
        QVERIFY(write_at(path, old_content));
        QVERIFY(!write_at(path, QByteArray(256 * 1024, 'x')));
        QCOMPARE(file_bytes(path), old_content);
        QCOMPARE(entries(mount_point), QStringList{"Data.TXT"});
        // Room again: the next write goes through.
        QVERIFY(write_at(path, "new\r\n"));
    }

    // Only the temporary files of this program's writes of that file go; not while another copy
    // of the program holds the folder's lock (it is writing one of them).
    void leftover_temporaries() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(put_file(path, records));
        const QStringList leftovers{".Data.TXT.qinghe-save.a1B2c3", ".Data.TXT.qinghe-save.ZZZZZZ"};
        const QStringList others{".Data.TXT.qinghe-save.a1B2c",
                                 ".Data.TXT.qinghe-save.a1B2c3d",
                                 ".Data.TXT.qinghe-save.a1B2c-",
                                 ".Other.TXT.qinghe-save.a1B2c3",
                                 ".Data.TXT.a1B2c3",
                                 "Data.TXT.qinghe-save.a1B2c3"};
        for (const QString& name : leftovers + others)
            QVERIFY(put_file(dir.filePath(name), "secret"));
        QVERIFY(QDir(dir.path()).mkdir(".Data.TXT.qinghe-save.dirdir"));

        const int held = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        core_remove_leftover_temporaries(native(path));
        QVERIFY(entries(dir.path()).contains(leftovers[0]));
        ::close(held);

        core_remove_leftover_temporaries(native(path));
        QStringList expected = others;
        expected << "Data.TXT"
                 << ".Data.TXT.qinghe-save.dirdir";
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);
        QCOMPARE(file_bytes(path), records);
    }

    // A copy of the program started while a save is under way removes the leftovers of saves cut
    // short as it starts, and finds the folder locked: the save's temporary file stays and the save
    // goes through; a leftover of an earlier save goes once the save has ended. That copy's
    // removal opens the folder anew, so its lock meets the save's as another process's would (a
    // flock lock belongs to the open file description, not to the process).
    void copy_started_during_a_save() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(write_at(path, "old\r\n"));
        const QString leftover = ".Data.TXT.qinghe-save.a1B2c3";
        QVERIFY(put_file(dir.filePath(leftover), "secret"));
        QStringList while_saving;
        QVERIFY(core_write_file(native(path), [&](file_content& content) {
            content.append("new\r\n");
            core_remove_leftover_temporaries(native(path));
            while_saving = entries(dir.path()).filter(".qinghe-save.");
        }));
        QCOMPARE(while_saving.size(), 2);
        QVERIFY(while_saving.contains(leftover));
        QCOMPARE(file_bytes(path), QByteArray("new\r\n"));
        QCOMPARE(entries(dir.path()), (QStringList{leftover, "Data.TXT"}));
        core_remove_leftover_temporaries(native(path));
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }

    // While another copy of the program writes (it holds the folder's lock), a write waits for
    // it to end instead of interleaving with it.
    void writes_take_turns() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        QVERIFY(write_at(path, "old\r\n"));
        const int held = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        std::atomic<bool> released = false;
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            released = true;
            ::close(held);
        });
        bool wrote_after_release = false;
        platform::set_file_fault_for_tests([&](platform::file_step step) {
            if (step == platform::file_step::write)
                wrote_after_release = released;
            return 0;
        });
        const bool written = write_at(path, "new\r\n");
        other.join();
        QVERIFY(written);
        QVERIFY(wrote_after_release);
        QCOMPARE(file_bytes(path), QByteArray("new\r\n"));
    }

    // Rights that only a user who is not root can meet (root reads and writes every file); run
    // by the test that starts this program as such a user.
    void permissions_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<read_result>("result");
        QTest::newRow("file the user may not read (0200)") << "0200" << read_result::failed;
        QTest::newRow("file the user may not write (0444)") << "0444" << read_result::read;
        QTest::newRow("folder the user may not write (0555)") << "folder" << read_result::read;
    }
    void permissions() {
        QFETCH(QString, what);
        QFETCH(read_result, result);
        if (::geteuid() == 0)
            QSKIP("root may read and write every file");
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.TXT");
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(put_file(path, records));
        if (what == "folder")
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
        else
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), what.toUInt(nullptr, 8)), 0);

        QCOMPARE(read_at(path), result);
        QVERIFY(!write_at(path, "new|c|d\r\n"));
        QCOMPARE(::chmod(folder.constData(), 0700), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(file_bytes(path), records);
        QCOMPARE(entries(dir.path()), QStringList{"Data.TXT"});
    }
};

QTEST_MAIN(platform_files_test)
#include "platform_files_test.moc"
