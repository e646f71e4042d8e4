// Template loading and the print and preview commands, driven through the dialog seam.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileInfo>
#include <QTemporaryDir>

#include "codec/gbk_qt.h"
#include "report/engine/report_engine.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace {

const QString No_Data = QStringLiteral("没有要打印的数据！");
const QString None_Checked = QStringLiteral("请至少选取一个构件进行此操作。");

class Command_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        App.Write(Template_Kind::Area, "默认模版", Template_Json({"构件名称"}, {"序号", "测区值", "修正后强度"}));
        App.Write(Template_Kind::Component, "默认模版",
                  Template_Json({"工程名称"}, {"序号", "构件名称", "强度推定值"}, true));
    }
    void Use_Print_Choice(int choice) { Get_Config().Default_Print_Template = choice; }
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
    int Stored = 0;
    Report_Command_Context Context{Project, Handles, &Preview, Get_Config(), [this] { ++Stored; }, nullptr};
};

TEST_F(Command_Test, Missing_Or_Unsafe_Template_Names_Are_Reported_As_Missing)
{
    App.Make_Folder(Template_Kind::Area);
    fs::create_directories(App.Folder(Template_Kind::Area) / "folder");
    App.Write(Template_Kind::Component, "secret", Template_Json({}, {"序号"}));
    struct Case {
        const char* why;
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
    Fill_Project(Project, 1, 1);
    for (const Case& c : cases) {
        Get_Config().Area_Template = c.name;
        Dialogs->Shown.clear();
        EXPECT_FALSE(Load_Report_Template(Context, Template_Kind::Area)) << c.why;
        EXPECT_EQ(Dialogs->Messages(),
                  QStringList{QStringLiteral("测区打印模版[%1]不存在，请在[报表设置]中选择其他模版。").arg(c.shown)})
            << c.why;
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
    EXPECT_EQ(Stored, 1);

    Fill_Project(Project, 1, 0);
    Preview.Record_Counter = 7;
    EXPECT_TRUE(Load_Report_Template(Context, Template_Kind::Component));
    EXPECT_EQ(Preview.Record_Counter, 0);
    EXPECT_NE(Handles.Handles[0], nullptr);    // 工程名称
    EXPECT_EQ(Handles.Handles[1], nullptr);    // 工程地址: not in this template
}

TEST_F(Command_Test, An_Invalid_Template_Is_Named_And_Nothing_Is_Printed)
{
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
    for (int count : {0, 2}) {
        Project.Clear_Components();
        Fill_Project(Project, count, 0);
        Dialogs->Shown.clear();
        Run_Report_Command(Context, Report_Output::Preview);
        EXPECT_EQ(Dialogs->Messages(), QStringList{None_Checked}) << count;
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
        Dialogs->Exec_Next(look);
        Dialogs->Exec_Next(look);
        Run_Report_Command(Context, Report_Output::Preview);
        ASSERT_EQ(seen.size(), 2u) << choice;
        EXPECT_EQ(seen[0].component, QStringLiteral("构件1"));
        EXPECT_EQ(seen[1].component, QStringLiteral("构件3"));
        EXPECT_EQ(seen[1].serials, (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Execs_Of("Report_Print_Preview"), 2);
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

TEST_F(Command_Test, Print_Is_One_Job_For_The_Component_Report_And_One_Per_Checked_Component)
{
    Fill_Project(Project, 3, 0b011);
    QTemporaryDir out;
    QStringList jobs;   // per print dialog: the records' component names, joined
    auto print = [&](QDialog& dialog) {
        const Report_Engine& report = *Preview.Grid_Report;
        QStringList names;
        for (int i = 0; i < report.Record_Count(); ++i)
            names << report.Record_Value(i, QStringLiteral("构件名称"));
        jobs << names.join(",");
        // The job goes to a PDF file instead of a printer.
        auto& print_dialog = dynamic_cast<QPrintDialog&>(dialog);
        print_dialog.printer()->setOutputFileName(out.filePath(QStringLiteral("job%1.pdf").arg(jobs.size())));
        return QDialog::Accepted;
    };
    struct Case {
        int choice;
        QStringList jobs;
    } cases[] = {
        {0, {QStringLiteral("构件1,构件2,")}},
        {1, {QStringLiteral("构件1,,"), QStringLiteral("构件2,,")}},
    };
    for (const Case& c : cases) {
        Use_Print_Choice(c.choice);
        Dialogs->Shown.clear();
        jobs.clear();
        for (int i = 0; i < 3; ++i)
            Dialogs->Exec_Next(print);
        Run_Report_Command(Context, Report_Output::Print);
        EXPECT_TRUE(Dialogs->Messages().isEmpty()) << c.choice;
        EXPECT_EQ(jobs, c.jobs) << c.choice;
        EXPECT_EQ(Execs_Of("Report_Print_Preview"), 0) << "printing does not show the window";
        EXPECT_GT(QFileInfo(out.filePath("job1.pdf")).size(), 0) << c.choice;
    }
}

TEST_F(Command_Test, Cancelling_The_Progress_Ends_The_Report_Command)
{
    Fill_Project(Project, 300, 0);
    for (unsigned i = 0; i < Project.Component_Count(); ++i)
        Project.Get_Component(static_cast<int>(i))->Set_Checked(true);
    Use_Print_Choice(0);

    // While the records of the component report are produced: no print dialog follows.
    Dialogs->Cancel_Progress_At(256);
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_EQ(Execs(), 0);
    EXPECT_TRUE(Dialogs->Messages().isEmpty());
    EXPECT_EQ(Dialogs->Texts_Of(Shown_Dialog::Kind::Progress), std::vector<QString>{QStringLiteral("正在生成报表……")});
    EXPECT_EQ(Dialogs->Progress_Total, 600) << "each component's record fetched and laid out";

    // The same in the preview: the window closes again by itself.
    Dialogs->Cancel_Progress_At(256);
    Dialogs->Exec_Next([](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    Run_Report_Command(Context, Report_Output::Preview);
    EXPECT_TRUE(Preview.Production_Cancelled);
    EXPECT_EQ(Preview.Grid_Report->Record_Count(), 0);

    // While the first of several area reports is printed: the others are not printed either.
    Use_Print_Choice(1);
    QTemporaryDir out;
    Dialogs->Shown.clear();
    for (int i = 0; i < 3; ++i) {
        Dialogs->Exec_Next([&](QDialog& dialog) {
            dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(out.filePath(QStringLiteral("job.pdf")));
            return QDialog::Accepted;
        });
    }
    Dialogs->Cancel_Progress_At(1'000'000);   // the records of the first report
    Dialogs->Cancel_Progress_At(1);           // its pages
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_EQ(Execs(), 1);
    EXPECT_TRUE(Dialogs->Messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("job.pdf")))) << "no part of a report is left";
}

}  // namespace
