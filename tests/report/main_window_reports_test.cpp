// The main window's report commands: its actions reach the preview window with its own project,
// and the settings are prepared when the window is first shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>

#include "report/engine/report_engine.h"
#include "tests/report/report_fixture.h"
#include "tests/ui/main_window_fixture.h"

namespace {

// Triggers the print, preview and save actions of the main window and looks at the report engine
// inside the preview window the form holds. A test writes its templates with Write, names them in
// the configuration, fills the project and queues a dialog handler before the trigger. Since the
// action and Preview() reach the same window, its records can be read from within the handler.
class Main_Window_Reports : public Main_Window_Fixture {
protected:
    fs::path App_Path() const { return fs::path(App_Dir.path().toStdU16String()); }
    // The name is turned into GBK bytes and then into a path, matching the GBK names the tests put
    // into the configuration.
    void Write(Template_Kind kind, const char* name, const QByteArray& json) const
    {
        fs::create_directories(Template_Folder(App_Path(), kind));
        QFile out(QString::fromStdU16String((Template_Folder(App_Path(), kind) / Gbk_To_Path(Gbk(name))).u16string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(json);
    }
    TReport_Print_Preview& Preview() { return *Form->Forms().Report_Print_Preview; }
};

TEST_F(Main_Window_Reports, Preview_Action_Shows_The_Project_From_The_Information_Dialog)
{
    Write(Template_Kind::Component, "默认模版", Template_Json({"工程名称"}, {"序号", "构件名称"}, true));
    Get_Config().Component_Template = Gbk("默认模版");
    Get_Config().Default_Print_Template = 0;
    Fill_Project(Form->Project(), 2, 0b10);
    Info_Form->Project_Name->setText(QStringLiteral("新工程"));   // typed, not yet stored

    QStringList seen;
    // The handler stands in for the window's modal loop and runs inside trigger(). It shows the
    // window first, because the records are read from the started preview, and its return value is
    // what the command sees as the dialog's result.
    Scripted().Exec_Next([&](QDialog& dialog) {
        dialog.show();
        Report_Engine& report = *Preview().Grid_Report;
        for (int i = 0; i < report.Record_Count(); ++i)
            seen << report.Record_Value(i, "序号") + ":" + report.Record_Value(i, "构件名称") + ":" +
                        report.Record_Value(i, "工程名称");
        dialog.reject();
        return QDialog::Rejected;
    });
    Form->Print_Preview_Act->trigger();
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(";").toStdString();
    // Mask 0b10 checks only the second component. The first still yields a record with empty
    // number and name, and that record carries the project name, hence "::新工程".
    EXPECT_EQ(seen, (QStringList{QStringLiteral("::新工程"), QStringLiteral("2:构件2:")}));
    EXPECT_EQ(Form->Project().Project_Name, Gbk("新工程"));
}

TEST_F(Main_Window_Reports, Print_Action_And_The_Fill_Wrappers_Use_The_Preview_Report)
{
    Write(Template_Kind::Area, "a.json", Template_Json({"构件名称"}, {"序号", "测区值"}));
    Get_Config().Area_Template = "a.json";
    Get_Config().Default_Print_Template = 1;
    Fill_Project(Form->Project(), 3, 0b111);
    Form->Print_Act->trigger();
    EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Exec).size(), 1u) << "one print dialog for the series";

    Report_Engine& report = *Preview().Grid_Report;
    // Replaces the handler that supplies records. On the first call Record_Count() is 0, so end is
    // false and the record is kept; on the second it is 1, so end is true and what is filled then
    // is not counted. Produce_Records therefore gives 1.
    report.Set_Fetch_Record_Handler([&](bool& end) {
        end = report.Record_Count() > 0;
        Form->Fill_Area_Fields(Form->Project().Get_Component(0), 2);
        // Runs after the area fill, so its 7 is the number left in 序号.
        Form->Fill_Component_Fields(Form->Project().Get_Component(0), 7);
    });
    ASSERT_EQ(report.Produce_Records(), 1);
    EXPECT_EQ(report.Record_Value(0, "序号"), "7");
    EXPECT_EQ(report.Record_Value(0, "构件名称"), QStringLiteral("构件1"));
    EXPECT_EQ(report.Record_Value(0, "测区值").left(6), " 41 42");
    EXPECT_FALSE(Form->Bind_Report_Fields(nullptr));
}

TEST_F(Main_Window_Reports, The_Pdf_Folder_Is_The_Folder_Of_The_Project_Last_Saved_Else_The_Working_Folder)
{
    if (!Print_Dialog_Proposes_A_File())
        GTEST_SKIP() << "the native print dialog proposes no PDF file name (a PDF printer asks for it)";
    Write(Template_Kind::Component, "默认模版", Template_Json({}, {"序号", "构件名称"}));
    Get_Config().Component_Template = Gbk("默认模版");
    Get_Config().Default_Print_Template = 0;
    Fill_Project(Form->Project(), 1, 1);
    QTemporaryDir projects;
    QStringList proposed;
    auto print = [&](QDialog& dialog) {
        QString file;
        const int result = Accept_To_Pdf(dialog, {}, &file);
        proposed << QFileInfo(file).absolutePath();
        return result;
    };
    // Printed before any save, so the proposal falls in App_Dir; the second print follows the save
    // and must propose the project's folder.
    Scripted().Exec_Next(print);
    Form->Print_Act->trigger();
    Scripted().Save_Next(projects.filePath(QStringLiteral("工程.prj")));
    Form->Save_Act->trigger();
    Scripted().Exec_Next(print);
    Form->Print_Act->trigger();
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(";").toStdString();
    EXPECT_EQ(proposed, (QStringList{QFileInfo(App_Dir.path()).absoluteFilePath(), QFileInfo(projects.path()).absoluteFilePath()}));
}

TEST_F(Main_Window_Reports, First_Showing_Takes_The_First_Templates_And_Saves)
{
    Write(Template_Kind::Area, "测区记录.json", "{}");
    Write(Template_Kind::Component, "构件汇总.json", "{}");
    Form->show();
    EXPECT_EQ(Scripted().Messages(),
              (QStringList{QStringLiteral("选用默认的第一个模版。"), QStringLiteral("选用默认的第一个模版。")}));
    // A second configuration object reads the stored file, which shows that the names were saved
    // and not just set in memory. The folder has to be set before Load.
    Rebound_Tester_Config saved;
    saved.Set_App_Dir(App_Path());
    saved.Load();
    EXPECT_EQ(saved.Area_Template, Gbk("测区记录.json"));
    EXPECT_EQ(saved.Component_Template, Gbk("构件汇总.json"));
    Form->hide();
}

}  // namespace
