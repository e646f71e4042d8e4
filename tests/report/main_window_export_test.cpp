// The export group of the window's tools menu: where it sits, the Excel and CSV files through the
// save dialog, the PDF of the chosen report without the print dialog (an area report as one file
// per checked component beside the chosen name), and the messages when nothing can be written.
#include <gtest/gtest.h>

#include <QDir>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "tests/report/report_fixture.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/support/host_tool.h"

namespace {

// Triggers the window's export actions and then checks the files and messages they leave. A test
// fills the form's project, queues the file name and any answer with Scripted(), and only then
// triggers the action, because the dialogs are answered while trigger() runs. PDF tests first call
// Use_Template, which writes a template and sets the configuration to that kind of report. Files
// are chosen inside App_Dir through Path; Read gives their raw bytes and Pdf_Text the words of a
// PDF.
class Window_Export : public Main_Window_Fixture {
protected:
    QString Path(const QString& name) const { return App_Dir.filePath(name); }
    QByteArray Read(const QString& name) const
    {
        // A file that cannot be opened reads as empty, so a missing export fails the content
        // checks without stopping the test.
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Stores the template as t.json in the folder of its kind and makes it current. Both settings
    // matter: the name says which file to load, and Default_Print_Template which kind the PDF
    // export takes, 1 for area and 0 for component. The ASSERT leaves only this helper, so after a
    // failed open the configuration is unchanged and the test goes on.
    void Use_Template(Template_Kind kind, const QByteArray& json)
    {
        const fs::path folder = Template_Folder(fs::path(App_Dir.path().toStdU16String()), kind);
        fs::create_directories(folder);
        // Closed by its destructor when the helper returns, so the bytes are on disk before an
        // action loads the template.
        QFile out(QString::fromStdU16String((folder / "t.json").u16string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(json);
        (kind == Template_Kind::Area ? Get_Config().Area_Template : Get_Config().Component_Template) = "t.json";
        Get_Config().Default_Print_Template = kind == Template_Kind::Area ? 1 : 0;
    }
    QString Pdf_Text(const QString& name) const
    {
        return Pdftotext(Path(name));
    }
};

TEST_F(Window_Export, Tools_Menu_Shows_The_Export_Group_After_The_Original_Menus)
{
    QMenu* tools = Form->Tools_Menu;
    EXPECT_TRUE(tools->menuAction()->isVisible());
    EXPECT_EQ(Form->menuBar()->actions().back(), tools->menuAction());
    QStringList captions;
    for (const QAction* action : tools->actions())
        captions << (action->isSeparator() ? QStringLiteral("|") : action->text());
    // Undo and redo first, then the export group, then the charts, each after a separator.
    EXPECT_EQ(captions.mid(0, 7), (QStringList{QStringLiteral("撤销"), QStringLiteral("重做"), QStringLiteral("|"),
                                               QStringLiteral("导出 Excel…"), QStringLiteral("导出 CSV…"),
                                               QStringLiteral("导出 PDF…"), QStringLiteral("|")}));
    EXPECT_EQ(captions.back(), QStringLiteral("强度图表"));
}

TEST_F(Window_Export, Excel_And_Csv_Are_Written_Where_Chosen_With_Their_Extension)
{
    Fill_Project(Form->Project(), 2, 0b01);
    // A name without an extension comes out as 结果.xlsx, while the .CSV name below is kept as
    // typed, capitals included, with nothing appended.
    Scripted().Save_Next(Path("结果"));
    Form->Export_Excel_Act->trigger();
    Scripted().Save_Next(Path("结果.CSV"));
    Form->Export_Csv_Act->trigger();
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(";").toStdString();
    EXPECT_TRUE(Read("结果.xlsx").startsWith("PK")) << "a zip file";
    const QByteArray csv = Read("结果.CSV");
    // The three bytes are the UTF-8 byte order mark. A hex escape swallows every hex digit that
    // follows it, so the text after \xBF must not begin with 0-9 or a-f; 序 ends the escape.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF序号,构件名称"));
    // One line end for the headings and one for each of the two components: the unchecked one is
    // exported too.
    EXPECT_EQ(csv.count("\r\n"), 3);
}

TEST_F(Window_Export, A_Text_Cut_At_The_Cell_Limit_Is_Named_In_One_Message)
{
    Fill_Project(Form->Project(), 2, 0b01);
    // 40,000 and 33,000 characters both exceed 32,767, in different fields of different
    // components, so the single message has to gather cuts from the whole project.
    Form->Project().Get_Component(0)->Bak_Info = std::string(40'000, 'x');
    Form->Project().Get_Component(1)->Examine_Basis = std::string(33'000, 'y');
    Scripted().Save_Next(Path("长.xlsx"));
    Form->Export_Excel_Act->trigger();
    const QStringList messages = Scripted().Messages();
    ASSERT_EQ(messages.size(), 1) << "one box for every cut text";
    EXPECT_TRUE(messages[0].contains(QStringLiteral("的“备注”超过32767个字符"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("的“检测依据”超过32767个字符")));
    EXPECT_TRUE(Read("长.xlsx").startsWith("PK")) << "written";
}

TEST_F(Window_Export, An_Existing_File_Is_Replaced_Only_When_The_User_Agrees)
{
    Fill_Project(Form->Project(), 1, 0b1);
    QFile old(Path("old.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Scripted().Save_Next(Path("old.csv"));
    // Answers the overwrite question that follows the save dialog. No must leave the three old
    // bytes as they were.
    Scripted().Answer_Next(Answer::No);
    Form->Export_Csv_Act->trigger();
    EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Question),
              (std::vector<QString>{QStringLiteral("文件%1已存在，是否覆盖？").arg(QDir::toNativeSeparators(Path("old.csv")))}));
    EXPECT_EQ(Read("old.csv"), "old");
    Scripted().Save_Next(Path("old.csv"));
    Scripted().Answer_Next(Answer::Yes);
    Form->Export_Csv_Act->trigger();
    EXPECT_TRUE(Read("old.csv").startsWith("\xEF\xBB\xBF"));
}

TEST_F(Window_Export, Pdf_Of_The_Component_Report_Goes_To_The_Chosen_File)
{
    Use_Template(Template_Kind::Component, Template_Json({"工程名称"}, {"序号", "构件名称"}, true));
    // Bit i of the mask checks component i + 1, so 0b101 checks 构件1 and 构件3 and leaves 构件2 out.
    Fill_Project(Form->Project(), 3, 0b101);
    Scripted().Save_Next(Path("汇总"));
    Form->Export_Pdf_Act->trigger();
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(";").toStdString();
    EXPECT_TRUE(Scripted().Texts_Of(Shown_Dialog::Kind::Exec).empty()) << "no print dialog";
    const QString text = Pdf_Text(QStringLiteral("汇总.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("构件1")) && text.contains(QStringLiteral("构件3")));
    EXPECT_FALSE(text.contains(QStringLiteral("构件2"))) << "unchecked rows are left out";
}

TEST_F(Window_Export, Pdf_Of_Area_Reports_Is_One_File_By_Default_Numbered_Through)
{
    Use_Template(Template_Kind::Area, Template_Json({"构件名称"}, {"序号", "测区值"}));
    Fill_Project(Form->Project(), 3, 0b101);
    Scripted().Save_Next(Path("测区.pdf"));
    Form->Export_Pdf_Act->trigger();
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(";").toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("测区-001-构件1.pdf")));
    const QString text = Pdf_Text(QStringLiteral("测区.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("构件1")) && text.contains(QStringLiteral("构件3")));
    EXPECT_FALSE(text.contains(QStringLiteral("构件2")));
}

TEST_F(Window_Export, Pdf_Of_Area_Reports_Per_Component_Is_One_File_Per_Checked_Component_Beside_The_Chosen_Name)
{
    Use_Template(Template_Kind::Area, Template_Json({"构件名称"}, {"序号", "测区值"}));
    Fill_Project(Form->Project(), 3, 0b101);
    Get_Config().Pdf_Files = 1;
    Scripted().Save_Next(Path("测区.pdf"));
    Form->Export_Pdf_Act->trigger();
    // Set back because the one-file test sets no Pdf_Files of its own and expects the single file.
    Get_Config().Pdf_Files = 0;
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(";").toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("测区.pdf")));
    EXPECT_FALSE(QFileInfo::exists(Path("测区-002-构件2.pdf")));
    EXPECT_TRUE(Pdf_Text(QStringLiteral("测区-001-构件1.pdf")).contains(QStringLiteral("构件1")));
    // The number is the component's place in the project, not a count of files: the second file
    // written is 003.
    const QString third = Pdf_Text(QStringLiteral("测区-003-构件3.pdf"));
    EXPECT_TRUE(third.contains(QStringLiteral("构件3")));
    EXPECT_FALSE(third.contains(QStringLiteral("构件1")));
}

TEST_F(Window_Export, Failures_Name_The_File_And_Write_Nothing)
{
    Use_Template(Template_Kind::Component, Template_Json({}, {"序号", "构件名称"}));
    struct Case {
        // A pointer to a member of the form, so one table can serve all three actions; it is
        // applied with ->* to the raw pointer from Form.get().
        QAction* TMain_Form::* action;
        const char* chosen;
        QString message;
    } cases[] = {
        {&TMain_Form::Export_Excel_Act, "no/r.xlsx", QStringLiteral("Excel文件[%1]导出失败！文件夹不存在")},
        {&TMain_Form::Export_Csv_Act, "no/r.csv", QStringLiteral("CSV文件[%1]导出失败！文件夹不存在")},
        {&TMain_Form::Export_Pdf_Act, "no/r.pdf", QStringLiteral("PDF文件[%1]导出失败！")},
    };
    for (const Case& c : cases)
        (Form.get()->*c.action)->trigger();   // an empty project: nothing to export, no dialog
    EXPECT_EQ(Scripted().Messages(), QStringList(3, QStringLiteral("没有要导出的数据！")));

    Fill_Project(Form->Project(), 1, 0b0);
    Scripted().Shown.clear();
    Form->Export_Pdf_Act->trigger();   // nothing checked: said before any file dialog
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("请至少选取一个构件进行此操作。")});
    // With a checked component in place, the missing folder "no" is the only thing left to fail.
    Form->Project().Get_Component(0)->Set_Checked(true);
    for (const Case& c : cases) {
        Scripted().Shown.clear();
        Scripted().Save_Next(Path(QString::fromUtf8(c.chosen)));
        (Form.get()->*c.action)->trigger();
        EXPECT_EQ(Scripted().Messages(), QStringList{c.message.arg(QDir::toNativeSeparators(Path(QString::fromUtf8(c.chosen))))});
    }
    EXPECT_FALSE(QFileInfo::exists(Path("no")));
}

}  // namespace
