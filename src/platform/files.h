// Whole files: a file is read whole, and replaced whole only while it is still the file that this
// program last read or wrote. Everything here runs on the UI thread.
#pragma once

#include "platform/text.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

// The largest file that is read: anything bigger is not a list of records.
inline constexpr std::size_t largest_readable_file = std::size_t{1} << 30;

enum class read_result {
    read,    // the whole content is in hand
    missing, // no file at the path
    failed,  // a file is there but could not be read whole: not a regular file, too big, an error
};

// Reads the whole regular file at `path` into `content`, every byte as it stands (zero bytes
// too). Opening never blocks (a FIFO or a device is refused, not waited on). The outcome is
// remembered for core_write_file: a file read whole may later be replaced, one that failed never.
// The empty path names no file: its read fails, and nothing is ever written at it.
read_result core_read_file(const text& path, text& content);
// The whole content of a file; no bytes when it is missing or cannot be read whole.
byte_set core_read_file(const text& path);
// True when the last read of `path` found something there that it could not read whole.
bool core_read_failed(const text& path);
// Makes the file at `path` count as not read whole, as when its read failed: for a reader that
// could not keep what it read (memory ran out). It is then never replaced.
void core_set_read_failed(const text& path);

// Makes the bytes the file's whole new content. An existing file is replaced only when it is
// still the one last read whole or written here (same device, inode, size, modification and
// change time, and the same bytes, read again and compared by digest), and never when the user
// may not write it; where no file stands, one is made, and it never takes the place of a file that
// appeared meanwhile. A content larger than a read takes (largest_readable_file) is refused. A
// symbolic link is written through and stays a link. The content goes to a temporary file beside
// the file (readable by its owner only until it takes the file's mode), is flushed and renamed
// over it, all under a lock on the folder that other copies of the program take too. True on
// success; on failure the file on disk is as it was and no temporary file is left.
bool core_write_file(const text& path, std::string_view bytes);

// A file's new content, handed over piece by piece while it is written: the pieces go to the
// file a buffer at a time, so that a large content is never held whole in memory.
class file_content {
public:
    file_content(const file_content&) = delete;
    file_content& operator=(const file_content&) = delete;
    ~file_content();

    // Appends the bytes to the content.
    void append(std::string_view bytes) {
        if (bytes.size() > capacity - used_) {
            append_past_buffer(bytes);
        } else if (!bytes.empty()) { // an empty view may have no bytes to point at
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
    }

private:
    friend bool core_write_file(const text&, const std::function<void(file_content&)>&);
    struct output; // the file, and the count and digest of what went to it
    static constexpr std::size_t capacity = std::size_t{1} << 20;
    explicit file_content(int fd);
    void append_past_buffer(std::string_view bytes);
    // Writes what the buffer holds; false once any write has failed or the content is too large.
    bool flush();

    std::unique_ptr<output> out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// The same as core_write_file with the whole content, which `produce` hands over in pieces.
bool core_write_file(const text& path, const std::function<void(file_content&)>& produce);

// Removes the temporary files that interrupted writes of `path` left beside it. Files of any
// other name, and the temporary file of a write that another copy is making now, stay.
void core_remove_leftover_temporaries(const text& path);

namespace platform {

// Test hooks around the system calls that read and replace files; they change nothing for the
// program itself. Each step is one system call: `open` and `read` those of a read, `access` the
// check that the user may write the file, `write` and `sync` (fsync) those of the temporary file,
// `verify` the opening of the file about to be replaced for its second read, `rename` the one that
// puts the temporary file in its place, `sync_folder` the fsync of the folder after it.
enum class file_step { open, read, access, write, sync, verify, rename, sync_folder };
// Given the step about to run, the error number to fail its call with (the call is then not
// made), or 0 to let it run.
using file_fault = std::function<int(file_step)>;
// An empty function removes the hook.
void set_file_fault_for_tests(file_fault fault);
// Told of each call that reached the system, whatever it returned, once it has returned.
using file_call_observer = std::function<void(file_step)>;
// An empty function removes the observer.
void set_file_call_observer_for_tests(file_call_observer observer);
// Cuts the times that files show to whole seconds, as a file system such as FAT keeps them, so
// that a change made within the same second shows no new time.
void set_whole_second_times_for_tests(bool whole_seconds);

} // namespace platform
