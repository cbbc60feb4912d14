// The core services: the program's folder, whole-file reading and safe whole-file writing, the
// clipboard and message boxes.
#include "platform/core.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

text& folder_override() {
    static text folder;
    return folder;
}

platform::message_presenter& presenter() {
    static platform::message_presenter p;
    return p;
}

text without_trailing_separator(text folder) {
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

QString native_path(const text& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

} // namespace

text core_program_folder() {
    if (!folder_override().empty())
        return folder_override();
    if (QCoreApplication::instance()) {
        const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
        return without_trailing_separator(text(folder.constData(), folder.size()));
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return without_trailing_separator(exe.parent_path().native());
}

byte_set core_read_file(const text& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    const std::size_t expected = (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
                                     ? static_cast<std::size_t>(info.st_size)
                                     : 0;
    // Room for the size the file has now; read on until the end, should it have grown since.
    byte_set bytes(std::max<std::size_t>(expected, 1));
    std::size_t used = 0;
    bool failed = false;
    for (;;) {
        if (used == bytes.size()) {
            // Full: a small read tells whether the end has come before the buffer grows.
            std::uint8_t probe[4096];
            const ssize_t got = ::read(fd, probe, sizeof probe);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed = got < 0;
                break;
            }
            bytes.resize(bytes.size() * 2 + static_cast<std::size_t>(got));
            std::memcpy(bytes.data() + used, probe, static_cast<std::size_t>(got));
            used += static_cast<std::size_t>(got);
            continue;
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (failed) // unreadable (a folder, say): no bytes
        return {};
    bytes.resize(used);
    return bytes;
}

bool core_write_file(const text& path, const byte_set& bytes) {
    const QString name = native_path(path);
    const bool existed = QFile::exists(name);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A new file holds passwords: only its owner may read it. QSaveFile gives an existing
    // file's permissions to its replacement.
    // An uncommitted QSaveFile removes its temporary file and leaves the old file alone.
    if (!existed && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = static_cast<qint64>(bytes.size());
    if (size > 0 && file.write(data, size) != size)
        return false;
    return file.commit();
}

bool core_set_clipboard_text(const text& s) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString value = gbk_to_qstring(s);
    clipboard->setText(value);
    return clipboard->text() == value;
}

void core_message_box(const text& message, int style) {
    if (presenter()) {
        presenter()(message, style);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    static const text title = gbk("青禾密码管理器");
    QMessageBox box(QMessageBox::NoIcon, gbk_to_qstring(title), gbk_to_qstring(message),
                    QMessageBox::Ok);
    box.exec();
}

namespace platform {

void set_program_folder_for_tests(const text& folder) {
    // The root folder stays "/", never taken for "no override".
    text trimmed = without_trailing_separator(folder);
    folder_override() = (trimmed.empty() && !folder.empty()) ? folder.substr(0, 1) : trimmed;
}

void set_message_presenter(message_presenter p) {
    presenter() = std::move(p);
}

} // namespace platform
