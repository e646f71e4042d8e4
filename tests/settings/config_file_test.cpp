// The settings object against real files in a scratch application directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codec/gbk_codec.h"
#include "settings/ini_text.h"
#include "settings/rebound_tester_config.h"
#include "tests/support/param_text.h"
#include "tests/settings/config_file_fixture.h"

namespace {

// The names are compared byte by byte because Area_Key ends in B0E6 and Component_Key in B0E5;
// making the spelling uniform would stop the program finding entries in existing files.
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
    // Set_App_Dir creates the Setting folder itself, so it is removed afterwards to make Load
    // create it again.
    config.Set_App_Dir(dir / "fresh");
    fs::remove_all(dir / "fresh");   // not even the application folder's Setting exists
    fs::create_directories(dir / "fresh");
    config.Area_Template = "x";
    config.Page_Header = "head";

    // False means that no settings were read, even though Load has just written the file. The
    // template set to "x" goes back to its default before the writing, while the header "head" is
    // kept and written.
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
    // An empty value counts as a value: Component_Template becomes empty, while the absent
    // template and choice keys keep "kept.json" and 7. The bare \n line ends would show if Load
    // rewrote the file.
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

// The text after the equals sign in the file, and the number Load must make of it.
struct Choice_Case {
    const char* stored;
    std::int32_t read;
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same namespace as
// Choice_Case.
void PrintTo(const Choice_Case& c, std::ostream* os) { *os << Quoted(c.stored); }

class Print_Choice : public Config_File, public testing::WithParamInterface<Choice_Case> {};

TEST_P(Print_Choice, ReadAsInteger)
{
    config.Set_App_Dir(dir);
    Write("[" + Section + "]\r\n" + Choice_Key + "=" + GetParam().stored + "\r\n");
    // No case expects 99, so a result of 0 must come from Load and not from a value left
    // untouched.
    config.Default_Print_Template = 99;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.Get_Default_Print_Template(), GetParam().read) << GetParam().stored;
}

// The whole trimmed text must be a number, so "12abc" gives 0 and not 12. Hexadecimal may use all
// 32 bits, so 0xFFFFFFFF gives -1, while decimal 2147483648 is one past the largest value and
// gives 0, as does the 33-bit 0x100000000. The lowest value is written as a subtraction because
// the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Settings, Print_Choice, testing::Values(
    Choice_Case{"0", 0}, Choice_Case{"1", 1}, Choice_Case{" 2 ", 2}, Choice_Case{"-3", -3},
    Choice_Case{"0x10", 16}, Choice_Case{"0X1f", 31}, Choice_Case{"0xFFFFFFFF", -1},
    Choice_Case{"2147483647", 2147483647}, Choice_Case{"-2147483648", -2147483647 - 1},
    Choice_Case{"2147483648", 0}, Choice_Case{"0x100000000", 0}, Choice_Case{"", 0}, Choice_Case{"abc", 0},
    Choice_Case{"12abc", 0}, Choice_Case{"0x", 0}, Choice_Case{"1.5", 0}, Choice_Case{"-", 0}));

TEST_F(Config_File, SaveKeepsEverythingElseAndCompletesTheSection)
{
    config.Set_App_Dir(dir);
    // The area key under [other] must survive, since keys count only within their own section. In
    // the settings section " = 5" becomes " =1": what stands before the equals sign is kept and
    // what follows it is replaced. The missing keys go after "extra=1", ahead of the blank line
    // that parts the sections.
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

    // A second object is used so that the values can only come from the file; this also shows that
    // the bytes resembling INI syntax survive a round trip.
    Rebound_Tester_Config again;
    again.Set_App_Dir(dir);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Area_Template, config.Area_Template);
    EXPECT_EQ(again.Component_Template, "c.json");
    EXPECT_EQ(again.Default_Print_Template, 1);
    EXPECT_EQ(again.Page_Footer, "foot");
}

TEST_F(Config_File, AFileAboveTheSizeLimitIsLeftAloneAndTheDefaultsStay)
{
    config.Set_App_Dir(dir);
    Write("[" + Section + "]\r\n" + Area_Key + "=big.json\r\n");
    std::error_code error;
    // The real entry stays at the start of the file, so a Load that read only the beginning would
    // pick up "big.json" and fail the check on the default.
    fs::resize_file(File(), std::uintmax_t{1} << 30, error);   // sparse: no gigabyte is written
    ASSERT_FALSE(error) << error.message();

    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.Area_Template, Default_Name);
    // Load also returns false when it finds no file, so the note is what tells this reason apart.
    EXPECT_NE(config.Load_Note().find("larger than"), std::string::npos) << config.Load_Note();
    // Save refuses as well: the file's other content was not taken in, and writing would lose it.
    // The unchanged size and the first four bytes, the bracket and three bytes of the section
    // name, show this without reading a gigabyte.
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
    // Values are GBK in memory whatever the file's encoding, so Load has to turn the UTF-8 name
    // back into exactly these bytes.
    const std::string area_name = "\xB2\xE2\xC7\xF8.json";   // 测区.json in GBK
    config.Set_App_Dir(dir);
    Write(mark + "[" + Utf8(Section) + "]\r\n" + Utf8(Area_Key) + " = " + Utf8(area_name) + "\r\n" + Utf8(Choice_Key) +
          "=1\r\n");
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.Area_Template, area_name);
    EXPECT_EQ(config.Default_Print_Template, 1);

    config.Component_Template = "\xB9\xB9\xBC\xFE.json";   // 构件.json
    ASSERT_TRUE(config.Save());
    // The area and choice values did not change, so their lines stay as they were, even the spaces
    // around the first equals sign. The added lines are converted to UTF-8 too; GBK bytes among
    // them would leave a file in two encodings.
    EXPECT_EQ(Read(), mark + "[" + Utf8(Section) + "]\r\n" + Utf8(Area_Key) + " = " + Utf8(area_name) + "\r\n" +
                          Utf8(Choice_Key) + "=1\r\n" + Utf8(Component_Key) + "=" + Utf8(config.Component_Template) +
                          "\r\n" + Utf8(Header_Key) + "=\r\n" + Utf8(Footer_Key) + "=\r\n");
}

TEST_F(Config_File, AUtf16FileIsLeftAloneAndTheDefaultsStay)
{
    for (const std::string& mark : {std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        // The length 6 is given because the text contains zero bytes, and a plain conversion would
        // stop after the bracket. The text is low byte first under both marks, so the mark alone
        // must decide.
        const std::string text = mark + std::string("[\0x\0]\0", 6);
        config.Set_App_Dir(dir);
        Write(text);
        EXPECT_FALSE(config.Load());
        EXPECT_EQ(config.Area_Template, Default_Name);
        EXPECT_NE(config.Load_Note().find("UTF-16"), std::string::npos);
        // Save must refuse too, or GBK lines would be put into a UTF-16 file.
        EXPECT_FALSE(config.Save());
        EXPECT_EQ(Read(), text);
    }
}

TEST_F(Config_File, SetAppDirCreatesTheSettingFolderAndConfigExistsAsksForTheFile)
{
    config.Set_App_Dir(dir);
    EXPECT_TRUE(fs::is_directory(dir / "Setting"));
    EXPECT_FALSE(config.Config_Exists());   // the folder alone is not enough
    // An empty file is enough: the question is whether the file is there, not whether it holds
    // settings.
    Write("");
    EXPECT_TRUE(config.Config_Exists());
    fs::remove_all(dir / "Setting");
    // The question has a side effect: with the folder gone the answer is no, but the folder is
    // made again on the way.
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
    // The templates and the choice are reset before the file is written, while the footer is kept,
    // so what is written matches what the object holds afterwards.
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.Area_Template, Default_Name);
    EXPECT_EQ(config.Component_Template, Default_Name);
    EXPECT_EQ(config.Default_Print_Template, 0);
    EXPECT_EQ(config.Page_Footer, "foot");
    EXPECT_EQ(Read(), "[" + Section + "]\r\n" + Area_Key + "=" + Default_Name + "\r\n" + Component_Key + "=" +
                          Default_Name + "\r\n" + Choice_Key + "=0\r\n" + Header_Key + "=\r\n" + Footer_Key +
                          "=foot\r\n");
}

// Set_App_Dir is not called here, so there is no path to work with, and each call reports false
// instead of falling back to some other folder.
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
    // The join must come before the checks: it makes the thread's writes visible here, and
    // from_thread is captured by reference.
    std::thread([&from_thread] {
        from_thread = &Get_Config();
        from_thread->Page_Header = "set elsewhere";
    }).join();
    EXPECT_EQ(from_thread, &here);
    EXPECT_EQ(Get_Config().Page_Header, "set elsewhere");
    // The object outlives this test, so the header is cleared for tests that run later in the same
    // process.
    Get_Config().Page_Header.clear();
}

} // namespace
