/*
 * Implements the shared helpers. settle joins worker threads before it delivers events.
 * run_as_child starts this same executable with a role in an environment variable, and child_role
 * reads that role back. program_folder points the platform's program folder at its temporary
 * directory while it lives, and builds the record file's path under it.
 */
#include "support/test_support.h"

#include "platform/core.h"
#include "platform/thread.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace test_support {

void settle() {
    // Threads are joined first; events they post after processEvents has run would otherwise stay
    // queued.
    platform::join_all_threads();
    QCoreApplication::processEvents();
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty one both give empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate drops old bytes past the new end; the result is true only when the open succeeded
    // and the whole array was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

namespace {

const char child_role_variable[] = "QINGHE_TEST_CHILD_ROLE";

} // namespace

QString child_role() {
    return qEnvironmentVariable(child_role_variable);
}

child_run run_as_child(const QString& role, const QStringList& functions) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child reads this variable back through child_role.
    environment.insert(child_role_variable, role);
    environment.insert("QTEST_DISABLE_STACK_DUMP", "1"); // a crash is told by its exit alone
    child.setProcessEnvironment(environment);
    // Merged channels let output hold both standard output and error, in the order they were
    // written.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The function names go on as arguments, so QTest in the child runs only those.
    child.start(QCoreApplication::applicationFilePath(), functions);
    child_run run;
    // A deadline only for a child that hangs, far beyond what a slow machine takes.
    run.ended = child.waitForFinished(120'000);
    if (!run.ended) {
        // A hung child is killed, then waited for, so its exit status and output are final before
        // they are read.
        child.kill();
        child.waitForFinished();
    }
    run.crashed = child.exitStatus() == QProcess::CrashExit;
    run.exit_code = child.exitCode();
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

program_folder::program_folder() {
    platform::set_program_folder_for_tests(path());
}

program_folder::~program_folder() {
    // An empty path clears the override once the folder is gone.
    platform::set_program_folder_for_tests({});
}

text program_folder::path() const {
    // encodeName gives the name in the file system's local encoding; decodeName turns it back into
    // a QString in the reading and writing helpers below.
    return QFile::encodeName(dir_.path()).toStdString(); // the file system's own bytes
}

text program_folder::record_file() const {
    return path() + "/Data.TXT";
}

std::string program_folder::record_bytes() const {
    return file_bytes(QFile::decodeName(record_file().c_str())).toStdString();
}

void program_folder::write_record_bytes(const std::string& bytes) const {
    put_file(QFile::decodeName(record_file().c_str()),
             QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool program_folder::record_file_exists() const {
    return QFile::exists(QFile::decodeName(record_file().c_str()));
}

} // namespace test_support
