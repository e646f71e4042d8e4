// The in-memory project, component and area: defaults, area and component lists, clones.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/date_text.h"
#include "model/rebound_project.h"

namespace {

// Written as byte escapes, so the comparison does not depend on how this source file is encoded.
const std::string New_Component_Name = "\xD0\xC2\xB9\xB9\xBC\xFE";          // 新构件
const std::string New_Project_Name = "2024-03-07 \xD0\xC2\xB9\xA4\xB3\xCC";  // 2024-03-07 新工程

class Data_Model : public ::testing::Test {
protected:
    // New projects and components take today's date as a default, so it is pinned before a test
    // builds one.
    void SetUp() override { Pin_Today("2024-03-07"); }
    // The pin outlives the fixture, so it is lifted here or later tests would still see the fixed
    // date.
    void TearDown() override { Pin_Today(std::nullopt); }
};

// Derives a whole area from one number so that a mixed-up slot shows at once: first = 20 gives
// readings 20, 21 and so on, an average of 20.5 and a strength of 40.
void Fill_Area(R_Area& area, std::uint8_t first)
{
    for (int i = 0; i < Readings_Per_Area; ++i)
        area.Readings[i] = static_cast<std::uint8_t>(first + i);
    area.Rebound_Avg = first + 0.5f;
    area.Strength = first * 2.0f;
}

TEST_F(Data_Model, New_Project_Has_Dated_Name_And_Dates_And_Empty_Rest)
{
    Rebound_Project project;
    EXPECT_EQ(project.Component_Count(), 0u);
    EXPECT_EQ(project.Checked_Count(), 0);
    for (int i = 0; i < Rebound_Project::Header_Text_Count; ++i) {
        // Header_Texts holds pointers to members, so the loop reaches the fields by index. Index 0
        // is the project name, and 3, 5 and 7 are the dates that default to today.
        const S_String& text = project.*Rebound_Project::Header_Texts[i];
        if (i == 0)
            EXPECT_EQ(text, New_Project_Name);
        else if (i == 3 || i == 5 || i == 7)
            EXPECT_EQ(text, "2024-03-07") << "field " << i;
        else
            EXPECT_EQ(text, "") << "field " << i;
    }
    // Most fields are equally empty in a new project, so the loop above cannot tell them apart.
    // Comparing the member pointer fixes Fax_No at index 20.
    EXPECT_EQ(Rebound_Project::Header_Texts[20], &Rebound_Project::Fax_No);
}

TEST_F(Data_Model, New_Component_Has_One_Cleared_Area_And_Defaults)
{
    R_Component component;
    EXPECT_EQ(component.Component_Name, New_Component_Name);
    EXPECT_EQ(component.Component_Date, "2024-03-07");
    EXPECT_EQ(component.Produced_Date, "2024-03-07");
    EXPECT_EQ(component.Device_Type, "QM310");
    EXPECT_EQ(component.Examine_Basis, "JGJ/T23-2011");
    EXPECT_EQ(component.Bak_Info, "");
    EXPECT_EQ(component.Device_num, "");
    EXPECT_EQ(component.Strength_Grade, 0u);
    // A component starts with one area, not none, and the loops that add areas in these tests
    // count on that.
    EXPECT_EQ(component.Area_Count(), 1u);
    EXPECT_FALSE(component.Is_Checked());
    EXPECT_EQ(component.Areas[0].Rebound_Avg, 0.0f);
    for (auto reading : component.Areas[0].Readings)
        EXPECT_EQ(reading, 0);
}

TEST_F(Data_Model, Add_Area_Stops_At_Fifty_And_Clears_A_Reused_Slot)
{
    R_Component component;
    // Starting from one area, 48 additions reach 49 and leave index 49 as the last free slot. The
    // ASSERT also keeps the loop from running forever if Add_Area refuses.
    while (component.Area_Count() < 49)
        ASSERT_TRUE(component.Add_Area());
    Fill_Area(component.Areas[49], 9);   // stale values in the slot about to be taken
    EXPECT_TRUE(component.Add_Area());
    EXPECT_EQ(component.Area_Count(), 50u);
    // Taking a slot must clear it, or the stale 9 and 18 would show up as measurements of the new
    // area.
    EXPECT_EQ(component.Areas[49].Readings[0], 0);
    EXPECT_EQ(component.Areas[49].Strength, 0.0f);
    // Filled again so that a refused Add_Area that cleared or changed the last slot would be
    // noticed.
    Fill_Area(component.Areas[49], 3);
    EXPECT_FALSE(component.Add_Area());
    EXPECT_EQ(component.Area_Count(), 50u);
    EXPECT_EQ(component.Areas[49].Readings[0], 3);
}

TEST_F(Data_Model, Remove_Area_Moves_Later_Areas_Down_And_Keeps_The_Freed_Slot)
{
    R_Component component;
    component.Add_Area();
    component.Add_Area();
    Fill_Area(component.Areas[0], 10);   // X
    Fill_Area(component.Areas[1], 20);   // Y
    Fill_Area(component.Areas[2], 30);   // Z
    // With three areas the valid indexes are 0 to 2, so 3 is one past the end and -1 is just
    // before the start.
    EXPECT_FALSE(component.Remove_Area(3));
    EXPECT_FALSE(component.Remove_Area(-1));
    // Removing X moves Y to slot 0 and Z to slot 1. Slot 2 drops out of the count but still holds
    // its copy of Z.
    ASSERT_TRUE(component.Remove_Area(0));
    EXPECT_EQ(component.Area_Count(), 2u);
    EXPECT_EQ(component.Areas[0].Readings[0], 20);
    EXPECT_EQ(component.Areas[1].Readings[0], 30);
    EXPECT_EQ(component.Areas[1].Strength, 60.0f);
    // Every field of an area moves with it.
    EXPECT_EQ(component.Areas[0].Rebound_Avg, 20.5f);
    EXPECT_EQ(component.Areas[1].Rebound_Avg, 30.5f);
    EXPECT_EQ(component.Areas[0].Strength, 40.0f);
    // The last reading of Y is 20 + 15 = 35, so the whole array has moved and not just its start.
    EXPECT_EQ(component.Areas[0].Readings[15], 35);
    EXPECT_EQ(component.Areas[2].Readings[0], 30);   // not cleared until taken again
    component.Add_Area();
    // The stale 30 is gone because Add_Area clears the slot when it takes it, not when it is given
    // up.
    EXPECT_EQ(component.Areas[2].Readings[0], 0);
}

TEST_F(Data_Model, Remove_Component_Refuses_Bad_Indexes_And_Shifts_The_Rest)
{
    Rebound_Project project;
    EXPECT_FALSE(project.Remove_Component(0));
    // The pointers are kept to check later that removal shifts the list and leaves the other
    // components where they are in memory.
    std::vector<R_Component*> added;
    for (int i = 0; i < 4; ++i) {
        added.push_back(project.Add_Component());
        // Each component is tagged with its first index, so it can be recognised after the shift.
        added.back()->Bak_Info = std::to_string(i);
    }
    for (int bad : {-1, 4, 100})
        EXPECT_FALSE(project.Remove_Component(bad)) << bad;
    EXPECT_EQ(project.Get_Component(-1), nullptr);
    EXPECT_EQ(project.Get_Component(4), nullptr);
    ASSERT_TRUE(project.Remove_Component(1));
    ASSERT_EQ(project.Component_Count(), 3u);
    // Components before and after the removed one keep their addresses, so pointers to them stay
    // valid. added[1] must not be used from here on.
    EXPECT_EQ(project.Get_Component(0), added[0]);
    EXPECT_EQ(project.Get_Component(1), added[2]);
    EXPECT_EQ(project.Get_Component(2)->Bak_Info, "3");
}

TEST_F(Data_Model, Checked_Count_Counts_Ticked_Components)
{
    Rebound_Project project;
    for (int i = 0; i < 5; ++i)
        project.Add_Component();
    // Marks one in the middle and the last one, so a count that stops early would come out too
    // low.
    project.Get_Component(1)->Set_Checked(true);
    project.Get_Component(4)->Set_Checked(true);
    EXPECT_EQ(project.Checked_Count(), 2);
    project.Get_Component(4)->Set_Checked(false);
    EXPECT_EQ(project.Checked_Count(), 1);
}

TEST_F(Data_Model, Clone_Copies_Every_Field_And_Is_Independent)
{
    R_Component source;
    while (source.Area_Count() < 7)
        source.Add_Area();
    // Area i starts at 10 * i, so area 0 has readings 0 to 15 and area 6 has 60 to 75, and no two
    // areas are equal.
    for (unsigned i = 0; i < 7; ++i)
        Fill_Area(source.Areas[i], static_cast<std::uint8_t>(10 * i));
    source.Component_Name = "B-1";
    source.Component_Date = "2024-01-02";
    source.Produced_Date = "2023-11-30";
    source.Bak_Info = "note";
    source.Device_Type = "QM310";
    source.Device_num = "N7";
    source.Tester = "T";
    source.Certificate_Serial = "C";
    source.Examine_Basis = "JGJ";
    source.Strength_Grade = 4;
    source.Strength_Avg = 71.5f;
    source.Strength_Min = 62.0f;
    source.Strength_Sd = 3.25f;
    source.Strength_E = 66.0f;
    source.Set_Checked(true);

    auto clone = source.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Component_Name, "B-1");
    EXPECT_EQ(clone->Tester, "T");
    EXPECT_EQ(clone->Certificate_Serial, "C");
    EXPECT_EQ(clone->Strength_Grade, 4u);
    EXPECT_EQ(clone->Strength_Avg, 71.5f);
    EXPECT_EQ(clone->Strength_Min, 62.0f);
    EXPECT_EQ(clone->Strength_Sd, 3.25f);
    EXPECT_EQ(clone->Strength_E, 66.0f);
    EXPECT_TRUE(clone->Is_Checked());
    EXPECT_EQ(clone->Produced_Date, "2023-11-30");
    ASSERT_EQ(clone->Area_Count(), 7u);
    for (unsigned i = 0; i < 7; ++i) {
        EXPECT_EQ(clone->Areas[i].Readings[15], source.Areas[i].Readings[15]);
        EXPECT_EQ(clone->Areas[i].Rebound_Avg, source.Areas[i].Rebound_Avg);
        EXPECT_EQ(clone->Areas[i].Strength, source.Areas[i].Strength);
    }
    // Every stored field, through the project-file record of both.
    std::ostringstream source_record;
    std::ostringstream clone_record;
    // Comparing the written records also covers fields not checked one by one above, such as
    // Bak_Info, Device_num and the readings between the first and the last.
    ASSERT_TRUE(source.Write(source_record));
    ASSERT_TRUE(clone->Write(clone_record));
    EXPECT_EQ(clone_record.str(), source_record.str());
    // Changed only after the records are compared. The source must keep its 0 and its name, which
    // shows that the clone shares neither areas nor texts with it.
    clone->Areas[0].Readings[0] = 99;
    clone->Component_Name = "other";
    EXPECT_EQ(source.Areas[0].Readings[0], 0);
    EXPECT_EQ(source.Component_Name, "B-1");
}

TEST_F(Data_Model, Clear_Components_Keeps_The_Header)
{
    Rebound_Project project;
    project.Project_Address = "A";
    project.Examine_Reason = "R";
    project.Add_Component();
    project.Add_Component();
    project.Clear_Components();
    EXPECT_EQ(project.Component_Count(), 0u);
    // The name was set when the project was built, so clearing the components must not put any
    // header text back to a default or empty it.
    EXPECT_EQ(project.Project_Name, New_Project_Name);
    EXPECT_EQ(project.Project_Address, "A");
    EXPECT_EQ(project.Examine_Reason, "R");
}

}  // namespace
