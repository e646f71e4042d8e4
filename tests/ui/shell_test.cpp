// The main window shell: command set and its placement, start-up with and without settings,
// the project information dialog and its two operations, the error guard and the small dialogs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <fstream>
#include <stdexcept>

#include "codec/gbk_qt.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/optional_date_edit.h"

namespace {

// The objectNames of a widget's actions, "-" for a separator, hidden entries included.
QStringList Entries(const QWidget* widget)
{
    // Names go in as widget->actions() returns them, so comparing the result with a literal list
    // checks the order and the separators as well as which commands are there.
    QStringList names;
    for (const QAction* action : widget->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

QMenu* Menu_Of(TMain_Form& form, const char* name)
{
    // findChild searches by objectName below the menu bar and gives null when there is no match.
    // The placement test checks for null before it reads the entries.
    return form.menuBar()->findChild<QMenu*>(QString::fromUtf8(name));
}

}  // namespace

// --- Command set -----------------------------------------------------------------------------

struct Command_Case {
    // The objectName used to find the action. It is also the suffix of the test's name, so it must
    // be unique in the list and hold just letters, digits and underscores.
    const char* Name;
    // Compared with the action's text as it stands, so the "&" that marks the mnemonic letter is
    // part of the expected value.
    const char* Caption;
    // An empty string means the tool tip is not checked. Qt derives one from the caption when none
    // is set, so an empty expectation would not match there.
    const char* Hint;
    const char* Category;
    // A negative number stands for a command without an icon.
    int Image;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Command_Case. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Command_Case& c, std::ostream* os) { *os << c.Name; }

// Joins the window fixture with a table row as parameter. GoogleTest builds a new fixture object
// for each row, so one command's checks can't disturb the next.
class Command_Set : public Main_Window_Fixture, public ::testing::WithParamInterface<Command_Case> {};

TEST_P(Command_Set, CaptionHintCategoryAndIcon)
{
    const Command_Case& c = GetParam();
    auto* action = Form->findChild<QAction*>(QString::fromUtf8(c.Name));
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(c.Caption));
    EXPECT_TRUE(action->statusTip().isEmpty()) << "a status tip would hide the batch controls";
    if (*c.Hint) {
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.Hint));
    }
    EXPECT_EQ(action->property("category").toString(), QString::fromUtf8(c.Category));
    EXPECT_EQ(action->property("image_index").toInt(), c.Image);
    // Ties the icon to the index in both directions: Open_Act with index 0 must have an icon,
    // Saveas_Act with -1 must have none.
    EXPECT_EQ(action->icon().isNull(), c.Image < 0);
    EXPECT_TRUE(action->shortcut().isEmpty());
}

// The lambda at the end names the instances after the command, as in
// Every_Command/Command_Set.CaptionHintCategoryAndIcon/Open_Act, so a single command can be picked
// with a test filter. A new command needs a row here, and a row in the placement lists below if it
// sits in one of those menus or on the toolbar.
INSTANTIATE_TEST_SUITE_P(
    Every_Command, Command_Set,
    ::testing::Values(Command_Case{"New_Project_Act", "新建工程(&N)", "新建工程", "File", 12},
                      Command_Case{"Open_Act", "打开(&O)", "打开", "File", 0},
                      Command_Case{"Import_Data_From_Dev_Act", "导入构件(&I)", "导入数据", "Edit", 4},
                      Command_Case{"Save_Act", "保存(&S)", "保存", "File", 3},
                      Command_Case{"Saveas_Act", "另存为(&A)", "另存为...", "File", -1},
                      Command_Case{"Print_Act", "打印(&P)", "打印", "File", 1},
                      Command_Case{"Print_Preview_Act", "打印预览(&V)", "打印预览", "File", 2},
                      Command_Case{"Report_Setting_Act", "报表设置(&T)", "", "File", -1},
                      Command_Case{"Exit_Act", "退出(&X)", "退出", "File", 5},
                      Command_Case{"Create_Component_Act", "新增构件(&A)", "新增构件", "Edit", 11},
                      Command_Case{"Remove_Component_Act", "移除构件(&D)", "移除构件", "Edit", 10},
                      Command_Case{"Create_Area_Act", "新增测区(&C)", "新增测区", "Edit", 9},
                      Command_Case{"Remove_Area_Act", "移除测区(&R)", "移除测区", "Edit", 8},
                      Command_Case{"Permission_Act", "权限设置(&P)", "", "Edit", -1},
                      Command_Case{"Project_Info_Act", "工程信息(&I)", "", "Edit", -1},
                      Command_Case{"Caculate_Act", "计算构件(&U)", "计算构件", "Edit", 13},
                      Command_Case{"About_Act", "关于(&A)...", "关于...", "About", -1}),
    [](const auto& info) { return std::string(info.param.Name); });

using Shell = Main_Window_Fixture;

TEST_F(Shell, MenusToolbarAndPopUpsHoldTheCommandsInOrder)
{
    struct Placement {
        const QWidget* Widget;
        QStringList Expected;
    };
    // The same action may stand in several places, so each widget has its own complete list.
    // Permission_Act is expected in the operations menu although it is hidden, because Entries
    // also reports hidden actions.
    const std::vector<Placement> placements = {
        {Menu_Of(*Form, "File_Menu"),
         {"New_Project_Act", "Open_Act", "Import_Data_From_Dev_Act", "-", "Save_Act", "Saveas_Act", "-", "Print_Act",
          "Print_Preview_Act", "Report_Setting_Act", "-", "Exit_Act"}},
        {Menu_Of(*Form, "Operations_Menu"),
         {"Create_Component_Act", "Remove_Component_Act", "-", "Create_Area_Act", "Remove_Area_Act", "-", "Permission_Act"}},
        {Menu_Of(*Form, "Help_Menu"), {"About_Act"}},
        {Form->Main_Tool_Bar,
         {"New_Project_Act", "Open_Act", "Save_Act", "-", "Print_Act", "Print_Preview_Act", "-", "Create_Component_Act",
          "Remove_Component_Act", "Create_Area_Act", "Remove_Area_Act", "-", "Import_Data_From_Dev_Act", "-",
          "Caculate_Act", "-", "Exit_Act"}},
        {Form->Component_View_Menu, {"Import_Data_From_Dev_Act", "-", "Create_Component_Act", "Remove_Component_Act"}},
        {Form->Area_View_Menu, {"Create_Area_Act", "Remove_Area_Act"}},
    };
    for (const Placement& placement : placements) {
        // Must come before Entries and before the failure text, which both dereference the widget;
        // a renamed menu makes Menu_Of return null.
        ASSERT_NE(placement.Widget, nullptr);
        EXPECT_EQ(Entries(placement.Widget), placement.Expected) << placement.Widget->objectName().toStdString();
    }

    // The menu bar: three menus and two commands of their own, in this order, then the menu of
    // the additions.
    QStringList bar;
    for (const QAction* action : Form->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, (QStringList{"文件(&F)", "操作(&O)", "工程信息(&I)", "计算构件(&U)", "帮助(&H)", "工具(&T)"}));
    // Here the bar holds the command itself. The calculate entry after it is a separate action: it
    // must have no icon, while Caculate_Act is expected to have one.
    EXPECT_EQ(Form->menuBar()->actions()[2], Form->Project_Info_Act);
    // The calculate entry is caption-only and follows the command's state.
    QAction* calculate_entry = Form->menuBar()->actions()[3];
    EXPECT_TRUE(calculate_entry->icon().isNull());
    // Switched off and on again, so that an entry whose state happens to match once does not pass.
    Form->Caculate_Act->setEnabled(false);
    EXPECT_FALSE(calculate_entry->isEnabled());
    Form->Caculate_Act->setEnabled(true);
    EXPECT_TRUE(calculate_entry->isEnabled());
    int triggered = 0;
    // The counter listens on the command, not on the menu entry. A count of one after triggering
    // the entry shows that the entry passes its trigger on, and does so once.
    QObject::connect(Form->Caculate_Act, &QAction::triggered, [&] { ++triggered; });
    Scripted().Shown.clear();
    calculate_entry->trigger();   // no current component: the command's own message
    EXPECT_EQ(triggered, 1);

    // Pop-ups open from the list's and the grid's context menu request.
    EXPECT_EQ(Form->Component_List->contextMenuPolicy(), Qt::CustomContextMenu);
    // With this policy Qt emits customContextMenuRequested and leaves it to the receiver to open a
    // menu.
    EXPECT_EQ(Form->Areas_Grid->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(Shell, SaveAsIsGreyedAndPermissionUnreachable)
{
    EXPECT_FALSE(Form->Saveas_Act->isEnabled());
    // QAction::trigger does nothing on a disabled action, so no dialog may be recorded. The same
    // holds for the permission command below.
    Form->Saveas_Act->trigger();
    EXPECT_TRUE(Scripted().Shown.empty());

    EXPECT_FALSE(Form->Permission_Act->isVisible());
    EXPECT_FALSE(Form->Permission_Act->isEnabled());
    Form->Permission_Act->trigger();
    EXPECT_TRUE(Scripted().Shown.empty());
}

TEST_F(Shell, DialogCommandsShowTheirFormModally)
{
    // The report settings caption is read from the form itself, so that row checks which form is
    // opened and not the wording of its title.
    const std::vector<std::pair<QAction*, QString>> commands = {
        {Form->Project_Info_Act, "工程信息"},
        {Form->About_Act, "关于..."},
        {Form->Report_Setting_Act, Form->Forms().Report_Setting_Form->windowTitle()},
    };
    for (const auto& [action, caption] : commands) {
        // Emptied for each command, so that a size of one and index 0 refer to the dialog this
        // command has just shown.
        Scripted().Shown.clear();
        action->trigger();
        ASSERT_EQ(Scripted().Shown.size(), 1u) << action->objectName().toStdString();
        EXPECT_EQ(Scripted().Shown[0].kind, Shown_Dialog::Kind::Exec);
        EXPECT_EQ(Scripted().Shown[0].caption, caption);
    }
    // The handler of the hidden permission command still shows its form when called directly.
    Scripted().Shown.clear();
    // Calling the handler goes round the disabled action, which would swallow a trigger. The
    // handler must cope with a null argument here.
    Form->Permission_ActExecute(nullptr);
    ASSERT_EQ(Scripted().Shown.size(), 1u);
    EXPECT_EQ(Scripted().Shown[0].caption, QStringLiteral("权限设置"));
}

TEST_F(Shell, CaptionsAndInitialBatchControls)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("QM310 数显回弹仪 V1.1b"));
    EXPECT_EQ(App_Title(), QStringLiteral("QM310 数显回弹仪"));
    EXPECT_EQ(Form->Group_Caculate_Btn->text(), QStringLiteral("按批处理"));
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), QStringLiteral("1-1"));
    QStringList grades;
    for (int i = 0; i < Form->Group_Strength_Grade_Cb->count(); ++i)
        grades << Form->Group_Strength_Grade_Cb->itemText(i);
    // The last item is an empty text, a blank choice after the six grades; code that reads this
    // box has to expect it.
    EXPECT_EQ(grades, (QStringList{"C50", "C60", "C70", "C80", "C90", "C100", ""}));
    // These four boxes start empty and can't be typed into.
    for (QLineEdit* edit : {Form->Group_Strength_Avg, Form->Group_Strength_Sd, Form->Group_Strength_Min, Form->Group_Strength_E}) {
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_TRUE(edit->text().isEmpty());
    }
}

// --- Start-up and settings -------------------------------------------------------------------

TEST_F(Shell, StartWithoutSettingFolderWritesDefaults)
{
    // The body starts no window of its own, so the file it reads must have been written while the
    // fixture set up its window.
    const std::filesystem::path config = Get_Config().Get_Config_File();
    EXPECT_EQ(config.parent_path().filename(), "Setting");
    ASSERT_TRUE(std::filesystem::exists(config));
    // Read in binary mode so that the GBK bytes reach the decoder unchanged. The section name can
    // be searched for once it is decoded.
    std::ifstream in(config, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(From_Gbk(bytes).indexOf(QStringLiteral("[系统设置]")), -1) << bytes;
}

TEST_F(Shell, StartWithSettingFolderReadsItsChoices)
{
    // A second window started in another application directory that already has its settings.
    QTemporaryDir other;
    // Built from UTF-16, so a temporary directory with non-ASCII characters in its path does not
    // depend on the narrow encoding of the platform.
    const std::filesystem::path dir(other.path().toStdU16String());
    std::filesystem::create_directories(dir / "Setting");
    {
        // The inner block closes the stream, and with that flushes it, before the second window
        // reads the file.
        std::ofstream out(dir / "Setting" / "Config.ini", std::ios::binary);
        out << To_Gbk(QStringLiteral("[系统设置]\r\n测区打印模版=甲\r\n构件打印模板=乙\r\n默认模板=1\r\n"));
    }
    // The directory has to be set before the window is constructed, since the settings are
    // expected to be loaded by the time the constructor returns.
    Get_Config().Set_App_Dir(dir);
    TMain_Form second;
    EXPECT_EQ(From_Gbk(Get_Config().Get_Area_Template()), QStringLiteral("甲"));
    EXPECT_EQ(From_Gbk(Get_Config().Get_Component_Template()), QStringLiteral("乙"));
    EXPECT_EQ(Get_Config().Get_Default_Print_Template(), 1);
    // Get_Config() gives access to state that outlives the second window, so the values loaded
    // here are not left standing for later tests.
    Get_Config().Reset_Defaults();
}

// --- Project information -------------------------------------------------------------------

TEST_F(Shell, FirstShowingShowsTheDefaultProject)
{
    Form->Show_Project();
    // The literal date holds only while the program's current day is 7 March 2024. The three date
    // fields must show that same day.
    EXPECT_EQ(Info_Form->Project_Name->text(), QStringLiteral("2024-03-07 新工程"));
    const long today = Day_Number(Civil_Date{2024, 3, 7});
    for (Optional_Date_Edit* date : {Info_Form->Construction_Date, Info_Form->Agent_Date, Info_Form->Report_Date})
        EXPECT_EQ(date->Day_Number(), today);
}

TEST_F(Shell, ShowAndStoreRoundTripEveryField)
{
    Rebound_Project& project = Form->Project();
    // Each text field gets its own Chinese text; 16 and 17 have no field and must survive.
    int n = 0;
    // Header_Text is a pointer to a member of the project header, so one loop can reach all the
    // text fields. Entries without a Text widget are passed over.
    for (const auto& field : Info_Form->Fields())
        if (field.Text)
            project.*field.Header_Text = To_Gbk(QStringLiteral("字段%1").arg(++n));
    project.Construction_Date = "2020-01-02";
    project.Agent_Date = "2021-11-30";
    project.Report_Date = "2022-02-28";
    // These two have no widget in the dialog. They are set so that the end of the test can show
    // that storing the form does not blank them.
    project.Examine_Environment = To_Gbk(QStringLiteral("晴"));
    project.Examine_Reason = To_Gbk(QStringLiteral("抽检"));
    Form->Show_Project();

    // The counter starts again, so the numbering matches the first loop as long as Fields() keeps
    // its order. A widget bound to the wrong member would show another field's number.
    n = 0;
    for (const auto& field : Info_Form->Fields())
        if (field.Text) {
            EXPECT_EQ(field.Text->text(), QStringLiteral("字段%1").arg(++n)) << field.Text->objectName().toStdString();
        }
    EXPECT_EQ(Info_Form->Construction_Date->Day_Number(), Day_Number(Civil_Date{2020, 1, 2}));

    // The new text is made from the widget's objectName, so each value differs from its neighbours
    // and from what was shown. A store into the wrong member is noticed.
    for (const auto& field : Info_Form->Fields())
        if (field.Text)
            field.Text->setText(field.Text->objectName() + QStringLiteral("：新"));
    // One date is changed and the other two are left alone: the changed one must be stored as
    // 2023-05-06, the others must come back exactly as they were written.
    Info_Form->Agent_Date->Set_Day_Number(Day_Number(Civil_Date{2023, 5, 6}));
    Form->Store_Project_Info();

    for (const auto& field : Info_Form->Fields())
        if (field.Text) {
            EXPECT_EQ(From_Gbk(project.*field.Header_Text), field.Text->objectName() + QStringLiteral("：新"));
        }
    EXPECT_EQ(project.Construction_Date, "2020-01-02");
    EXPECT_EQ(project.Agent_Date, "2023-05-06");
    EXPECT_EQ(project.Report_Date, "2022-02-28");
    EXPECT_EQ(From_Gbk(project.Examine_Environment), QStringLiteral("晴"));
    EXPECT_EQ(From_Gbk(project.Examine_Reason), QStringLiteral("抽检"));
    // The loops check just what Fields() returns, so a dropped entry would go unnoticed there. The
    // fixed count catches it.
    EXPECT_EQ(Info_Form->Fields().size(), 19u);
}

TEST_F(Shell, ClearedDateStoresDayZeroAndShowsEmptyAgain)
{
    Form->Show_Project();
    Info_Form->Report_Date->Clear_Date();
    Form->Store_Project_Info();
    // An empty date has no text form of its own in the header: it is written as day 0, which is
    // 1899-12-30, and that text is read back as empty.
    EXPECT_EQ(Form->Project().Report_Date, "1899-12-30");
    // A real date is put in first, so the emptiness seen below must come from the header and not
    // from the earlier Clear_Date. Counted from 1899-12-30, day 100 is 1900-04-09.
    Info_Form->Report_Date->Set_Day_Number(100);
    Form->Show_Project();
    EXPECT_TRUE(Info_Form->Report_Date->Is_Empty());
}

// Pins the order of Show_Project: project name, construction date, agent unit, component list. An
// exception at the date leaves what comes later with its old contents, so moving a step in that
// method changes what the user sees after an error.
TEST_F(Shell, UnreadableDateStopsTheRefreshAtThatField)
{
    Rebound_Project& project = Form->Project();
    for (int i = 0; i < 3; ++i)
        project.Add_Component()->Component_Name = "C" + std::to_string(i);
    Form->Show_Project();
    ASSERT_EQ(Form->Component_List->topLevelItemCount(), 3);

    // Typed into the widget and not into the project, so the old text survives only if the refresh
    // never reaches this field.
    Info_Form->Agent_Unit->setText(QStringLiteral("旧值"));
    project.Project_Name = To_Gbk(QStringLiteral("新名称"));
    project.Agent_Unit = To_Gbk(QStringLiteral("不应出现"));
    project.Construction_Date = To_Gbk(QStringLiteral("2024年3月"));
    // The project now has two components while the list still shows three rows; a rebuilt list
    // would give itself away by its count.
    project.Remove_Component(2);
    // Show_Project throws on the bad date. The guard turns the exception into an error box and
    // returns, so the checks below can run.
    Run_Guarded([&] { Form->Show_Project(); });

    EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box),
              (std::vector<QString>{QStringLiteral("施工日期“2024年3月”不是有效的日期（应为 年-月-日，如 2023-11-05）")}));
    EXPECT_EQ(Info_Form->Project_Name->text(), QStringLiteral("新名称"));   // before the date
    EXPECT_EQ(Info_Form->Agent_Unit->text(), QStringLiteral("旧值"));       // after it
    EXPECT_EQ(Form->Component_List->topLevelItemCount(), 3);               // not rebuilt
}

TEST_F(Shell, RebuiltListSelectsTheFirstRow)
{
    Rebound_Project& project = Form->Project();
    for (int i = 0; i < 3; ++i) {
        R_Component* component = project.Add_Component();
        component->Component_Name = To_Gbk(QStringLiteral("梁%1").arg(i + 1));
        component->Component_Date = "2024-01-0" + std::to_string(i + 1);
        // Just the middle component is checked, so a check state that is the same for all rows, or
        // shifted by one, fails.
        component->Set_Checked(i == 1);
    }
    Form->Show_Project();
    // The last row is made current first; otherwise a final position of 0 could simply be the
    // starting state.
    Form->Component_List->setCurrentItem(Form->Component_List->topLevelItem(2));
    ASSERT_EQ(Form->Current_Component_Position(), 2);

    // Showing the dialog refreshes everything; the first component is current afterwards.
    Scripted().Exec_Next([](QDialog& dialog) {
        dialog.show();
        dialog.close();
        return dialog.result();
    });
    Form->Project_Info_Act->trigger();
    EXPECT_EQ(Form->Current_Component_Position(), 0);
    // Compares pointers: the current component is the project's own object, not a copy of it.
    EXPECT_EQ(Form->Current_Component(), project.Get_Component(0));

    QTreeWidget* list = Form->Component_List;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        // Row numbers start at 1 while positions start at 0. The check box shares column 0 with
        // the number.
        EXPECT_EQ(item->text(0), QString::number(row + 1));
        EXPECT_EQ(item->text(1), QStringLiteral("梁%1").arg(row + 1));
        EXPECT_EQ(item->text(2), QStringLiteral("2024-01-0%1").arg(row + 1));
        EXPECT_EQ(item->checkState(0), row == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

TEST_F(Shell, DialogButtons)
{
    struct Case {
        const char* Name;
        // The way the user leaves the dialog. It runs after "typed" has been entered, so the three
        // ways differ only in what becomes of that text.
        std::function<void(QDialog&)> Finish;
        const char* Stored;   // Project_Name in the header afterwards
        const char* Field;    // Project_Name field afterwards
        bool Visible;
    };
    // OK writes the field to the header. Cancel keeps the header and puts its value back into the
    // field. Closing the window keeps the header too but leaves the typed text in the field, where
    // the next showing replaces it.
    const std::vector<Case> cases = {
        {"ok stores", [](QDialog& d) { d.findChild<QPushButton*>("sButton2")->click(); }, "typed", "typed", false},
        {"cancel refills", [](QDialog& d) { d.findChild<QPushButton*>("sButton1")->click(); }, "原名", "原名", false},
        {"close keeps typing", [](QDialog& d) { d.close(); }, "原名", "typed", false},
    };
    for (const Case& c : cases) {
        // Set again in each round, because the OK case leaves "typed" in the header.
        Form->Project().Project_Name = To_Gbk(QStringLiteral("原名"));
        // The lambda captures by reference. That works because it runs inside the trigger() call
        // below, while c still exists.
        Scripted().Exec_Next([&](QDialog& dialog) {
            dialog.show();   // FormShow fills the fields
            EXPECT_EQ(Info_Form->Project_Name->text(), QStringLiteral("原名")) << c.Name;
            // Without the selection the keys would be inserted into the old name instead of
            // replacing it.
            Info_Form->Project_Name->selectAll();
            QTest::keyClicks(Info_Form->Project_Name, QStringLiteral("typed"));
            c.Finish(dialog);
            return dialog.result();
        });
        Form->Project_Info_Act->trigger();
        EXPECT_EQ(From_Gbk(Form->Project().Project_Name), QString::fromUtf8(c.Stored)) << c.Name;
        EXPECT_EQ(Info_Form->Project_Name->text(), QString::fromUtf8(c.Field)) << c.Name;
        EXPECT_EQ(Info_Form->isVisible(), c.Visible) << c.Name;
    }
    EXPECT_TRUE(Info_Form->sButton2->isDefault());
    EXPECT_EQ(Info_Form->sButton2->text(), QStringLiteral("确  定"));
    EXPECT_EQ(Info_Form->sButton1->text(), QStringLiteral("取  消"));
}

// --- Error guard, filters, trace, small dialogs -----------------------------------------------

TEST_F(Shell, GuardShowsTheEscapedErrorAndGoesOn)
{
    struct Case {
        std::function<void()> Handler;
        QString Shown;
    };
    // The text of a standard exception is shown unchanged, quotes and Chinese included. The thrown
    // int has no message to show, so its box is expected with an empty text.
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("boom"); }, "boom"},
        {[] { throw std::invalid_argument("'甲' is not a valid date"); }, "'甲' is not a valid date"},
        {[] { throw 42; }, ""},
    };
    // Run_Guarded must return after each throw. If an exception got through, the loop would end
    // and the later boxes would be absent from the comparison.
    for (const Case& c : cases)
        Run_Guarded(c.Handler);
    std::vector<QString> expected;
    for (const Case& c : cases)
        expected.push_back(c.Shown);
    EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box), expected);
    for (const Shown_Dialog& shown : Scripted().Shown)
        EXPECT_EQ(shown.caption, App_Title());
}

TEST(Dialog_Seam, PipeFiltersBecomeQtFilters)
{
    // A description that already names its pattern is kept as it is, since Qt reads the pattern
    // from the parentheses. "Text|*.txt" has none, so the pattern is added, giving "Text (*.txt)".
    // Pairs are joined with ";;", and an empty filter stays empty.
    const std::vector<std::pair<QString, QString>> cases = {
        {"工程文件(*.prj)|*.prj|所有文件(*.*)|*.*", "工程文件(*.prj);;所有文件(*.*)"},
        {"构件文件(*.Q31)|*.Q31|所有文件(*.*)|*.*", "构件文件(*.Q31);;所有文件(*.*)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"", ""},
    };
    for (const auto& [pipe, qt] : cases)
        EXPECT_EQ(To_Qt_Filter(pipe), qt) << pipe.toStdString();
}

TEST(Dialog_Seam, TraceGoesToTheInstalledSinkCutAtItsBuffer)
{
    QStringList lines;
    // The sink refers to the local list, so the previous one has to be put back before this test
    // returns.
    Trace_Sink previous = Install_Trace_Sink([&](const QString& line) { lines << line; });
    Trace("'%s' is not a number (%d)", "4x", 7);
    // 5000 characters go in and 2047 come out, which together with the terminating zero makes
    // 2048. Longer trace lines lose their end without an error.
    Trace("%s", std::string(5000, 'a').c_str());
    Install_Trace_Sink(previous);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("'4x' is not a number (7)"));
    EXPECT_EQ(lines[1].size(), 2047);
}

// A settings file that start-up leaves alone is reported on the trace channel, and stays as it was.
TEST_F(Shell, SettingsFileLeftAloneIsTracedAtStartUp)
{
    const std::filesystem::path file = Get_Config().Get_Config_File();
    // The length is given because the text contains zero bytes; without it the string would stop
    // at the first one. The eight bytes are the UTF-16 little-endian mark FF FE and the three
    // characters "[x]" at two bytes each.
    const std::string utf16("\xFF\xFE[\0x\0]\0", 8);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the next window starts. Truncating drops the settings written earlier.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << utf16;
    QStringList lines;
    Trace_Sink previous = Install_Trace_Sink([&](const QString& line) { lines << line; });
    { TMain_Form again; }
    // Put back after the second window is gone, so the count of one line covers its destruction as
    // well as its start.
    Install_Trace_Sink(previous);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Config.ini")) && lines[0].contains(QStringLiteral("UTF-16")))
        << lines[0].toStdString();
    std::ifstream in(file, std::ios::binary);
    // Compared byte for byte: neither starting nor destroying the window may have rewritten the
    // file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), utf16);
}

TEST_F(Shell, SmallDialogs)
{
    TAbout_Form& about = *Form->Forms().About_Form;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于..."));
    EXPECT_EQ(about.size(), QSize(540, 317));
    EXPECT_TRUE(about.sButton1->isDefault());
    about.show();
    // In a QDialog the Return key clicks the default button, so this depends on sButton1 being the
    // default. The result Accepted shows that the button closed the dialog.
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);

    TPermission_Setting_Form& permission = *Form->Forms().Permission_Setting_Form;
    EXPECT_EQ(permission.windowTitle(), QStringLiteral("权限设置"));
    EXPECT_EQ(permission.Password_Edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(permission.sButton1->text(), QStringLiteral("确  定"));
    permission.show();
    QTest::keyClicks(permission.Password_Edit, QStringLiteral("secret"));
    permission.sButton1->click();
    EXPECT_FALSE(permission.isVisible());
    EXPECT_EQ(permission.Password_Edit->text(), QStringLiteral("secret"));   // kept, never read

    EXPECT_EQ(Info_Form->size(), QSize(554, 498));
    EXPECT_EQ(Info_Form->windowTitle(), QStringLiteral("工程信息"));
}

TEST_F(Shell, ExitClosesLikeTheCloseButton)
{
    // Shown first, so that being invisible afterwards is the work of the exit command.
    Form->show();
    // Queued before the trigger, because the question is asked while the trigger is still running.
    Scripted().Answer_Next(Answer::No);   // the save question of closing
    Form->Exit_Act->trigger();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Form->Closing);
    // Exactly one question: the exit command and the closing of the window must not both ask.
    EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Question).size(), 1u);
}
