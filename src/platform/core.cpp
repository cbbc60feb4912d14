// The core services: the program's folder, whole-file reading and safe whole-file writing, the
// clipboard and message boxes.
#include "platform/core.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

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

} // namespace

text core_program_folder() {
    if (!folder_override().empty())
        return folder_override();
    // The running program's own path, as the file system's bytes (a folder name need not be
    // valid UTF-8).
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
    return core_write_file(path, bytes.data(), bytes.size());
}

bool core_write_file(const text& path, const std::uint8_t* bytes, std::size_t size) {
    // The new content goes to a temporary file beside the old one, is flushed to the disk and
    // then renamed over it: a failed or interrupted write leaves the old file whole. The path
    // stays the file system's own bytes throughout.
    const std::size_t slash = path.rfind('/');
    const text folder = slash == text::npos ? text(".")
                        : slash == 0        ? text("/")
                                            : path.substr(0, slash);
    const text name = slash == text::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return false;
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) // a folder, say, stands where the file should be
        return false;

    text temporary = folder + "/." + name + ".XXXXXX";
    // Made readable and writable by its owner only: a new record file holds passwords.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = !existed || ::fchmod(fd, old.st_mode & 07777) == 0;
    std::size_t written = 0;
    while (ok && written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return true;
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
