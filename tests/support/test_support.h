// Shared test helpers: temporary program folders, GBK literals, reading the record file.
#pragma once

#include "platform/text.h"

#include <QTemporaryDir>

namespace test_support {

// Waits for every worker thread, then delivers what they posted.
void settle();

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
