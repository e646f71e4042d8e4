// The settings object against real files in a scratch application directory.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "codec/gbk_codec.h"
#include "settings/ini_text.h"
#include "settings/rebound_tester_config.h"
#include "tests/support/param_text.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// GBK bytes of the names in the file; note 版 (B0E6) against 板 (B0E5).
const std::string Section = "\xCF\xB5\xCD\xB3\xC9\xE8\xD6\xC3";       // 系统设置
const std::string Area_Key = "\xB2\xE2\xC7\xF8\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE6";   // 测区打印模版
const std::string Component_Key = "\xB9\xB9\xBC\xFE\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE5";   // 构件打印模板
const std::string Choice_Key = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE5";    // 默认模板
const std::string Header_Key = "\xD2\xB3\xC3\xBC";                    // 页眉
const std::string Footer_Key = "\xD2\xB3\xBD\xC5";                    // 页脚
const std::string Default_Name = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE6";  // 默认模版

class Config_File : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("corvane_settings_" + std::to_string(::getpid()) + "_" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);   // the permission cases run as nobody
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / "Setting" / "Config.ini"; }

    std::vector<std::string> Setting_Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "Setting"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void Write(const std::string& bytes) const
    {
        fs::create_directories(dir / "Setting");
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    std::string Read() const
    {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path dir;
    Rebound_Tester_Config config;
};

TEST_F(Config_File, KeysAreTheFixedGbkNames)
{
    EXPECT_EQ(config.Area_Template_Key, Area_Key);
    EXPECT_EQ(config.Component_Template_Key, Component_Key);
    EXPECT_EQ(config.Default_Print_Template_Key, Choice_Key);
    EXPECT_EQ(config.Page_Header_Key, Header_Key);
    EXPECT_EQ(config.Page_Footer_Key, Footer_Key);
    EXPECT_EQ(std::string(Settings_Section), Section);
    EXPECT_EQ(config.Area_Template, Default_Name);
    EXPECT_EQ(config.Component_Template, Default_Name);
}

TEST_F(Config_File, FirstRunCreatesFolderAndWritesDefaults)
{
    config.Set_App_Dir(dir / "fresh");
    fs::remove_all(dir / "fresh");   // not even the application folder's Setting exists
    fs::create_directories(dir / "fresh");
    config.Area_Template = "x";
    config.Page_Header = "head";

    EXPECT_FALSE(config.Load());
    EXPECT_TRUE(fs::is_directory(dir / "fresh" / "Setting"));
    std::ifstream in(dir / "fresh" / "Setting" / "Config.ini", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "[" + Section + "]\r\n" + Area_Key + "=" + Default_Name + "\r\n" + Component_Key + "=" +
                               Default_Name + "\r\n" + Choice_Key + "=0\r\n" + Header_Key + "=head\r\n" + Footer_Key +
                               "=\r\n");
    EXPECT_EQ(config.Area_Template, Default_Name);
    EXPECT_EQ(config.Page_Header, "head");
}

TEST_F(Config_File, MissingKeysKeepTheirValuesAndTheFileStaysAsItWas)
{
    const std::string text = "[" + Section + "]\n" + Component_Key + "=\n" + Header_Key + "=\xD2\xB3\n";
    config.Set_App_Dir(dir);
    Write(text);
    config.Area_Template = "kept.json";
    config.Default_Print_Template = 7;

    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config.Area_Template, "kept.json");
    EXPECT_EQ(config.Component_Template, "");
    EXPECT_EQ(config.Default_Print_Template, 7);
    EXPECT_EQ(config.Page_Header, "\xD2\xB3");
    EXPECT_EQ(Read(), text);
}

struct Choice_Case {
    const char* stored;
    std::int32_t read;
};

void PrintTo(const Choice_Case& c, std::ostream* os) { *os << Quoted(c.stored); }

class Print_Choice : public Config_File, public testing::WithParamInterface<Choice_Case> {};

TEST_P(Print_Choice, ReadAsInteger)
{
    config.Set_App_Dir(dir);
    Write("[" + Section + "]\r\n" + Choice_Key + "=" + GetParam().stored + "\r\n");
    config.Default_Print_Template = 99;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.Get_Default_Print_Template(), GetParam().read) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(Settings, Print_Choice, testing::Values(
    Choice_Case{"0", 0}, Choice_Case{"1", 1}, Choice_Case{" 2 ", 2}, Choice_Case{"-3", -3},
    Choice_Case{"0x10", 16}, Choice_Case{"0X1f", 31}, Choice_Case{"0xFFFFFFFF", -1},
    Choice_Case{"2147483647", 2147483647}, Choice_Case{"-2147483648", -2147483647 - 1},
    Choice_Case{"2147483648", 0}, Choice_Case{"0x100000000", 0}, Choice_Case{"", 0}, Choice_Case{"abc", 0},
    Choice_Case{"12abc", 0}, Choice_Case{"0x", 0}, Choice_Case{"1.5", 0}, Choice_Case{"-", 0}));

TEST_F(Config_File, SaveKeepsEverythingElseAndCompletesTheSection)
{
    config.Set_App_Dir(dir);
    Write(";written by hand\r\n[other]\r\n" + Area_Key + "=not mine\r\n\r\n[" + Section + "]\r\n" + Choice_Key +
          " = 5\r\nextra=1\r\n\r\n[last]\r\nz=9\r\n");
    config.Area_Template = "\x81]\x81[\x81\\.json";   // GBK trail bytes that look like INI syntax
    config.Component_Template = "c.json";
    config.Default_Print_Template = 1;
    config.Page_Footer = "foot";

    ASSERT_TRUE(config.Save());
    EXPECT_EQ(Read(), ";written by hand\r\n[other]\r\n" + Area_Key + "=not mine\r\n\r\n[" + Section + "]\r\n" +
                          Choice_Key + " =1\r\nextra=1\r\n" + Area_Key + "=\x81]\x81[\x81\\.json\r\n" + Component_Key +
                          "=c.json\r\n" + Header_Key + "=\r\n" + Footer_Key + "=foot\r\n\r\n[last]\r\nz=9\r\n");

    Rebound_Tester_Config again;
    again.Set_App_Dir(dir);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Area_Template, config.Area_Template);
    EXPECT_EQ(again.Component_Template, "c.json");
    EXPECT_EQ(again.Default_Print_Template, 1);
    EXPECT_EQ(again.Page_Footer, "foot");
}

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

TEST_F(Config_File, AFileAboveTheSizeLimitIsLeftAloneAndTheDefaultsStay)
{
    config.Set_App_Dir(dir);
    Write("[" + Section + "]\r\n" + Area_Key + "=big.json\r\n");
    std::error_code error;
    fs::resize_file(File(), std::uintmax_t{1} << 30, error);   // sparse: no gigabyte is written
    ASSERT_FALSE(error) << error.message();

    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.Area_Template, Default_Name);
    EXPECT_NE(config.Load_Note().find("larger than"), std::string::npos) << config.Load_Note();
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(fs::file_size(File()), std::uintmax_t{1} << 30);
    std::string start(4, '\0');
    std::ifstream(File(), std::ios::binary).read(start.data(), 4);
    EXPECT_EQ(start, "[" + Section.substr(0, 3));
}

// UTF-8 text of the GBK names, as an editor saving "UTF-8 with BOM" writes them.
std::string Utf8(const std::string& gbk) { return Gbk_To_Utf8(gbk); }

TEST_F(Config_File, AUtf8FileWithByteOrderMarkIsReadAndWrittenAsUtf8)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string area_name = "\xB2\xE2\xC7\xF8.json";   // 测区.json in GBK
    config.Set_App_Dir(dir);
    Write(mark + "[" + Utf8(Section) + "]\r\n" + Utf8(Area_Key) + " = " + Utf8(area_name) + "\r\n" + Utf8(Choice_Key) +
          "=1\r\n");
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.Area_Template, area_name);
    EXPECT_EQ(config.Default_Print_Template, 1);

    config.Component_Template = "\xB9\xB9\xBC\xFE.json";   // 构件.json
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(Read(), mark + "[" + Utf8(Section) + "]\r\n" + Utf8(Area_Key) + " = " + Utf8(area_name) + "\r\n" +
                          Utf8(Choice_Key) + "=1\r\n" + Utf8(Component_Key) + "=" + Utf8(config.Component_Template) +
                          "\r\n" + Utf8(Header_Key) + "=\r\n" + Utf8(Footer_Key) + "=\r\n");
}

TEST_F(Config_File, AUtf16FileIsLeftAloneAndTheDefaultsStay)
{
    for (const std::string& mark : {std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        const std::string text = mark + std::string("[\0x\0]\0", 6);
        config.Set_App_Dir(dir);
        Write(text);
        EXPECT_FALSE(config.Load());
        EXPECT_EQ(config.Area_Template, Default_Name);
        EXPECT_NE(config.Load_Note().find("UTF-16"), std::string::npos);
        EXPECT_FALSE(config.Save());
        EXPECT_EQ(Read(), text);
    }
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

TEST_F(Config_File, SetAppDirCreatesTheSettingFolderAndConfigExistsAsksForTheFile)
{
    config.Set_App_Dir(dir);
    EXPECT_TRUE(fs::is_directory(dir / "Setting"));
    EXPECT_FALSE(config.Config_Exists());   // the folder alone is not enough
    Write("");
    EXPECT_TRUE(config.Config_Exists());
    fs::remove_all(dir / "Setting");
    EXPECT_FALSE(config.Config_Exists());
    EXPECT_TRUE(fs::is_directory(dir / "Setting"));   // created again
}

TEST_F(Config_File, SettingFolderWithoutFileGetsTheDefaultsWritten)
{
    config.Set_App_Dir(dir);
    config.Area_Template = "a.json";
    config.Component_Template = "c.json";
    config.Default_Print_Template = 1;
    config.Page_Footer = "foot";
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.Area_Template, Default_Name);
    EXPECT_EQ(config.Component_Template, Default_Name);
    EXPECT_EQ(config.Default_Print_Template, 0);
    EXPECT_EQ(config.Page_Footer, "foot");
    EXPECT_EQ(Read(), "[" + Section + "]\r\n" + Area_Key + "=" + Default_Name + "\r\n" + Component_Key + "=" +
                          Default_Name + "\r\n" + Choice_Key + "=0\r\n" + Header_Key + "=\r\n" + Footer_Key +
                          "=foot\r\n");
}

TEST_F(Config_File, WithoutApplicationDirectoryNothingIsWritten)
{
    EXPECT_FALSE(config.Config_Exists());
    EXPECT_FALSE(config.Load());
    EXPECT_FALSE(config.Save());
}

// Every caller, on any thread, reaches the same object and sees what another caller set.
TEST(Settings, OneObjectForTheProgram)
{
    Rebound_Tester_Config& here = Get_Config();
    Rebound_Tester_Config* from_thread = nullptr;
    std::thread([&from_thread] {
        from_thread = &Get_Config();
        from_thread->Page_Header = "set elsewhere";
    }).join();
    EXPECT_EQ(from_thread, &here);
    EXPECT_EQ(Get_Config().Page_Header, "set elsewhere");
    Get_Config().Page_Header.clear();
}

} // namespace
