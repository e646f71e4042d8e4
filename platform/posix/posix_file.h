#pragma once
// Small pieces of the POSIX safe write shared by its files: an owned file descriptor, calls that
// retry on EINTR, whole reads and writes, flushes and the flock that keeps two saves of one file
// apart.

#include <cstddef>
#include <string>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

#include "platform/file_replace.h"

namespace platform::posix {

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

int Open_At(int folder, const char* name, int flags, mode_t mode = 0);
bool Write_All(int fd, const char* data, std::size_t size);
// The whole contents of an open file, read from its start; false on a read error.
bool Read_All(int fd, std::string& bytes);
// Puts `write`'s output on the file through a large buffer; false when either failed.
bool Write_Contents(int fd, const Writer& write);
bool Flush(int fd);

// Replaces the whole contents of an open file with `bytes` and flushes it. Room is reserved
// first, so a full disk is mostly caught before the first old byte is overwritten.
bool Overwrite(int fd, const std::string& bytes);

// The part of a file's name its temporaries and kept copies carry: the name itself, or for a long
// one its first bytes and a hash of the rest, so that the names made from it stay well within the
// 255 bytes a file name may have.
std::string Short_Name(const std::string& name);

enum class Lock_State { Held, Unsupported, Busy };

// An exclusive flock on the file, waited for a few seconds at most: an outside program that
// keeps a lock must not hang the save for ever. A file system without flock answers
// Unsupported, and the save goes on without the lock, as it would have to anyway.
Lock_State Lock(int fd);

}  // namespace platform::posix
