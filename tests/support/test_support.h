// Shared test helpers: temporary program folders, reading and writing files as another program.
#pragma once

#include "platform/text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test_support {

// Waits for every worker thread, then delivers what they posted.
void settle();

// A file's bytes, none when it cannot be read.
QByteArray file_bytes(const QString& path);
// Writes the file in place, as another program would; true when every byte was written.
bool put_file(const QString& path, const QByteArray& bytes);

// The role this test program was started in by run_as_child; empty when it runs as itself.
QString child_role();

// How a child run ended: whether it ended at all (one that hangs is killed), whether it crashed,
// its exit code and everything it printed.
struct child_run {
    bool ended = false;
    bool crashed = false;
    int exit_code = -1;
    QString output;
};
// Runs this test program again, in the given role, with the given test functions (QTest runs only
// those), and waits for it to end.
child_run run_as_child(const QString& role, const QStringList& functions);

// A temporary folder that core_program_folder points at while it lives.
class program_folder {
public:
    program_folder();
    ~program_folder();
    text path() const;
    // The record file's path and its bytes (empty when missing).
    text record_file() const;
    std::string record_bytes() const;
    void write_record_bytes(const std::string& bytes) const;
    bool record_file_exists() const;

private:
    QTemporaryDir dir_;
};

} // namespace test_support
