// The component list, the component panel and the areas grid, driven through their widgets.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "codec/gbk_qt.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/areas_grid_view.h"
#include "ui/optional_date_edit.h"

namespace {

// Works the component list, the panel and the areas grid through their real widgets and compares
// what they show with what the component behind them stores. A test adds components and calls
// Show_Project, which builds the rows; selecting a row then fills panel and grid, and edits flow
// back into the current component and its row. Grid positions are column first, then row: row 0
// holds the titles and column 0 the area numbers, so reading 3 of area 2 is cell (3, 2) and is
// stored in Areas[1].Readings[2].
class Regions_Test : public Main_Window_Fixture {
protected:
    // Both dates are set to valid ones, because a date that does not parse stops the filling of
    // the panel with an error box. Tests that need other dates overwrite them before the component
    // is shown.
    R_Component* Add(const char* name, const char* date = "2024-03-07")
    {
        R_Component* component = Form->Project().Add_Component();
        component->Component_Name = name;
        component->Component_Date = date;
        component->Produced_Date = "2023-12-01";
        return component;
    }
    R_Component* Component(int position) { return Form->Project().Get_Component(position); }
    QTreeWidgetItem* Row(int position) { return Form->Component_List->topLevelItem(position); }
    void Select(int position) { Form->Component_List->setCurrentItem(Row(position)); }

    QString Cell(int ACol, int ARow) { return Areas_Grid_Text(*Form->Areas_Grid, ACol, ARow); }
    std::pair<int, int> Cursor() { return Areas_Grid_Current(*Form->Areas_Grid); }

    std::vector<QString> Traced;
    void Capture_Trace()
    {
        Install_Trace_Sink([this](const QString& line) { Traced.push_back(line); });
    }
    // The sink refers to this fixture's vector, so it is taken out before the members are
    // destroyed; a line traced later would otherwise be written into a dead object. Doing so is
    // harmless for tests that installed none.
    ~Regions_Test() override { Install_Trace_Sink({}); }
};

// --- The list -----------------------------------------------------------------------------------

TEST_F(Regions_Test, List_Has_Its_Columns_And_A_Check_Box_Per_Row)
{
    Add("A")->Set_Checked(true);
    Add("B");
    Form->Show_Project();

    const QTreeWidgetItem* header = Form->Component_List->headerItem();
    EXPECT_EQ(header->text(0), "序号");
    EXPECT_EQ(header->text(1), "构件名称");
    EXPECT_EQ(header->text(2), "日期");
    EXPECT_EQ(Form->Component_List->columnWidth(1), 100);
    EXPECT_EQ(Form->Component_List->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(Form->Component_List->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(Row(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(Row(1)->checkState(0), Qt::Unchecked);
    // Showing the project makes the first row current without a selection by the test; many tests
    // below rely on that.
    EXPECT_EQ(Form->Current_Component_Position(), 0);
}

TEST_F(Regions_Test, Toggling_A_Row_That_Is_Not_Current_Updates_Its_Component_And_The_Counter)
{
    Add("A")->Set_Checked(true);
    Add("B");
    Add("C");
    Form->Show_Project();
    ASSERT_EQ(Form->Current_Component_Position(), 0);

    // Row 0 is current, so this change must find its component by the toggled row and not by the
    // current one. The counter gives checked components over all components: A and C make 2/3.
    Row(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Component(2)->Is_Checked());
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), "2/3");

    Row(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Component(0)->Is_Checked());
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), "1/3");
}

TEST_F(Regions_Test, Showing_A_Row_Brings_The_Counter_Up_To_Date)
{
    Add("A")->Set_Checked(true);
    Add("B");
    Add("C")->Set_Checked(true);
    Form->Show_Project();
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), "2/3");

    // This changes the project alone. The counter follows when the project is shown again: B and C
    // remain, of which C is checked, so it reads 1/2.
    Form->Project().Remove_Component(0);
    Form->Show_Project();
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), "1/2");
}

TEST_F(Regions_Test, Row_Changes_Are_Ignored_While_Closing_Or_Without_A_Current_Row)
{
    Add("A");
    Add("B");
    Form->Show_Project();

    // With this flag set, a toggled check box still changes on the screen but is no longer written
    // to its component.
    Form->Closing = true;
    Row(1)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(Component(1)->Is_Checked());

    Form->Closing = false;
    Form->Current_Component_Item = nullptr;
    // The box is still checked from the step above, and Qt signals nothing when a state is set
    // again. It is cleared first, so that the next line is a real change and the missing current
    // row is what keeps it from being stored.
    Row(1)->setCheckState(0, Qt::Unchecked);
    Row(1)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(Component(1)->Is_Checked());
}

TEST_F(Regions_Test, Clicking_Into_Empty_Space_Keeps_The_Current_Component)
{
    Add("A");
    Add("B");
    Form->Show_Project();
    Select(1);

    // Qt removes the selection here but leaves the current item, so the panel must follow the
    // current item and not go blank when no row is selected.
    Form->Component_List->clearSelection();

    EXPECT_EQ(Form->Current_Component_Position(), 1);
    EXPECT_EQ(Form->Component_Name->text(), "B");
}

// --- Showing a component in the panel -----------------------------------------------------------

TEST_F(Regions_Test, Selecting_A_Row_Fills_The_Panel)
{
    Add("A");
    R_Component* b = Add("B", "2024-01-02");
    b->Produced_Date = "2023-11-30";
    b->Bak_Info = To_Gbk(QStringLiteral("备注"));
    // The grade is stored as a position in the combo box, counted from 0: 3 has to show its fourth
    // entry, C80.
    b->Strength_Grade = 3;
    b->Device_Type = "QM310";
    b->Device_num = "N7";
    b->Tester = "T";
    b->Certificate_Serial = "S9";
    b->Examine_Basis = "JGJ";
    // A component starts with one area, so this makes the two that the number field and the grid
    // must show.
    b->Add_Area();
    Form->Show_Project();

    Select(1);

    EXPECT_EQ(Form->Component_Name->text(), "B");
    EXPECT_EQ(Form->Component_Date->date(), QDate(2024, 1, 2));
    EXPECT_EQ(Form->Produced_Date->date(), QDate(2023, 11, 30));
    EXPECT_EQ(Form->Bak_Info->text(), "备注");
    EXPECT_EQ(Form->Areas_Number->text(), "2");
    EXPECT_EQ(Form->Strength_Grade_Cb->currentText(), "C80");
    EXPECT_EQ(Form->Device_Type->text(), "QM310");
    EXPECT_EQ(Form->Device_num->text(), "N7");
    EXPECT_EQ(Form->Tester->text(), "T");
    EXPECT_EQ(Form->Certificate_Serial->text(), "S9");
    EXPECT_EQ(Form->Examine_Basis->text(), "JGJ");
    EXPECT_EQ(Form->Areas_Grid->rowCount(), 2);
    // Filling wrote the same values back, nothing else.
    EXPECT_EQ(b->Component_Name, "B");
    EXPECT_EQ(b->Strength_Grade, 3u);
    EXPECT_EQ(b->Bak_Info, To_Gbk(QStringLiteral("备注")));
}

TEST_F(Regions_Test, Showing_A_Row_Keeps_Stored_Bytes_And_Grades_Outside_The_List)
{
    // A lone lead byte and a byte no GBK text holds: they would not survive a round trip
    // through Unicode, so showing the row must not write the texts back.
    R_Component* component = Add("A\x81");
    component->Tester = "T\xFF";
    // Beyond the last entry of the combo box, which therefore shows no choice (-1). That -1 must
    // not be written back over the stored 9.
    component->Strength_Grade = 9;
    Form->Show_Project();

    EXPECT_EQ(component->Component_Name, "A\x81");
    EXPECT_EQ(component->Tester, "T\xFF");
    EXPECT_EQ(Form->Strength_Grade_Cb->currentIndex(), -1);
    EXPECT_EQ(component->Strength_Grade, 9u);
}

TEST_F(Regions_Test, Result_Fields_Show_Dashes_Limits_And_Rounded_Values)
{
    // For each result 0 means not computed and shows dashes. A minimum below 60.1 and an estimate
    // above 90 show the limit instead of the value, so 95 becomes ">90.0". The values between them
    // are rounded to one decimal, the deviation to two.
    struct Case {
        float avg, min, sd, e;
        const char *avg_text, *min_text, *sd_text, *e_text;
    } const cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, "-.-", "-.-", "-.-", "-.-"},              // never evaluated
        {0.0f, 60.1f, 0.0f, 95.0f, "-.-", "<60.1", "-.-", ">90.0"},        // 60.1f lies below 60.1
        {70.04f, 60.2f, 1.234f, 60.35f, "70.0", "60.2", "1.23", "60.4"},   // the offset rounds 60.35f up
    };
    for (const Case& c : cases) {
        Form->Project().Clear_Components();
        R_Component* component = Add("A");
        component->Strength_Avg = c.avg;
        component->Strength_Min = c.min;
        component->Strength_Sd = c.sd;
        component->Strength_E = c.e;
        Form->Show_Project();
        SCOPED_TRACE(c.avg_text);
        EXPECT_EQ(Form->Strength_Avg->text(), c.avg_text);
        EXPECT_EQ(Form->Strength_Min->text(), c.min_text);
        EXPECT_EQ(Form->Strength_Sd->text(), c.sd_text);
        EXPECT_EQ(Form->Strength_E->text(), c.e_text);
    }
}

// A and B hold the same dates, so the date edits already show the right day when B is selected and
// have no change to report. The stored "2024-3-7" must become "2024-03-07" all the same, in the
// component and in its row.
TEST_F(Regions_Test, Showing_Normalises_Stored_Dates_Even_When_The_Edit_Already_Shows_Them)
{
    Add("A", "2024-3-7")->Produced_Date = "2023-1-2";
    Add("B", "2024-3-7")->Produced_Date = "2023-1-2";
    Form->Show_Project();
    Select(1);

    for (int position : {0, 1}) {
        EXPECT_EQ(Component(position)->Component_Date, "2024-03-07");
        EXPECT_EQ(Component(position)->Produced_Date, "2023-01-02");
        EXPECT_EQ(Row(position)->text(2), "2024-03-07");
    }
}

TEST_F(Regions_Test, A_Date_That_Does_Not_Parse_Stops_Filling_With_An_Error)
{
    struct Case {
        // Three ways to fail: a month 0, a text that is no date, and a day before 1899-12-30, the
        // date that is stored for an empty date edit.
        const char* date;
    } const cases[] = {{"2024-00-05"}, {"garbage"}, {"1899-12-29"}};
    for (const Case& c : cases) {
        Scripted().Shown.clear();
        Form->Project().Clear_Components();
        // A is shown first and leaves "first" in the remark edit. That text still standing after B
        // was selected shows that the filling stopped at the date, and B's own remark must not be
        // overwritten by it.
        Add("A")->Bak_Info = "first";
        R_Component* bad = Add("B");
        bad->Produced_Date = c.date;
        bad->Bak_Info = "second";
        Form->Show_Project();

        Select(1);

        SCOPED_TRACE(c.date);
        // Exactly one box: the bad date is reported once, although the row is still made current.
        ASSERT_EQ(Scripted().Shown.size(), 1u);
        EXPECT_EQ(Scripted().Shown[0].kind, Shown_Dialog::Kind::Error_Box);
        EXPECT_EQ(Scripted().Shown[0].text, QStringLiteral("生产日期“%1”不是有效的日期（应为 年-月-日，如 2023-11-05）").arg(c.date));
        EXPECT_EQ(Form->Current_Component_Position(), 1);
        EXPECT_EQ(Form->Component_Name->text(), "B");
        EXPECT_EQ(Form->Bak_Info->text(), "first");   // after the date in the filling order
        EXPECT_EQ(bad->Produced_Date, c.date);         // the stored text is kept
    }
}

// --- Panel edits --------------------------------------------------------------------------------

TEST_F(Regions_Test, Typing_A_Name_Changes_The_Row_With_Every_Keystroke)
{
    Add("A");
    Add("B");
    Form->Show_Project();
    // Clearing by code counts as an edit too, so the row's name is empty before the first key.
    Form->Component_Name->clear();
    EXPECT_EQ(Row(0)->text(1), "");

    QTest::keyClick(Form->Component_Name, 'X');
    EXPECT_EQ(Row(0)->text(1), "X");
    EXPECT_EQ(Component(0)->Component_Name, "X");
    QTest::keyClick(Form->Component_Name, 'Y');
    EXPECT_EQ(Row(0)->text(1), "XY");
    EXPECT_EQ(Component(0)->Component_Name, "XY");
    EXPECT_EQ(Row(1)->text(1), "B");
}

TEST_F(Regions_Test, Each_Edit_Writes_Only_Its_Own_Field)
{
    Add("A");
    Form->Show_Project();
    R_Component* component = Component(0);

    // Pairs each edit with the one field it may write, given as a pointer to member so that one
    // loop can check them all.
    struct Case {
        QLineEdit* edit;
        S_String R_Component::*field;
    } const cases[] = {
        {Form->Examine_Basis, &R_Component::Examine_Basis}, {Form->Device_Type, &R_Component::Device_Type},
        {Form->Device_num, &R_Component::Device_num},       {Form->Tester, &R_Component::Tester},
        {Form->Certificate_Serial, &R_Component::Certificate_Serial}, {Form->Bak_Info, &R_Component::Bak_Info},
    };
    for (const Case& c : cases) {
        // The edit's own object name is part of the text, so each field gets a different value and
        // an edit connected to the wrong field is found. The leading 值 takes the text through the
        // conversion to GBK and back.
        c.edit->setText(QStringLiteral("值") + c.edit->objectName());
        EXPECT_EQ(From_Gbk(component->*c.field), QStringLiteral("值") + c.edit->objectName());
    }
    EXPECT_EQ(component->Component_Name, "A");
    EXPECT_EQ(Row(0)->text(1), "A");

    Form->Strength_Grade_Cb->setCurrentIndex(6);
    EXPECT_EQ(component->Strength_Grade, 6u);
}

TEST_F(Regions_Test, Dates_Write_Their_Field_And_Only_The_Test_Date_Its_Column)
{
    Add("A");
    Form->Show_Project();

    Form->Component_Date->setDate(QDate(2024, 5, 6));
    EXPECT_EQ(Component(0)->Component_Date, "2024-05-06");
    EXPECT_EQ(Row(0)->text(2), "2024-05-06");

    // The list has a column for the test date only, so its text must remain 2024-05-06 after this
    // change.
    Form->Produced_Date->setDate(QDate(2022, 7, 8));
    EXPECT_EQ(Component(0)->Produced_Date, "2022-07-08");
    EXPECT_EQ(Row(0)->text(2), "2024-05-06");

    // An empty date is stored as 1899-12-30, and the row shows that stored text.
    Form->Component_Date->Clear_Date();
    EXPECT_EQ(Component(0)->Component_Date, "1899-12-30");
    EXPECT_EQ(Row(0)->text(2), "1899-12-30");
}

TEST_F(Regions_Test, Edits_Without_A_Current_Component_Change_Nothing)
{
    // The project is empty, so there is no component to write to. The widgets keep what was
    // entered, and the handlers must cope with that without an error box.
    QTest::keyClicks(Form->Component_Name, "abc");
    Form->Component_Date->setDate(QDate(2024, 5, 6));
    Form->Strength_Grade_Cb->setCurrentIndex(2);
    EXPECT_EQ(Form->Component_Name->text(), "abc");
    EXPECT_TRUE(Scripted().Shown.empty());
}

TEST_F(Regions_Test, Clearing_The_Panel_Shows_A_Default_Component)
{
    Add("A")->Strength_Avg = 70.0f;
    Form->Show_Project();
    Form->Project().Clear_Components();
    Form->Show_Project();
    // Read just before the panel is cleared: the counter belongs to the project, and clearing the
    // panel must leave it as it is.
    const QString hint = Form->Bat_Hint_Lbl->text();

    Form->Clear_Component_Panel();

    for (QLineEdit* edit : {Form->Component_Name, Form->Bak_Info, Form->Areas_Number, Form->Device_Type,
                            Form->Device_num, Form->Tester, Form->Certificate_Serial, Form->Examine_Basis})
        EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
    for (QLineEdit* edit : {Form->Strength_Min, Form->Strength_Avg, Form->Strength_Sd, Form->Strength_E})
        EXPECT_EQ(edit->text(), "-.-");
    EXPECT_TRUE(Form->Component_Date->Is_Empty());
    EXPECT_TRUE(Form->Produced_Date->Is_Empty());
    EXPECT_EQ(Form->Strength_Grade_Cb->currentIndex(), 0);
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), hint);
    // A default component has one area with readings of 0. Its mean is shown as 0.0, but its
    // strength as dashes, since a stored strength of 0 means not computed.
    EXPECT_EQ(Form->Areas_Grid->rowCount(), 1);
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_EQ(Cell(16, 1), "0");
    EXPECT_EQ(Cell(17, 1), "0.0");
    EXPECT_EQ(Cell(18, 1), "-.-");
}

// --- The grid -----------------------------------------------------------------------------------

TEST_F(Regions_Test, Grid_Has_Its_Titles_And_Widths)
{
    const char* titles[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14",
                            "15", "16", "平均\n回弹", "换算\n强度"};
    for (int column = 0; column < Areas_Grid_Columns; ++column)
        EXPECT_EQ(Cell(column, 0), QString::fromUtf8(titles[column])) << column;
    EXPECT_EQ(Form->Areas_Grid->verticalHeader()->width(), 40);
    // The table widget does not count the column of area numbers, so its columns lie one below
    // those of Cell: 0 here is cell column 1, and 17 is cell column 18, the strength.
    EXPECT_EQ(Form->Areas_Grid->columnWidth(0), 32);    // reading 1
    EXPECT_EQ(Form->Areas_Grid->columnWidth(14), 33);   // reading 15
    EXPECT_EQ(Form->Areas_Grid->columnWidth(17), 40);   // strength
    EXPECT_EQ(Form->Areas_Grid->verticalHeader()->defaultSectionSize(), 30);
    EXPECT_EQ(Form->Areas_Grid->font().pixelSize(), 12);
}

TEST_F(Regions_Test, Areas_Show_Readings_Means_And_Strength_Limits_Without_Offset)
{
    R_Component* component = Add("A");
    component->Add_Area();
    component->Add_Area();
    // The largest value a reading's byte can hold. Typing follows a two digit rule, but a stored
    // value is shown in full.
    component->Areas[0].Readings[15] = 255;
    // 40.25 has an exact binary form and lies halfway between 40.2 and 40.3; such a tie goes to
    // the even digit, so the mean shows 40.2.
    component->Areas[0].Rebound_Avg = 40.25f;
    component->Areas[0].Strength = 95.3f;
    component->Areas[1].Strength = 0.0f;
    // The panel shows the same value as 60.4 because it adds an offset before rounding. The grid
    // does not, and shows 60.3.
    component->Areas[2].Strength = 60.35f;   // 60.3499985 in single precision
    Form->Show_Project();

    EXPECT_EQ(Form->Areas_Grid->rowCount(), 3);
    EXPECT_EQ(Cell(0, 3), "3");
    EXPECT_EQ(Cell(16, 1), "255");
    EXPECT_EQ(Cell(17, 1), "40.2");
    EXPECT_EQ(Cell(18, 1), ">90.0");
    EXPECT_EQ(Cell(18, 2), "-.-");   // stored 0: not computed
    EXPECT_EQ(Cell(18, 3), "60.3");
}

TEST_F(Regions_Test, A_Component_Without_Areas_Shows_One_Empty_Row)
{
    Add("A")->Add_Area();
    // Set directly, to get a component with no area at all. A is shown before it with two rows, so
    // rows or texts left over from A would be noticed.
    Add("B")->Areas_Number = 0;
    Form->Show_Project();
    Select(1);

    EXPECT_EQ(Form->Areas_Grid->rowCount(), 1);
    for (int column = 0; column < Areas_Grid_Columns; ++column)
        EXPECT_EQ(Cell(column, 1), "") << column;
}

TEST_F(Regions_Test, Typing_32_Digits_Fills_An_Area_And_Lands_On_The_Next_Row)
{
    R_Component* component = Add("A");
    component->Add_Area();
    Form->Show_Project();
    Focus_Grid(1, 1);

    Type("40454647484950515253545556575859");

    // The digits spell 40 and then 45 to 59, which the formula follows: reading 0 is 40, reading 1
    // is 40 + 1 + 4 = 45 and reading 15 is 40 + 15 + 4 = 59.
    for (int reading = 0; reading < 16; ++reading) {
        EXPECT_EQ(component->Areas[0].Readings[reading], 40 + reading + (reading > 0 ? 4 : 0)) << reading;
        EXPECT_EQ(Cell(reading + 1, 1), QString::number(component->Areas[0].Readings[reading]));
    }
    // No key was needed to change rows: the sixteenth reading moves the cursor to the first
    // reading of the next area, where typing can go on.
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
    EXPECT_EQ(component->Areas[1].Readings[0], 0);

    Type("77");
    EXPECT_EQ(component->Areas[1].Readings[0], 77);
    EXPECT_EQ(Cursor(), std::make_pair(2, 2));
}

TEST_F(Regions_Test, Typed_Entries_Follow_The_Two_Digit_Rule)
{
    // The second digit completes an entry and moves the cursor on, except for 99, which waits for
    // n just as a single digit does: "98" is stored at once, while "99" leaves the 5 until "99n".
    // An n with no digit before it changes nothing.
    struct Case {
        const char* keys;
        int stored;       // reading 3 of area 2 afterwards (it starts at 5)
        const char* shown;
        bool moved;       // to reading 4 of area 2
    } const cases[] = {
        {"45", 45, "45", true},  {"9", 5, "9", false},   {"9n", 9, "9", true},     {"99", 5, "99", false},
        {"99n", 99, "99", true}, {"0n", 0, "0", true},   {"07n", 7, "7", true},    {"10", 10, "10", true},
        {"98", 98, "98", true},  {"x", 5, "5", false},   {"n", 5, "5", false},     {"1N", 1, "1", true},
        // after a refused character the restored reading is selected: the next digits replace it
        {"x57", 57, "57", true}, {"4x57", 57, "57", true},
    };
    for (const Case& c : cases) {
        Form->Project().Clear_Components();
        R_Component* component = Add("A");
        component->Add_Area();
        component->Areas[1].Readings[2] = 5;
        Form->Show_Project();
        Focus_Grid(3, 2);

        Type(c.keys);

        SCOPED_TRACE(c.keys);
        EXPECT_EQ(component->Areas[1].Readings[2], c.stored);
        QWidget* focus = QApplication::focusWidget();
        auto* editor = qobject_cast<QLineEdit*>(focus);
        // As long as the cursor has not moved, the entry stands in the open editor and is read
        // there. After a move the focus belongs to the next reading, so the cell itself is read.
        EXPECT_EQ(editor && !c.moved ? editor->text() : Cell(3, 2), c.shown);
        EXPECT_EQ(Cursor(), c.moved ? std::make_pair(4, 2) : std::make_pair(3, 2));
        // Closes an editor that is still open, so that the entry of this case does not reach into
        // the next one.
        QTest::keyClick(focus, Qt::Key_Escape);
    }
}

TEST_F(Regions_Test, Letters_Trace_And_Show_The_Stored_Reading)
{
    Capture_Trace();
    R_Component* component = Add("A");
    component->Areas[0].Readings[0] = 42;
    Form->Show_Project();
    Focus_Grid(1, 1);

    Type("x");

    // One refused character gives one line, and restoring the stored reading in the editor must
    // not trace another.
    ASSERT_EQ(Traced.size(), 1u);
    EXPECT_EQ(Traced[0], "Areas grid data 2 int convert error.");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "42");
    EXPECT_EQ(component->Areas[0].Readings[0], 42);
}

TEST_F(Regions_Test, The_Last_Reading_Of_The_Last_Area_Offers_The_Next_Area)
{
    R_Component* component = Add("A");
    Form->Show_Project();
    // The component has a single area, so this is the last cell for a reading and there is no row
    // below it yet.
    Focus_Grid(16, 1);

    Type("61");

    EXPECT_EQ(component->Areas[0].Readings[15], 61);
    EXPECT_EQ(Cursor(), std::make_pair(1, 2)) << "on the offered row";
    EXPECT_EQ(Cell(0, 2), "2");
    EXPECT_EQ(component->Area_Count(), 1u) << "offered, not yet added";

    Type("4");   // a first digit waits, as anywhere
    EXPECT_EQ(component->Area_Count(), 1u);
    Type("5");
    EXPECT_EQ(component->Area_Count(), 2u) << "the first reading makes it an area";
    EXPECT_EQ(component->Areas[1].Readings[0], 45);
    EXPECT_EQ(Cell(2, 2), "0");
    EXPECT_EQ(Cell(18, 2), "-.-") << "not computed yet";
    EXPECT_EQ(Form->Areas_Number->text(), "2");
    EXPECT_EQ(Cursor(), std::make_pair(2, 2));

    Form->Component_ListSelectItem();   // an offer left alone goes with the next showing
    // Area 2 is now the last one, so its sixteenth reading offers a third row. Showing the
    // component again has to drop that row, as nothing was typed into it, and the component keeps
    // its two areas.
    Focus_Grid(16, 2);
    Type("50");
    ASSERT_EQ(Form->Areas_Grid->rowCount(), 3);
    Form->Component_ListSelectItem();
    EXPECT_EQ(Form->Areas_Grid->rowCount(), 2);
    EXPECT_EQ(component->Area_Count(), 2u);
}

TEST_F(Regions_Test, The_Fiftieth_Area_Offers_No_Other)
{
    R_Component* component = Add("A");
    // Add_Area refuses once all area slots are used, which ends the loop with a full component.
    while (component->Add_Area()) {
    }
    Form->Show_Project();
    Focus_Grid(16, Max_Areas);
    Type("61");
    // With no further area to offer, the cursor stays on the reading just entered.
    EXPECT_EQ(Cursor(), std::make_pair(16, Max_Areas));
    EXPECT_EQ(Form->Areas_Grid->rowCount(), Max_Areas);
}

TEST_F(Regions_Test, Enter_And_The_Arrow_Keys_Move_Between_Cells_Taking_A_Waiting_Digit_First)
{
    struct Case {
        Qt::Key key;
        std::pair<int, int> lands;   // from reading 3 of area 2, with "4" typed
    } const cases[] = {
        {Qt::Key_Return, {4, 2}}, {Qt::Key_Right, {4, 2}}, {Qt::Key_Left, {2, 2}},
        {Qt::Key_Up, {3, 1}},     {Qt::Key_Down, {3, 3}},
    };
    for (const Case& c : cases) {
        Form->Project().Clear_Components();
        R_Component* component = Add("A");
        component->Add_Area();
        // Three areas, so that both Up and Down have a row to go to from area 2.
        component->Add_Area();
        Form->Show_Project();
        Focus_Grid(3, 2);
        Type("4");
        // The typed digit has opened an editor inside the grid, which has the focus now, so the
        // key is sent there and not to the grid.
        QTest::keyClick(QApplication::focusWidget(), c.key);

        SCOPED_TRACE(c.key);
        EXPECT_EQ(component->Areas[1].Readings[2], 4) << "the waiting digit is taken as with n";
        EXPECT_EQ(Cell(3, 2), "4");
        EXPECT_EQ(Cursor(), c.lands);
    }
    // Without an entry, Enter moves on to the next reading, at the end of an area to the next.
    Focus_Grid(16, 1);
    // Here no editor is open and the grid itself takes the key. It goes from the last reading of
    // area 1 to the first of area 2, skipping the mean and strength columns.
    QTest::keyClick(Form->Areas_Grid, Qt::Key_Return);
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
}

TEST_F(Regions_Test, Tab_Leaves_The_Grid_At_Its_Last_Cell)
{
    Add("A")->Add_Area();
    Form->Show_Project();
    // One cell before the end: the first Tab must still move within the grid, from the mean to the
    // strength of the last area, and only the second may leave it.
    Focus_Grid(17, 2);
    QTest::keyClick(Form->Areas_Grid, Qt::Key_Tab);
    EXPECT_EQ(Cursor(), std::make_pair(18, 2));
    EXPECT_TRUE(Form->Areas_Grid->hasFocus());
    QTest::keyClick(Form->Areas_Grid, Qt::Key_Tab);
    // Both are asked because the focus could be on the grid or on an editor inside it, and either
    // would mean that Tab did not leave.
    EXPECT_FALSE(Form->Areas_Grid->isAncestorOf(QApplication::focusWidget()) || Form->Areas_Grid->hasFocus())
        << "the focus has left the grid";
}

TEST_F(Regions_Test, Typing_Into_The_Result_Columns_Is_Undone)
{
    R_Component* component = Add("A");
    component->Areas[0].Rebound_Avg = 41.0f;
    component->Areas[0].Strength = 70.0f;
    Form->Show_Project();

    for (int column : {17, 18}) {
        Focus_Grid(column, 1);
        Type("5");
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The typed 5 is replaced by the stored value while the editor is still open, so Enter has
        // only the old text to take over.
        EXPECT_EQ(editor->text(), column == 17 ? "41.0" : "70.0");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(Cell(column, 1), column == 17 ? "41.0" : "70.0");
    }
    EXPECT_EQ(component->Areas[0].Rebound_Avg, 41.0f);
}

TEST_F(Regions_Test, Without_A_Current_Component_Typed_Text_Stays_And_Nothing_Is_Stored)
{
    // This shows the default component's single row, so there is a cell to type in although no
    // component stands behind it.
    Form->Clear_Component_Panel();
    Focus_Grid(1, 1);

    Type("45");

    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Neither restored nor taken: there is no stored reading to go back to, and the cursor does
    // not move on after the second digit.
    EXPECT_EQ(editor->text(), "45");
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(Regions_Test, Entered_Values_Are_Taken_Modulo_256_And_Bad_Cells_Are_Refused)
{
    R_Component* component = Add("A");
    Form->Show_Project();
    // A reading is one byte, so 300 is stored as 300 - 256 = 44, -1 as 255 and 256 as 0. "-1"
    // without n changes nothing. 4294967296 is 2 to the power of 32, too large for a 32 bit
    // integer, and is refused, not wrapped to 0. Blanks, a decimal point and a second sign are
    // refused as well.
    struct Case {
        const char* value;
        int stored;   // the reading starts at 3
    } const cases[] = {
        {"300", 44},   {"-1n", 255},      {"256n", 0}, {"+12", 12}, {"-1", 3},
        {"4294967296", 3}, {" 12", 3}, {"1 2", 3},  {"12.0", 3}, {"--12", 3},
        {"+-12n", 3},  {"++12n", 3},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that a 3 afterwards means the value was refused and is not
        // left from the case before.
        component->Areas[0].Readings[0] = 3;
        Form->Areas_GridSetEditText(1, 1, QString::fromLatin1(c.value));
        EXPECT_EQ(component->Areas[0].Readings[0], c.stored) << c.value;
    }
    // Cells outside the slots or the readings store nothing and do not crash.
    Form->Areas_GridSetEditText(1, 51, QStringLiteral("45"));
    // Column 0 holds the area's number and is no reading, so the 45 must not land in the first
    // reading.
    Form->Areas_GridSetEditText(0, 1, QStringLiteral("45"));
    EXPECT_EQ(component->Areas[0].Readings[0], 3);
}

}  // namespace
