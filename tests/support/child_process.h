#pragma once
// Checks run in a child process, so that what they change in the process stays there: as the
// unprivileged user nobody when the tests run as root (as CI does), so that permission checks
// bite, or with a file size limit that makes writing fail as on a full disk. The check's answer
// comes back as the exit status; a child that could not be run or could not drop its privileges
// answers Child_Failed.

#include <csignal>
#include <cstdio>
#include <functional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr int Child_Failed = 255;
inline constexpr uid_t Nobody_Uid = 65534;
inline constexpr gid_t Nogroup_Gid = 65534;

// Runs check in a child process as it is (same user); answers its exit status.
inline int Run_In_Child(const std::function<int()>& check)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return Child_Failed;
    if (child == 0)
        ::_exit(check());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return Child_Failed;
    return WEXITSTATUS(status);
}

inline int Run_Unprivileged(const std::function<int()>& check)
{
    return Run_In_Child([&check] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nogroup_Gid) != 0 || ::setuid(Nobody_Uid) != 0))
            return Child_Failed;
        return check();
    });
}

// Lets this process's files grow to `limit` bytes only: writing past it fails as on a full disk.
inline void Limit_File_Size(rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
}
