// Whole files: reading without blocking or unbounded allocation, and replacing a file only while
// it is the one this program knows, under a folder lock, by temporary file, flush and rename.
// Paths stay the file system's own bytes throughout (a folder name need not be UTF-8).
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <xxhash.h>

namespace {

// What this program last saw of a path.
struct known_file {
    enum kind_t {
        missing, // no file there, or a path never looked at
        unread,  // something there that was not read whole: never to be replaced
        present, // a file read whole or written here, with its identity
    } kind = missing;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The change time: set by the system on every change, and no program can set it back.
    timespec changed{};
    // A digest of the bytes read or written: a change that leaves every time as it was (a file
    // system that keeps whole seconds, a program that puts the times back) still shows.
    XXH64_hash_t digest = 0;
};

std::unordered_map<text, known_file>& known_files() {
    static std::unordered_map<text, known_file> files;
    return files;
}

bool& whole_second_times() {
    static bool whole_seconds = false;
    return whole_seconds;
}

known_file identity_of(const struct stat& info) {
    known_file identity{known_file::present, info.st_dev,  info.st_ino,
                        info.st_size,        info.st_mtim, info.st_ctim};
    if (whole_second_times())
        identity.modified.tv_nsec = identity.changed.tv_nsec = 0;
    return identity;
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Device, inode, size and both times; the digest is compared apart, from the bytes.
bool same_identity(const known_file& a, const known_file& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           same_time(a.modified, b.modified) && same_time(a.changed, b.changed);
}

// A digest of bytes handed over piece by piece.
class digest {
public:
    digest() : state_(XXH3_createState()) {
        if (!state_)
            throw std::bad_alloc();
        XXH3_64bits_reset(state_.get());
    }
    void add(const char* bytes, std::size_t size) { XXH3_64bits_update(state_.get(), bytes, size); }
    XXH64_hash_t value() const { return XXH3_64bits_digest(state_.get()); }
    static XXH64_hash_t of(std::string_view bytes) {
        return XXH3_64bits(bytes.data(), bytes.size());
    }

private:
    struct free_state {
        void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
    };
    std::unique_ptr<XXH3_state_t, free_state> state_;
};

platform::file_fault& fault_hook() {
    static platform::file_fault hook;
    return hook;
}

platform::file_call_observer& call_observer() {
    static platform::file_call_observer observer;
    return observer;
}

// Makes the system call of a step, `call(arguments...)`, through the test hooks: the fault hook
// may fail it instead (errno set, -1 given, the call not made); a call made is told to the
// observer, with errno kept as the call left it. `call` is the system's function itself, so that
// what the observer is told of is the call.
template <class Call, class... Arguments>
auto system_call(platform::file_step step, Call call, Arguments... arguments)
    -> decltype(call(arguments...)) {
    static_assert(std::is_function_v<std::remove_pointer_t<Call>>, "a function of the system");
    if (fault_hook()) {
        if (const int error = fault_hook()(step); error != 0) {
            errno = error;
            return -1;
        }
    }
    const auto result = call(arguments...);
    if (call_observer()) {
        const int error = errno;
        call_observer()(step);
        errno = error;
    }
    return result;
}

class descriptor {
public:
    explicit descriptor(int fd) : fd_(fd) {}
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    ~descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now; false when the close reports an error (a write that did not reach the disk).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

struct folder_and_name {
    text folder;
    text name;
};

folder_and_name split_path(const text& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == text::npos)
        return {".", path};
    return {slash == 0 ? text("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// `path` with every symbolic link at its end followed, so that a write replaces the link's target
// and the link stays; a link to nowhere gives the path it names. Empty after too many links or
// an error.
std::optional<text> follow_links(text path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? std::optional<text>(path) : std::nullopt;
        if (!S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof target)
            return std::nullopt;
        const std::string_view next(target, static_cast<std::size_t>(length));
        if (next.front() == '/') {
            path = next;
        } else {
            path = split_path(path).folder;
            path += '/';
            path += next;
        }
    }
    return std::nullopt;
}

// Takes the folder's lock, waiting a while for another copy of the program that is writing.
bool lock_folder(int folder_fd) {
    using clock = std::chrono::steady_clock;
    const auto give_up = clock::now() + std::chrono::seconds(10);
    for (;;) {
        if (::flock(folder_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A write's temporary file: the file's name behind a dot, a mark of this program and six
// letters or digits (mkostemp's).
constexpr std::string_view temporary_mark = ".qinghe-save.";
constexpr std::size_t temporary_letters = 6;

text temporary_prefix(const text& name) {
    return "." + name + text(temporary_mark);
}

bool is_temporary_of(std::string_view entry, const text& name) {
    const text prefix = temporary_prefix(name);
    if (entry.size() != prefix.size() + temporary_letters || !entry.starts_with(prefix))
        return false;
    for (const char c : entry.substr(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Whether the folder's entry `name` may be written: nothing stands there (nothing can be lost,
// and the rename will not take the place of a file that appears meanwhile), or the file that
// this program last saw at that path. `exists` tells whether anything stands there now, `now`
// what.
bool may_write(int folder_fd, const text& name, const known_file& known, bool& exists,
               struct stat& now) {
    exists = ::fstatat(folder_fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists)
        return errno == ENOENT;
    return known.kind == known_file::present && S_ISREG(now.st_mode) &&
           same_identity(identity_of(now), known);
}

// Whether the file `name` in the folder holds exactly the bytes this program last read or wrote
// there: read again, a `buffer` at a time, and compared by length and digest. Called under the
// folder's lock, once the identity has matched (a file of another size is never read).
bool same_content(int folder_fd, const text& name, const known_file& known, char* buffer,
                  std::size_t piece) {
    const descriptor fd(system_call(platform::file_step::verify, ::openat, folder_fd, name.c_str(),
                                    O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_ino != known.inode || info.st_dev != known.device)
        return false;
    digest sum;
    off_t length = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        sum.add(buffer, static_cast<std::size_t>(n));
        length += n;
        if (length > known.size)
            return false;
    }
    return length == known.size && sum.value() == known.digest;
}

// Writes every byte; false on the first error.
bool write_all(int fd, const char* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n =
            system_call(platform::file_step::write, ::write, fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Puts the temporary file in the file's place. A file that stood there is replaced; where none
// stood, none that appeared meanwhile is.
bool put_in_place(int folder_fd, const text& temporary, const text& name, bool replace) {
    if (replace)
        return system_call(platform::file_step::rename, ::renameat, folder_fd, temporary.c_str(),
                           folder_fd, name.c_str()) == 0;
    if (system_call(platform::file_step::rename, ::renameat2, folder_fd, temporary.c_str(),
                    folder_fd, name.c_str(), unsigned{RENAME_NOREPLACE}) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a hard link fails just the same when the name is taken.
    if (::linkat(folder_fd, temporary.c_str(), folder_fd, name.c_str(), 0) != 0)
        return false;
    ::unlinkat(folder_fd, temporary.c_str(), 0);
    return true;
}

enum class attempt { done, missing, failed, changed };

// One read of the whole file. `changed` when the file changed while it was read.
attempt read_once(const text& path, text& content, known_file& identity) {
    const descriptor fd(system_call(platform::file_step::open, ::open, path.c_str(),
                                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT ? attempt::missing : attempt::failed;
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size < 0 ||
        static_cast<std::size_t>(before.st_size) > largest_readable_file)
        return attempt::failed;

    // Room for one byte more than the file holds, so that its end shows without a second buffer.
    // A file that reports no size (some system files) is read on to its end, within the limit.
    content.resize(std::max<std::size_t>(static_cast<std::size_t>(before.st_size) + 1, 4096));
    std::size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            if (content.size() > largest_readable_file)
                return attempt::failed;
            content.resize(std::min(content.size() * 2, largest_readable_file + 1));
        }
        const ssize_t n = system_call(platform::file_step::read, ::read, fd.get(),
                                      content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return attempt::failed;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);

    struct stat after {};
    if (::fstat(fd.get(), &after) != 0)
        return attempt::failed;
    identity = identity_of(after);
    identity.digest = digest::of(content);
    return same_identity(identity_of(before), identity) ? attempt::done : attempt::changed;
}

} // namespace

read_result core_read_file(const text& path, text& content) {
    known_file& known = known_files()[path];
    if (path.empty()) {
        // No path is no file, and not a missing one either: nothing may be made in its place.
        content.clear();
        known = {known_file::unread};
        return read_result::failed;
    }
    // A file that another program is writing right now may take a second look.
    for (int tries = 0; tries < 3; ++tries) {
        known_file identity;
        attempt outcome = attempt::failed;
        try {
            outcome = read_once(path, content, identity);
        } catch (const std::bad_alloc&) {
            // Not enough memory for the whole file: a failed read, like any other.
        }
        if (outcome == attempt::done) {
            known = identity;
            return read_result::read;
        }
        if (outcome == attempt::missing) {
            content.clear();
            known = {known_file::missing};
            return read_result::missing;
        }
        if (outcome == attempt::failed)
            break;
    }
    content.clear();
    content.shrink_to_fit();
    known = {known_file::unread};
    return read_result::failed;
}

byte_set core_read_file(const text& path) {
    text content;
    core_read_file(path, content);
    return byte_set(content.begin(), content.end());
}

bool core_read_failed(const text& path) {
    const auto found = known_files().find(path);
    return found != known_files().end() && found->second.kind == known_file::unread;
}

void core_set_read_failed(const text& path) {
    known_files()[path] = {known_file::unread};
}

// Where a content's bytes go: the temporary file, with their count and digest.
struct file_content::output {
    explicit output(int fd) : fd(fd) {}

    // Writes the bytes on; false once a write has failed or the content has grown past what a
    // read takes (a file that the next start could not read is never written).
    bool write(const char* bytes, std::size_t size) {
        if (failed)
            return false;
        if (size > largest_readable_file - total) {
            errno = EFBIG;
            failed = true;
            return false;
        }
        total += size;
        sum.add(bytes, size);
        failed = !write_all(fd, bytes, size);
        return !failed;
    }

    int fd;
    digest sum;
    std::size_t total = 0;
    bool failed = false;
};

file_content::file_content(int fd)
    : out_(std::make_unique<output>(fd)), buffer_(new char[capacity]) {}

file_content::~file_content() = default;

void file_content::append_past_buffer(std::string_view bytes) {
    if (!flush())
        return;
    if (bytes.size() >= capacity) {
        // Written where it lies: a large piece is not copied.
        out_->write(bytes.data(), bytes.size());
        return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

bool file_content::flush() {
    const bool ok = used_ == 0 ? !out_->failed : out_->write(buffer_.get(), used_);
    used_ = 0;
    return ok;
}

bool core_write_file(const text& path, std::string_view bytes) {
    return core_write_file(path, [bytes](file_content& content) { content.append(bytes); });
}

namespace {

// Removes the temporary file when it goes out of scope, unless it was put in place.
class temporary_file {
public:
    temporary_file(int folder_fd, text name) : folder_fd_(folder_fd), name_(std::move(name)) {}
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;
    ~temporary_file() {
        if (!name_.empty())
            ::unlinkat(folder_fd_, name_.c_str(), 0);
    }
    const text& name() const { return name_; }
    void keep() { name_.clear(); }

private:
    int folder_fd_;
    text name_;
};

bool synced(int fd, platform::file_step step) {
    return system_call(step, ::fsync, fd) == 0;
}

} // namespace

bool core_write_file(const text& path, const std::function<void(file_content&)>& produce) {
    const std::optional<text> target = follow_links(path);
    if (!target)
        return false;
    const auto [folder, name] = split_path(*target);
    if (name.empty())
        return false;
    known_file& known = known_files()[path];

    // The lock is held from the check to the rename: copies of the program take turns.
    const descriptor folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_fd || !lock_folder(folder_fd.get()))
        return false;
    bool exists = false;
    struct stat old {};
    if (!may_write(folder_fd.get(), name, known, exists, old))
        return false;
    if (exists && system_call(platform::file_step::access, ::faccessat, folder_fd.get(),
                              name.c_str(), W_OK, AT_EACCESS) != 0)
        return false;

    try {
        // Readable and writable by the owner only while it is written: it holds passwords.
        text temporary = folder + "/" + temporary_prefix(name) + text(temporary_letters, 'X');
        descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
        if (!fd)
            return false;
        temporary_file written_file(folder_fd.get(), split_path(temporary).name);
        file_content content(fd.get());
        produce(content);
        struct stat written {};
        bool ok = content.flush() && synced(fd.get(), platform::file_step::sync) &&
                  (!exists || ::fchmod(fd.get(), old.st_mode & 07777) == 0) &&
                  ::fstat(fd.get(), &written) == 0;
        ok = fd.close() && ok;
        // Looked at once more just before the rename, the bytes too, so that a program that does
        // not take the lock and wrote while the content was being written is not overwritten.
        // The content's buffer, written out, serves for reading the file again: memory already
        // in use costs nothing to touch again, where fresh memory does.
        ok = ok && may_write(folder_fd.get(), name, known, exists, old) &&
             (!exists || same_content(folder_fd.get(), name, known, content.buffer_.get(),
                                      file_content::capacity)) &&
             put_in_place(folder_fd.get(), written_file.name(), name, exists);
        if (!ok)
            return false;
        written_file.keep();
        // The rename reaches the disk with the folder.
        synced(folder_fd.get(), platform::file_step::sync_folder);
        // The file's identity as it stands now (a rename sets its time of change). Should another
        // program have taken the name already, that file is not ours to replace.
        struct stat now {};
        if (::fstatat(folder_fd.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == written.st_dev && now.st_ino == written.st_ino) {
            known = identity_of(now);
            known.digest = content.out_->sum.value();
        } else {
            known = {known_file::unread};
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false; // the temporary file is gone with its guard
    }
}

void core_remove_leftover_temporaries(const text& path) {
    if (path.empty())
        return;
    const std::optional<text> target = follow_links(path);
    if (!target)
        return;
    const auto [folder, name] = split_path(*target);
    const descriptor folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A copy of the program that holds the lock is writing: its temporary file is no leftover.
    if (!folder_fd || ::flock(folder_fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    const int listing_fd = ::dup(folder_fd.get());
    DIR* listing = listing_fd < 0 ? nullptr : ::fdopendir(listing_fd);
    if (!listing) {
        if (listing_fd >= 0)
            ::close(listing_fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info {};
        if (is_temporary_of(entry->d_name, name) &&
            ::fstatat(folder_fd.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(folder_fd.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

namespace platform {

void set_file_fault_for_tests(file_fault fault) {
    fault_hook() = std::move(fault);
}

void set_file_call_observer_for_tests(file_call_observer observer) {
    call_observer() = std::move(observer);
}

void set_whole_second_times_for_tests(bool whole_seconds) {
    whole_second_times() = whole_seconds;
}

} // namespace platform
