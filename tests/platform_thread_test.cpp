// Worker threads are tracked and joined; web addresses go to the system's handler.
#include "platform/thread.h"

#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

#include <atomic>

namespace {

std::atomic<bool> release{false};
std::atomic<int> finished{0};

void wait_for_release() {
    while (!release.load())
        pause_thread(1);
    ++finished;
}

void start_another() {
    start_thread(wait_for_release, 0);
    ++finished;
}

} // namespace

class url_catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class platform_thread_test : public QObject {
    Q_OBJECT

private slots:
    void threads_are_tracked_and_joined() {
        release = false;
        finished = 0;
        for (int i = 0; i < 3; ++i)
            QVERIFY(start_thread(wait_for_release, 0));
        QCOMPARE(platform::running_thread_count(), 3);
        release = true;
        platform::join_all_threads();
        QCOMPARE(finished.load(), 3);
        QCOMPARE(platform::running_thread_count(), 0);
    }

    // A thread started by a tracked thread is waited for as well.
    void join_waits_for_threads_started_by_threads() {
        release = false;
        finished = 0;
        QVERIFY(start_thread(start_another, 0));
        release = true;
        platform::join_all_threads();
        QCOMPARE(finished.load(), 2);
        QCOMPARE(platform::running_thread_count(), 0);
    }

    void no_routine() { QVERIFY(!start_thread(nullptr, 0)); }

    void web_address_goes_to_the_handler() {
        url_catcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QVERIFY(open_web_address(gbk("https://example.com/join?k=青禾")));
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.first(), QUrl(QStringLiteral("https://example.com/join?k=青禾")));
    }
};

QTEST_MAIN(platform_thread_test)
#include "platform_thread_test.moc"
