// The window as a keyboard user and a new user meet it: Space on the list, Tab through the panel,
// whole dates into a date field, the calendar of an empty date, the start-up grid and the number column.
#include <QApplication>
#include <algorithm>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "tests/ui/main_window_fixture.h"
#include "ui/areas_grid_view.h"
#include "ui/optional_date_edit.h"

namespace {

// Sends key and mouse events to the main window and checks where the focus goes, what the fields
// and the calendar show, and what arrives in the project. Show_Active comes before tests that
// depend on focus, and Show_Components fills the project and then rebuilds the list from it. Date
// tests write a component directly, load it into the panel with Component_ListSelectItem, type
// into the field, and read the component back. The fixture's pinned day keeps the calendar's month
// fixed.
class Keyboard_Test : public Main_Window_Fixture {
protected:
    void Show_Active()
    {
        Form->show();
        QApplication::setActiveWindow(Form.get());
        // Activation comes from the window system after a delay. Keys sent before it might find no
        // widget with the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void Show_Components(int count)
    {
        for (int i = 0; i < count; ++i)
            Form->Project().Add_Component();
        Form->Show_Project();
    }
};

TEST_F(Keyboard_Test, Space_Toggles_The_Current_Rows_Check_Box_Whatever_Column_Has_The_Focus)
{
    Show_Components(3);
    Show_Active();
    QTreeWidget* list = Form->Component_List;
    list->setFocus();
    for (int column : {0, 1, 2}) {
        list->setCurrentItem(list->topLevelItem(1), column);
        // Read again in each pass, because every Space starts from the state the previous one
        // left.
        const bool before = Form->Project().Get_Component(1)->Is_Checked();

        QTest::keyClick(list, Qt::Key_Space);

        EXPECT_NE(Form->Project().Get_Component(1)->Is_Checked(), before) << "column " << column;
        EXPECT_EQ(list->topLevelItem(1)->checkState(0) == Qt::Checked, !before);
        // Only the middle component changes, so the counter goes back and forth between 1/3 and
        // 0/3.
        EXPECT_EQ(Form->Bat_Hint_Lbl->text(), QStringLiteral("%1/3").arg(before ? 0 : 1));
    }
}

// Tab from the first control through the others, in order; the read-only results are skipped.
void Expect_Tab_Order(const std::vector<QWidget*>& order)
{
    // The list must hold at least one control. Each Tab starts where the last one ended, so an
    // extra stop anywhere in between shows up as a mismatch.
    order.front()->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // A date edit's focus lies in its own text field.
        if (focus && std::find(order.begin(), order.end(), focus) == order.end())
            focus = focus->parentWidget();
        // Stops at the first mismatch, since every later Tab would start from the wrong control.
        ASSERT_EQ(focus, order[i]) << "after " << order[i - 1]->objectName().toStdString() << " comes "
                                   << (focus ? focus->objectName().toStdString() : "nothing");
    }
}

TEST_F(Keyboard_Test, Tab_Follows_The_Panel_Line_By_Line_Past_The_Results)
{
    Show_Active();
    Expect_Tab_Order({Form->Component_Name, Form->Strength_Grade_Cb, Form->Component_Date, Form->Produced_Date,
                      Form->Examine_Basis, Form->Device_Type, Form->Device_num, Form->Tester,
                      Form->Certificate_Serial, Form->Bak_Info});
}

TEST_F(Keyboard_Test, Tab_Follows_The_Status_Bar_Line_By_Line_Past_The_Results)
{
    Show_Active();
    Expect_Tab_Order(std::vector<QWidget*>{Form->Group_Caculate_Btn, Form->Group_Strength_Grade_Cb});
    // The walk above ends at its second control and would not notice results that come later in
    // the order, so their focus policy is checked directly.
    for (QWidget* result : std::initializer_list<QWidget*>{Form->Areas_Number, Form->Strength_Avg, Form->Strength_Min,
                                                           Form->Strength_Sd, Form->Strength_E, Form->Group_Strength_Avg,
                                                           Form->Group_Strength_Sd, Form->Group_Strength_Min,
                                                           Form->Group_Strength_E})
        EXPECT_FALSE(result->focusPolicy() & Qt::TabFocus) << result->objectName().toStdString();
}

TEST_F(Keyboard_Test, F6_Goes_Round_The_Panel_The_List_And_The_Grid)
{
    Show_Components(2);
    Show_Active();
    Form->Tester->setFocus();
    // Maps the focus to its region. It often lies in a child, such as Tester inside the panel, so
    // ancestors count too; a focus outside all three gives null.
    const auto region = [this] {
        QWidget* focus = QApplication::focusWidget();
        // The casts give the braced list a single pointer type, which the loop needs to deduce it.
        for (QWidget* region : {Form->Component_Panel, static_cast<QWidget*>(Form->Component_List),
                                static_cast<QWidget*>(Form->Areas_Grid)})
            if (focus == region || region->isAncestorOf(focus))
                return region;
        return static_cast<QWidget*>(nullptr);
    };
    // The focus starts in the panel, so three presses of F6 make one full round and end there
    // again.
    const std::vector<QWidget*> forward = {Form->Component_List, Form->Areas_Grid, Form->Component_Panel};
    for (QWidget* expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_EQ(region(), expected) << expected->objectName().toStdString();
    }
    // Shift reverses the round: from the panel back to the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(region(), Form->Areas_Grid);
}

TEST_F(Keyboard_Test, A_Date_Field_Takes_Only_A_Whole_Date_Wherever_The_Click_Landed)
{
    Show_Components(1);
    Show_Active();
    struct Case {
        const char* start;   // stored date before ("1899-12-30": none)
        const char* keys;
        const char* stored;
        // Whether the field reports the entry as rejected; the stored date is then the same as the
        // start date.
        bool refused;
    } const cases[] = {
        {"1899-12-30", "20231105", "2023-11-05", false},
        {"2021-06-15", "20231105", "2023-11-05", false},   // month or day clicked: the whole date
        {"2021-06-15", "2023-11-5", "2023-11-05", false},
        {"2021-06-15", "2019", "2021-06-15", true},        // a part of a date keeps the old one
        {"2021-06-15", "15", "2021-06-15", true},
        {"2021-06-15", "20230231", "2021-06-15", true},    // no such day
        {"2021-06-15", "20230005", "2021-06-15", true},    // month 0
        {"1899-12-30", "2023", "1899-12-30", true},
    };
    Optional_Date_Edit* edit = Form->Component_Date;
    auto* text = edit->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    for (const Case& c : cases) {
        // Each of the eight cases runs for all three positions, because the place of the click
        // must not change the outcome.
        for (int clicked_char : {1, 6, 9}) {   // into the year, the month, the day
            Form->Project().Get_Component(0)->Component_Date = c.start;
            // The date was written straight into the component, so the panel has to load it before
            // the field can show it.
            Form->Component_ListSelectItem();
            // The width of the text before the character, plus two pixels, lands just inside it:
            // six characters of 2021-06-15 end within the month, nine within the day.
            const int x = text->fontMetrics().horizontalAdvance(QStringLiteral("2021-06-15").left(clicked_char)) + 2;
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
            QTest::keyClicks(edit, QString::fromLatin1(c.keys));
            QTest::keyClick(edit, Qt::Key_Return);

            SCOPED_TRACE(std::string(c.keys) + " after a click at character " + std::to_string(clicked_char));
            EXPECT_EQ(Form->Project().Get_Component(0)->Component_Date, c.stored);
            EXPECT_EQ(edit->Entry_Refused(), c.refused);
            // 1899-12-30 stands for no date, and the field then shows a single space.
            EXPECT_EQ(text->text(), std::string(c.stored) == "1899-12-30" ? QStringLiteral(" ") : QString::fromLatin1(c.stored))
                << "the field shows what is stored";
        }
    }
}

TEST_F(Keyboard_Test, A_Date_Entry_Ends_With_Tab_And_Escape_Drops_It)
{
    Show_Components(1);
    Show_Active();
    Optional_Date_Edit* edit = Form->Component_Date;
    Form->Project().Get_Component(0)->Component_Date = "2021-06-15";
    Form->Component_ListSelectItem();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("20200101"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(Form->Project().Get_Component(0)->Component_Date, "2021-06-15");
    EXPECT_FALSE(edit->Entry_Refused());
    // No new focus is set: Escape must have dropped the earlier digits, or these would be added to
    // them.
    QTest::keyClicks(edit, QStringLiteral("20200101"));
    // Leaving the field stores the entry, just as Return does.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(Form->Project().Get_Component(0)->Component_Date, "2020-01-01");
}

TEST_F(Keyboard_Test, Alt_Down_And_F4_Open_The_Calendar)
{
    Show_Active();
    Optional_Date_Edit* edit = Form->Produced_Date;
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        edit->setFocus();
        QTest::keyClick(edit, key, modifiers);
        QCalendarWidget* calendar = edit->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible()) << "key " << key;
        // Closes the popup before the next key, so a calendar left open can't satisfy the next
        // visibility check.
        calendar->window()->close();
    }
}

TEST_F(Keyboard_Test, The_Calendar_Of_An_Empty_Date_Opens_On_Todays_Month)
{
    Show_Active();
    Optional_Date_Edit* edit = Form->Produced_Date;
    ASSERT_TRUE(edit->Is_Empty());
    // The drop-down arrow sits at the right end of the field.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), 2024);
    EXPECT_EQ(calendar->monthShown(), 3);
    EXPECT_TRUE(edit->Is_Empty()) << "opening the calendar picks no date";
    calendar->window()->close();
}

TEST_F(Keyboard_Test, At_Start_Up_The_Empty_Area_Row_Is_Blank)
{
    // There is no component yet, but the grid still holds one row; its cells and its row header
    // must be blank.
    EXPECT_EQ(Form->Areas_Grid->rowCount(), 1);
    for (int column = 0; column < Areas_Grid_Columns; ++column)
        EXPECT_EQ(Areas_Grid_Text(*Form->Areas_Grid, column, 1), "") << column;
    EXPECT_EQ(Form->Areas_Grid->model()->headerData(0, Qt::Vertical).toString(), "");
}

TEST_F(Keyboard_Test, The_Number_Column_Holds_Five_Digits_Beside_Its_Check_Box)
{
    auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("99999")});
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
    // The tree takes ownership of the row, so the test doesn't delete it.
    Form->Component_List->addTopLevelItem(row);
    // QTreeView redeclares this method as protected; the call goes through the base class, where
    // it is public, and still reaches the override.
    const int needed = static_cast<QAbstractItemView*>(Form->Component_List)->sizeHintForColumn(0);
    EXPECT_GE(Form->Component_List->columnWidth(0), needed);
}

}   // namespace
