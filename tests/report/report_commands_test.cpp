// Template loading and the print and preview commands, driven through the dialog seam.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileInfo>
#include <QTemporaryDir>

#include "codec/gbk_qt.h"
#include "report/engine/report_engine.h"
#include "report/report_pdf.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// Runs the report commands against a project, a preview window and scripted dialogs, without a
// main window. SetUp writes one valid template of each kind; a test then fills the project, picks
// the report kind with Use_Print_Choice, queues handlers for the dialogs it expects and calls
// Run_Report_Command or Load_Report_Template. Results are read from the recorded dialogs, from the
// engine in Preview and from the PDF files. The record of dialogs keeps growing during a test, so
// it is cleared wherever a later step counts afresh.
const QString No_Data = QStringLiteral("没有要打印的数据！");
const QString None_Checked = QStringLiteral("请至少选取一个构件进行此操作。");

class Command_Test : public ::testing::Test {
protected:
    // Both templates get the same name in their own folders. Tests that set no template name in
    // the configuration rely on these two files.
    void SetUp() override
    {
        App.Write(Template_Kind::Area, "默认模版", Template_Json({"构件名称"}, {"序号", "测区值", "修正后强度"}));
        App.Write(Template_Kind::Component, "默认模版",
                  Template_Json({"工程名称"}, {"序号", "构件名称", "强度推定值"}, true));
    }
    // 0 gives the component report, any other value the area reports.
    void Use_Print_Choice(int choice) { Get_Config().Default_Print_Template = choice; }
    // Counts the modal dialogs with this object name, which tells the preview window from a print
    // dialog. Each comparison adds 0 or 1.
    int Execs_Of(const QString& object_name)
    {
        int count = 0;
        for (const auto& shown : Dialogs->Shown)
            count += shown.kind == Shown_Dialog::Kind::Exec && shown.text == object_name;
        return count;
    }
    int Execs() { return static_cast<int>(Dialogs->Texts_Of(Shown_Dialog::Kind::Exec).size()); }

    Test_App_Dir App;
    Scripted_Dialogs_Scope Dialogs;
    Rebound_Project Project;
    Report_Field_Handles Handles;
    TReport_Print_Preview Preview;
    // Counts the calls of the context's callback, which shows whether a command got as far as
    // loading a template.
    int Stored = 0;
    // Declared last because it refers to the members above: they are built before it and destroyed
    // after it. The callback captures this, so the context must not outlive the test object.
    Report_Command_Context Context{Project, Handles, &Preview, Get_Config(), [this] { ++Stored; }, nullptr, {}};
};

TEST_F(Command_Test, Missing_Or_Unsafe_Template_Names_Are_Reported_As_Missing)
{
    App.Make_Folder(Template_Kind::Area);
    fs::create_directories(App.Folder(Template_Kind::Area) / "folder");
    // A real template in the other kind's folder. The cases that point to it would find a file if
    // the name were followed as a path, so a refusal shows that the name itself is rejected.
    App.Write(Template_Kind::Component, "secret", Template_Json({}, {"序号"}));
    struct Case {
        const char* why;
        // The configured name is in GBK bytes, while shown is the same name as Unicode text for
        // the message.
        std::string name;
        QString shown;
    } cases[] = {
        {"no such file", Gbk("旧模版"), QStringLiteral("旧模版")},
        {"empty name names the folder", "", ""},
        {"a folder is no file", "folder", "folder"},
        {"parent step", Gbk("../构件/secret"), "../构件/secret"},
        {"parent itself", "..", ".."},
        {"backslash path", "..\\" + Gbk("构件") + "\\secret", QStringLiteral("..\\构件\\secret")},
        {"absolute path", Utf8_To_Gbk((App.Folder(Template_Kind::Component) / "secret").string()),
         QString::fromStdString((App.Folder(Template_Kind::Component) / "secret").string())},
    };
    // Without a component the answer would be the message about missing data, and the template
    // name would not be tested at all.
    Fill_Project(Project, 1, 1);
    for (const Case& c : cases) {
        Get_Config().Area_Template = c.name;
        Dialogs->Shown.clear();
        EXPECT_FALSE(Load_Report_Template(Context, Template_Kind::Area)) << c.why;
        EXPECT_EQ(Dialogs->Messages(),
                  QStringList{QStringLiteral("测区打印模版[%1]不存在，请在[报表设置]中选择其他模版。").arg(c.shown)})
            << c.why;
        // Holds over the whole loop: no earlier case may have left a template in the engine
        // either.
        EXPECT_FALSE(Preview.Grid_Report->Has_Template()) << c.why;
    }
    Get_Config().Component_Template = "missing";
    Dialogs->Shown.clear();
    EXPECT_FALSE(Load_Report_Template(Context, Template_Kind::Component));
    EXPECT_EQ(Dialogs->Messages(),
              QStringList{QStringLiteral("构件打印模版[missing]不存在，请在[报表设置]中选择其他模版。")});
}

TEST_F(Command_Test, Loading_Needs_A_Component_And_Stores_The_Project_Info_First)
{
    EXPECT_FALSE(Load_Report_Template(Context, Template_Kind::Component));
    EXPECT_EQ(Dialogs->Messages(), QStringList{No_Data});
    // The project information is stored even though loading then fails, so the callback comes
    // before the check for components.
    EXPECT_EQ(Stored, 1);

    // Mask 0 leaves the component unchecked: loading needs a component, not a checked one.
    Fill_Project(Project, 1, 0);
    // A leftover count from an earlier report; loading has to set it back to 0, or the next report
    // would start in the middle.
    Preview.Record_Counter = 7;
    EXPECT_TRUE(Load_Report_Template(Context, Template_Kind::Component));
    EXPECT_EQ(Preview.Record_Counter, 0);
    EXPECT_NE(Handles.Handles[0], nullptr);    // 工程名称
    EXPECT_EQ(Handles.Handles[1], nullptr);    // 工程地址: not in this template
}

TEST_F(Command_Test, An_Invalid_Template_Is_Named_And_Nothing_Is_Printed)
{
    // Overwrites the template from SetUp with an object that is never closed. The text is 28
    // characters long, so the error is reported at column 29, just past the comma.
    const fs::path broken = App.Write(Template_Kind::Component, "默认模版", "{\"format\": \"corvane-report\",");
    Fill_Project(Project, 2, 0b11);
    Use_Print_Choice(0);
    for (Report_Output output : {Report_Output::Print, Report_Output::Preview}) {
        Dialogs->Shown.clear();
        Run_Report_Command(Context, output);
        ASSERT_EQ(Dialogs->Messages().size(), 1);
        const QString message = Dialogs->Messages().front();
        const QString path = QString::fromStdU16String(broken.u16string());
        EXPECT_TRUE(message.startsWith(QStringLiteral("模版文件[%1]格式错误：").arg(path))) << message.toStdString();
        EXPECT_EQ(message.count(path), 1) << "the path once: " << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("第 1 行第 29 列：JSON 语法错误（对象没有结束，缺少逗号或 \"}\"）")))
            << message.toStdString();
        EXPECT_EQ(Execs(), 0);
    }
}

TEST_F(Command_Test, Component_Report_Needs_A_Checked_Component)
{
    Use_Print_Choice(0);
    // An empty project and one with nothing checked give the same message here, unlike the area
    // reports, which tell the two apart.
    for (int count : {0, 2}) {
        Project.Clear_Components();
        Fill_Project(Project, count, 0);
        Dialogs->Shown.clear();
        Run_Report_Command(Context, Report_Output::Preview);
        EXPECT_EQ(Dialogs->Messages(), QStringList{None_Checked}) << count;
        // The check for a checked component comes before loading, so the callback has not run.
        EXPECT_EQ(Stored, 0) << "nothing is loaded";
        EXPECT_EQ(Execs(), 0);
    }
}

TEST_F(Command_Test, Area_Reports_Of_An_Empty_Project_Or_With_Nothing_Checked)
{
    Use_Print_Choice(1);
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_EQ(Dialogs->Messages(), QStringList{No_Data});

    Fill_Project(Project, 2, 0);
    Dialogs->Shown.clear();
    Run_Report_Command(Context, Report_Output::Preview);
    // With components present but none checked, the area command ends without any message or
    // window.
    EXPECT_TRUE(Dialogs->Shown.empty());
    EXPECT_TRUE(Preview.Grid_Report->Has_Template()) << "the template is loaded all the same";
}

// What one showing of the preview window saw: the component of the report and its records.
struct Seen_Report {
    QString component;
    int records;
    QStringList serials;
};

TEST_F(Command_Test, Preview_Shows_The_Window_Once_Per_Report)
{
    Fill_Project(Project, 3, 0b101);
    std::vector<Seen_Report> seen;
    auto look = [&](QDialog& dialog) {
        // The cast to a reference throws if another kind of dialog is opened, so a wrong window
        // cannot pass unnoticed.
        auto& preview = dynamic_cast<TReport_Print_Preview&>(dialog);
        preview.show();   // starts the preview control
        Report_Engine& report = *preview.Grid_Report;
        Seen_Report s{report.Record_Value(0, QStringLiteral("构件名称")), report.Record_Count(), {}};
        for (int i = 0; i < s.records; ++i)
            s.serials << report.Record_Value(i, QStringLiteral("序号"));
        seen.push_back(s);
        preview.reject();   // closing stops the preview control
        EXPECT_FALSE(preview.Gr_Print_Preview->Is_Started());
        return QDialog::Rejected;
    };

    for (int choice : {1, 5, -1}) {   // every non-zero choice gives area reports
        Use_Print_Choice(choice);
        seen.clear();
        // One handler for each checked component, 构件1 and 构件3; each showing uses up one.
        Dialogs->Exec_Next(look);
        Dialogs->Exec_Next(look);
        Run_Report_Command(Context, Report_Output::Preview);
        ASSERT_EQ(seen.size(), 2u) << choice;
        EXPECT_EQ(seen[0].component, QStringLiteral("构件1"));
        EXPECT_EQ(seen[1].component, QStringLiteral("构件3"));
        // The serial numbers begin at 1 again for the second component, so the counter does not
        // run on between area reports.
        EXPECT_EQ(seen[1].serials, (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Execs_Of("Report_Print_Preview"), 2);
        // Execs_Of counts everything recorded so far; without this the second choice would count 4
        // windows instead of 2.
        Dialogs->Shown.clear();
    }

    Use_Print_Choice(0);
    seen.clear();
    Dialogs->Exec_Next(look);
    Run_Report_Command(Context, Report_Output::Preview);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].records, 3) << "every component yields a record";
    EXPECT_EQ(seen[0].serials, (QStringList{"1", "", "3"})) << "the unchecked one stays empty";
    EXPECT_TRUE(Dialogs->Messages().isEmpty());
}

TEST_F(Command_Test, The_Component_Report_Is_One_Job_In_The_Project_Folder)
{
    if (!Print_Dialog_Proposes_A_File())
        GTEST_SKIP() << "the native print dialog proposes no PDF file name (a PDF printer asks for it)";
    Fill_Project(Project, 3, 0b011);
    QTemporaryDir out;
    Context.Pdf_Folder = out.path();
    Use_Print_Choice(0);
    QString proposed;
    // The empty name keeps the file the dialog proposes, and proposed receives it, so the PDF can
    // be opened below.
    Dialogs->Exec_Next([&](QDialog& dialog) { return Accept_To_Pdf(dialog, {}, &proposed); });
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join(";").toStdString();
    EXPECT_EQ(Execs(), 1);
    EXPECT_EQ(Execs_Of("Report_Print_Preview"), 0) << "printing does not show the window";
    EXPECT_EQ(proposed, out.filePath(QStringLiteral("测试报表.pdf"))) << "the report's title in the project folder";
    const QString text = Pdf_Text(proposed);
    EXPECT_TRUE(text.contains(QStringLiteral("构件1")) && text.contains(QStringLiteral("构件2"))) << text.toStdString();
}

TEST_F(Command_Test, Area_Reports_Are_One_Dialog_And_One_File_Per_Checked_Component)
{
    // Bits 0, 1 and 3 check the first, second and fourth components, which is why the file numbers
    // go from 002 to 004.
    Fill_Project(Project, 4, 0b1011);
    // The slash and the colon become underscores in the file name, while the text inside the PDF
    // keeps the name as entered.
    Project.Get_Component(3)->Component_Name = Gbk("屋面/梁:3");
    QTemporaryDir out;
    Use_Print_Choice(1);
    Dialogs->Exec_Next([&](QDialog& dialog) { return Accept_To_Pdf(dialog, out.filePath(QStringLiteral("原始记录.pdf"))); });
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join(";").toStdString();
    EXPECT_EQ(Execs(), 1) << "one print dialog for the series";
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    const QStringList names{QStringLiteral("构件1"), QStringLiteral("构件2"), QStringLiteral("屋面/梁:3")};
    // An ASSERT, since the loop pairs files[i] with names[i] and relies on equal length and order.
    // Sorting by name puts the files in component order.
    ASSERT_EQ(files, (QStringList{QStringLiteral("原始记录-001-构件1.pdf"), QStringLiteral("原始记录-002-构件2.pdf"),
                                  QStringLiteral("原始记录-004-屋面_梁_3.pdf")}));
    for (int i = 0; i < files.size(); ++i) {
        const QString text = Pdf_Text(out.filePath(files[i]));
        EXPECT_TRUE(text.contains(QStringLiteral("41 42 43"))) << files[i].toStdString();
        // Compares each file with each name: a file must hold its own component's name and neither
        // of the other two.
        for (int j = 0; j < names.size(); ++j)
            EXPECT_EQ(text.contains(names[j]), i == j) << files[i].toStdString() << " " << names[j].toStdString();
    }
}

TEST_F(Command_Test, Cancel_Stops_The_Series_And_A_Printer_Failure_Is_Shown)
{
    Fill_Project(Project, 3, 0b111);
    Use_Print_Choice(1);
    Dialogs->Exec_Next([](QDialog&) { return QDialog::Rejected; });
    Run_Report_Command(Context, Report_Output::Print);
    // Three components are checked, but after the rejected dialog no second one opens, and a
    // cancel counts as no error.
    EXPECT_EQ(Execs(), 1);
    EXPECT_TRUE(Dialogs->Messages().isEmpty());

    for (int choice : {0, 1}) {
        Use_Print_Choice(choice);
        Dialogs->Shown.clear();
        const QString unwritable = QStringLiteral("/nonexistent-folder/报告.pdf");
        Dialogs->Exec_Next([&](QDialog& dialog) { return Accept_To_Pdf(dialog, unwritable); });
        Run_Report_Command(Context, Report_Output::Print);
        EXPECT_EQ(Execs(), 1) << choice;
        ASSERT_EQ(Dialogs->Messages().size(), 1) << choice << " one message; the series stops";
        // Only the start of the path is compared, because an area report adds its number and
        // component name to the chosen name, while the component report writes the chosen name
        // itself.
        EXPECT_TRUE(Dialogs->Messages().front().startsWith(QStringLiteral("打印失败：无法写入文件 \"/nonexistent-folder/报告")))
            << Dialogs->Messages().front().toStdString();
    }
}

TEST_F(Command_Test, Cancelling_The_Progress_Ends_The_Report_Command)
{
    Fill_Project(Project, 300, 0);
    // A bit mask does not reach 300 components, so they are checked one by one.
    for (unsigned i = 0; i < Project.Component_Count(); ++i)
        Project.Get_Component(static_cast<int>(i))->Set_Checked(true);
    Use_Print_Choice(0);

    // While the records of the component report are produced: no print dialog follows.
    Dialogs->Cancel_Progress_At(256);
    Run_Report_Command(Context, Report_Output::Print);
    // The cancel at 256 falls within the first 300 of 600 steps, while records are still being
    // fetched.
    EXPECT_EQ(Execs(), 0);
    EXPECT_TRUE(Dialogs->Messages().isEmpty());
    EXPECT_EQ(Dialogs->Progress_Labels, std::vector<QString>{QStringLiteral("正在生成报表……")});
    EXPECT_EQ(Dialogs->Progress_Total, 600) << "each component's record fetched and laid out";

    // The same in the preview: the window closes again by itself.
    Dialogs->Cancel_Progress_At(256);
    // Showing the window starts the production that gets cancelled, and processEvents lets the
    // window close itself before the visibility check. The handler returns the window's own result
    // instead of choosing one.
    Dialogs->Exec_Next([](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    Run_Report_Command(Context, Report_Output::Preview);
    EXPECT_TRUE(Preview.Production_Cancelled);
    // A cancelled production leaves no partial set of records behind.
    EXPECT_EQ(Preview.Grid_Report->Record_Count(), 0);
    EXPECT_TRUE(Dialogs->Messages().isEmpty()) << "a cancel says nothing, not even an empty box";

    // While the first of a series of area reports is written: the others are not written either.
    Use_Print_Choice(1);
    QTemporaryDir out;
    Dialogs->Shown.clear();
    Dialogs->Exec_Next([&](QDialog& dialog) {
        dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(out.filePath(QStringLiteral("job.pdf")));
        return QDialog::Accepted;
    });
    // One progress over the series, each report a share of 1000: halfway through the first
    // report's pages.
    Dialogs->Progress_Labels.clear();
    Dialogs->Cancel_Progress_At(750);
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_EQ(Execs(), 1);
    EXPECT_TRUE(Dialogs->Messages().isEmpty());
    EXPECT_EQ(Dialogs->Progress_Labels, std::vector<QString>{QStringLiteral("正在输出报表……")});
    // With 300 checked components at 1000 steps each the total is 300,000, so step 750 still
    // belongs to the first report.
    EXPECT_EQ(Dialogs->Progress_Total, 300 * 1000) << "the bar covers the whole series";
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList()) << "no part of a report is left";
}

}  // namespace

namespace {

TEST_F(Command_Test, A_Custom_Paper_Size_Comes_Out_In_Print_And_Pdf)
{
    App.Write(Template_Kind::Component, "custom",
              R"({"format": "corvane-report", "version": 1,
                  "page": {"paper": {"width_mm": 150, "height_mm": 100}, "margins_mm": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
                  "table": {"columns": [{"field": "构件名称"}]}})");
    Get_Config().Component_Template = "custom";
    Fill_Project(Project, 2, 0b11);
    Use_Print_Choice(0);
    QTemporaryDir out;
    const QString printed = out.filePath("printed.pdf");
    Dialogs->Exec_Next([&](QDialog& dialog) { return Accept_To_Pdf(dialog, printed); });
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join(";").toStdString();
    const QString exported = out.filePath("exported.pdf");
    // Writes the report the print command left in the preview's engine, so both files come from
    // the same loaded template.
    ASSERT_TRUE(Write_Pdf(*Preview.Grid_Report, std::filesystem::path(exported.toStdU16String())));
    for (const QString& pdf : {printed, exported}) {
        const std::vector<Pdf_Page> pages = Pdf_Pages(pdf);
        ASSERT_EQ(pages.size(), 1u) << pdf.toStdString();
        // PDF sizes are in points, 72 to the inch: 150 mm is about 425.2 points and 100 mm about
        // 283.5. One point of tolerance allows for rounding.
        EXPECT_NEAR(pages[0].Width, 150 * 72 / 25.4, 1) << pdf.toStdString();
        EXPECT_NEAR(pages[0].Height, 100 * 72 / 25.4, 1) << pdf.toStdString();
    }
}

TEST_F(Command_Test, Previewed_Area_Reports_Are_Numbered_As_One_Series)
{
    Fill_Project(Project, 4, 0b1101);   // three checked components, one page each
    Use_Print_Choice(1);
    std::vector<std::pair<int, int>> numbering;
    // The handlers run only later, inside the command, when i is gone; they capture by reference
    // and so must not use it.
    for (int i = 0; i < 3; ++i)
        Dialogs->Exec_Next([&](QDialog&) {
            numbering.emplace_back(Preview.Grid_Report->Pages_Before(), Preview.Grid_Report->Numbered_Total());
            return int(QDialog::Rejected);
        });
    Run_Report_Command(Context, Report_Output::Preview);
    // Each pair is the number of pages in the earlier reports and the total of the series. The
    // total is already 3 at the first window, so the later reports have been counted before it
    // opens.
    EXPECT_EQ(numbering, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}})) << "第 n 页 共 3 页 through the series";
    EXPECT_EQ(Preview.Grid_Report->Numbered_Total(), 0) << "a later report numbers its own pages";
}

TEST_F(Command_Test, Another_Paper_Picked_In_The_Print_Dialog_Is_Not_Used_And_The_User_Is_Told)
{
    Fill_Project(Project, 2, 0b11);
    Use_Print_Choice(0);   // the component template: A4 portrait
    QTemporaryDir out;
    const QString printed = out.filePath("printed.pdf");
    Dialogs->Exec_Next([&](QDialog& dialog) {
        const int result = Accept_To_Pdf(dialog, printed);
        // Changed after the dialog was accepted and before the handler returns, so the command
        // finds A5 on the printer when it takes over the settings.
        dynamic_cast<QPrintDialog&>(dialog).printer()->setPageSize(QPageSize(QPageSize::A5));   // the user's pick
        return result;
    });
    Run_Report_Command(Context, Report_Output::Print);
    ASSERT_EQ(Dialogs->Messages().size(), 1);
    EXPECT_EQ(Dialogs->Messages()[0], QStringLiteral("报表按模版规定的纸张（210 mm × 297 mm）输出，打印对话框中选择的纸张（148 mm × 210 mm）未被采用。"));
    const std::vector<Pdf_Page> pages = Pdf_Pages(printed);
    ASSERT_FALSE(pages.empty());
    // A4 is about 595.3 by 841.9 points; A5 would be about 419.5 by 595.3 and fail both checks.
    EXPECT_NEAR(pages[0].Width, 210 * 72 / 25.4, 1);
    EXPECT_NEAR(pages[0].Height, 297 * 72 / 25.4, 1);
}

TEST_F(Command_Test, A_Template_That_Cannot_Hold_A_Row_Or_Names_An_Unknown_Field_Is_Refused_By_Name)
{
    // In the first case the margins leave 40 × 40 mm and 72 pt type is 25.4 mm high, so two lines
    // already need more than 50 mm. The last case shows that field names are compared exactly,
    // without trimming blanks. Positions in the messages count from 0: columns[1] is the second
    // column.
    struct Case {
        const char* why;
        QByteArray bytes;
        QString part;   // of the message after the template's name
    } cases[] = {
        {"a 50 x 50 mm page with 72 pt type",
         R"({"format": "corvane-report", "version": 1, "font": {"size_pt": 72},
             "page": {"paper": {"width_mm": 50, "height_mm": 50}, "margins_mm": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
             "table": {"columns": [{"field": "构件名称"}]}})",
         QStringLiteral("纸张 50×50 mm 的一页连明细表的表头也放不下")},
        {"a field the program does not fill", Template_Json({"施工员"}, {"序号"}),
         QStringLiteral("\"header.items[0].field\" 的字段名 \"施工员\" 不是程序提供的字段")},
        {"a trailing blank", Template_Json({}, {"序号", "工程名称 "}),
         QStringLiteral("\"table.columns[1].field\" 的字段名 \"工程名称 \" 不是程序提供的字段")},
    };
    Fill_Project(Project, 1, 1);
    Use_Print_Choice(0);
    for (const Case& c : cases) {
        const fs::path file = App.Write(Template_Kind::Component, "bad", c.bytes);
        Get_Config().Component_Template = "bad";
        Dialogs->Shown.clear();
        Run_Report_Command(Context, Report_Output::Print);
        ASSERT_EQ(Dialogs->Messages().size(), 1) << c.why;
        const QString message = Dialogs->Messages().front();
        EXPECT_TRUE(message.contains(QString::fromStdU16String(file.u16string()))) << c.why << message.toStdString();
        EXPECT_TRUE(message.contains(c.part)) << c.why << ": " << message.toStdString();
        // The template is refused before the print dialog opens, not after the user has chosen a
        // printer.
        EXPECT_EQ(Execs(), 0) << c.why << ": nothing is printed";
    }
}

TEST_F(Command_Test, A_Template_Name_With_A_Backslash_Is_Listed_And_Printed)
{
    // Where the backslash is a separator, as on Windows, the path has a parent "a"; elsewhere it
    // is an ordinary character of a file name.
    if (std::filesystem::path("a\\b").has_parent_path())
        GTEST_SKIP() << "a backslash separates folders on this system: no file can be named a\\b";
    App.Write(Template_Kind::Area, "a\\b", Template_Json({}, {"序号", "测区值"}));
    EXPECT_EQ(List_Template_Files(App.Folder(Template_Kind::Area)), (std::vector<std::string>{"a\\b", Gbk("默认模版")}));
    Get_Config().Area_Template = "a\\b";
    Fill_Project(Project, 1, 1);
    // A backslash alone is no ground for refusal: this name is a file directly in the template
    // folder, unlike the "..\\" case above.
    EXPECT_TRUE(Load_Report_Template(Context, Template_Kind::Area)) << Dialogs->Messages().join(";").toStdString();
    EXPECT_TRUE(Preview.Grid_Report->Template_Path().endsWith(QStringLiteral("a\\b")));
}

}  // namespace
