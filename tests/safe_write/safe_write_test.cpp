// The safe-write routine against real files in a scratch folder. Permission cases run in a child
// process as the user nobody, since the tests run as root in CI, where permissions do not bite.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "safe_write/safe_write.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

const std::string Old_Contents = "the old contents\n";
const std::string New_Contents = "the new contents, longer than the old ones\n";

class Safe_Write : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("corvane_safe_write_" + std::to_string(::getpid()) + "_" + std::string(info->name()));
        Make_Writable(dir);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);   // nobody works here too
    }
    void TearDown() override
    {
        Make_Writable(dir);
        fs::remove_all(dir);
    }

    static void Make_Writable(const fs::path& folder)
    {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            return;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            if (entry.is_directory(error))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }

    static void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
};

// Writes `size` bytes, then stops the process dead, as a kill during a save would.
safe_write::Writer Killed_After(std::size_t size)
{
    return [size](std::ostream& out) {
        out << std::string(size, 'k');
        out.flush();
        std::raise(SIGKILL);
        return true;
    };
}

TEST_F(Safe_Write, Links_Are_Followed_To_The_File_They_Name_And_Stay_Links)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;   // name, what it points at
        bool target_exists;
    };
    const Case cases[] = {
        {"absolute link", {{"link.prj", (dir / "real.prj").string()}}, true},
        {"relative link into a sub-folder", {{"link.prj", "sub/real.prj"}}, true},
        {"chain of two links", {{"link.prj", "middle.prj"}, {"middle.prj", "sub/real.prj"}}, true},
        {"dangling link: its target is created", {{"link.prj", "sub/real.prj"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "sub");
        for (const auto& name : {"link.prj", "middle.prj", "real.prj"})
            fs::remove(dir / name);
        fs::create_directory(dir / "sub");
        const fs::path real = c.links.back().second.front() == '/' ? fs::path(c.links.back().second)
                                                                    : dir / c.links.back().second;
        if (c.target_exists)
            Put(real, Old_Contents);
        for (const auto& [name, points_at] : c.links)
            fs::create_symlink(points_at, dir / name);

        ASSERT_TRUE(safe_write::Write_File(dir / "link.prj", New_Contents));
        EXPECT_EQ(Read(real), New_Contents);
        for (const auto& [name, points_at] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
            EXPECT_EQ(fs::read_symlink(dir / name), fs::path(points_at)) << name;
        }
        for (const fs::path& folder : {dir, dir / "sub"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

TEST_F(Safe_Write, A_Target_That_May_Not_Be_Written_Is_Refused_Before_Anything_Is_Written)
{
    struct Case {
        const char* what;
        fs::perms file_mode;
        fs::perms folder_mode;
    };
    const Case cases[] = {
        {"read-only file in a writable folder", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         fs::perms::all},
        {"read-only file in a read-only folder", fs::perms::owner_read | fs::perms::others_read,
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec},
    };
    const fs::path file = dir / "p.prj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(dir, fs::perms::all);
        fs::remove(file);
        Put(file, Old_Contents);
        fs::permissions(file, c.file_mode);
        fs::permissions(dir, c.folder_mode);
        const int saved = Run_Unprivileged([&] { return safe_write::Write_File(file, New_Contents) ? 1 : 0; });
        fs::permissions(dir, fs::perms::all);
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(Read(file), Old_Contents);
        EXPECT_EQ(fs::status(file).permissions(), c.file_mode);
        EXPECT_EQ(Entries(), std::set<std::string>{"p.prj"});
    }
}

TEST_F(Safe_Write, Folders_Pipes_And_Devices_Are_Refused_At_Once)
{
    fs::create_directory(dir / "folder.prj");
    ASSERT_EQ(::mkfifo((dir / "pipe.prj").c_str(), 0666), 0);
    for (const fs::path& target : {dir / "folder.prj", dir / "pipe.prj", fs::path("/dev/null")}) {
        EXPECT_FALSE(safe_write::Write_File(target, New_Contents)) << target;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.prj"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.prj"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder.prj", "pipe.prj"}));
}

TEST_F(Safe_Write, The_New_File_Keeps_The_Mode_Owner_And_Group_Of_The_Old_One)
{
    const fs::path file = dir / "p.prj";
    Put(file, Old_Contents);
    const mode_t mode = 0640;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), Nobody_Uid, Nogroup_Gid), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ASSERT_TRUE(safe_write::Write_File(file, New_Contents));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(Read(file), New_Contents);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (!root)
        GTEST_SKIP() << "not root: the owner could not be made different from this user, so it was not changed";
}

TEST_F(Safe_Write, Written_In_Place_When_No_Temporary_Can_Be_Made_Or_The_File_Has_Other_Links)
{
    const fs::path file = dir / "p.prj";
    Put(file, Old_Contents);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    const auto inode = [](const fs::path& path) {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode(file);

    // A folder nobody may not create files in, and a file nobody may write.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const int saved = Run_Unprivileged([&] { return safe_write::Write_File(file, New_Contents) ? 1 : 0; });
    fs::permissions(dir, fs::perms::all);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Read(file), New_Contents);
    EXPECT_EQ(inode(file), before);
    EXPECT_EQ(Entries(), std::set<std::string>{"p.prj"});

    // A second name for the file: both names show the new contents.
    fs::create_hard_link(file, dir / "other.prj");
    ASSERT_TRUE(safe_write::Write_File(file, Old_Contents));
    EXPECT_EQ(Read(file), Old_Contents);
    EXPECT_EQ(Read(dir / "other.prj"), Old_Contents);
    EXPECT_EQ(fs::hard_link_count(file), 2U);
    EXPECT_EQ(Entries(), (std::set<std::string>{"other.prj", "p.prj"}));
}

// Not run by itself: the flush test below runs it under strace, with the file in the environment.
TEST(Safe_Write_Helper, DISABLED_SaveOnce)
{
    const char* file = std::getenv("CORVANE_SAFE_WRITE_FILE");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(safe_write::Write_File(file, New_Contents));
}

TEST_F(Safe_Write, The_File_Is_Flushed_Then_Renamed_Then_The_Folder_Is_Flushed)
{
    if (std::system("strace -V > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    const fs::path file = dir / "p.prj";
    const fs::path log = dir / "calls.log";
    Put(file, Old_Contents);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "CORVANE_SAFE_WRITE_FILE='" + file.string() + "' strace -f -qq -o '" + log.string() +
                                "' -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 '" + self +
                                "' --gtest_also_run_disabled_tests --gtest_filter=Safe_Write_Helper.DISABLED_SaveOnce"
                                " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Read(file), New_Contents);

    // From the rename of the temporary over p.prj back to the fsync before it, and on to the next.
    std::vector<std::string> calls;
    std::istringstream lines(Read(log));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos)
            calls.push_back("fsync");
        else if (line.find("rename") != std::string::npos && line.find("p.prj\"") != std::string::npos)
            calls.push_back("rename");
    }
    const auto rename = std::find(calls.begin(), calls.end(), "rename");
    ASSERT_NE(rename, calls.end()) << Read(log);
    EXPECT_NE(std::find(calls.begin(), rename, "fsync"), rename) << "no fsync of the file before the rename";
    EXPECT_NE(std::find(rename, calls.end(), "fsync"), calls.end()) << "no fsync of the folder after the rename";
}

TEST_F(Safe_Write, A_Killed_Save_Leaves_The_Old_File_And_Nothing_That_Outlives_The_Next_Save)
{
    const fs::path file = dir / "p.prj";
    Put(file, Old_Contents);
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3} << 20}) {
        Run_In_Child([&] { return safe_write::Write_File(file, Killed_After(size)) ? 1 : 0; });
        EXPECT_EQ(Read(file), Old_Contents) << size;
    }
    // Temporaries of the recognisable name: one a killed save left (no process holds its lock),
    // one a save running in another process is writing (locked): the next save removes the first.
    Put(dir / ".p.prj.123.tmp", "left behind");
    Put(dir / ".p.prj.456.tmp", "being written");
    Put(dir / ".q.prj.789.tmp", "another file's");
    const int running = ::open((dir / ".p.prj.456.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ASSERT_TRUE(safe_write::Write_File(file, New_Contents));
    ::close(running);
    EXPECT_EQ(Read(file), New_Contents);
    EXPECT_EQ(Entries(), (std::set<std::string>{".p.prj.456.tmp", ".q.prj.789.tmp", "p.prj"}));
}

TEST_F(Safe_Write, Two_Programs_Saving_The_Same_File_At_Once_Never_Mix)
{
    const fs::path file = dir / "Config.ini";
    const std::string first(64 * 1024, 'a');
    const std::string second(96 * 1024, 'b');
    Put(file, Old_Contents);
    const auto saver = [&file](const std::string& contents) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool all = true;
            for (int i = 0; i < 300; ++i)
                all = safe_write::Write_File(file, contents) && all;
            ::_exit(all ? 0 : 1);
        }
        return child;
    };
    std::fflush(nullptr);
    const pid_t savers[] = {saver(first), saver(second)};
    int reads = 0;
    int bad_reads = 0;
    for (int running = 2; running > 0;) {
        const std::string seen = Read(file);
        ++reads;
        if (seen != Old_Contents && seen != first && seen != second)
            ++bad_reads;
        running = 0;
        for (pid_t child : savers)
            running += ::waitpid(child, nullptr, WNOHANG) == 0 ? 1 : 0;
    }
    for (pid_t child : savers)
        ::waitpid(child, nullptr, 0);
    EXPECT_EQ(bad_reads, 0) << "of " << reads << " reads";
    const std::string last = Read(file);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(Entries(), std::set<std::string>{"Config.ini"});
}

// Makes `folder` a read-only mount in a mount namespace of its own; false when this process may not.
bool Mount_Read_Only(const fs::path& folder)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST_F(Safe_Write, Failures_Leave_The_Old_File_Byte_Identical_And_Nothing_Behind)
{
    constexpr int Not_Set_Up = 2;
    const fs::path file = dir / "p.prj";
    const std::string big(1 << 20, 'n');
    struct Case {
        const char* what;
        std::function<int()> save;   // in a child: 1 saved, 0 refused, Not_Set_Up
    };
    const Case cases[] = {
        {"full disk", [&] { Limit_File_Size(4096); return safe_write::Write_File(file, big) ? 1 : 0; }},
        {"full disk, written in place",
         [&] {
             return Run_Unprivileged([&] {
                 Limit_File_Size(4096);
                 return safe_write::Write_File(file, big) ? 1 : 0;
             });
         }},
        {"writer fails part way",
         [&] {
             return safe_write::Write_File(file, [](std::ostream& out) { return !(out << "half").fail() && false; })
                        ? 1 : 0;
         }},
        {"writer throws",
         [&] {
             return safe_write::Write_File(file, [](std::ostream& out) -> bool {
                 out << "half";
                 throw std::runtime_error("no memory");
             }) ? 1 : 0;
         }},
        {"read-only mount",
         [&] { return Mount_Read_Only(dir) ? (safe_write::Write_File(file, New_Contents) ? 1 : 0) : Not_Set_Up; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(file, Old_Contents);
        fs::permissions(file, fs::perms::all);
        const bool in_place = std::string(c.what).find("in place") != std::string::npos;
        if (in_place)
            fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const int saved = Run_In_Child(c.save);
        fs::permissions(dir, fs::perms::all);
        if (saved == Not_Set_Up) {
            std::cout << "[ SKIPPED  ] " << c.what << ": this process may not make a mount namespace\n";
            continue;
        }
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(Read(file), Old_Contents);
        EXPECT_EQ(Entries(), std::set<std::string>{"p.prj"});
    }

    // The folder vanished: nothing is created anywhere.
    EXPECT_FALSE(safe_write::Write_File(dir / "gone" / "p.prj", New_Contents));
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
