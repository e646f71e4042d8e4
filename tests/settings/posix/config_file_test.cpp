// The settings file against what only POSIX systems have: other users, file size limits, two
// processes forked from one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "codec/gbk_codec.h"
#include "settings/ini_text.h"
#include "tests/settings/config_file_fixture.h"
#include "tests/support/child_process.h"

namespace {

// A save that cannot happen leaves the file as it was and nothing beside it. The permission case
// runs as the user nobody, as root may write any file.
TEST_F(Config_File, FailedSaveLeavesTheFileWhole)
{
    // Comment lines make the file larger than the size limit of the full-disk case.
    const std::string text = "[" + Section + "]\r\n" + Area_Key + "=a.json\r\n" + std::string(8000, ';') + "\r\n";
    struct Case {
        const char* what;
        fs::perms file_mode;
        std::function<int(Rebound_Tester_Config&)> save;   // in a child: 1 saved, 0 refused
    };
    const Case cases[] = {
        {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         [](Rebound_Tester_Config& c) { return Run_Unprivileged([&c] { return c.Save() ? 1 : 0; }); }},
        {"full disk", fs::perms::owner_read | fs::perms::owner_write,
         [](Rebound_Tester_Config& c) {
             Limit_File_Size(4096);
             return c.Save() ? 1 : 0;
         }},
    };
    config.Set_App_Dir(dir);
    config.Area_Template = "b.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(text);
        fs::permissions(File(), c.file_mode);
        EXPECT_EQ(Run_In_Child([&] { return c.save(config); }), 0);
        EXPECT_EQ(Read(), text);
        EXPECT_EQ(Setting_Entries(), std::vector<std::string>{"Config.ini"});
    }

    // The folder vanished after start-up: nothing is created.
    fs::remove_all(dir / "Setting");
    EXPECT_FALSE(config.Save());
    EXPECT_FALSE(fs::exists(dir / "Setting"));
}

// A file that exists but cannot be read (write-only for nobody) makes Load and Save fail: Save
// must not replace what it could not read, although it could write the file.
TEST_F(Config_File, UnreadableFileIsAFailureAndIsNotReplaced)
{
    const std::string text = "[" + Section + "]\r\n" + Area_Key + "=theirs.json\r\n";
    config.Set_App_Dir(dir);
    Write(text);
    fs::permissions(File(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    config.Area_Template = "mine";
    const int answers = Run_Unprivileged([this] {
        const bool loaded = config.Load();
        const bool saved = config.Save();
        return (loaded ? 1 : 0) | (saved ? 2 : 0) | (config.Area_Template == "mine" ? 0 : 4);
    });
    EXPECT_EQ(answers, 0) << "1 loaded, 2 saved, 4 value changed";
    EXPECT_EQ(Read(), text);
    EXPECT_EQ(Setting_Entries(), std::vector<std::string>{"Config.ini"});
}

TEST_F(Config_File, LinesWhoseValueDidNotChangeAreKeptByteForByteAndTheFileIsNotRewritten)
{
    const std::string text = "[" + Section + "]\r\n" + Area_Key + " = " + Default_Name + " \r\n" + Component_Key +
                             "=\t" + Default_Name + "\r\n" + Choice_Key + " = 0x1\r\n" + Header_Key + "=  h \r\n" +
                             Footer_Key + "=\r\n";
    config.Set_App_Dir(dir);
    Write(text);
    struct stat before {};   // a rewritten file is a new one renamed over the old
    ::stat(File().c_str(), &before);
    ASSERT_TRUE(config.Load());
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(Read(), text);
    struct stat after {};
    ::stat(File().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);

    config.Default_Print_Template = 0;
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(Read(), "[" + Section + "]\r\n" + Area_Key + " = " + Default_Name + " \r\n" + Component_Key + "=\t" +
                          Default_Name + "\r\n" + Choice_Key + " =0\r\n" + Header_Key + "=  h \r\n" + Footer_Key +
                          "=\r\n");
}

// Two programs started together in one folder, both saving their settings over and over.
TEST_F(Config_File, TwoProgramsSavingAtOnceLeaveOneWholeFile)
{
    config.Set_App_Dir(dir);
    ASSERT_FALSE(config.Load());   // writes the defaults
    const auto program = [this](const char* area) {
        return [this, area] {
            Rebound_Tester_Config own;
            own.Set_App_Dir(dir);
            own.Area_Template = area;
            bool all = true;
            for (int i = 0; i < 200; ++i) {
                own.Page_Header = std::to_string(i);   // a change each time, so each save writes
                all = own.Save() && all;
            }
            return all ? 0 : 1;
        };
    };
    std::fflush(nullptr);
    const pid_t first = fork();
    if (first == 0)
        _exit(program("a.json")());
    const pid_t second = fork();
    if (second == 0)
        _exit(program("b.json")());
    int broken_reads = 0;
    while (waitpid(first, nullptr, WNOHANG) == 0 || waitpid(second, nullptr, WNOHANG) == 0) {
        Rebound_Tester_Config reader;
        reader.Set_App_Dir(dir);
        if (!reader.Load() || reader.Page_Footer != "")
            ++broken_reads;
    }
    waitpid(first, nullptr, 0);
    waitpid(second, nullptr, 0);
    EXPECT_EQ(broken_reads, 0);
    const std::string text = Read();
    EXPECT_EQ(text.find("[" + Section + "]"), 0U);
    EXPECT_EQ(text.find("[" + Section + "]", 1), std::string::npos);
    EXPECT_EQ(text.find(Area_Key, text.find(Area_Key) + 1), std::string::npos) << text;
    EXPECT_EQ(Setting_Entries(), std::vector<std::string>{"Config.ini"});
}

}  // namespace
