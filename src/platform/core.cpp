// The core services: the program's folder, the clipboard and message boxes.
#include "platform/core.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <filesystem>

namespace {

text& folder_override() {
    static text folder;
    return folder;
}

// The link that the system keeps to the running program's file.
constexpr const char* running_program_link = "/proc/self/exe";

text& program_link() {
    static text link = running_program_link;
    return link;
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
    // valid UTF-8). Without it (no /proc in a container or chroot, an error reading the link)
    // the folder is unknown: the empty text, never the current folder or the root.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(program_link(), error);
    if (error || !exe.is_absolute())
        return {};
    const text folder = without_trailing_separator(exe.parent_path().native());
    // A program in the root folder itself.
    return folder.empty() ? text("/") : folder;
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

void set_program_link_for_tests(const text& link) {
    program_link() = link.empty() ? text(running_program_link) : link;
}

void set_message_presenter(message_presenter p) {
    presenter() = std::move(p);
}

} // namespace platform
