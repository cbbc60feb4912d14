// The core library's services: the program's folder, the clipboard and message boxes (whole
// files: platform/files.h). Everything here runs on the UI thread.
#pragma once

#include "platform/files.h"
#include "platform/text.h"

#include <functional>

// The folder that holds the running program, without a trailing separator, as the file system's
// own bytes; the empty text when the system cannot tell which file the program runs from. The
// record file is this folder followed by "/Data.TXT".
text core_program_folder();

// Puts the text on the system clipboard; true when the clipboard then holds it.
bool core_set_clipboard_text(const text& s);

// Shows the text in a message box with one button that closes it, and waits for it to close.
void core_message_box(const text& message, int style = 0);

namespace platform {

// Test hooks: they change no behaviour of the program itself.
// Points core_program_folder at another folder; an empty text restores the real one.
void set_program_folder_for_tests(const text& folder);
// Reads the running program's path from this link instead of the system's; an empty text
// restores the system's.
void set_program_link_for_tests(const text& link);
// Replaces the message box: the presenter receives each message instead of a box being shown. An
// empty function restores the real box.
using message_presenter = std::function<void(const text& message, int style)>;
void set_message_presenter(message_presenter presenter);

} // namespace platform
