// Component and area commands: adding and removing components and test areas of the current one.
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"

namespace {

TEST_F(Commands_Test, Commands_Without_A_Current_Component_Do_Nothing)
{
    // Create_Component_Act is not in the list because it needs no current component. The other
    // three must stay silent, without even an error message.
    for (const char* action : {"Remove_Component_Act", "Create_Area_Act", "Remove_Area_Act"}) {
        Trigger(action);
        EXPECT_TRUE(Scripted().Shown.empty()) << action;
        EXPECT_EQ(Form->Project().Component_Count(), 0u) << action;
    }
}

TEST_F(Commands_Test, Create_Component_Appends_And_Shows_The_First)
{
    Show_Components({"A", "B"});
    // B is made current so that the jump back to the first row can be seen; with A current the
    // position check would prove nothing.
    Select_Row(1);
    Trigger("Create_Component_Act");
    EXPECT_EQ(Row_Names(), (QStringList{"A", "B", QStringLiteral("新构件")}));
    EXPECT_EQ(Form->Current_Component_Position(), 0);
    EXPECT_EQ(Form->Component_Name->text(), "A");
}

TEST_F(Commands_Test, Remove_Component_Takes_The_Current_Row)
{
    Show_Components({"A", "B", "C"});
    Select_Row(1);
    Trigger("Remove_Component_Act");
    EXPECT_EQ(Project_Names(), (QStringList{"A", "C"}));
    EXPECT_EQ(Row_Names(), Project_Names());
    // The first row becomes current after a removal, not the neighbour C that moved up into the
    // gap.
    EXPECT_EQ(Form->Current_Component_Position(), 0);
    EXPECT_TRUE(Scripted().Shown.empty());   // no confirmation question
}

TEST_F(Commands_Test, Removing_The_Last_Component_Leaves_Nothing_Current)
{
    Show_Components({"A"});
    Trigger("Remove_Component_Act");
    EXPECT_EQ(Form->Project().Component_Count(), 0u);
    EXPECT_EQ(Rows(), 0);
    // With no rows left the pointer to the current item must be null, not point at the deleted
    // row. The second trigger below depends on it.
    EXPECT_EQ(Form->Current_Component_Item, nullptr);
    Trigger("Remove_Component_Act");   // nothing current any more
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

TEST_F(Commands_Test, Remove_Component_Failure_Names_The_Row)
{
    Show_Components({"A", "B", "C"});
    Select_Row(2);
    // Taken from the model without a refresh, so the list still has three rows for two components.
    // The command then asks for position 2, which no longer exists, and the message counts from 1,
    // hence 3.
    Form->Project().Remove_Component(2);   // the row outlives its component
    Trigger("Remove_Component_Act");
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("构件[3]删除失败")});
    // The failed removal must not fall back on another component.
    EXPECT_EQ(Project_Names(), (QStringList{"A", "B"}));
}

TEST_F(Commands_Test, Create_Area_Stops_At_Fifty)
{
    Show_Components({"A", "B"});
    Select_Row(1);
    R_Component* component = Form->Project().Get_Component(1);
    // A new component has one area, so this adds 48 straight to the model. The grid does not
    // follow until the command redraws it with all 50 rows.
    while (component->Area_Count() < 49)
        component->Add_Area();

    Trigger("Create_Area_Act");
    EXPECT_EQ(component->Area_Count(), 50u);
    EXPECT_EQ(Grid_Area_Rows(), 50);
    EXPECT_EQ(Grid_Text(50, 0), "50");
    // Columns 16 to 18 are the last reading, the mean and the strength: an area without readings
    // shows zeros, and "-.-" for the strength.
    EXPECT_EQ(Grid_Text(50, 16), "0");
    EXPECT_EQ(Grid_Text(50, 17), "0.0");
    EXPECT_EQ(Grid_Text(50, 18), "-.-");
    EXPECT_EQ(Form->Areas_Number->text(), "50");
    EXPECT_EQ(Form->Current_Component_Position(), 1);   // no refresh of the list
    EXPECT_TRUE(Scripted().Messages().isEmpty());

    // The limit is inclusive: the fiftieth area was accepted above, the fifty-first is refused and
    // the count stays.
    Trigger("Create_Area_Act");
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("测区添加失败！测区不能多于50个")});
    EXPECT_EQ(component->Area_Count(), 50u);
}

TEST_F(Commands_Test, Remove_Area_Takes_The_First_Whatever_Is_Selected)
{
    Show_Components({"A", "B"});
    R_Component* component = Form->Project().Get_Component(1);
    component->Add_Area();
    component->Add_Area();
    // One area from the start and two added make three; their first readings become 11, 22 and 33,
    // so the values left afterwards tell which area went.
    for (unsigned slot = 0; slot < 3; ++slot)
        component->Areas[slot].Readings[0] = static_cast<std::uint8_t>(11 * (slot + 1));
    Select_Row(1);
    Form->Areas_Grid->setCurrentCell(2, 4);   // a cell of area 3

    Trigger("Remove_Area_Act");

    // The pointer was taken before the command and is still used here, so rebuilding the list must
    // leave the component object where it is.
    ASSERT_EQ(component->Area_Count(), 2u);
    EXPECT_EQ(component->Areas[0].Readings[0], 22);
    EXPECT_EQ(component->Areas[1].Readings[0], 33);
    EXPECT_EQ(Form->Current_Component_Position(), 0);   // the list was rebuilt
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

TEST_F(Commands_Test, Remove_Area_Keeps_At_Least_One)
{
    struct Case { unsigned areas; };
    for (const Case c : {Case{1}, Case{0}}) {
        Form->Project().Clear_Components();
        Show_Components({"A"});
        // The count is set directly in the model, because the command itself stops at one area and
        // could not lead to zero.
        Form->Project().Get_Component(0)->Areas_Number = c.areas;
        Scripted().Shown.clear();
        Trigger("Remove_Area_Act");
        EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("测区删除失败！测区不能少于1个")}) << c.areas;
        // A refusal leaves the count as it was; zero in particular must not be counted down.
        EXPECT_EQ(Form->Project().Get_Component(0)->Area_Count(), c.areas);
    }
}

}  // namespace
