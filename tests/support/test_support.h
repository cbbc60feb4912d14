// Shared test helpers: temporary program folders, reading and writing files as another program.
#pragma once

#include "platform/text.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

// Waits for every worker thread, then delivers what they posted.
void settle();

// A file's bytes, none when it cannot be read.
QByteArray file_bytes(const QString& path);
// Writes the file in place, as another program would; true when every byte was written.
bool put_file(const QString& path, const QByteArray& bytes);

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
