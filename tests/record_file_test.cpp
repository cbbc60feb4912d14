// The record file as the program meets it: what stands at Data.TXT when the program starts, and
// what another program does to it while ours runs. Each case starts the program, reads the rows
// and the messages, adds a record through the add-record window and reads the disk.
#include "app/globals.h"
#include "app/program_start.h"
#include "app/toolbar_commands.h"
#include "layout/windows.h"
#include "platform/core.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/super_list_box.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/program_support.h"
#include "support/test_support.h"
#include "support/window_support.h"
#include "windows/event_table.h"

#include <QDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test_support::file_bytes;
using test_support::put_file;

using test_support::main_list;
using test_support::messages;

// Every byte of a literal, zero bytes too.
template <std::size_t size> QByteArray bytes_of(const char (&literal)[size]) {
    return QByteArray(literal, size - 1);
}

const QByteArray records("mail|alice|p1\r\nbank|bob|p2\r\n");
const QByteArray with_zero_byte = bytes_of("base|x|y\r\na|b\0c|d\r\nm|n|o\r\np|q|r\r\n");
const QByteArray added("new|n|p\r\n");

enum class situation {
    nothing,
    empty_file,
    records,
    zero_byte_inside,
    unreadable,
    io_error,
    out_of_memory_in_read,
    fifo,
    folder,
    too_big,
    device_link,
    link_to_records,
    not_writable,
};

// The list's rows as the record file would hold them.
QByteArray list_bytes() {
    QByteArray bytes;
    for (int r = 1; r <= ui_list_row_count(main_list()); ++r) {
        for (int c = 2; c <= 4; ++c) {
            const text cell = ui_list_get_cell_text(main_list(), r, c);
            bytes += QByteArray(cell.data(), qsizetype(cell.size()));
            bytes += c < 4 ? "|" : "\r\n";
        }
    }
    return bytes;
}

// "增加记录", three texts typed into the boxes, then "添加" pressed at its place.
void add_record() {
    on_toolbar_button_clicked(1);
    QCoreApplication::processEvents();
    const char* typed[] = {"new", "n", "p"};
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "编辑框EX" + std::to_string(n);
        QTest::keyClicks(platform::window_unit<编辑框EX>(add_record_window(), name.c_str()),
                         typed[n - 1]);
    }
    CoreWindow* window = platform::live_window(add_record_window());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(177 + 36, 142 + 13));
    QCoreApplication::processEvents();
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// What stands at a path, told apart without reading a FIFO or a huge file.
QString what_stands(const QString& path) {
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return "nothing";
    if (S_ISLNK(info.st_mode))
        return "link to " + QFile::symLinkTarget(path);
    if (!S_ISREG(info.st_mode))
        return QString("kind %1, inode %2").arg(info.st_mode & S_IFMT).arg(info.st_ino);
    if (info.st_size > 1024 * 1024)
        return QString("large file of %1 bytes").arg(info.st_size);
    return "file: " + QString::fromLatin1(file_bytes(path).toPercentEncoding());
}

QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(".qinghe-save.");
}

} // namespace

class record_file_test : public test_support::program_test {
    Q_OBJECT

private slots:
    void init() {
        program_test::init();
        path_ = QString::fromStdString(folder_->record_file());
        was_current_ = QDir::currentPath();
    }
    void cleanup() {
        platform::set_file_fault_for_tests({});
        platform::set_program_link_for_tests({});
        QDir::setCurrent(was_current_);
        program_test::cleanup();
    }

    // What the program makes of the file at start, and what an add then leaves on the disk (an
    // empty `after`: the file as it was).
    void at_start_data() {
        QTest::addColumn<situation>("what");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QByteArray>("after");
        const QByteArray none;
        QTest::newRow("missing") << situation::nothing << none << false << added;
        QTest::newRow("empty") << situation::empty_file << none << false << added;
        QTest::newRow("records") << situation::records << records << false << records + added;
        QTest::newRow("zero byte inside")
            << situation::zero_byte_inside << with_zero_byte << false << with_zero_byte + added;
        QTest::newRow("not readable") << situation::unreadable << none << true << none;
        QTest::newRow("I/O error") << situation::io_error << none << true << none;
        QTest::newRow("out of memory in the read")
            << situation::out_of_memory_in_read << none << true << none;
        QTest::newRow("FIFO") << situation::fifo << none << true << none;
        QTest::newRow("folder") << situation::folder << none << true << none;
        QTest::newRow("over 1 GiB") << situation::too_big << none << true << none;
        QTest::newRow("link to a device") << situation::device_link << none << true << none;
        QTest::newRow("link to the records")
            << situation::link_to_records << records << false << records + added;
        QTest::newRow("not writable") << situation::not_writable << records << false << none;
    }
    void at_start() {
        QFETCH(situation, what);
        QFETCH(QByteArray, rows);
        QFETCH(bool, told);
        QFETCH(QByteArray, after);
        const QString real = path_ + ".real";
        switch (what) {
        case situation::nothing:
            break;
        case situation::empty_file:
            QVERIFY(put_file(path_, {}));
            break;
        case situation::records:
        case situation::unreadable:
        case situation::io_error:
        case situation::out_of_memory_in_read:
        case situation::not_writable:
            QVERIFY(put_file(path_, records));
            break;
        case situation::zero_byte_inside:
            QVERIFY(put_file(path_, with_zero_byte));
            break;
        case situation::fifo:
            QCOMPARE(::mkfifo(native(path_).constData(), 0600), 0);
            break;
        case situation::folder:
            QVERIFY(QDir().mkdir(path_));
            break;
        case situation::too_big:
            QVERIFY(put_file(path_, records));
            QCOMPARE(::truncate(native(path_).constData(), off_t(largest_readable_file) + 1), 0);
            break;
        case situation::device_link:
            QCOMPARE(::symlink("/dev/zero", native(path_).constData()), 0);
            break;
        case situation::link_to_records:
            QVERIFY(put_file(real, records));
            QCOMPARE(::symlink("Data.TXT.real", native(path_).constData()), 0);
            break;
        }
        // Rights that root does not meet, given here by failing the call (the rights themselves
        // are met in the files test run as a user that is not root).
        const platform::file_step failing =
            what == situation::unreadable ? platform::file_step::open
            : what == situation::io_error ? platform::file_step::read
                                          : platform::file_step::access;
        const int error = what == situation::io_error ? EIO : EACCES;
        if (what == situation::unreadable || what == situation::io_error ||
            what == situation::not_writable)
            platform::set_file_fault_for_tests(
                [=](platform::file_step step) { return step == failing ? error : 0; });
        // A file too big for the memory there is: the room for its bytes runs out in the read.
        if (what == situation::out_of_memory_in_read)
            platform::set_file_fault_for_tests([](platform::file_step step) {
                if (step == platform::file_step::read)
                    throw std::bad_alloc();
                return 0;
            });
        const QString before = what_stands(path_);

        show_start_window(main_window());
        test_support::settle();
        QCOMPARE(list_bytes(), rows);
        QCOMPARE(messages(), told ? QStringList{"读取记录失败！"} : QStringList{});
        QCOMPARE(core_read_failed(folder_->record_file()), told);

        messages().clear();
        if (what != situation::not_writable)
            platform::set_file_fault_for_tests({});
        add_record();
        QCOMPARE(list_bytes(), rows + added);
        if (after.isEmpty()) {
            QCOMPARE(messages(), QStringList{"保存记录失败！"});
            QCOMPARE(what_stands(path_), before);
        } else {
            QVERIFY(messages().isEmpty());
            QCOMPARE(file_bytes(path_), after);
        }
        if (what == situation::link_to_records)
            QCOMPARE(what_stands(path_), before);
        QCOMPARE(leftovers(QString::fromStdString(folder_->path())), QStringList());
    }

    // Another program changes the file between the program's start and its next save: nothing
    // that it wrote is lost. A deleted file is written anew from the list, which holds every
    // record.
    void changed_meanwhile_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("saved");
        QTest::newRow("replaced by another writer") << "replaced" << false;
        QTest::newRow("edited in place") << "edited" << false;
        QTest::newRow("edited in place, same size, times put back")
            << "edited, times back" << false;
        QTest::newRow("deleted") << "deleted" << true;
        QTest::newRow("made while it was missing") << "made" << false;
    }
    void changed_meanwhile() {
        QFETCH(QString, change);
        QFETCH(bool, saved);
        const bool had_file = change != "made";
        if (had_file)
            QVERIFY(put_file(path_, records));
        show_start_window(main_window());
        test_support::settle();

        QByteArray theirs;
        for (int i = 0; i < 20; ++i)
            theirs += "row" + QByteArray::number(i) + "|a|b\r\n";
        theirs += "EXTERNAL|edit|secret\r\n";
        if (change == "replaced") {
            QVERIFY(put_file(path_ + ".new", theirs));
            QCOMPARE(::rename(native(path_ + ".new").constData(), native(path_).constData()), 0);
        } else if (change == "edited") {
            QVERIFY(put_file(path_, records + "EXTERNAL|edit|secret\r\n"));
            theirs = records + "EXTERNAL|edit|secret\r\n";
        } else if (change == "edited, times back") {
            // A password changed by hand, its length kept, and the file's times set back.
            struct stat old {};
            QCOMPARE(::stat(native(path_).constData(), &old), 0);
            theirs = QByteArray(records).replace("p1", "P9");
            QVERIFY(put_file(path_, theirs));
            const timespec times[2] = {old.st_atim, old.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, native(path_).constData(), times, 0), 0);
        } else if (change == "deleted") {
            QVERIFY(QFile::remove(path_));
        } else {
            QVERIFY(put_file(path_, theirs));
        }

        add_record();
        const QByteArray mine = (had_file ? records : QByteArray()) + added;
        QCOMPARE(list_bytes(), mine);
        if (saved) {
            QVERIFY(messages().isEmpty());
            QCOMPARE(file_bytes(path_), mine);
        } else {
            QCOMPARE(messages(), QStringList{"保存记录失败！"});
            QCOMPARE(file_bytes(path_), theirs);
        }
        QCOMPARE(leftovers(QString::fromStdString(folder_->path())), QStringList());
    }

    // Another program rewrites the file in place while the start reads it, once the first read
    // has taken the whole file as it stood: the new content is longer and differs from its first
    // byte, so the bytes read are torn (the old file and the new one's end) and the file's size
    // shows the change. The start reads again and shows the file as it then stands, never a mix,
    // and the next save goes through as after any whole read. A file that changes at every try
    // ends as a failed read: no rows, told, and no save replaces it.
    void changed_while_read_at_start_data() {
        QTest::addColumn<bool>("every_try");
        QTest::newRow("changed once") << false;
        QTest::newRow("changed at every try") << true;
    }
    void changed_while_read_at_start() {
        QFETCH(bool, every_try);
        QVERIFY(put_file(path_, records));
        QByteArray now = records;
        int reads = 0;
        int rewrites = 0;
        platform::set_file_fault_for_tests([&](platform::file_step step) {
            if (step == platform::file_step::open)
                reads = 0; // a try begins
            if (step == platform::file_step::read && ++reads == 2 && (every_try || rewrites == 0)) {
                ++rewrites;
                now.clear();
                for (int i = 0; i < rewrites + 2; ++i)
                    now += "theirs" + QByteArray::number(rewrites) + "-" + QByteArray::number(i) +
                           "|x|y\r\n";
                put_file(path_, now);
            }
            return 0;
        });
        show_start_window(main_window());
        test_support::settle();
        platform::set_file_fault_for_tests({});
        QCOMPARE(file_bytes(path_), now);
        if (every_try) {
            QVERIFY(rewrites > 1);
            QCOMPARE(list_bytes(), QByteArray());
            QCOMPARE(messages(), QStringList{"读取记录失败！"});
            QVERIFY(core_read_failed(folder_->record_file()));
        } else {
            QCOMPARE(rewrites, 1);
            QCOMPARE(list_bytes(), now);
            QVERIFY(messages().isEmpty());
            QVERIFY(!core_read_failed(folder_->record_file()));
        }

        messages().clear();
        add_record();
        if (every_try) {
            QCOMPARE(messages(), QStringList{"保存记录失败！"});
            QCOMPARE(file_bytes(path_), now);
        } else {
            QVERIFY(messages().isEmpty());
            QCOMPARE(file_bytes(path_), now + added);
        }
        QCOMPARE(leftovers(QString::fromStdString(folder_->path())), QStringList());
    }

    // A save never writes a file larger than a start reads: with a file close to the limit, the
    // add that would take it over is refused, and the file stays as it was, within the limit.
    void save_never_writes_what_a_start_cannot_read() {
        // Sparse, and one line: a source of zero bytes just short of the limit.
        QVERIFY(put_file(path_, {}));
        const off_t size = off_t(largest_readable_file) - 4;
        QCOMPARE(::truncate(native(path_).constData(), size), 0);
        show_start_window(main_window());
        test_support::settle();
        QVERIFY(messages().isEmpty());
        QCOMPARE(ui_list_row_count(main_list()), 1);

        add_record();
        QCOMPARE(ui_list_row_count(main_list()), 2);
        QCOMPARE(messages(), QStringList{"保存记录失败！"});
        QCOMPARE(what_stands(path_), QString("large file of %1 bytes").arg(size));
        QCOMPARE(leftovers(QString::fromStdString(folder_->path())), QStringList());
    }

    // A file of more lines than the memory there is can hold rows for (here 64 million empty
    // lines, a gigabyte of rows, under a limit on the address space): the load is a failed read,
    // told as one, and no save replaces the file. The program goes on.
    void load_that_runs_out_of_memory() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("the sanitizers reserve more address space than any limit here leaves");
#endif
        const QByteArray lines(qsizetype{64} << 20, '\n');
        QVERIFY(put_file(path_, lines));
        QFile statm("/proc/self/statm");
        QVERIFY(statm.open(QIODevice::ReadOnly));
        const rlim_t in_use = statm.readAll().split(' ').value(0).toULongLong() *
                              static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        QVERIFY(in_use > 0);
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_AS, &old), 0);
        // Room for the file twice over and for the window, not for the rows.
        struct rlimit tight = old;
        tight.rlim_cur = in_use + (rlim_t{384} << 20);
        if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < tight.rlim_cur)
            QSKIP("the address space is already limited");
        QCOMPARE(::setrlimit(RLIMIT_AS, &tight), 0);
        show_start_window(main_window());
        QCOMPARE(::setrlimit(RLIMIT_AS, &old), 0);
        test_support::settle();
        QCOMPARE(ui_list_row_count(main_list()), 0);
        QCOMPARE(messages(), QStringList{"读取记录失败！"});

        messages().clear();
        add_record();
        QCOMPARE(messages(), QStringList{"保存记录失败！"});
        QCOMPARE(file_bytes(path_), lines);
        QCOMPARE(leftovers(QString::fromStdString(folder_->path())), QStringList());
    }

    // A program that cannot tell which file it runs from (no /proc in a container or a chroot,
    // an error reading it) knows no folder of its own, so it has no record file: the start says
    // the read failed, every save is refused, and no Data.TXT is read or written anywhere else,
    // neither in the current folder nor in the root folder.
    void no_folder_of_its_own() {
        QTemporaryDir current;
        QVERIFY(QDir::setCurrent(current.path()));
        QVERIFY(put_file(current.filePath("Data.TXT"), records));
        if (QFileInfo::exists("/Data.TXT"))
            QSKIP("a Data.TXT stands in the root folder already");
        platform::set_program_folder_for_tests({});
        platform::set_program_link_for_tests(
            native(current.filePath("no-such-link")).toStdString());

        show_start_window(main_window());
        test_support::settle();
        QCOMPARE(ui_list_row_count(main_list()), 0);
        QCOMPARE(messages(), QStringList{"读取记录失败！"});

        messages().clear();
        add_record();
        QCOMPARE(messages(), QStringList{"保存记录失败！"});
        const bool written_in_root = QFileInfo::exists("/Data.TXT");
        if (written_in_root)
            QFile::remove("/Data.TXT");
        QVERIFY(!written_in_root);
        QCOMPARE(QDir(current.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Data.TXT"});
        QCOMPARE(file_bytes(current.filePath("Data.TXT")), records);
        QVERIFY(!folder_->record_file_exists());
    }

    // A limit on the size of the files that the process writes (RLIMIT_FSIZE, as `prlimit --fsize`
    // sets it) that the new content passes: the save fails as any other does, it is told, the
    // old file stays whole and no temporary file is left. The program runs from its entry, which
    // readies the process, so the signal that such a write raises finds its disposition there.
    void file_size_limit_fails_the_save() {
        QVERIFY(put_file(path_, records));
        std::signal(SIGXFSZ, SIG_DFL); // as a process starts
        QStringList shown;
        QByteArray on_disk;
        QStringList left;
        QTimer::singleShot(0, [&] {
            rlimit before{};
            ::getrlimit(RLIMIT_FSIZE, &before);
            rlimit lowered = before;
            lowered.rlim_cur = rlim_t(records.size()); // the old file fits, the new one does not
            ::setrlimit(RLIMIT_FSIZE, &lowered);
            add_record();
            ::setrlimit(RLIMIT_FSIZE, &before);
            shown = messages();
            on_disk = file_bytes(path_);
            left = leftovers(QString::fromStdString(folder_->path()));
            platform::live_window(main_window())->close();
        });
        // The program makes and releases globals of its own: the other cases use the test's.
        release_globals();
        char name[] = "qinghe";
        char* argv[] = {name, nullptr};
        const int exit_code = platform::run_program(1, argv, program_start);
        init_globals();

        QCOMPARE(exit_code, 0);
        QCOMPARE(shown, QStringList{"保存记录失败！"});
        QCOMPARE(on_disk, records);
        QCOMPARE(left, QStringList());
    }

    // A save cut short left its temporary file: the next start removes it, and only it.
    void leftovers_go_at_start() {
        const QString folder = QString::fromStdString(folder_->path());
        QVERIFY(put_file(path_, records));
        QVERIFY(put_file(folder + "/.Data.TXT.qinghe-save.Xy12Ab", records + added));
        QVERIFY(put_file(folder + "/.Data.TXT.backup", records));
        show_start_window(main_window());
        test_support::settle();
        QCOMPARE(list_bytes(), records);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".Data.TXT.backup", "Data.TXT"}));
    }

private:
    QString path_;
    QString was_current_;
};

QTEST_MAIN(record_file_test)
#include "record_file_test.moc"
