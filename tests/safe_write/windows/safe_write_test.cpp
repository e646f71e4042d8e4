// The safe write on Windows, against real files: what it keeps, what it refuses with nothing
// written, and what a failed save leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "safe_write/safe_write.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk. A file that can't be opened reads as an empty
// string.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement; the
    // tests can then set attributes or open the file without meeting a handle of their own.
    std::ofstream(file, std::ios::binary) << bytes;
}

class Safe_Write_Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random number keeps test programs that run at the same time out of each other's
        // folders.
        Dir = fs::temp_directory_path() / (L"corvane-safe-write-" + std::to_wstring(std::random_device{}()));
        fs::create_directories(Dir);
    }
    void TearDown() override
    {
        // Windows does not delete a read-only file, so the attributes are reset before the folder
        // is removed. The error code keeps a failed removal from throwing out of the teardown.
        for (const auto& entry : fs::recursive_directory_iterator(Dir))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code error;
        fs::remove_all(Dir, error);
    }
    // Everything in the folder but the named files: what a save left behind.
    std::vector<std::wstring> Others(std::initializer_list<const wchar_t*> names) const
    {
        std::vector<std::wstring> others;
        for (const auto& entry : fs::directory_iterator(Dir)) {
            const std::wstring name = entry.path().filename().wstring();
            if (std::find(names.begin(), names.end(), name) == names.end())
                others.push_back(name);
        }
        return others;
    }
    fs::path Dir;
};

TEST_F(Safe_Write_Windows, Writes_A_New_File_And_Replaces_An_Old_One_Under_A_Chinese_Name)
{
    const fs::path file = Dir / L"工程 一.prj";
    ASSERT_TRUE(safe_write::Write_File(file, "first"));
    EXPECT_EQ(Read(file), "first");
    // The second content is far longer than the five bytes it replaces, so a save that wrote only
    // part of it, or left the old file, would show in the comparison.
    ASSERT_TRUE(safe_write::Write_File(file, std::string(300000, 'x')));
    EXPECT_EQ(Read(file), std::string(300000, 'x'));
    EXPECT_TRUE(Others({L"工程 一.prj"}).empty());
}

TEST_F(Safe_Write_Windows, Refuses_What_May_Not_Be_Written_With_Nothing_Written)
{
    const fs::path read_only = Dir / L"read-only.csv";
    Put(read_only, "old");
    // The attribute stays set until TearDown, so the read below also shows that the refused save
    // did not replace the file.
    ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(safe_write::Write_File(read_only, "new"));
    EXPECT_EQ(Read(read_only), "old");

    const fs::path folder = Dir / L"folder.csv";
    fs::create_directory(folder);
    EXPECT_FALSE(safe_write::Write_File(folder, "new"));
    EXPECT_TRUE(fs::is_directory(folder));

    // The save must not make the parent folder: a created "missing" would turn up in the list
    // checked next.
    EXPECT_FALSE(safe_write::Write_File(Dir / L"missing" / L"x.csv", "new"));
    EXPECT_TRUE(Others({L"read-only.csv", L"folder.csv"}).empty());
}

TEST_F(Safe_Write_Windows, A_File_Another_Program_Holds_Open_Stays_Whole)
{
    // As a spreadsheet program holds an open table: reading shared, writing and deleting not.
    const fs::path file = Dir / L"open.csv";
    Put(file, "old");
    // FILE_SHARE_READ alone makes any other open for writing or deleting fail with a sharing
    // violation for as long as this handle lives.
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(safe_write::Write_File(file, "new"));
    CloseHandle(held);
    EXPECT_EQ(Read(file), "old");
    EXPECT_TRUE(Others({L"open.csv"}).empty());
    // The same save now succeeds, which shows that the held handle caused the refusal and not the
    // path or the content.
    EXPECT_TRUE(safe_write::Write_File(file, "new"));
    EXPECT_EQ(Read(file), "new");
}

TEST_F(Safe_Write_Windows, A_Failed_Writer_Leaves_The_Old_File_And_No_Temporary)
{
    const fs::path file = Dir / L"project.prj";
    Put(file, "old");
    // The stream is still good after "half", so the returned false is all that tells the save to
    // give up.
    EXPECT_FALSE(safe_write::Write_File(file, [](std::ostream& out) {
        out << "half";
        return false;
    }));
    EXPECT_EQ(Read(file), "old");
    EXPECT_TRUE(Others({L"project.prj"}).empty());
}

TEST_F(Safe_Write_Windows, The_Old_File_s_Attributes_Are_Kept)
{
    const fs::path file = Dir / L"hidden.ini";
    Put(file, "old");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(safe_write::Write_File(file, "new"));
    EXPECT_EQ(Read(file), "new");
    // Only the hidden bit is tested, because the system may set others, such as the archive bit,
    // on a written file.
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(Safe_Write_Windows, A_Killed_Save_s_Temporary_Goes_With_The_Next_Save_A_Running_One_s_Stays)
{
    const fs::path file = Dir / L"data.csv";
    Put(file, "old");
    // The name is a dot, the saved file's name, a number and ".tmp"; this form is what marks it as
    // a leftover of data.csv.
    Put(Dir / L".data.csv.12345.tmp", "left by a killed save");
    // A save still running holds its temporary open without delete sharing.
    const fs::path running = Dir / L".data.csv.777.tmp";
    // Share mode 0 means nobody else can open or delete this file, so the clean-up during the save
    // has to pass over it and still succeed.
    HANDLE held = CreateFileW(running.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // It has the same form but belongs to other.csv, so a save of data.csv must not take it.
    Put(Dir / L".other.csv.1.tmp", "another file's");

    ASSERT_TRUE(safe_write::Write_File(file, "new"));
    // The handle is closed only after the save; closed earlier, the file would look like one left
    // by a killed save and be removed.
    CloseHandle(held);
    EXPECT_EQ(Read(file), "new");
    std::vector<std::wstring> left = Others({L"data.csv"});
    // A directory is listed in no promised order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::wstring>{L".data.csv.777.tmp", L".other.csv.1.tmp"}));
}

TEST_F(Safe_Write_Windows, A_Symbolic_Link_Is_Followed_And_Stays_A_Link)
{
    const fs::path target = Dir / L"target.prj";
    const fs::path link = Dir / L"link.prj";
    Put(target, "old");
    // Wine 8 answers success and makes no link: the link is looked for as well.
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system made no symbolic link for the test (error " << GetLastError() << ")";
    // Replacing the path itself would turn the link into a plain file and leave "old" in the
    // target. The two checks below catch each half of that.
    ASSERT_TRUE(safe_write::Write_File(link, "new"));
    EXPECT_EQ(Read(target), "new");
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
