#pragma once
// A lock on a file that the operating system holds for this process and drops when the process
// ends, however it ends: a lock found free therefore means that no running program holds it.

#include <cstdint>
#include <filesystem>

class Process_Lock {
public:
    // Tries once, without waiting; Held() tells whether the lock is ours.
    explicit Process_Lock(const std::filesystem::path& lock_file);
    ~Process_Lock();
    Process_Lock(const Process_Lock&) = delete;
    Process_Lock& operator=(const Process_Lock&) = delete;

    bool Held() const;

private:
    // The descriptor (POSIX) or handle (Windows) that holds the lock; -1 when none is held.
    std::intptr_t Native = -1;
};
