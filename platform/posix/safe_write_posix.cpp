// Replaces a file's contents so that the named file holds either its old or its new contents,
// never a mixture, and so that writing through the name behaves as writing the file would.
//
// The POSIX implementation:
// - the name is followed through symbolic links to the file it finally names, which is written;
//   the links stay links;
// - that file must be a regular file this process may write (it is opened for writing first), or
//   be missing in an existing folder; else false before anything is written;
// - the new contents go into a temporary file in the same folder: an unnamed one (O_TMPFILE)
//   where the file system offers it, else one named ".<name>.<number>.tmp" and held under an
//   flock while its save runs. It gets the old file's mode, owner and group, is flushed (fsync),
//   renamed over the target, and the folder is flushed too;
// - an unnamed temporary vanishes with a killed save; a named one (also the short-lived name an
//   unnamed one is linked under just before the rename) is unlocked once its process is gone,
//   and the next save of that file removes it;
// - where no temporary can be made beside the target, or the target has several hard links, the
//   target is written in place (Write_In_Place says what that gives up).

#include "platform/file_replace.h"

#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string Random_Number()
{
    static thread_local std::minstd_rand generator(std::random_device{}());
    return std::to_string(generator());
}

// ".<name>.<number>.tmp", the name every temporary of a save of <name> has.
std::string Temporary_Name(const std::string& name)
{
    return "." + name + "." + Random_Number() + ".tmp";
}

bool Is_Temporary_Of(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size() - suffix.size(); ++i)
        if (entry[i] < '0' || entry[i] > '9')
            return false;
    return true;
}

}  // namespace

namespace {

// An open file descriptor, closed with its scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    bool Close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

int Open_At(int folder, const char* name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool Write_All(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A stream buffer on a file descriptor. A large buffer keeps the number of write calls low for
// big files; blocks larger than it go straight through.
class Fd_Buffer final : public std::streambuf {
public:
    explicit Fd_Buffer(int fd) : fd_(fd), buffer_(256 * 1024) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    bool Ok() const { return ok_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        const auto size = static_cast<std::size_t>(count);
        if (size <= static_cast<std::size_t>(epptr() - pptr())) {
            std::memcpy(pptr(), data, size);
            pbump(static_cast<int>(size));
            return count;
        }
        if (!Drain())
            return 0;
        if (size < buffer_.size())
            return xsputn(data, count);
        ok_ = Write_All(fd_, data, size);
        return ok_ ? count : 0;
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        ok_ = ok_ && Write_All(fd_, pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return ok_;
    }

    int fd_;
    std::vector<char> buffer_;
    bool ok_ = true;
};

bool Write_Contents(int fd, const Writer& write)
{
    Fd_Buffer buffer(fd);
    std::ostream out(&buffer);
    const bool written = write(out);
    out.flush();
    return written && out.good() && buffer.Ok();
}

bool Flush(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// An flock held by another process, waited for a few seconds at most: an outside program that
// keeps a lock must not hang the save for ever.
bool Lock(int fd)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The file a name finally stands for: symbolic links are followed, a relative one from the
// folder it lies in. A name that does not exist (also the end of a dangling link) is the answer.
bool Follow_Links(fs::path& path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::error_code error;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return false;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return false;   // a loop of links
}

// Removes the temporaries of earlier saves of `name` whose process is gone (their flock is free).
void Remove_Stale_Temporaries(int folder, const std::string& name)
{
    const int listing_fd = ::dup(folder);
    if (listing_fd < 0)
        return;
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing))
        if (Is_Temporary_Of(entry->d_name, name))
            stale.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& entry : stale) {
        Fd file(Open_At(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat status {};
        if (file && ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

// Creates a named temporary beside the target, locked. Another save's clean-up may remove a
// just-created file before its lock is taken; the file is then unlinked and a new name is tried.
Fd Make_Named_Temporary(int folder, const std::string& name, mode_t mode, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = Temporary_Name(name);
        Fd file(Open_At(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, mode));
        if (!file) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (::flock(file.Get(), LOCK_EX) != 0)
            return file;   // no locks on this file system: no clean-up can take it either
        struct stat status {};
        if (::fstat(file.Get(), &status) == 0 && status.st_nlink > 0)
            return file;
    }
    temporary.clear();
    return Fd();
}

// Gives an unnamed temporary a name beside the target so that it can be renamed over it.
bool Link_Unnamed(int file, int folder, const std::string& name, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = Temporary_Name(name);
        if (::linkat(file, "", folder, temporary.c_str(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return false;
}

// Writes the target's own inode, so its hard links, owner, group, mode and any extended
// attributes stay as they were. What this gives up against the temporary file: while the bytes
// are being written the file is neither old nor new, so a reader at that moment sees a mixture
// and a save killed (or a power cut) part way leaves it cut off or mixed. A full disk at least is
// caught before the first old byte is overwritten: the whole contents are made in memory and their
// room on the disk is reserved first.
bool Write_In_Place(int target, const Writer& write)
{
    std::ostringstream memory;
    if (!write(memory) || !memory)
        return false;
    const std::string bytes = std::move(memory).str();
    if (!Lock(target))   // two saves in place at once would mix their bytes
        return false;
#ifdef __linux__
    if (!bytes.empty()) {
        const int reserved = ::posix_fallocate(target, 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return false;
    }
#endif
    if (::lseek(target, 0, SEEK_SET) != 0 || !Write_All(target, bytes.data(), bytes.size()) ||
        ::ftruncate(target, static_cast<off_t>(bytes.size())) != 0)
        return false;
    return Flush(target);
}

enum class Outcome { Written, Failed, No_Temporary, Try_Named };

// One attempt through a temporary file: unnamed or named.
Outcome Write_Through_Temporary(int folder, const std::string& name, const struct stat* old, bool unnamed,
                                const Writer& write)
{
    // A new file gets what creating it directly would give (0666 less the umask); an existing
    // one's mode is set below, so its temporary starts closed to others.
    const mode_t mode = old ? 0600 : 0666;
    std::string temporary;
    Fd file;
#ifdef O_TMPFILE
    if (unnamed) {
        file = Fd(Open_At(folder, ".", O_TMPFILE | O_RDWR, mode));
        if (!file)
            return Outcome::Try_Named;   // a file system without unnamed temporaries, or no room
        if (::flock(file.Get(), LOCK_EX) != 0)
            return Outcome::Try_Named;
    }
#else
    if (unnamed)
        return Outcome::Try_Named;
#endif
    if (!unnamed) {
        file = Make_Named_Temporary(folder, name, mode, temporary);
        if (!file)
            return Outcome::No_Temporary;
    }
    const auto fail = [&](Outcome outcome) {
        if (!temporary.empty())
            ::unlinkat(folder, temporary.c_str(), 0);
        return outcome;
    };
    try {
        if (old) {
            // The owner where this process may set it (root), else at least the group; chown
            // clears set-id bits, so the mode comes after it.
            if (::fchown(file.Get(), old->st_uid, old->st_gid) != 0 &&
                ::fchown(file.Get(), static_cast<uid_t>(-1), old->st_gid) != 0) {
                // neither may be set: the new file is this user's, as a file created anew would be
            }
            if (::fchmod(file.Get(), old->st_mode & 07777) != 0)
                return fail(Outcome::Failed);
        }
        if (!Write_Contents(file.Get(), write) || !Flush(file.Get()))
            return fail(Outcome::Failed);
        if (unnamed && !Link_Unnamed(file.Get(), folder, name, temporary))
            return fail(Outcome::Try_Named);
        if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
            return fail(Outcome::Failed);
        temporary.clear();
        // The new file is in place now; only a flushed folder entry makes that last, so a
        // failure here (an I/O error) is still reported.
        return Flush(folder) ? Outcome::Written : Outcome::Failed;
    } catch (...) {
        return fail(Outcome::Failed);
    }
}

bool Write_Posix(const fs::path& named, const Writer& write)
{
    fs::path target = named;
    if (!Follow_Links(target))
        return false;
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
        return false;
    const fs::path folder_path = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Opening the target for writing is the permission check: a file the user may not write, a
    // read-only mount, a folder, a pipe or a device end the save here, before anything is written.
    Fd existing(Open_At(AT_FDCWD, target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY));
    struct stat old {};
    if (existing) {
        if (::fstat(existing.Get(), &old) != 0 || !S_ISREG(old.st_mode))
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    const struct stat* old_status = existing ? &old : nullptr;

    Fd folder(Open_At(AT_FDCWD, folder_path.c_str(), O_RDONLY | O_DIRECTORY));
    if (!folder)
        return existing && Write_In_Place(existing.Get(), write);
    if (existing && old.st_nlink > 1)   // a rename would cut the file off from its other names
        return Write_In_Place(existing.Get(), write);

    Remove_Stale_Temporaries(folder.Get(), name);
    Outcome outcome = Write_Through_Temporary(folder.Get(), name, old_status, true, write);
    if (outcome == Outcome::Try_Named)
        outcome = Write_Through_Temporary(folder.Get(), name, old_status, false, write);
    if (outcome == Outcome::No_Temporary)
        return existing && Write_In_Place(existing.Get(), write);
    return outcome == Outcome::Written;
}

}  // namespace

bool Replace_File(const fs::path& target, const Writer& write)
{
    return Write_Posix(target, write);
}

}  // namespace platform
