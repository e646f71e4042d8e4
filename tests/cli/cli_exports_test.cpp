// The exports through the tool under a decimal-comma locale, read back by a spreadsheet reader
// (Debian's python3-openpyxl): numbers are numbers holding the stored values, a typed formula stays text in CSV
// and in the workbook, and a text cut at a cell's limit is a warning with its own status.
#include <gtest/gtest.h>

#include "codec/gbk_codec.h"
#include "evaluation/component_evaluation.h"
#include "tests/cli/cli_run.h"
#include "tests/ui/commands_support.h"

namespace {

// Cells of a workbook as openpyxl reads them, one line per cell: sheet, cell, type, value.
const char* const Read_Back = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    for row in sheet.iter_rows(min_row=1, max_row=3):
        for cell in row:
            if cell.value is not None:
                print(sheet.title, cell.coordinate, cell.data_type, repr(cell.value)[:60], sep='|')
print('sheets|' + '|'.join(book.sheetnames))
)";

class Cli_Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        R_Component* beam = Add_Evaluated_Component(Project, {All(40), All(44)}, true);
        beam->Component_Name = "=HYPERLINK(\"http://x\",\"y\")";
        beam->Bak_Info = std::string(40'000, 'x');
        R_Component* low = Add_Evaluated_Component(Project, {All(30), All(30), All(30), All(30), All(30)}, true);
        low->Component_Name = Utf8_To_Gbk("低");
        Evaluate_Single_Component(*low);   // below the curve: a strength, shown as "<60.1"
        ASSERT_TRUE(Project.Save(std::filesystem::path(Dir.filePath("p.prj").toStdU16String())));
    }
    Cli_Result Export_Under_Comma_Locale(const QString& out)
    {
        Cli_Surroundings comma;
        comma.Environment = {QStringLiteral("LOCPATH=" CORVANE_TEST_LOCPATH), QStringLiteral("LANG=de_DE.UTF-8"),
                             QStringLiteral("LC_ALL=de_DE.UTF-8")};
        return Run_Cli(Dir.path(), {"export", "p.prj", "-o", out}, comma);
    }
    QStringList Cells(const QString& workbook)
    {
        return Host_Tool_Output(QStringLiteral("/usr/bin/python3"), Dir.filePath(workbook), {"-c", Read_Back}).split(QLatin1Char('\n'));
    }
    Rebound_Project Project;
    QTemporaryDir Dir;
};

TEST_F(Cli_Exports, Workbook_Reads_Back_With_Numbers_And_Texts_Under_A_Decimal_Comma_Locale)
{
    const Cli_Result result = Export_Under_Comma_Locale(QStringLiteral("r.xlsx"));
    EXPECT_EQ(result.Status, 3) << "written, with the cut remark as a warning: " << result.Err.toStdString();
    EXPECT_TRUE(result.Err.contains(QStringLiteral("的“备注”超过32767个字符"))) << result.Err.toStdString();
    const QStringList cells = Cells(QStringLiteral("r.xlsx"));
    ASSERT_TRUE(cells.contains(QStringLiteral("sheets|构件|测区"))) << cells.join('\n').toStdString();
    // The name stays a text; the estimate's number is the stored value, a float to the reader.
    EXPECT_TRUE(cells.contains(QStringLiteral("构件|B2|s|'=HYPERLINK(\"http://x\",\"y\")'"))) << cells.join('\n').toStdString();
    const float stored = Project.Get_Component(0)->Strength_E;
    const QString estimate = cells.filter(QRegularExpression(QStringLiteral("^构件\\|N2\\|n\\|"))).value(0);
    EXPECT_FLOAT_EQ(estimate.section(QLatin1Char('|'), 3).toFloat(), stored) << estimate.toStdString();
    // Below the curve: the text says so, the number is the value itself (not 60.1).
    const QString low = cells.filter(QRegularExpression(QStringLiteral("^构件\\|N3\\|n\\|"))).value(0);
    EXPECT_FLOAT_EQ(low.section(QLatin1Char('|'), 3).toFloat(), Project.Get_Component(1)->Strength_E);
    EXPECT_TRUE(cells.contains(QStringLiteral("构件|M3|s|'<60.1'"))) << cells.join('\n').toStdString();
    EXPECT_GT(Project.Get_Component(1)->Strength_E, 0.0f);
    EXPECT_TRUE(cells.contains(QStringLiteral("测区|C2|n|40"))) << "a reading";
}

TEST_F(Cli_Exports, Csv_Keeps_A_Typed_Formula_As_Text_And_The_Remark_Whole)
{
    const Cli_Result result = Export_Under_Comma_Locale(QStringLiteral("r.csv"));
    EXPECT_EQ(result.Status, 0) << result.Err.toStdString();
    const QByteArray csv = Read_File(Dir.filePath("r.csv"));
    EXPECT_TRUE(csv.contains("\r\n1,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",")) << csv.left(400).toStdString();
    EXPECT_TRUE(csv.contains(QByteArray(40'000, 'x')));
    EXPECT_FALSE(csv.contains("66,")) << "numbers with a point";
}

}  // namespace
