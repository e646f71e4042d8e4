/*
 * Each replacement checks its switch and, when the fault applies, sets errno and returns -1;
 * otherwise it makes the system call by number, since the library name would lead back here. The
 * two flags are read at every call, so a test can turn them on and off as it runs, while the
 * environment is read once for the process.
 */
#include "tests/safe_write/system_call_faults.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace system_call_faults {

bool No_Flock = false;
bool Folder_Flush_Fails = false;

namespace {

bool Unnamed_Temporaries_Fail()
{
    static const bool fail = std::getenv(No_Unnamed_Temporaries) != nullptr;
    return fail;
}

int Open_At(int folder, const char* path, int flags, va_list arguments)
{
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared. The mode is read only
    // for flags that need it, as fetching an absent argument is undefined.
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE && Unnamed_Temporaries_Fail()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

}  // namespace
}  // namespace system_call_faults

using namespace system_call_faults;

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = Open_At(folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

// The same call under its large-file name, which some builds use.
extern "C" int openat64(int folder, const char* path, int flags, ...) __attribute__((nothrow, alias("openat")));

extern "C" int flock(int fd, int operation)
{
    if (No_Flock) {
        errno = ENOLCK;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int fsync(int fd)
{
    struct stat status {};
    if (Folder_Flush_Fails && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
