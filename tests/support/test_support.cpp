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

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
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
