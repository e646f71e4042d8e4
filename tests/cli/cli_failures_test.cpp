// The tool's failures: each prints the window's text for it on standard error and exits non-zero;
// usage errors exit 2. Also the help and version texts, and the batch's few-areas rule.
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/ui/commands_support.h"

namespace {

// Runs the command-line tool as a separate process on small input files and checks its exit status
// and output streams. Each test starts with a new temporary folder, which SetUp fills with a
// project of two areas, an unchecked one, a padded one, a broken template and a refused instrument
// file. The folder is also the tool's working directory, so arguments can be bare file names while
// the expected messages carry full paths. A table of command lines covers the failures; the
// remaining tests cover runs that end with status 0.
class Cli_Failures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A project of one checked component with two areas, and a broken template.
        Rebound_Project project;
        // Two areas are under the five that a batch asks for, so this one project serves both the
        // --strict failure and the run that only prints a notice.
        Add_Evaluated_Component(project, {All(40), All(44)}, true)->Component_Name = "K1";
        // A fatal failure in SetUp makes the test body be skipped, so no case runs against a
        // project that was not written.
        ASSERT_TRUE(project.Save(std::filesystem::path(Path("two.prj").toStdU16String())));
        Rebound_Project unchecked;
        // The last argument leaves the component unchecked, which is what makes report and batch
        // find nothing selected when --all is absent.
        Add_Evaluated_Component(unchecked, {All(40)}, false);
        ASSERT_TRUE(unchecked.Save(std::filesystem::path(Path("unchecked.prj").toStdU16String())));
        Write_File(Path("broken.json"), {'{', 'x'});
        // A saved project with zeros written over its end, as a damaged disk leaves it.
        QByteArray padded = Read_File(Path("two.prj"));
        // Adds 65,536 zero bytes behind a complete project, so the components themselves stay
        // readable and only the surplus can make the load fail.
        padded.append(QByteArray(64 * 1024, '\0'));
        Write_File(Path("padded.prj"), std::vector<char>(padded.begin(), padded.end()));
        Q31_File too_many_areas;
        // The file exists but declares 200 areas, so the expected message is 导入失败, not the 打开失败 of
        // a missing file.
        too_many_areas.Area_Count = 200;
        Write_File(Path("big.Q31"), too_many_areas.Bytes());
    }
    // Only joins names, so it also gives the path of a file that does not exist, as the messages
    // about missing files need.
    QString Path(const char* name) const { return QDir::toNativeSeparators(Dir.filePath(QString::fromUtf8(name))); }
    Cli_Result Cli(const QStringList& arguments) { return Run_Cli(Dir.path(), arguments); }
    QTemporaryDir Dir;
};

TEST_F(Cli_Failures, Each_Failure_Names_Its_Cause_In_The_Window_Words)
{
    struct Case {
        const char* why;
        QStringList arguments;
        int status;
        QString error;   // the start of standard error
    };
    // In the --into case a.Q31 is missing too; expecting the project's message first pins that the
    // project is loaded before the instrument files are reported.
    const Case cases[] = {
        {"project missing", {"evaluate", "none.prj"}, 1, QStringLiteral("工程文件[%1]导入失败！").arg(Path("none.prj"))},
        {"bytes after the last component", {"evaluate", "padded.prj"}, 1,
         QStringLiteral("工程文件[%1]导入失败！").arg(Path("padded.prj"))},
        {"--into missing", {"import", "-o", "x.prj", "--into", "none.prj", "a.Q31"}, 1,
         QStringLiteral("工程文件[%1]导入失败！").arg(Path("none.prj"))},
        {"nothing imported", {"import", "-o", "x.prj", "a.Q31"}, 1,
         QStringLiteral("构件文件[%1]打开失败！\n没有要保存的数据！").arg(Path("a.Q31"))},
        {"record refused: reported, nothing added, nothing to save", {"import", "-o", "kept.prj", "big.Q31"}, 1,
         QStringLiteral("构件文件[%1]导入失败！\n没有要保存的数据！").arg(Path("big.Q31"))},
        {"nothing checked", {"report", "unchecked.prj", "--kind", "component", "-o", "r.pdf"}, 1,
         QStringLiteral("请至少选取一个构件进行此操作。")},
        {"batch without a checked component", {"batch", "unchecked.prj"}, 1,
         QStringLiteral("没有有效的测区数据，或者测试数据少于2条！\n工程中没有选中的构件；--all 把所有构件当作选中")},
        {"broken template", {"report", "two.prj", "--kind", "area", "--template", "broken.json", "-o", "r.pdf"}, 1,
         QStringLiteral("模版文件[%1]格式错误：").arg(Path("broken.json"))},
        {"pdf into a missing folder", {"report", "two.prj", "--kind", "area", "-o", "no/r.pdf"}, 1,
         QStringLiteral("PDF文件[%1]导出失败！").arg(Path("no/r.pdf"))},
        {"workbook into a missing folder", {"export", "two.prj", "-o", "no/r.xlsx"}, 1,
         QStringLiteral("Excel文件[%1]导出失败！").arg(Path("no/r.xlsx"))},
        {"csv into a missing folder", {"export", "two.prj", "-o", "no/r.csv"}, 1,
         QStringLiteral("CSV文件[%1]导出失败！").arg(Path("no/r.csv"))},
        {"few areas, strict", {"batch", "two.prj", "--strict"}, 1, QStringLiteral("测区数不足5个")},
        {"unknown format", {"export", "two.prj", "-o", "r.txt"}, 2, QStringLiteral("导出文件[r.txt]")},
        {"unknown kind", {"report", "two.prj", "--kind", "page", "-o", "r.pdf"}, 2, QStringLiteral("report 需要")},
        {"option without value", {"evaluate", "two.prj", "-o"}, 2, QStringLiteral("选项 -o 缺少参数")},
        {"unknown option", {"batch", "two.prj", "--fast"}, 2, QStringLiteral("未知选项 --fast")},
        {"unknown command", {"print", "two.prj"}, 2, QStringLiteral("未知命令 print")},
        {"no command", {}, 2, QStringLiteral("corvane-cli")},
    };
    for (const Case& c : cases) {
        const Cli_Result result = Cli(c.arguments);
        // A run that times out or crashes has status -1, so it cannot pass for an expected 1 or 2.
        EXPECT_EQ(result.Status, c.status) << c.why;
        // Comparing only the start lets a case give a fixed opening and leave out what follows,
        // such as the parser's detail after 格式错误.
        EXPECT_TRUE(result.Err.startsWith(c.error)) << c.why << ": " << result.Err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("x.prj"))) << "nothing to save, nothing written";
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("kept.prj"))) << "a refused file adds no component";
    // Three cases name r.pdf as output: nothing checked, broken template and unknown kind. None
    // may leave a file behind.
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("r.pdf")));
}

TEST_F(Cli_Failures, Batch_Of_Few_Areas_Computes_And_Says_So)
{
    const Cli_Result result = Cli({"batch", "two.prj"});
    EXPECT_EQ(result.Status, 0) << result.Err.toStdString();
    // The notice belongs to standard output and comes first, with the actual count of 2; standard
    // error must stay empty.
    EXPECT_TRUE(result.Out.startsWith(QStringLiteral("注意：测区数不足5个（2个），已照常计算\n")));
    EXPECT_TRUE(result.Out.contains(QStringLiteral("强度推定值 ")));
    EXPECT_TRUE(result.Err.isEmpty()) << result.Err.toStdString();
}

TEST_F(Cli_Failures, Help_Shows_Every_Command_With_An_Example_And_Version_The_Version)
{
    const Cli_Result help = Cli({"--help"});
    EXPECT_EQ(help.Status, 0);
    for (const char* command : {"import", "evaluate", "batch", "report", "export"}) {
        // The line break and two spaces before the name match an entry of the command list, not a
        // mention of the word elsewhere.
        EXPECT_TRUE(help.Out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command)))) << command;
        EXPECT_TRUE(help.Out.contains(QStringLiteral("例：corvane-cli %1 ").arg(QLatin1String(command)))) << command;
    }
    const Cli_Result version = Cli({"--version"});
    EXPECT_EQ(version.Status, 0);
    // The point after the 1 fixes the major version: 1.4 would match, 10.2 would not.
    EXPECT_TRUE(version.Out.startsWith(QStringLiteral("corvane-cli 1."))) << version.Out.toStdString();
}

}  // namespace
