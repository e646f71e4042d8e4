// What start-up adds for an installed program and for files given to it: where the application
// directory is, the templates copied into it, --help and --version, and files named on the
// command line opened or imported through the window's own operations.
#include <QDir>
#include <gtest/gtest.h>

#include "report/template_paths.h"
#include "tests/ui/app_directory_fixture.h"
#include "tests/ui/commands_support.h"
#include "ui/app_directory.h"
#include "ui/command_line_files.h"

namespace {

namespace fs = std::filesystem;
using Kind = Shown_Dialog::Kind;

// The user's folder starts with its own component 默认模版 and nothing else, so one call meets a taken
// name, a free name beside it, and a kind of template for which the user has no file yet.
TEST_F(App_Directory_Test, Installed_Templates_Are_Copied_Without_Replacing_The_User_s)
{
    const fs::path data = Root() / "share/corvane";
    const fs::path user = Root() / "user";
    Write_Text(Template_Folder(data, Template_Kind::Component) / u8"默认模版", "installed component");
    Write_Text(Template_Folder(data, Template_Kind::Component) / u8"简表", "installed short");
    Write_Text(Template_Folder(data, Template_Kind::Area) / u8"默认模版", "installed area");
    Write_Text(Template_Folder(user, Template_Kind::Component) / u8"默认模版", "the user's own");

    // True is expected although one name was taken: keeping the user's file counts as success, not
    // as a failed copy.
    EXPECT_TRUE(Copy_Installed_Templates(data, user));

    EXPECT_EQ(Read_Path(Template_Folder(user, Template_Kind::Component) / u8"默认模版"), "the user's own");
    EXPECT_EQ(Read_Path(Template_Folder(user, Template_Kind::Component) / u8"简表"), "installed short");
    EXPECT_EQ(Read_Path(Template_Folder(user, Template_Kind::Area) / u8"默认模版"), "installed area");
}

TEST(Command_Line_Files, Project_Files_By_Extension_In_Any_Case_The_Rest_Imported)
{
    // The first argument is the program's path and lands in neither list. In "dir.prj/x" the .prj
    // belongs to a directory, so the name goes with the instrument files, as does "notes.txt" with
    // its unrelated extension.
    const Command_Line_Files files =
        Sort_Command_Line_Files({"/usr/bin/Corvane", "a.prj", "C1.Q31", "b.PRJ", "c2.q31", "notes.txt", "dir.prj/x"});
    EXPECT_EQ(files.Projects, (QStringList{"a.prj", "b.PRJ"}));
    EXPECT_EQ(files.Instrument_Files, (QStringList{"C1.Q31", "c2.q31", "notes.txt", "dir.prj/x"}));
    EXPECT_TRUE(Sort_Command_Line_Files({"/usr/bin/Corvane"}).Projects.isEmpty());
    EXPECT_TRUE(Sort_Command_Line_Files({"/usr/bin/Corvane"}).Instrument_Files.isEmpty());
}

TEST(Command_Line_Files, A_Double_Hyphen_Ends_The_Options_And_Is_No_File)
{
    // The first "--" is dropped and ends the options, so the "--help" and the second "--" after it
    // are plain file names. Sorting by extension still applies there, which puts a.prj among the
    // projects.
    const Command_Line_Files files = Sort_Command_Line_Files({"Corvane", "--", "--help", "--", "a.prj"});
    EXPECT_EQ(files.Projects, QStringList{"a.prj"});
    EXPECT_EQ(files.Instrument_Files, (QStringList{"--help", "--"}));
}

TEST(Command_Line_Files, Help_And_Version_Are_Answered_Instead_Of_Opened)
{
    using Request = Command_Line_Request;
    // Each row's `why` is printed when its comparison fails. The row {"--help"} holds a single
    // argument, which stands in the program's place, so it must give Run and not Help.
    struct Case {
        const char* why;
        QStringList arguments;
        Request request;
    } cases[] = {
        {"no arguments", {"Corvane"}, Request::Run},
        {"files only", {"Corvane", "a.prj", "b.Q31"}, Request::Run},
        {"--help", {"Corvane", "--help"}, Request::Help},
        {"-h", {"Corvane", "-h"}, Request::Help},
        {"--version", {"Corvane", "--version"}, Request::Version},
        {"an option after a file", {"Corvane", "a.prj", "--version"}, Request::Version},
        {"a file named --help after --", {"Corvane", "--", "--help"}, Request::Run},
        {"the program's own name is no option", {"--help"}, Request::Run},
        {"a longer name is a file", {"Corvane", "--helpful"}, Request::Run},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read_Command_Line_Request(c.arguments), c.request) << c.why;
}

class Command_Line_Test : public Commands_Test {};

TEST_F(Command_Line_Test, A_Named_Project_Opens_As_The_Open_Command_Does)
{
    Project_Bytes(Path("one.prj"), QStringLiteral("一号"), {"F1", "F2"});

    // The inner braces fill the two lists of Command_Line_Files in order: projects first,
    // instrument files second.
    Open_Command_Line_Files(*Form, {{Path("one.prj")}, {}});

    EXPECT_EQ(Row_Names(), (QStringList{"F1", "F2"}));
    EXPECT_EQ(From_Gbk(Form->Project().Project_Name), QStringLiteral("一号"));
    // The first component is current straight after the open, without any row being selected by
    // the test.
    EXPECT_EQ(Form->Current_Component_Position(), 0);
    EXPECT_TRUE(Scripted().Shown.empty()) << "no dialog, no message";
}

TEST_F(Command_Line_Test, Named_Instrument_Files_Are_Imported_Together)
{
    Q31_File first;
    first.Name = "K1";
    Q31_File second;
    second.Name = "K2";
    Write_File(Path("k1.Q31"), first.Bytes());
    Write_File(Path("k2.q31"), second.Bytes());

    // Both extensions, .Q31 and .q31, go through one call, and the rows follow the order of the
    // list.
    Open_Command_Line_Files(*Form, {{}, {Path("k1.Q31"), Path("k2.q31")}});

    EXPECT_EQ(Row_Names(), (QStringList{"K1", "K2"}));
    EXPECT_TRUE(Scripted().Shown.empty());
}

TEST_F(Command_Line_Test, Unreadable_Files_Give_The_Commands_Own_Messages)
{
    Q31_File good;
    good.Name = "K1";
    Write_File(Path("k1.Q31"), good.Bytes());
    // The messages show the full path with the system's own separators, so the expected text has
    // to be converted the same way.
    auto full = [&](const char* name) { return QDir::toNativeSeparators(Path(name)); };

    // Neither "gone" file was written to disk, so both fail to open. The good file comes after the
    // bad one to show that a failure does not end the import.
    Open_Command_Line_Files(*Form, {{Path("gone.prj")}, {Path("gone.Q31"), Path("k1.Q31")}});

    // The order matters in this comparison: the project's message comes before the instrument
    // file's, as projects are handled first.
    EXPECT_EQ(Scripted().Messages(), (QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(full("gone.prj")),
                                                  QStringLiteral("构件文件[%1]打开失败！").arg(full("gone.Q31"))}));
    EXPECT_EQ(Row_Names(), QStringList{"K1"});
    EXPECT_TRUE(Scripted().Texts_Of(Kind::Open_Files).empty()) << "no file dialog";
}

}  // namespace
