// Start-up and shut-down through the platform's entry: the globals are made, the main window is
// shown with the stored records, and when it closes the program ends with 0, the globals are
// released once and in order, and the record file is left as it was.
#include "app/globals.h"
#include "app/program_start.h"
#include "app/toolbar_commands.h"
#include "layout/pictures.h"
#include "layout/windows.h"
#include "platform/ui/label.h"
#include "platform/ui/windows/startup.h"
#include "platform/ui/windows/window.h"
#include "support/test_support.h"
#include "windows/event_table.h"

#include <QFileInfo>
#include <QTimer>
#include <QtTest>

namespace {

// What the release of the globals showed.
struct release_record {
    int destroy_calls = 0;
    int destructor_calls = 0;
    bool destroy_before_destructor = false;
    std::size_t nav_pictures_at_destroy = 0;
    std::size_t row_pictures_at_destroy = 0;
};
release_record released;

// Stands in for the program's list_ops object for the rest of a run, to watch its release.
class watched_list_ops : public list_ops {
public:
    void list_ops_destroy() override {
        ++released.destroy_calls;
        // The list object goes first: the other two globals are still whole.
        released.nav_pictures_at_destroy = g_nav_normal_pictures->size();
        released.row_pictures_at_destroy = g_row_icon_picture->pictures.size();
    }
    ~watched_list_ops() override {
        ++released.destructor_calls;
        released.destroy_before_destructor = released.destroy_calls == 1;
    }
};

} // namespace

class startup_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { bind_program_events(); }

    void program_runs_and_ends_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("open_add_window");
        QTest::addColumn<int>("rows");

        // Without its last CR LF, so that any save would change the file.
        QTest::newRow("records") << QByteArray("a|b|c\r\n\r\nd|e|f") << false << 3;
        QTest::newRow("add window left open") << QByteArray("a|b|c") << true << 1;
        QTest::newRow("no record file") << QByteArray() << false << 0;
    }
    void program_runs_and_ends() {
        QFETCH(QByteArray, file);
        QFETCH(bool, open_add_window);
        QFETCH(int, rows);

        test_support::program_folder folder;
        if (!file.isEmpty())
            folder.write_record_bytes(file.toStdString());
        const QDateTime written =
            QFileInfo(QString::fromStdString(folder.record_file())).lastModified();
        released = {};

        bool ran = false, globals_made = false;
        QString label;
        std::size_t nav_pictures = 0, row_pictures = 99;
        QTimer::singleShot(0, [&] {
            ran = true;
            globals_made = g_list_ops && g_nav_normal_pictures && g_row_icon_picture;
            if (!globals_made) {
                platform::live_window(main_window())->close();
                return;
            }
            nav_pictures = g_nav_normal_pictures->size();
            row_pictures = g_row_icon_picture->pictures.size();
            label = gbk_to_qstring(
                platform::window_unit<标签EX>(main_window(), "标签EX1")->label_caption());
            if (open_add_window)
                on_toolbar_button_clicked(1);
            // Watch the release: the program's own object is let go here as the end would.
            g_list_ops->list_ops_destroy();
            delete g_list_ops;
            g_list_ops = new watched_list_ops;
            platform::live_window(main_window())->close();
        });
        char name[] = "qinghe";
        char* argv[] = {name, nullptr};
        QCOMPARE(platform::run_program(1, argv, program_start), 0);

        QVERIFY(ran);
        QVERIFY(globals_made);
        QCOMPARE(nav_pictures, std::size_t(6));
        QCOMPARE(row_pictures, std::size_t(0));
        QCOMPARE(label, QString("已储存密码 %1 个").arg(rows));

        QCOMPARE(released.destroy_calls, 1);
        QCOMPARE(released.destructor_calls, 1);
        QVERIFY(released.destroy_before_destructor);
        QCOMPARE(released.nav_pictures_at_destroy, std::size_t(6));
        QCOMPARE(released.row_pictures_at_destroy, std::size_t(open_add_window ? 1 : 0));

        // The exit routine ran once and is forgotten.
        platform::run_exit_routines();
        QCOMPARE(released.destroy_calls, 1);

        // Nothing is saved at the end.
        QCOMPARE(folder.record_file_exists(), !file.isEmpty());
        QCOMPARE(folder.record_bytes(), file.toStdString());
        QCOMPARE(QFileInfo(QString::fromStdString(folder.record_file())).lastModified(), written);
        QVERIFY(!platform::live_window(main_window()));
        QVERIFY(!platform::live_window(add_record_window()));
    }
};

QTEST_MAIN(startup_test)
#include "startup_test.moc"
