#include "support/test_support.h"

#include "platform/core.h"
#include "platform/thread.h"

#include <QCoreApplication>
#include <QFile>

namespace test_support {

void settle() {
    platform::join_all_threads();
    QCoreApplication::processEvents();
}

program_folder::program_folder() {
    platform::set_program_folder_for_tests(path());
}

program_folder::~program_folder() {
    platform::set_program_folder_for_tests({});
}

text program_folder::path() const {
    return QFile::encodeName(dir_.path()).toStdString(); // the file system's own bytes
}

text program_folder::record_file() const {
    return path() + "/Data.TXT";
}

std::string program_folder::record_bytes() const {
    QFile f(QFile::decodeName(record_file().c_str()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

void program_folder::write_record_bytes(const std::string& bytes) const {
    QFile f(QFile::decodeName(record_file().c_str()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

bool program_folder::record_file_exists() const {
    return QFile::exists(QFile::decodeName(record_file().c_str()));
}

} // namespace test_support
