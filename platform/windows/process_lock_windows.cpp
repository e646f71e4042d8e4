// An exclusive lock the system releases when the process ends: the lock file opened without
// sharing.
#include "platform/process_lock.h"

#include <windows.h>

Process_Lock::Process_Lock(const std::filesystem::path& lock_file)
{
    HANDLE handle = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        Native = reinterpret_cast<std::intptr_t>(handle);
}

Process_Lock::~Process_Lock()
{
    if (Native != -1)
        CloseHandle(reinterpret_cast<HANDLE>(Native));
}

bool Process_Lock::Held() const
{
    return Native != -1;
}

