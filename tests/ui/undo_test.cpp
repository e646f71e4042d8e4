// Undo and redo: every kind of change done, undone and redone, with the project's bytes compared
// with a save made before and after, and the window compared with what it showed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <sstream>

#include "tests/ui/commands_support.h"
#include "ui/areas_grid_view.h"
#include "ui/file_names.h"
#include "ui/optional_date_edit.h"
#include "ui/project_info_form.h"
#include "ui/undo/project_history.h"

namespace {

// Serialises the project the way a save does, so two equal results mean that everything the file
// format holds is equal. A failed save is reported, but the bytes written so far are still
// returned.
std::string Saved_Bytes(const Rebound_Project& project)
{
    std::ostringstream out;
    EXPECT_TRUE(project.Save(out));
    return out.str();
}

// What the window shows: the list, the current row, the panel, the grid and the counter.
struct Window_View {
    // One string for each component: its three columns joined, then "+" when ticked or "-" when
    // not.
    QStringList Rows;
    // Zero-based position of the current component, as the form reports it.
    int Current = -1;
    // The six line edits in the order View() reads them, then the index of the strength grade and
    // the text of the date.
    QStringList Panel;
    // The cells of each area row in turn, from the columns View() picks.
    QStringList Grid;
    QString Counter;
    // Compares all members, so one EXPECT_EQ covers the list, the panel, the grid and the counter
    // together.
    bool operator==(const Window_View&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as Window_View. Without it a failed comparison would not print readable fields.
void PrintTo(const Window_View& view, std::ostream* out)
{
    *out << "rows [" << view.Rows.join(u',').toStdString() << "] current " << view.Current << " panel ["
         << view.Panel.join(u',').toStdString() << "] grid [" << view.Grid.join(u',').toStdString() << "] "
         << view.Counter.toStdString();
}

}  // namespace

// The using-declarations make Path and Trigger public, because the lambdas of Change_Cases and the
// free functions of the batch cases call them from outside the class.
class Undo_Test : public Commands_Test {
public:
    using Commands_Test::Path;
    using Commands_Test::Trigger;

protected:
    // Two components with texts that are not valid GBK, one checked and evaluated, one plain.
    void SetUp() override
    {
        // The odd bytes below would not survive a trip through displayed text, so an undo that
        // restored what the window shows, and not what was stored, would fail the byte comparison.
        R_Component* first = Add_Evaluated_Component(Form->Project(), {All(40), All(45)}, true);
        first->Component_Name = "A\xFF\x80";
        first->Tester = "\x81";
        // Replaces the result stored by the helper, which leaves the calculate command something
        // to change.
        first->Strength_E = 66.0f;
        R_Component* second = Add_Evaluated_Component(Form->Project(), {All(50)}, false);
        second->Component_Name = "B";
        second->Bak_Info = "\xFE\xFE\xFE";
        Form->Project().Project_Address = "\xFF";
        // The fields above were written straight into the project, so the window has to be filled
        // again before a test looks at it.
        Form->Show_Project();
    }

    Project_History& History() { return Form->History(); }
    QAction* Undo_Act() { return History().Undo_Act; }
    QAction* Redo_Act() { return History().Redo_Act; }

    // Reads the widgets and not the project, so a comparison of two views also finds a window that
    // was not refreshed after an undo or redo.
    Window_View View() const
    {
        Window_View view;
        for (int i = 0; i < Rows(); ++i) {
            QTreeWidgetItem* row = Form->Component_List->topLevelItem(i);
            view.Rows << row->text(0) + row->text(1) + row->text(2) + (row->checkState(0) == Qt::Checked ? "+" : "-");
        }
        view.Current = Form->Current_Component_Position();
        for (QLineEdit* edit : {Form->Component_Name, Form->Areas_Number, Form->Strength_Avg, Form->Strength_E,
                                Form->Tester, Form->Bak_Info})
            view.Panel << edit->text();
        view.Panel << QString::number(Form->Strength_Grade_Cb->currentIndex()) << Form->Component_Date->text();
        // Rows count from 1, and Areas_Grid_Text takes the column before the row. Columns 1, 2 and
        // 16 are readings and 17 is the area's average. Columns 3 to 15 are not collected, so a
        // reading there is checked through the saved bytes.
        for (int row = 1; row <= Form->Areas_Grid->rowCount(); ++row)
            for (int column : {0, 1, 2, 16, 17, 18})
                view.Grid << Areas_Grid_Text(*Form->Areas_Grid, column, row);
        view.Counter = Form->Bat_Hint_Lbl->text();
        return view;
    }

public:
    // A Q31 file in the application directory.
    QString Q31(const QString& name, std::uint8_t reading)
    {
        Q31_File file;
        file.Name = name.toStdString();
        file.Areas = {All(reading)};
        Write_File(Path(name + ".Q31"), file.Bytes());
        return Path(name + ".Q31");
    }
};

// --- Every kind of change -------------------------------------------------------------------------

struct Change_Case {
    // Also becomes the name of the generated test, so it must be unique and hold nothing but
    // letters, digits and underscores.
    const char* name;
    const char* step;   // the caption after 撤销 and 重做
    // Must change the saved bytes and leave exactly one step on the stack; the test asserts both
    // before it undoes anything.
    std::function<void(Undo_Test&, TMain_Form&, Scripted_Dialogs&)> change;
    int current = 0;   // the row current when the change is made
};

// Areas_GridSetEditText takes the column, then the row, both from 1: (3, 2) is reading 3 of area
// 2, stored in Areas[1].Readings[2]. Rows that give no last number run with the first component
// current.
const Change_Case Change_Cases[] = {
    {"Reading", "输入读数",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) { form.Areas_GridSetEditText(3, 2, QStringLiteral("77")); }},
    {"Reading_Of_A_Second_Component", "输入读数",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) { form.Areas_GridSetEditText(15, 1, QStringLiteral("7n")); }, 1},
    {"Panel_Name_Keystrokes", "修改构件名称",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) { QTest::keyClicks(form.Component_Name, "xyz"); }},
    {"Panel_Grade", "修改强度等级",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) { form.Strength_Grade_Cb->setCurrentIndex(4); }},
    {"Panel_Date", "修改检测日期",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) { form.Component_Date->setDate(QDate(2023, 1, 2)); }},
    {"Panel_Tester", "修改测试人员",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) { form.Tester->setText(QStringLiteral("张三")); }},
    {"Project_Info_Ok", "修改工程信息",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) {
         // The dialog is not run; its form is filled and its button clicked directly. Typing there
         // is not yet part of the project, so the click is what makes the step.
         TProject_Info_Form& info = *form.Forms().Project_Info_Form;
         info.Project_Name->setText(QStringLiteral("新名称"));
         info.sButton2->click();
     }},
    {"Create_Component", "新增构件",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs&) { test.Trigger("Create_Component_Act"); }},
    {"Remove_Component", "删除构件",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs&) { test.Trigger("Remove_Component_Act"); }, 1},
    {"Create_Area", "新增测区",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs&) { test.Trigger("Create_Area_Act"); }},
    {"Remove_Area", "删除测区",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs&) { test.Trigger("Remove_Area_Act"); }},
    {"Import", "导入构件",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs& dialogs) {
         // Two files in one import must still make one step, undone as a whole.
         dialogs.Open_Next(QStringList{test.Q31("I1", 41), test.Q31("I2", 42)});
         test.Trigger("Import_Data_From_Dev_Act");
     }},
    {"Open_Appends", "打开工程",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs& dialogs) {
         Rebound_Project other;
         other.Project_Name = "\xFF other";
         Add_Evaluated_Component(other, {All(60)}, true)->Component_Name = "O";
         // A failed assertion leaves just this lambda. The test then goes on and stops at its own
         // check that the bytes have changed.
         ASSERT_TRUE(other.Save(To_Path(test.Path("other.prj"))));
         dialogs.Open_Next(QStringList{test.Path("other.prj")});
         test.Trigger("Open_Act");
     }},
    {"Caculate", "计算构件",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs&) {
         test.Trigger("Caculate_Act");   // the first component's stored results are not the engine's
     }},
    {"Tick_Check_Box", "勾选构件",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) {
         // Row 1 starts unticked and is not the current row, so the tick must reach the component
         // of the ticked row.
         form.Component_List->topLevelItem(1)->setCheckState(0, Qt::Checked);
     }},
    {"Untick_Check_Box", "取消勾选构件",
     [](Undo_Test&, TMain_Form& form, Scripted_Dialogs&) {
         form.Component_List->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
     }},
    {"New_Project", "新建工程",
     [](Undo_Test& test, TMain_Form&, Scripted_Dialogs& dialogs) {
         // The answer is queued before the command is triggered, because the command asks its
         // question while it runs.
         dialogs.Answer_Next(Answer::No);
         test.Trigger("New_Project_Act");
     }},
};

void PrintTo(const Change_Case& c, std::ostream* out)
{
    *out << c.name;
}

class Undo_Every_Change : public Undo_Test, public ::testing::WithParamInterface<Change_Case> {};

// Takes the bytes and the view before and after the change, then expects undo to return to the
// first pair and redo to the second. Running undo a second time shows that the redo left the step
// usable.
TEST_P(Undo_Every_Change, Undo_Restores_The_Bytes_And_The_Window_Redo_Repeats_The_Change)
{
    const Change_Case& c = GetParam();
    // Selecting comes before the first snapshot, so that the current row belongs to the state undo
    // has to restore. It must not record a step, which the disabled undo action confirms.
    Select_Row(c.current);
    const std::string bytes_before = Saved_Bytes(Form->Project());
    const Window_View view_before = View();
    EXPECT_FALSE(Undo_Act()->isEnabled());

    c.change(*this, *Form, Scripted());
    const std::string bytes_after = Saved_Bytes(Form->Project());
    const Window_View view_after = View();
    // If the change had no effect, the comparisons after the undo would pass without proving
    // anything.
    ASSERT_NE(bytes_after, bytes_before);
    // Several edits may lie behind the one step: the three keys "xyz", for example, or the two
    // imported files.
    ASSERT_EQ(History().Stack().count(), 1) << "one step for the whole change";
    // The caption names the step, for example "撤销 输入读数". With nothing to redo, the other action
    // shows the bare "重做".
    EXPECT_EQ(Undo_Act()->text(), QString::fromUtf8("撤销 ") + QString::fromUtf8(c.step));
    EXPECT_TRUE(Undo_Act()->isEnabled());
    EXPECT_FALSE(Redo_Act()->isEnabled());
    EXPECT_EQ(Redo_Act()->text(), QStringLiteral("重做"));

    Undo_Act()->trigger();
    EXPECT_EQ(Saved_Bytes(Form->Project()), bytes_before);
    // Covers the current row as well, so undoing a removal has to select the restored component
    // again.
    EXPECT_EQ(View(), view_before);
    EXPECT_EQ(Redo_Act()->text(), QString::fromUtf8("重做 ") + QString::fromUtf8(c.step));
    EXPECT_FALSE(Undo_Act()->isEnabled());

    Redo_Act()->trigger();
    EXPECT_EQ(Saved_Bytes(Form->Project()), bytes_after);
    // The commands leave the counter as it stood; a redo shows it brought up to date.
    Window_View redone = View();
    // The text is ticked/total: ticking the second component gives "2/2" after the redo, and
    // unticking the first gives "0/2".
    EXPECT_EQ(redone.Counter, QString::asprintf("%d/%u", Form->Project().Checked_Count(), Form->Project().Component_Count()));
    // The counter has just been checked by itself; copying the old text over it lets the remaining
    // members be compared in one go.
    redone.Counter = view_after.Counter;
    EXPECT_EQ(redone, view_after);

    Undo_Act()->trigger();   // and once more, from the redone state
    EXPECT_EQ(Saved_Bytes(Form->Project()), bytes_before);
    EXPECT_TRUE(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box).empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Undo_Every_Change, ::testing::ValuesIn(Change_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The commands ---------------------------------------------------------------------------------

TEST_F(Undo_Test, Undo_And_Redo_Come_First_In_The_Tools_Menu_After_The_Original_Menus)
{
    const QList<QAction*> bar = Form->menuBar()->actions();
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_EQ(bar.last(), Form->Tools_Menu->menuAction());
    EXPECT_TRUE(Form->Tools_Menu->menuAction()->isVisible());
    // Guards the two indexed reads below, which would run past the end of a shorter list.
    ASSERT_GE(Form->Tools_Menu->actions().size(), 2);
    EXPECT_EQ(Form->Tools_Menu->actions()[0], Undo_Act());
    EXPECT_EQ(Form->Tools_Menu->actions()[1], Redo_Act());

    EXPECT_EQ(Undo_Act()->text(), QStringLiteral("撤销"));
    EXPECT_EQ(Redo_Act()->text(), QStringLiteral("重做"));
    EXPECT_FALSE(Undo_Act()->isEnabled());
    EXPECT_FALSE(Redo_Act()->isEnabled());
    // The whole list is compared, so a shortcut added later fails here too. Redo answers to two
    // key sequences, undo to one.
    EXPECT_EQ(Undo_Act()->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(Redo_Act()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

TEST_F(Undo_Test, Undo_And_Redo_Go_Before_What_The_Tools_Menu_Already_Holds)
{
    QMenu menu;
    QAction* other = menu.addAction(QStringLiteral("导出"));
    // The menu already holds one entry, so four are expected: undo, redo, a separator and then the
    // old entry.
    History().Add_To_Menu(menu);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[0], Undo_Act());
    EXPECT_EQ(menu.actions()[1], Redo_Act());
    EXPECT_TRUE(menu.actions()[2]->isSeparator());
    EXPECT_EQ(menu.actions()[3], other);
}

TEST_F(Undo_Test, The_Keys_Undo_The_Project_Even_In_A_Line_Edit_With_An_Undo_Of_Its_Own)
{
    Focus_Grid(1, 1);
    Form->Tester->setFocus();
    // The stored tester is a byte that is not valid GBK. The line edit's own undo could bring back
    // no more than the displayed text, so equality with `before` shows that the project's undo
    // ran.
    const S_String before = Form->Project().Get_Component(0)->Tester;

    QTest::keyClicks(Form->Tester, "ab");
    const S_String typed = Form->Project().Get_Component(0)->Tester;
    ASSERT_NE(typed, before);
    QTest::keyClick(Form->Tester, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->Project().Get_Component(0)->Tester, before);
    // Index 0 means that no step is done any more; the step itself remains on the stack for the
    // redo.
    EXPECT_EQ(History().Stack().index(), 0);

    QTest::keyClick(Form->Tester, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Form->Project().Get_Component(0)->Tester, typed);
    QTest::keyClick(Form->Tester, Qt::Key_Z, Qt::ControlModifier);
    // The second redo shortcut gets its own undo first, so that there is a step for it to repeat.
    QTest::keyClick(Form->Tester, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->Project().Get_Component(0)->Tester, typed);
}

TEST_F(Undo_Test, A_Typed_Reading_Is_One_Step_And_Undo_Puts_The_Cursor_Back)
{
    // Column 3 of row 2, which is Areas[1].Readings[2]; its area was set up with 45 throughout.
    Focus_Grid(3, 2);
    Type("7");   // a first digit stores nothing yet
    EXPECT_EQ(History().Stack().count(), 0);
    Type("7");
    ASSERT_EQ(History().Stack().count(), 1);
    EXPECT_EQ(Form->Project().Get_Component(0)->Areas[1].Readings[2], 77);
    // The second digit completes the reading and moves the cursor from column 3 to column 4. The
    // undo has to bring back both the value 45 and column 3.
    EXPECT_EQ(Areas_Grid_Current(*Form->Areas_Grid), std::make_pair(4, 2));

    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Get_Component(0)->Areas[1].Readings[2], 45);
    EXPECT_EQ(Areas_Grid_Text(*Form->Areas_Grid, 3, 2), QStringLiteral("45"));
    EXPECT_EQ(Areas_Grid_Current(*Form->Areas_Grid), std::make_pair(3, 2));
}

TEST_F(Undo_Test, A_Run_Of_Keystrokes_In_One_Field_Is_One_Step_Until_The_Field_Changes)
{
    const S_String name_before = Form->Project().Get_Component(0)->Component_Name;
    QTest::keyClicks(Form->Component_Name, "xyz");
    const S_String typed = Form->Project().Get_Component(0)->Component_Name;
    QTest::keyClicks(Form->Bak_Info, "q");
    QTest::keyClicks(Form->Component_Name, "w");
    // Five keystrokes make three steps: "xyz", "q" and "w". The "w" goes to the same field as
    // "xyz", but the edit of Bak_Info in between keeps the two apart.
    ASSERT_EQ(History().Stack().count(), 3);

    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Get_Component(0)->Component_Name, typed);
    // With "w" undone, the next step to undo is the one for Bak_Info, and the caption follows it.
    EXPECT_EQ(Undo_Act()->text(), QStringLiteral("撤销 修改备注"));
    Undo_Act()->trigger();
    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Get_Component(0)->Component_Name, name_before);   // not valid GBK, back byte for byte
    EXPECT_EQ(Form->Project().Get_Component(0)->Bak_Info, "");

    // A new edit after an undo drops what could have been redone.
    QTest::keyClicks(Form->Tester, "t");
    EXPECT_FALSE(Redo_Act()->isEnabled());
    // All three steps had been undone, so the new one replaces them and the count falls from 3 to
    // 1.
    EXPECT_EQ(History().Stack().count(), 1);
}

// Two runs of typing in one field are two steps, whether the focus went elsewhere in between or
// an undo and a redo came between them.
TEST_F(Undo_Test, Two_Runs_Of_Typing_In_One_Field_Are_Two_Steps)
{
    // Focus moves between the fields only in a shown and active window, and the first boundary
    // tested here is a change of focus.
    Form->show();
    QApplication::setActiveWindow(Form.get());
    Form->Component_Name->setFocus();
    QTest::keyClicks(Form->Component_Name, "ab");
    const S_String first_run = Form->Project().Get_Component(0)->Component_Name;
    Form->Tester->setFocus();
    Form->Component_Name->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Form->Component_Name) << "the focus cannot move here";
    QTest::keyClicks(Form->Component_Name, "cd");
    const S_String second_run = Form->Project().Get_Component(0)->Component_Name;
    // Undoing and redoing "cd" leaves the text as it was, yet the "ef" typed next must not be
    // merged into that step.
    Undo_Act()->trigger();
    Redo_Act()->trigger();
    QTest::keyClicks(Form->Component_Name, "ef");
    // "ab", "cd" and "ef". The two undos below peel off "ef" and then "cd", each ending at the
    // text noted after the run before it.
    ASSERT_EQ(History().Stack().count(), 3);

    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Get_Component(0)->Component_Name, second_run);
    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Get_Component(0)->Component_Name, first_run);
}

// In the project information dialog the keys are the field's own: its typing is not yet part of
// the project, and a step of the project is not undone behind the dialog.
TEST_F(Undo_Test, Ctrl_Z_In_The_Project_Information_Dialog_Undoes_The_Field_Not_The_Project)
{
    Form->show();
    Form->Areas_GridSetEditText(3, 2, QStringLiteral("77"));
    ASSERT_EQ(History().Stack().index(), 1);
    // The handler runs in place of the dialog's own event loop: it receives the dialog when the
    // command opens it, and its return value is the dialog's result.
    Scripted().Exec_Next([this](QDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // The cast is unchecked and relies on Project_Info_Act being the command that opens this
        // dialog.
        QLineEdit* name = static_cast<TProject_Info_Form&>(dialog).Project_Name;
        name->setFocus();
        const QString before = name->text();
        QTest::keyClicks(name, "ab");
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        // The line edit joins both letters into one undo of its own, so a single Ctrl+Z removes
        // "ab" and a single Ctrl+Y returns it.
        EXPECT_EQ(name->text(), before);
        EXPECT_EQ(History().Stack().index(), 1) << "the project's step stays done";
        QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(name->text(), before + "ab");
        EXPECT_EQ(History().Stack().index(), 1);
        dialog.hide();
        // Rejected stands for leaving without accepting, so the name typed here must not become a
        // second step; the index is still 1 afterwards.
        return static_cast<int>(QDialog::Rejected);
    });
    Trigger("Project_Info_Act");
    EXPECT_EQ(Form->Project().Get_Component(0)->Areas[1].Readings[2], 77);
    EXPECT_EQ(History().Stack().index(), 1);
}

TEST_F(Undo_Test, Filling_The_Window_Records_Nothing)
{
    // Showing this date writes it back to the component as "2024-03-07". That write comes from
    // filling the window and not from the user, so it must not reach the history.
    Form->Project().Get_Component(1)->Component_Date = "2024-3-7";   // normalised when shown
    Select_Row(1);
    Form->Show_Project();
    Select_Row(1);
    EXPECT_EQ(Form->Project().Get_Component(1)->Component_Date, "2024-03-07");
    EXPECT_EQ(History().Stack().count(), 0);
}

TEST_F(Undo_Test, The_History_Keeps_The_Last_Thousand_Steps)
{
    // Row 1 starts unticked and even rounds tick it, so every round is a real change and makes a
    // step. Five more than the limit are made, and the count must stop at the limit.
    for (int i = 0; i < Project_History::Step_Limit + 5; ++i)
        Form->Component_List->topLevelItem(1)->setCheckState(0, i % 2 == 0 ? Qt::Checked : Qt::Unchecked);
    EXPECT_EQ(History().Stack().count(), Project_History::Step_Limit);
}

TEST_F(Undo_Test, The_History_Drops_Its_Oldest_Steps_Past_Its_Memory_Bound)
{
    // Cycles of 200 components added and cleared by 新建工程; the clear holds them.
    const auto cycle = [this](int k) {
        {
            // The step lasts as long as this object. The inner braces end it before 新建工程 is
            // triggered, so that the additions and the clear are two separate steps.
            const auto step = History().Append_Components(Step::Import);
            for (int i = 0; i < 200; ++i)
                Form->Project().Add_Component()->Component_Name = std::to_string(k);
        }
        Scripted().Answer_Next(Answer::No);
        Trigger("New_Project_Act");
    };
    History().Stack().clear();
    cycle(1);
    // The bytes held after one full cycle, nearly all of them in the components the clear took
    // out; this serves as the unit for the limit below.
    const std::size_t one_clear = History().Stack().Held_Bytes();
    // Makes sure the held components are really counted: the figure must exceed half the size of
    // 200 empty components.
    ASSERT_GT(one_clear, 200 * Component_Bytes(R_Component()) / 2);
    // Room for two and a half clears. Two cycles fit, and the third would need about three, so
    // from then on the oldest steps have to go.
    History().Stack().Set_Byte_Limit(one_clear * 5 / 2);
    for (int k = 2; k <= 4; ++k) {
        cycle(k);
        EXPECT_LE(History().Stack().Held_Bytes(), History().Stack().Byte_Limit()) << "cycle " << k;
    }
    // The steps of cycles 3 and 4 are kept, the older ones are gone.
    EXPECT_EQ(History().Stack().count(), 4);
    // Undoes the clear of cycle 4, which brings back its 200 components. The next two undos take
    // those away again and reverse the clear of cycle 3. The last one removes the components of
    // cycle 3 and leaves nothing to undo.
    Undo_Act()->trigger();
    EXPECT_EQ(Project_Names().front(), "4");
    Undo_Act()->trigger();
    Undo_Act()->trigger();
    EXPECT_EQ(Project_Names().size(), 200);
    EXPECT_EQ(Project_Names().front(), "3");
    Undo_Act()->trigger();
    EXPECT_FALSE(Undo_Act()->isEnabled());

    // A step larger than the whole bound is still kept, so the last change can be undone.
    History().Stack().Set_Byte_Limit(1);
    cycle(5);
    // Of the two steps in this cycle the addition is dropped and the clear is kept, though the
    // clear alone is far above a limit of one byte.
    EXPECT_EQ(History().Stack().count(), 1);
    Undo_Act()->trigger();
    // The project was empty before this cycle, so reversing the clear gives exactly the 200
    // components just added.
    EXPECT_EQ(Project_Names().size(), 200);
}

TEST_F(Undo_Test, Undoing_A_Bulk_Step_Moves_The_Components_Instead_Of_Copying_Them)
{
    Rebound_Project other;
    for (int i = 0; i < 3000; ++i)
        other.Add_Component();
    ASSERT_TRUE(other.Save(To_Path(Path("big.prj"))));
    Scripted().Open_Next(QStringList{Path("big.prj")});
    Trigger("Open_Act");
    ASSERT_EQ(Form->Project().Component_Count(), 3002u);
    // The two components from SetUp hold positions 0 and 1, so the opened ones run from 2 to 3001.
    // The pointers are kept to be compared, not read through.
    const R_Component* first_opened = Form->Project().Get_Component(2);
    const R_Component* last_opened = Form->Project().Get_Component(3001);

    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Component_Count(), 2u);
    Redo_Act()->trigger();
    // An equal address means that the very same object came back; a copy made for the history
    // would live elsewhere.
    EXPECT_EQ(Form->Project().Get_Component(2), first_opened);
    EXPECT_EQ(Form->Project().Get_Component(3001), last_opened);

    Scripted().Answer_Next(Answer::No);
    Trigger("New_Project_Act");
    // The clear by 新建工程 must hand back the same objects too, not just the undo and redo of an
    // open.
    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Get_Component(3001), last_opened);
}

// One way of changing the project while batch figures are shown, or before they are computed, and
// whether the figures should survive.
struct Batch_Case {
    const char* name;
    // The step, made with the batch figures shown; by default a reading of `position` changes.
    std::function<void(Undo_Test&, Scripted_Dialogs&)> change;
    // Position 0 is the ticked component from SetUp and position 1 the unticked one.
    int position;       // the component current when the step is made
    bool redo;          // the figures are computed after the undo, and the redo is looked at
    // True when the estimate should be empty and the button released; false when both should stand
    // as computed.
    bool cleared;       // the batch display after the undo (or the redo)
};

void PrintTo(const Batch_Case& c, std::ostream* out)
{
    *out << c.name;
}

class Undo_Batch_Display : public Undo_Test, public ::testing::WithParamInterface<Batch_Case> {
public:
    using Undo_Test::Trigger;
    // Shows the batch figures and notes the estimate. It does nothing when the button is already
    // down, because a click would then release it.
    void Compute_Batch()
    {
        if (Form->Group_Caculate_Btn->isChecked())
            return;
        Scripted().Answer_Next(Answer::Yes);   // fewer than five areas: compute anyway
        Form->Group_Caculate_Btn->click();
        ASSERT_FALSE(Form->Group_Strength_E->text().isEmpty());
        // Noted so that a case that keeps its figures can be checked for the same text, not merely
        // for some text.
        Estimate = Form->Group_Strength_E->text();
    }
    QString Estimate;   // as computed
};

// Without `redo` the figures are computed first, and the change and its undo both happen while
// they are shown. With `redo` the change is made and undone before the figures are computed, so
// the redo alone decides whether they stay.
TEST_P(Undo_Batch_Display, Is_Cleared_Only_When_A_Checked_Component_Changed)
{
    const Batch_Case& c = GetParam();
    if (!c.redo)
        Compute_Batch();
    Select_Row(c.position);
    // A case built with nullptr holds an empty function, which tests false here, and the default
    // reading is changed instead.
    if (c.change)
        c.change(*this, Scripted());
    else
        Form->Areas_GridSetEditText(1, 1, QStringLiteral("88"));
    Undo_Act()->trigger();
    if (c.redo) {
        Compute_Batch();
        Redo_Act()->trigger();
    }
    ASSERT_TRUE(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box).empty());
    EXPECT_EQ(Form->Group_Strength_E->text().isEmpty(), c.cleared);
    // The button and the figures must agree: it is down exactly when an estimate is shown.
    EXPECT_EQ(Form->Group_Caculate_Btn->isChecked(), !c.cleared);
    if (!c.cleared) {
        EXPECT_EQ(Form->Group_Strength_E->text(), Estimate);
    }
}

void Import_Unchecked(Undo_Test& test, Scripted_Dialogs& dialogs)
{
    dialogs.Open_Next(QStringList{test.Q31("I1", 41)});
    test.Trigger("Import_Data_From_Dev_Act");
}

// The saved component is ticked, and the tick is stored in the file, so opening or undoing the
// open changes which components the batch covers.
void Open_Checked(Undo_Test& test, Scripted_Dialogs& dialogs)
{
    Rebound_Project other;
    Add_Evaluated_Component(other, {All(60)}, true);
    ASSERT_TRUE(other.Save(To_Path(test.Path("checked.prj"))));
    dialogs.Open_Next(QStringList{test.Path("checked.prj")});
    test.Trigger("Open_Act");
}

// Which component goes depends on the case's position, so the same function serves the ticked and
// the unticked removals.
void Remove_Current(Undo_Test& test, Scripted_Dialogs&) { test.Trigger("Remove_Component_Act"); }

// The last two values of each row are `redo` and `cleared`. Steps that touch a ticked component
// expect true for `cleared`, and steps on unticked ones expect false, the same after an undo as
// after a redo.
INSTANTIATE_TEST_SUITE_P(
    Changes, Undo_Batch_Display,
    ::testing::Values(Batch_Case{"Checked", nullptr, 0, false, true}, Batch_Case{"Unchecked", nullptr, 1, false, false},
                      Batch_Case{"Import_Of_Unchecked_Undone", Import_Unchecked, 0, false, false},
                      Batch_Case{"Import_Of_Unchecked_Redone", Import_Unchecked, 0, true, false},
                      Batch_Case{"Open_Of_A_Checked_Undone", Open_Checked, 0, false, true},
                      Batch_Case{"Open_Of_A_Checked_Redone", Open_Checked, 0, true, true},
                      Batch_Case{"Removal_Of_The_Checked_Undone", Remove_Current, 0, false, true},
                      Batch_Case{"Removal_Of_The_Checked_Redone", Remove_Current, 0, true, true},
                      Batch_Case{"Removal_Of_An_Unchecked_Undone", Remove_Current, 1, false, false},
                      Batch_Case{"Removal_Of_An_Unchecked_Redone", Remove_Current, 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Undo_Test, A_Refresh_That_Fails_Shows_Its_Error_And_Leaves_The_History_In_Step)
{
    Rebound_Project other;
    // A text that cannot be read as a date, so filling the window fails after the components have
    // already been added.
    other.Construction_Date = "not a date";
    other.Add_Component();
    ASSERT_TRUE(other.Save(To_Path(Path("bad_date.prj"))));
    Scripted().Open_Next(QStringList{Path("bad_date.prj")});
    Trigger("Open_Act");   // the open itself ends in the date's error
    ASSERT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box).size(), 1u);
    // The open ended in an error but had changed the project, so it must still be on the stack for
    // the user to undo.
    ASSERT_EQ(History().Stack().count(), 1);

    Undo_Act()->trigger();
    EXPECT_EQ(Form->Project().Component_Count(), 2u);
    Redo_Act()->trigger();
    EXPECT_EQ(Form->Project().Component_Count(), 3u);
    // One box came from the open, and the undo and redo together add exactly one more.
    EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box).size(), 2u);
    // The redo counts as done in spite of its error. Otherwise the stack would hold the step as
    // undone while the project has its three components.
    EXPECT_EQ(History().Stack().index(), 1);
    EXPECT_TRUE(Undo_Act()->isEnabled());
}
