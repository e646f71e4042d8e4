// The tool as a lab's scripts drive it, mistakes and hostile data included: no output replaces an
// input or takes the wrong kind, a refused file adds nothing, standard output never decides
// whether the files are written, the environment's platform and non-UTF-8 file names are taken
// as they come, every outcome has its exit status, and JSON output survives any name.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>
#include <iostream>

#include "codec/gbk_codec.h"
#include "tests/cli/cli_run.h"
#include "tests/cli/cli_scripts_fixture.h"
#include "tests/ui/commands_support.h"

namespace {

// Each case must end with status 2 and an error that opens with the given text. The two input
// files are read before the runs and compared afterwards, so a refusal that came after the tool
// had begun to write would show up as changed bytes.
TEST_F(Cli_Scripts, An_Output_That_Is_An_Input_Or_Of_Another_Kind_Is_A_Usage_Error)
{
    std::error_code error;
    // A second name for the same file, with the extension that export accepts: a check of names or
    // extensions would let hard.csv through, so the refusal has to come from comparing the files
    // themselves.
    std::filesystem::create_hard_link(Fs(Path("good.prj")), Fs(Path("hard.csv")), error);
    ASSERT_FALSE(error) << error.message();
    // Symbolic links where the system lets the test make them (Wine does not).
    std::error_code link_error;
    // The target is a relative name, which the system resolves from the link's own folder and not
    // from the test's current one.
    std::filesystem::create_symlink("good.prj", Fs(Path("link.pdf")), link_error);
    if (!link_error)
        std::filesystem::create_symlink("k2.Q31", Fs(Path("k2.prj")), link_error);
    const bool links = !link_error;
    if (!links)
        std::cout << "[ NOTE     ] the cases through symbolic links are left out: " << link_error.message() << '\n';
    // Taken before the first run, since a later copy could already hold the damage that the
    // comparison after the loop looks for.
    const QByteArray project = Read_File(Path("good.prj")), instrument = Read_File(Path("k2.Q31"));
    // `error` is compared as a prefix, so the tool may print more after it. `through_link` stands
    // last with a default, which lets the cases that need no symbolic link leave it out.
    struct Case {
        const char* why;
        QStringList arguments;
        QString error;
        bool through_link = false;
    } const cases[] = {
        {"a project as the report's output", {"report", "good.prj", "--kind", "area", "--all", "-o", "good.prj"},
         QStringLiteral("输出文件[good.prj]的扩展名须为 .pdf")},
        {"the project through a link", {"report", "good.prj", "--kind", "area", "--all", "-o", "link.pdf"},
         QStringLiteral("输出文件[link.pdf]就是输入文件[good.prj]"), true},
        {"an instrument file as the import's output", {"import", "-o", "k2.Q31", "k1.Q31", "k2.Q31"},
         QStringLiteral("输出文件[k2.Q31]的扩展名须为 .prj")},
        {"an instrument file through a link", {"import", "-o", "k2.prj", "k1.Q31", "k2.Q31"},
         QStringLiteral("输出文件[k2.prj]就是输入文件[k2.Q31]"), true},
        {"the project through a hard link", {"export", "good.prj", "-o", "hard.csv"},
         QStringLiteral("输出文件[hard.csv]就是输入文件[good.prj]")},
        {"evaluate into a text file", {"evaluate", "good.prj", "-o", "out.txt"}, QStringLiteral("输出文件[out.txt]的扩展名须为 .prj")},
        {"-o twice", {"export", "good.prj", "-o", "a.csv", "-o", "b.csv"}, QStringLiteral("选项 -o 重复")},
        {"--format of no kind", {"batch", "good.prj", "--format", "xml"}, QStringLiteral("--format 须为 text 或 json")},
    };
    for (const Case& c : cases) {
        // Where links could not be made, link.pdf and k2.prj do not exist as links: the command
        // would write an ordinary new file and the expected refusal would not come.
        if (c.through_link && !links)
            continue;
        const Cli_Result result = Cli(c.arguments);
        EXPECT_EQ(result.Status, 2) << c.why;
        EXPECT_TRUE(result.Err.startsWith(c.error)) << c.why << ": " << result.Err.toStdString();
    }
    EXPECT_EQ(Read_File(Path("good.prj")), project);
    EXPECT_EQ(Read_File(Path("k2.Q31")), instrument);
    // The repeated -o has to be found before anything is written; a tool that acted on the first
    // one at once would leave a.csv behind.
    EXPECT_FALSE(QFileInfo::exists(Path("a.csv")));
    // Evaluating a project in place is what -o is for there, as the README's chain does.
    EXPECT_EQ(Cli({"evaluate", "good.prj", "-o", "good.prj"}).Status, 0);
}

// One good and one refused instrument file in a single import: the good one is still saved, the
// refused one is named on standard error, and the status is 3 because a project was written in
// spite of the warning.
TEST_F(Cli_Scripts, A_Refused_Instrument_File_Adds_Nothing)
{
    const Cli_Result result = Cli({"import", "-o", "day.prj", "k1.Q31", "refused.Q31"});
    EXPECT_EQ(result.Status, 3) << "written, with a warning";
    EXPECT_TRUE(result.Err.startsWith(QStringLiteral("构件文件["))) << result.Err.toStdString();
    Rebound_Project day;
    ASSERT_TRUE(day.Load(Fs(Path("day.prj"))));
    // An ASSERT, because the next line takes component 0 and needs it to exist.
    ASSERT_EQ(day.Component_Count(), 1u) << "no default component for the refused file";
    EXPECT_EQ(day.Get_Component(0)->Component_Name, "K1");
}

// QT_QPA_PLATFORM tells a Qt program which platform plugin to load. A test machine may have no
// display for the first two names, and the third names no plugin, so a report that succeeds under
// them shows that the inherited value did not decide.
TEST_F(Cli_Scripts, An_Inherited_Platform_Is_Not_Used)
{
    for (const char* platform : {"xcb", "wayland", "nonesuch"}) {
        Cli_Surroundings surroundings;
        surroundings.Environment = {QStringLiteral("QT_QPA_PLATFORM=%1").arg(QLatin1String(platform))};
        const Cli_Result result = Cli({"report", "good.prj", "--kind", "component", "--all", "-o", "r.pdf"}, surroundings);
        EXPECT_EQ(result.Status, 0) << platform << ": " << result.Err.toStdString();
    }
}

// Three outcomes in turn: 3 for work done with a warning, 0 for a complete run, 1 for a command
// that had nothing to do. Each part also checks what was or was not written, since the status
// alone would not show it.
TEST_F(Cli_Scripts, Every_Outcome_Has_Its_Exit_Status)
{
    // A component without areas: reported, the others evaluated and -o written; 3, not 1 or 0.
    const Cli_Result warned = Cli({"evaluate", "with_empty.prj", "-o", "evaluated.prj"});
    EXPECT_EQ(warned.Status, 3);
    // The warning is one line of tab-separated fields on standard error; trimmed() takes off the
    // line end so that the comparison covers the whole message.
    EXPECT_EQ(warned.Err.trimmed(), QStringLiteral("3\t空\t无测区数据"));
    // Two line ends mean two result lines on standard output: the component without areas gets
    // none there.
    EXPECT_EQ(warned.Out.count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(QFileInfo::exists(Path("evaluated.prj")));
    // Exactly five areas are enough: no note. Only the checked components count.
    Rebound_Project five;
    // The checked components bring 3 + 2 = 5 areas and the unchecked one 3 more. Counting it as
    // well would give 3 components and 8 areas, which the summary line below would show.
    Add_Evaluated_Component(five, {All(40), All(41), All(42)}, true);
    Add_Evaluated_Component(five, {All(43), All(44)}, true);
    Add_Evaluated_Component(five, {All(45), All(46), All(47)}, false);
    ASSERT_TRUE(five.Save(Fs(Path("five.prj"))));
    const Cli_Result batch = Cli({"batch", "five.prj"});
    EXPECT_EQ(batch.Status, 0);
    EXPECT_FALSE(batch.Out.contains(QStringLiteral("不足"))) << batch.Out.toStdString();
    EXPECT_TRUE(batch.Out.startsWith(QStringLiteral("构件数 2\t测区数 5\n"))) << batch.Out.toStdString();
    // An empty project is no export, as in the window.
    Rebound_Project empty;
    ASSERT_TRUE(empty.Save(Fs(Path("empty.prj"))));
    const Cli_Result nothing = Cli({"export", "empty.prj", "-o", "e.xlsx"});
    // The project file itself loads, so this is status 1 and not a usage error, and no empty
    // workbook may be left behind.
    EXPECT_EQ(nothing.Status, 1);
    EXPECT_EQ(nothing.Err.trimmed(), QStringLiteral("没有要导出的数据！"));
    EXPECT_FALSE(QFileInfo::exists(Path("e.xlsx")));
}

// Help is asked for without the files and options that the commands otherwise take, so it has to
// be answered before missing arguments are complained about.
TEST_F(Cli_Scripts, Help_After_Any_Command_And_Files_After_A_Double_Dash)
{
    for (const char* command : {"import", "evaluate", "batch", "report", "export"}) {
        const Cli_Result help = Cli({command, "--help"});
        EXPECT_EQ(help.Status, 0) << command;
        EXPECT_TRUE(help.Out.contains(QStringLiteral("退出码"))) << command;
    }
    // The name starts with a dash and would read as an option; after the double dash it has to be
    // taken as a file.
    ASSERT_TRUE(QFile::copy(Path("k1.Q31"), Path("-k.Q31")));
    const Cli_Result dashed = Cli({"import", "-o", "d.prj", "--", "-k.Q31"});
    EXPECT_EQ(dashed.Status, 0) << dashed.Err.toStdString();
}

// Keeps three things in step: the exit statuses, the help text and the manual page. A new status
// needs a line in both texts, a higher loop bound here and a new number in the check that the next
// one is absent.
TEST_F(Cli_Scripts, Help_And_Manual_Page_List_Every_Exit_Status)
{
    const QString help = Cli({"--help"}).Out;
    const QString manual = QString::fromUtf8(Read_File(QStringLiteral(CORVANE_SOURCE_DIR "/packaging/man/corvane-cli.1")));
    for (int status = 0; status <= 4; ++status) {
        // The line break and the two spaces tie the number to the start of a help line, so that a
        // digit elsewhere in the text does not count.
        EXPECT_TRUE(help.contains(QStringLiteral("\n  %1  ").arg(status))) << status;
        EXPECT_TRUE(manual.contains(QStringLiteral(".IP %1\n").arg(status))) << status;
    }
    EXPECT_FALSE(help.contains(QStringLiteral("\n  5  ")));
    // The manual page is read as roff source, where option dashes are written as \-. The
    // backslashes are doubled for C++, so the search for --format looks for \-\-format.
    for (const char* word : {"import", "evaluate", "batch", "report", "export", "\\-\\-format", "\\-\\-into", "\\-\\-strict",
                             "\\-\\-all", "\\-\\-kind", "\\-\\-template", "\\-\\-areas", "\\-\\-version", "\\-\\-help"})
        EXPECT_TRUE(manual.contains(QLatin1String(word))) << word;
}

// The name holds a tab, a line break and a quote, which JSON must escape and which would upset a
// reader of tab-separated lines. The same project is then run as text and as JSON, and the
// displayed figures have to agree.
TEST_F(Cli_Scripts, Json_Output_Carries_Any_Name_And_The_Figures_Of_The_Text_Output)
{
    Rebound_Project named;
    // The component is named through the returned pointer, in GBK as the project holds it, and
    // before Save, so that the name passes through the file.
    Add_Evaluated_Component(named, {All(40), All(44), All(42), All(41), All(43)}, true)->Component_Name =
        Utf8_To_Gbk("梁\t1\n第二行\"");
    ASSERT_TRUE(named.Save(Fs(Path("named.prj"))));
    const Cli_Result text = Cli({"evaluate", "named.prj"});
    const Cli_Result json = Cli({"evaluate", "named.prj", "--format", "json"});
    ASSERT_EQ(json.Status, 0) << json.Err.toStdString();
    QJsonParseError error;
    // A text that does not parse gives an empty object, so the parse error is asserted before any
    // field is looked at.
    const QJsonObject evaluated = QJsonDocument::fromJson(json.Out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.Out.toStdString();
    // Qt answers a missing key or index with an undefined value that converts to an empty one, so
    // a changed layout fails the comparisons below and does not crash the test.
    const QJsonObject component = evaluated[QStringLiteral("components")].toArray().at(0).toObject();
    EXPECT_EQ(component[QStringLiteral("name")].toString(), QStringLiteral("梁\t1\n第二行\""));
    EXPECT_EQ(component[QStringLiteral("areas")].toInt(), 5);
    // `shown` is the rounded text for people and `value` the number for programs; this one must be
    // the very text that ends the plain output.
    const QString estimate = component[QStringLiteral("strength_e")][QStringLiteral("shown")].toString();
    EXPECT_TRUE(text.Out.trimmed().endsWith(QStringLiteral("强度推定值 ") + estimate)) << text.Out.toStdString();

    const Cli_Result batch_text = Cli({"batch", "named.prj"});
    const Cli_Result batch_json = Cli({"batch", "named.prj", "--format", "json"});
    ASSERT_EQ(batch_json.Status, 0);
    const QJsonObject batch = QJsonDocument::fromJson(batch_json.Out.toUtf8()).object();
    EXPECT_EQ(batch[QStringLiteral("components")].toInt(), 1);
    EXPECT_EQ(batch[QStringLiteral("areas")].toInt(), 5);
    EXPECT_FALSE(batch[QStringLiteral("few_areas")].toBool());
    EXPECT_TRUE(batch_text.Out.contains(QStringLiteral("强度推定值 ") +
                                        batch[QStringLiteral("strength_e")][QStringLiteral("shown")].toString()));
    EXPECT_GT(batch[QStringLiteral("strength_e")][QStringLiteral("value")].toDouble(), 60);
}

// The project has data but no checked component, and neither command passes --all. Both must stop
// with status 1 and tell the user about that option, where a bare "nothing to do" would leave a
// script's author guessing.
TEST_F(Cli_Scripts, Batch_And_Report_With_Nothing_Checked_Point_To_All)
{
    Rebound_Project unchecked;
    Add_Evaluated_Component(unchecked, {All(40), All(41)}, false);
    ASSERT_TRUE(unchecked.Save(Fs(Path("unchecked.prj"))));
    for (const QStringList& arguments : {QStringList{"batch", "unchecked.prj"},
                                         QStringList{"report", "unchecked.prj", "--kind", "area", "-o", "r.pdf"}}) {
        const Cli_Result result = Cli(arguments);
        EXPECT_EQ(result.Status, 1);
        EXPECT_TRUE(result.Err.contains(QStringLiteral("--all 把所有构件当作选中"))) << result.Err.toStdString();
    }
}

}  // namespace
