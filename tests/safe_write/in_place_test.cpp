// Saves that have to write the file itself, because no temporary can stand for it: they keep a
// copy of the old bytes until the new ones are flushed, so a kill leaves the old or the new file.
// Cases as another user run in a child as nobody; mounts in a mount namespace of the child's own.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "safe_write/safe_write.h"
#include "tests/safe_write/safe_write_fixture.h"
#include "tests/safe_write/system_call_faults.h"
#include "tests/support/child_process.h"

namespace {

using safe_write::Save_State;

constexpr int Not_Set_Up = 200;
const int Written_In_Place = Answer_Code(Save_State::Written, true);

class In_Place : public Safe_Write {
protected:
    fs::path file() const { return dir / "p.prj"; }
    int Save_New() const { return Answer_Code(safe_write::Save_File(file(), New_Contents)); }
    std::string Copy_Beside() const { return ".p.prj." + std::to_string(Inode(file())) + ".old"; }
};

TEST_F(In_Place, Written_In_Place_With_A_Kept_Copy_Where_No_Temporary_Can_Stand_For_The_File)
{
    const fs::perms open_folder = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
    const fs::perms shared_file = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    struct Case {
        const char* what;
        bool needs_root;
        std::function<void()> prepare;
        std::function<int()> save;   // in a child: the answer, or Not_Set_Up
        std::set<std::string> entries;
        std::string written = "p.prj";   // "": checked in the child, on a file system that goes with it
    };
    const Case cases[] = {
        {"a folder nobody may not create files in: the copy goes to the shared folder", true,
         [&] {
             fs::permissions(file(), shared_file);
             fs::permissions(dir, open_folder);
         },
         [&] { return Run_Unprivileged([&] { return Save_New(); }); }, {"p.prj"}},
        {"a second hard link", false, [&] { fs::create_hard_link(file(), dir / "other.prj"); },
         [&] { return Save_New(); }, {"other.prj", "p.prj"}},
        {"another user's file in a shared folder: its owner stays", true,
         [&] {
             fs::permissions(file(), shared_file);
             ASSERT_EQ(::chown(file().c_str(), 0, Nogroup_Gid), 0);
         },
         [&] { return Run_Unprivileged([&] { return Save_New(); }); }, {"p.prj"}},
        {"a sticky shared folder, where the rename is refused", true,
         [&] {
             fs::permissions(file(), shared_file);
             fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
         },
         [&] { return Run_Unprivileged([&] { return Save_New(); }); }, {"p.prj"}},
        {"the file is a mount point (EBUSY on the rename)", true, [&] { Put(dir / "mounted.prj", Old_Contents); },
         [&] {
             if (!Private_Mounts() || ::mount((dir / "mounted.prj").c_str(), file().c_str(), nullptr, MS_BIND, nullptr) != 0)
                 return Not_Set_Up;
             return Save_New();
         },
         {"mounted.prj", "p.prj"}, "mounted.prj"},
        {"a file system without flock, a second hard link", false,
         [&] { fs::create_hard_link(file(), dir / "other.prj"); },
         [&] {
             system_call_faults::No_Flock = true;
             return Save_New();
         },
         {"other.prj", "p.prj"}},
        {"a file system without free inodes: the copy goes to the shared folder", true, [] {},
         [&] {
             const fs::path small = dir / "small";
             fs::create_directory(small);
             if (!Private_Mounts() || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "nr_inodes=16,size=1m") != 0)
                 return Not_Set_Up;
             Put(small / "p.prj", Old_Contents);
             for (int i = 0; ::open((small / std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600) >= 0; ++i) {
             }
             const int answer = Answer_Code(safe_write::Save_File(small / "p.prj", New_Contents));
             return Read(small / "p.prj") == New_Contents && !Copy_In_Shared_Folder(small / "p.prj") ? answer : 0;
         },
         {"p.prj", "small"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(dir, fs::perms::all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        if (c.needs_root && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": not root, so neither another user nor a mount\n";
            continue;
        }
        Put(file(), Old_Contents);
        c.prepare();
        const fs::path written = dir / c.written;
        struct stat before {};
        ::stat(written.c_str(), &before);

        const int answer = Run_In_Child(c.save);
        fs::permissions(dir, fs::perms::all);
        if (answer == Not_Set_Up) {
            std::cout << "[ SKIPPED  ] " << c.what << ": this process may not make a mount namespace\n";
            continue;
        }
        EXPECT_EQ(answer, Written_In_Place);
        EXPECT_EQ(Entries(), c.entries);
        if (c.written.empty())
            continue;
        struct stat after {};
        ASSERT_EQ(::stat(written.c_str(), &after), 0);
        EXPECT_EQ(Read(written), New_Contents);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(Copy_In_Shared_Folder(written));
    }
}

TEST_F(In_Place, A_Copy_A_Killed_Save_Kept_Is_Put_Back_By_A_Reader_Or_Used_By_The_Next_Save)
{
    const std::string mixed = "the new conteold contents\n";   // what a kill part way leaves
    struct Case {
        const char* what;
        bool second_link;
        bool in_shared_folder;
        bool copy_of_another_user;
        bool save;   // else a reader restores
        bool full_disk;   // the save fails after the kept copy is taken up
        bool answer;
        std::string contents;   // of the file afterwards
        bool copy_left;
    };
    const Case cases[] = {
        {"a reader puts it back", true, false, false, false, false, true, Old_Contents, false},
        {"a reader puts back one from the shared folder", true, true, false, false, false, true, Old_Contents, false},
        {"the next save in place keeps it as its copy, then removes it", true, false, false, true, false, true,
         New_Contents, false},
        {"the next save in place, failing on a full disk, puts its contents back", true, false, false, true, true,
         false, Old_Contents, false},
        {"the next save through a temporary removes it", false, false, false, true, false, true, New_Contents, false},
        {"a copy another user put there is never used", true, false, true, false, false, false, mixed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Put(file(), mixed);
        if (c.second_link)
            fs::create_hard_link(file(), dir / "other.prj");
        struct stat status {};
        ::stat(file().c_str(), &status);
        const fs::path copy = c.in_shared_folder ? fs::path("/var/tmp") / ("corvane-" + std::to_string(::geteuid()) + "-" +
                                                                          std::to_string(status.st_dev) + "-" +
                                                                          std::to_string(status.st_ino) + ".old")
                                                 : dir / Copy_Beside();
        Put(copy, Old_Contents);
        ::chmod(copy.c_str(), 0600);
        if (c.copy_of_another_user && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": not root, so the copy cannot be another user's\n";
            fs::remove(copy);
            continue;
        }
        if (c.copy_of_another_user) {
            ASSERT_EQ(::chown(copy.c_str(), Nobody_Uid, Nogroup_Gid), 0);
        }

        const std::string big(64 * 1024, 'n');
        const bool answer = Run_In_Child([&] {
            if (c.full_disk)
                Limit_File_Size(4096);
            return (c.save ? safe_write::Write_File(file(), c.full_disk ? big : New_Contents)
                           : safe_write::Restore_Interrupted_Save(file())) ? 1 : 0;
        }) == 1;
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Read(file()), c.contents);
        if (c.second_link) {
            EXPECT_EQ(Read(dir / "other.prj"), c.contents);
        }
        EXPECT_EQ(fs::exists(copy), c.copy_left);
        fs::remove(copy);
    }
    // Nothing to put back: a reader's call changes nothing.
    const std::string before = Read(file());
    EXPECT_FALSE(safe_write::Restore_Interrupted_Save(file()));
    EXPECT_FALSE(safe_write::Restore_Interrupted_Save(dir / "missing.prj"));
    EXPECT_EQ(Read(file()), before);
    EXPECT_FALSE(fs::exists(dir / "missing.prj"));
}

TEST_F(In_Place, An_In_Place_Save_Waits_While_Another_Holds_The_File)
{
    Put(file(), Old_Contents);
    fs::create_hard_link(file(), dir / "other.prj");
    const int held = ::open(file().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::fflush(nullptr);
    const pid_t saver = ::fork();
    if (saver == 0) {
        ::close(held);   // the child's copy of the parent's descriptor would hold the lock too
        ::_exit(Save_New());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Read(file()), Old_Contents) << "written while another save held the file";
    ::close(held);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == Written_In_Place);
    EXPECT_EQ(Read(file()), New_Contents);
}

// Contents of one save in the kill loop: big enough that a save takes a while, each one
// different throughout, so that a mixture of two shows.
std::string Version(int number)
{
    std::string bytes(1024 * 1024, static_cast<char>('a' + number % 26));
    const std::string mark = "version " + std::to_string(number) + "\n";
    for (std::size_t at = 0; at + mark.size() <= bytes.size(); at += 4096)
        bytes.replace(at, mark.size(), mark);
    return bytes;
}

struct Kill_Figures {
    int kills = 0, with_copy = 0, restored = 0, finished = 0, lost = 0;
};

// Saves of `file`, which has a second name, killed (SIGKILL) at random moments; after every kill
// the file, once a reader restored it, must hold one complete version: the last one a save
// finished, or one a killed save was writing. Now and then the next save runs straight on
// without the reader, on top of the copy the killed one left. Every other kill comes at a random
// moment within the time a save takes (shorter after a save that finished first), the others
// at random soon after the copy of the old bytes began to be made, or was complete.
Kill_Figures Kill_Saves(const fs::path& file, int kills_wanted)
{
    const fs::path other = file.parent_path() / "other.prj";
    Safe_Write::Put(file, Version(0));
    fs::create_hard_link(file, other);
    const auto start = std::chrono::steady_clock::now();
    safe_write::Write_File(file, Version(0));
    double longest = static_cast<double>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    struct stat status {};
    ::stat(file.c_str(), &status);
    const fs::path copy = file.parent_path() / (".p.prj." + std::to_string(status.st_ino) + ".old");
    const fs::path part = file.parent_path() / (".p.prj." + std::to_string(status.st_ino) + ".part");
    const auto spin = [](double microseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::micro>(microseconds);
        while (std::chrono::steady_clock::now() < until) {
        }
    };

    std::minstd_rand random(12345);
    std::set<int> possible{0};   // versions the file may hold complete
    Kill_Figures figures;
    for (int number = 1; figures.kills < kills_wanted && number < kills_wanted * 10; ++number) {
        possible.insert(number);
        std::fflush(nullptr);
        const pid_t saver = ::fork();
        if (saver == 0)
            ::_exit(safe_write::Write_File(file, Version(number)) ? 0 : 1);
        if (number % 2 == 0) {   // at any moment
            std::this_thread::sleep_for(std::chrono::microseconds(
                static_cast<long>(std::uniform_real_distribution<double>(0, longest)(random))));
        } else {   // soon after the copy began to be made, or was complete
            const fs::path& seen = number % 4 == 1 ? part : copy;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            siginfo_t ended{};
            while (!fs::exists(seen) && std::chrono::steady_clock::now() < give_up &&
                   ::waitid(P_PID, static_cast<id_t>(saver), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   ended.si_pid == 0) {
            }
            spin(std::uniform_real_distribution<double>(0, 200)(random));
        }
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        if (!WIFSIGNALED(status)) {
            ++figures.finished;
            if (number % 2 == 0)
                longest = std::max(50.0, longest * 0.8);
            possible = {number};
            continue;
        }
        ++figures.kills;
        if (number % 2 == 0)
            longest *= 1.05;
        figures.with_copy += fs::exists(copy) ? 1 : 0;
        if (number % 5 == 0)   // the next save goes on from here
            continue;
        figures.restored += safe_write::Restore_Interrupted_Save(file) ? 1 : 0;
        const std::string now = Safe_Write::Read(file);
        int found = -1;
        for (int candidate : possible)
            if (now == Version(candidate))
                found = candidate;
        if (found < 0 || Safe_Write::Read(other) != now) {
            ++figures.lost;
            std::cout << "after kill " << figures.kills << " the file is no complete version\n";
            Safe_Write::Put(file, Version(number));
            found = number;
        }
        possible = {found};
    }
    return figures;
}

// The kill loop, on a memory file system of its own where one can be mounted: the kills test the
// order of the steps, which a disk does not change, and without waiting for flushes a few
// seconds hold a few hundred kills. CORVANE_KILL_LOOP sets the number of kills and
// CORVANE_KILL_LOOP_ON_DISK=1 runs it in the scratch folder on the disk.
TEST_F(In_Place, Killed_In_Place_Saves_Always_Leave_A_Complete_Version)
{
    const char* wanted = std::getenv("CORVANE_KILL_LOOP");
    const int kills_wanted = wanted ? std::atoi(wanted) : 250;
    const bool on_disk = std::getenv("CORVANE_KILL_LOOP_ON_DISK") != nullptr;
    const fs::path figures_file = dir / "figures";
    const fs::path folder = dir / "loop";
    fs::create_directory(folder);
    const int run = Run_In_Child([&] {
        const bool in_memory = !on_disk && Private_Mounts() &&
                               ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") == 0;
        const Kill_Figures figures = Kill_Saves(folder / "p.prj", kills_wanted);
        std::ofstream(figures_file) << figures.kills << ' ' << figures.with_copy << ' ' << figures.restored << ' '
                                    << figures.finished << ' ' << figures.lost;
        safe_write::Write_File(folder / "p.prj", Version(1));   // takes up a copy the last kill left
        const bool clean = Entries_Of(folder) == std::set<std::string>{"other.prj", "p.prj"};
        return (in_memory ? 2 : 0) + (clean ? 1 : 0);
    });
    Kill_Figures figures;
    std::ifstream(figures_file) >> figures.kills >> figures.with_copy >> figures.restored >> figures.finished >>
        figures.lost;
    std::cout << "[   INFO   ] " << (run & 2 ? "in memory: " : "on the disk: ") << figures.kills << " kills ("
              << figures.with_copy << " left a kept copy, " << figures.restored << " restored by a reader), "
              << figures.finished << " saves finished first, " << figures.lost << " files lost\n";
    EXPECT_EQ(run & 1, 1) << "files left beside after the next save";
    EXPECT_EQ(figures.lost, 0);
    EXPECT_GE(figures.kills, kills_wanted);
    EXPECT_GE(figures.with_copy, kills_wanted / 10) << "too few kills landed while the new bytes were written";
}

}  // namespace
