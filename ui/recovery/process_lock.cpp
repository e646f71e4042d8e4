// The one platform-specific file of the recovery: an exclusive lock the system releases when the
// process ends (flock on POSIX systems; a file opened without sharing on Windows).
#include "ui/recovery/process_lock.h"

#if defined(_WIN32)
#include <windows.h>

Process_Lock::Process_Lock(const std::filesystem::path& lock_file)
{
    HANDLE handle = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    Handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

Process_Lock::~Process_Lock()
{
    if (Handle)
        CloseHandle(static_cast<HANDLE>(Handle));
}

bool Process_Lock::Held() const
{
    return Handle != nullptr;
}

#else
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
    Descriptor = descriptor;
}

Process_Lock::~Process_Lock()
{
    if (Descriptor >= 0)
        ::close(Descriptor);   // closing drops the lock; the file stays for the next program
}

bool Process_Lock::Held() const
{
    return Descriptor >= 0;
}
#endif
