// Linked into every test program: a message box that no test closes fails the running test,
// naming the box's text, and is then closed, so that the program goes on instead of waiting for
// a click that nobody makes. A test that expects a box closes it at once.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// How long a box may stay open before it counts as unexpected, and how often the guard looks.
constexpr qint64 patience_ms = 3000;
constexpr int look_every_ms = 250;

class modal_guard : public QObject {
public:
    explicit modal_guard(QObject* application) : QObject(application) {
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(look_every_ms);
    }

private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != watched_) {
            watched_ = box;
            open_for_.start();
            return;
        }
        if (!box || open_for_.elapsed() < patience_ms)
            return;
        const QString message =
            QString("a message box that no test closes stayed open: \"%1\"").arg(box->text());
        QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
        watched_ = nullptr;
        box->done(QMessageBox::Close);
    }

    QTimer timer_;
    QPointer<QMessageBox> watched_;
    QElapsedTimer open_for_;
};

void install_modal_guard() {
    // Only a widgets application shows message boxes; the application owns the guard.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        new modal_guard(application);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_modal_guard)
