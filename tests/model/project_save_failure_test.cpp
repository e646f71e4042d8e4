// A save that fails must never destroy the file it was to replace.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <streambuf>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "project_file_support.h"

namespace fs = std::filesystem;

namespace {

// A stream device that takes `capacity` bytes and then fails, like a full disk.
class Failing_After : public std::streambuf {
public:
    // No put area is ever set, so each single character goes to overflow and each block to xsputn.
    // Nothing is buffered past the count, and a failure shows at the exact byte where the room
    // ends.
    explicit Failing_After(std::size_t capacity) : capacity_(capacity) {}
    std::size_t Taken() const { return taken_; }

protected:
    int_type overflow(int_type c) override
    {
        // An end-of-file argument carries no character to store, so it succeeds without using up
        // capacity.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (taken_ >= capacity_)
            return traits_type::eof();
        ++taken_;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        // Both write paths stop at capacity_, so taken_ never exceeds it and the unsigned
        // subtraction cannot wrap.
        const std::streamsize room = static_cast<std::streamsize>(capacity_ - taken_);
        const std::streamsize put = std::min(n, room);
        taken_ += static_cast<std::size_t>(put);
        // A short count is how the stream learns of the failure: with capacity 3, a four-byte
        // write returns 3 and ostream::write sets badbit.
        return put;
    }

private:
    std::size_t capacity_;
    std::size_t taken_ = 0;
};

std::vector<std::string> Folder_Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Project_File, Save_Reports_Failure_Wherever_The_Device_Stops)
{
    Rebound_Project project;
    Fill_Sample(project, 2);
    const std::size_t full = Saved_Bytes(project).size();
    // The stops fall before the first byte, inside the first length prefix (3), right after it
    // (4), further on, and one byte short of the end, where only the last byte is refused.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{200},
                                 full / 2, full - 1}) {
        Failing_After device(capacity);
        std::ostream out(&device);
        EXPECT_FALSE(project.Save(out)) << "capacity " << capacity;
    }
    // A device with exactly enough room must succeed, which shows that the failures above come
    // from the missing bytes alone.
    Failing_After device(full);
    std::ostream out(&device);
    EXPECT_TRUE(project.Save(out));
    EXPECT_EQ(device.Taken(), full);
}

TEST_F(Project_File, Save_Into_A_Path_Whose_Parent_Is_A_File_Fails)
{
    Write_File(Folder() / "plain", "x");
    Rebound_Project project;
    EXPECT_FALSE(project.Save(Folder() / "plain" / "p.prj"));
    EXPECT_EQ(Read_File(Folder() / "plain"), "x");
    // The listing also proves that the failed save left no stray file beside the target.
    EXPECT_EQ(Folder_Entries(Folder()), std::vector<std::string>{"plain"});
}

TEST_F(Project_File, Save_Over_A_Folder_Fails_And_Leaves_No_Temporary_File)
{
    fs::create_directory(Folder() / "p.prj");
    Rebound_Project project;
    EXPECT_FALSE(project.Save(Folder() / "p.prj"));
    EXPECT_TRUE(fs::is_directory(Folder() / "p.prj"));
    EXPECT_EQ(Folder_Entries(Folder()), std::vector<std::string>{"p.prj"});
}

TEST_F(Project_File, Failed_Save_Keeps_The_Earlier_File_Exactly)
{
    const auto file = Folder() / "p.prj";
    Write_File(file, "earlier contents");
    Rebound_Project project;
    Fill_Sample(project, 3);
    // The bad record is the last of three, so a save that wrote record by record into the target
    // would already have damaged it by the time it failed.
    project.Get_Component(2)->Areas_Number = 51;   // a record no file can hold
    EXPECT_FALSE(project.Save(file));
    EXPECT_EQ(Read_File(file), "earlier contents");
    EXPECT_EQ(Folder_Entries(Folder()), std::vector<std::string>{"p.prj"});
}

#ifdef __linux__
TEST_F(Project_File, Failed_Save_On_A_Full_Device_Keeps_The_Earlier_File_Exactly)
{
    const auto file = Folder() / "p.prj";
    Write_File(file, "earlier contents");
    Rebound_Project project;
    Fill_Sample(project, 4);   // far more than the limit below

    // Files of this process may not grow past 4 KiB: writing beyond fails as on a full disk.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    // Only the soft limit is lowered, since a process without privileges may raise that again up
    // to the hard limit.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. With it ignored, the write past the limit returns an
    // error that Save can report. It has to be ignored before the limit takes effect.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the signal handler are restored
    // before any expectation runs or other file is written.
    const bool saved = project.Save(file);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Read_File(file), "earlier contents");
    EXPECT_EQ(Folder_Entries(Folder()), std::vector<std::string>{"p.prj"});
}
#endif

TEST_F(Project_File, Successful_Save_Replaces_The_File_And_Keeps_Its_Permissions)
{
    const auto file = Folder() / "p.prj";
    Write_File(file, "earlier contents");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Reading the bits back tells whether the file system stored them; otherwise the final
    // comparison would say nothing about Save.
    if (fs::status(file).permissions() != (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read))
        GTEST_SKIP() << "this system keeps no group permission bits (Windows has a read-only attribute only)";
    Rebound_Project project;
    Fill_Sample(project, 1);
    ASSERT_TRUE(project.Save(file));
    EXPECT_EQ(Read_File(file), Saved_Bytes(project));
    // A newly created file gets its mode from the umask, for example 0644 under 022, so a save
    // that renames a new file into place must carry over the 0640 set above.
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Folder_Entries(Folder()), std::vector<std::string>{"p.prj"});
}

}  // namespace
