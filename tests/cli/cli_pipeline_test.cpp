// A day's instrument files through the tool from end to end: import, evaluate, batch, report and
// export, each result checked against what the window shows or read back from the file written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "codec/gbk_codec.h"
#include "tests/cli/cli_run.h"
#include "tests/ui/commands_support.h"

namespace {

class Cli_Pipeline : public Commands_Test {
protected:
    void SetUp() override
    {
        const std::pair<const char*, std::vector<Readings>> files[] = {
            {"梁1", {All(40), All(42), All(44), All(41), All(43), All(45)}},
            {"柱2", {All(38), All(39), All(40), All(41), All(37)}},
            {"板3", {All(50), All(52)}},
        };
        for (int i = 0; i < 3; ++i) {
            Q31_File file;
            file.Name = Utf8_To_Gbk(files[i].first);
            file.Areas = files[i].second;
            Write_File(Path(QStringLiteral("c%1.Q31").arg(i + 1)), file.Bytes());
        }
    }
    Cli_Result Cli(const QStringList& arguments) { return Run_Cli(App_Dir.path(), arguments); }
    void Open_In_Window(const QString& project)
    {
        Form->Project().Clear_Components();
        ASSERT_TRUE(Form->Project().Load(To_Path_Of(project)));
        Form->Show_Project();
    }
    static std::filesystem::path To_Path_Of(const QString& name) { return std::filesystem::path(name.toStdU16String()); }
};

TEST_F(Cli_Pipeline, Import_Evaluate_Batch_Report_And_Export_Give_What_The_Window_Gives)
{
    // Import: the missing file is reported as the window reports it, the others are written.
    const Cli_Result imported = Cli({"import", "-o", "day.prj", "c1.Q31", "c2.Q31", "missing.Q31", "c3.Q31"});
    EXPECT_EQ(imported.Status, 3) << "written, with a warning";
    EXPECT_EQ(imported.Err.trimmed(), QStringLiteral("构件文件[%1]打开失败！").arg(QDir::toNativeSeparators(Path("missing.Q31"))));
    Open_In_Window(Path("day.prj"));
    EXPECT_EQ(Project_Names(), (QStringList{"梁1", "柱2", "板3"}));

    // Evaluate: one line per component with the figures of the component panel.
    const Cli_Result evaluated = Cli({"evaluate", "day.prj", "-o", "day.prj"});
    ASSERT_EQ(evaluated.Status, 0) << evaluated.Err.toStdString();
    const QStringList lines = evaluated.Out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    Open_In_Window(Path("day.prj"));
    for (int row = 0; row < 3; ++row) {
        Select_Row(row);
        const QString expected = QStringLiteral("%1\t%2\t测区数 %3\t强度平均值 %4\t强度最小值 %5\t强度标准差 %6\t强度推定值 %7")
                                     .arg(row + 1)
                                     .arg(Form->Component_Name->text(), Form->Areas_Number->text(),
                                          Form->Strength_Avg->text(), Form->Strength_Min->text(),
                                          Form->Strength_Sd->text(), Form->Strength_E->text());
        EXPECT_EQ(lines[row], expected);
        EXPECT_NE(Form->Strength_Avg->text(), QStringLiteral("-.-")) << "evaluated and saved";
    }

    // Batch over every component: the four figures of the window's batch controls.
    const Cli_Result batch = Cli({"batch", "day.prj", "--all"});
    ASSERT_EQ(batch.Status, 0) << batch.Err.toStdString();
    for (unsigned i = 0; i < 3; ++i)
        Form->Project().Get_Component(static_cast<int>(i))->Set_Checked(true);
    Form->Show_Project();
    Form->Group_Caculate_Btn->click();
    EXPECT_TRUE(batch.Out.contains(QStringLiteral("强度平均值 %1\t强度标准差 %2\t强度最小值 %3\t强度推定值 %4")
                                       .arg(Form->Group_Strength_Avg->text(), Form->Group_Strength_Sd->text(),
                                            Form->Group_Strength_Min->text(), Form->Group_Strength_E->text())))
        << batch.Out.toStdString();
    EXPECT_FALSE(batch.Out.contains(QStringLiteral("不足")));

    // Area report with the installed default template: every component starts a page of its own.
    const Cli_Result area = Cli({"report", "day.prj", "--kind", "area", "--all", "-o", "测区.pdf"});
    ASSERT_EQ(area.Status, 0) << area.Err.toStdString();
    ASSERT_EQ(Pdf_Pages(Path("测区.pdf")), 3);
    const QString names[] = {QStringLiteral("梁1"), QStringLiteral("柱2"), QStringLiteral("板3")};
    for (int page = 1; page <= 3; ++page) {
        const QString text = Pdf_Page_Text(Path("测区.pdf"), page);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(text.contains(names[other]), other == page - 1) << page << " " << other;
    }
    EXPECT_TRUE(Pdf_Page_Text(Path("测区.pdf"), 1).contains(QStringLiteral("45 45 45")));
    // One file: its pages numbered as one report, as 导出 PDF… numbers them.
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(Pdf_Page_Text(Path("测区.pdf"), page).remove(QLatin1Char(' ')).contains(QStringLiteral("第%1页共3页").arg(page)));
    // --per-component: the window's other choice, one file per component numbered on its own.
    const Cli_Result split = Cli({"report", "day.prj", "--kind", "area", "--all", "--per-component", "-o", "分.pdf"});
    ASSERT_EQ(split.Status, 0) << split.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("分.pdf")));
    ASSERT_EQ(Pdf_Pages(Path("分-002-柱2.pdf")), 1);
    EXPECT_TRUE(Pdf_Page_Text(Path("分-002-柱2.pdf"), 1).remove(QLatin1Char(' ')).contains(QStringLiteral("第1页共1页")));
    EXPECT_TRUE(split.Out.contains(QStringLiteral("3 页已写入 3 个文件"))) << split.Out.toStdString();
    EXPECT_TRUE(split.Out.contains(Path("分-002-柱2.pdf"))) << split.Out.toStdString();

    // Component report: one document listing every component with its estimate as printed.
    const Cli_Result component = Cli({"report", "day.prj", "--kind", "component", "--all", "-o", "构件.pdf"});
    ASSERT_EQ(component.Status, 0) << component.Err.toStdString();
    const QString report = Pdftotext(Path("构件.pdf"));
    for (const QString& name : names)
        EXPECT_TRUE(report.contains(name)) << name.toStdString();
    Select_Row(0);
    EXPECT_TRUE(report.contains(Form->Strength_E->text() + QStringLiteral(" MPa")));

    // Export: the workbook's sheets read back from their XML, and the area table as CSV.
    ASSERT_EQ(Cli({"export", "day.prj", "-o", "结果.xlsx"}).Status, 0);
    const QString sheet = Host_Tool_Output(QStringLiteral("unzip"), Path("结果.xlsx"), {"-p"}, {"xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(sheet.contains(QStringLiteral("<is><t>柱2</t></is>")));
    const QString estimate_cells = QStringLiteral("<c r=\"M2\" t=\"inlineStr\"><is><t>%1</t></is></c><c r=\"N2\"><v>")
                                       .arg(Form->Strength_E->text());
    ASSERT_TRUE(sheet.contains(estimate_cells)) << "estimate as shown, then as a number";
    const qsizetype number_at = sheet.indexOf(estimate_cells) + estimate_cells.size();
    EXPECT_FLOAT_EQ(sheet.mid(number_at, sheet.indexOf(QLatin1Char('<'), number_at) - number_at).toFloat(),
                    Form->Project().Get_Component(0)->Strength_E)
        << "the stored estimate itself";
    const QString areas = Host_Tool_Output(QStringLiteral("unzip"), Path("结果.xlsx"), {"-p"}, {"xl/worksheets/sheet2.xml"});
    EXPECT_EQ(areas.count(QStringLiteral("<row ")), 1 + 6 + 5 + 2);
    ASSERT_EQ(Cli({"export", "day.prj", "-o", "测区.csv", "--areas"}).Status, 0);
    const QByteArray csv = Read_File(Path("测区.csv"));
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(csv.count("\r\n"), 1 + 6 + 5 + 2);

    // --into: a copy of the project's header and components with the new files after them; the
    // project itself stays as it was.
    Form->Project().Project_Name = Utf8_To_Gbk("综合楼");
    ASSERT_TRUE(Form->Project().Save(To_Path_Of(Path("day.prj"))));
    const QByteArray day = Read_File(Path("day.prj"));
    ASSERT_EQ(Cli({"import", "--into", "day.prj", "-o", "more.prj", "c2.Q31"}).Status, 0);
    EXPECT_EQ(Read_File(Path("day.prj")), day);
    Open_In_Window(Path("more.prj"));
    EXPECT_EQ(Project_Names(), (QStringList{"梁1", "柱2", "板3", "柱2"}));
    EXPECT_EQ(Form->Project().Project_Name, Utf8_To_Gbk("综合楼"));
}

}  // namespace
