// An exclusive lock the system releases when the process ends: flock.
#include "platform/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Process_Lock::Process_Lock(const std::filesystem::path& lock_file)
{
    const int descriptor = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return;
    }
    Native = descriptor;
}

Process_Lock::~Process_Lock()
{
    if (Native >= 0)
        ::close(Native);   // closing drops the lock; the file stays for the next program
}

bool Process_Lock::Held() const
{
    return Native >= 0;
}
