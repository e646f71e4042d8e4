/*
 * Does the descriptor-level work of a save: opening, locking, reading, writing and flushing.
 * Write_Contents and Overwrite both send their bytes through Write_All, but only Overwrite ends
 * with an fsync, so after Write_Contents the caller still has to call Flush. Failures come back as
 * return values.
 */
#include "platform/posix/posix_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>

#include "platform/sink_buffer.h"

namespace platform::posix {

int Open_At(int folder, const char* name, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A write may take only part: of 10 bytes with 4 taken, the loop goes on with the other 6. Zero
// counts as failure, so it cannot spin.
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

bool Read_All(int fd, std::string& bytes)
{
    bytes.clear();
    char block[64 * 1024];
    for (off_t offset = 0;;) {
        // pread leaves the descriptor's own position alone.
        const ssize_t got = ::pread(fd, block, sizeof block, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(block, static_cast<std::size_t>(got));
        offset += got;
    }
}

namespace {

}  // namespace

bool Write_Contents(int fd, const Writer& write)
{
    Sink_Buffer buffer([fd](const char* data, std::size_t size) { return Write_All(fd, data, size); });
    std::ostream out(&buffer);
    const bool written = write(out);
    // An error may show only when the buffered rest goes out, so flush before testing.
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

bool Overwrite(int fd, const std::string& bytes)
{
#ifdef __linux__
    if (!bytes.empty()) {
        // Returns the error instead of setting errno; the two codes let through mean reserving is
        // not possible here, not that space ran out.
        const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return false;
    }
#endif
    // Truncating last cuts off the old tail when the new contents are shorter.
    return ::lseek(fd, 0, SEEK_SET) == 0 && Write_All(fd, bytes.data(), bytes.size()) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && Flush(fd);
}

std::string Short_Name(const std::string& name)
{
    constexpr std::size_t Longest = 200;
    if (name.size() <= Longest)
        return name;
    std::size_t cut = 180;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)   // not inside a UTF-8 character
        --cut;
    // Runs over the whole name, so long names with the same beginning still differ. The result has
    // at most 180 + 1 + 16 = 197 bytes.
    std::uint64_t hash = 14695981039346656037ULL;   // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name.substr(0, cut) + "~" + hex;
}

Lock_State Lock(int fd)
{
    // 500 tries 10 ms apart make about 5 seconds.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Lock_State::Held;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP || errno == EINVAL || errno == ENOSYS)
            return Lock_State::Unsupported;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Lock_State::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Lock_State::Busy;
}

}  // namespace platform::posix
