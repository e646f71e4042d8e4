// The project file: byte images, round trips, appending loads and damaged files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "byte_builder.h"
#include "model/date_text.h"
#include "model/rebound_project.h"
#include "project_file_support.h"

namespace {

// Each text is stored as a four-byte little-endian length followed by its bytes. "2024-03-07 "
// takes 11 bytes and the three two-byte characters 6, so the length is 17, or 0x11. With two empty
// texts of four bytes each, the compared prefix is 29 bytes.
TEST_F(Project_File, New_Project_Begins_With_Its_Dated_Name_And_Two_Empty_Texts)
{
    Rebound_Project project;
    const std::string bytes = Saved_Bytes(project);
    const std::string expected = Byte_Builder()
        .Text("2024-03-07 \xD0\xC2\xB9\xA4\xB3\xCC")
        .U32(0).U32(0).Bytes();
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x11\0\0\0", 4));
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
}

TEST_F(Project_File, Empty_Project_Is_21_Texts_And_A_Zero_Count)
{
    Rebound_Project project;
    Byte_Builder expected;
    // Header_Texts is a table of member pointers, and this loop ties the order of the texts in the
    // file to the order of its entries.
    for (auto text : Rebound_Project::Header_Texts)
        expected.Text(project.*text);
    expected.U32(0);
    EXPECT_EQ(Saved_Bytes(project), expected.Bytes());

    Rebound_Project loaded;
    // The component added before the load makes the check tell apart a load that appends nothing
    // from one that clears the list.
    loaded.Add_Component();
    ASSERT_TRUE(Load_Bytes(loaded, expected.Bytes()));
    EXPECT_EQ(loaded.Component_Count(), 1u);   // nothing appended
}

TEST_F(Project_File, Default_Component_Is_128_Bytes)
{
    R_Component component;
    std::ostringstream out;
    ASSERT_TRUE(component.Write(out));
    const std::string expected = Byte_Builder()
        .Text("\xD0\xC2\xB9\xB9\xBC\xFE").Text("2024-03-07").Text("2024-03-07").Text("")
        .Text("QM310").Text("").Text("").Text("").Text("JGJ/T23-2011")
        .Zeros(16).U32(0).U32(1).U8(0)
        .Zeros(24).Bytes();
    // The nine texts take 79 bytes, length prefixes included. The four results (16), the grade
    // (4), the area count (4) and the checked flag (1) bring that to 104, and the one default area
    // adds 24.
    EXPECT_EQ(expected.size(), 128u);
    EXPECT_EQ(out.str(), expected);
}

TEST_F(Project_File, Component_Record_Stores_Results_As_Mean_Sd_Estimate_Minimum)
{
    R_Component component;
    // Four different values show the file order, which is not the order of these assignments: 1,
    // 3, 4, 2 must come out.
    component.Strength_Avg = 1.0f;
    component.Strength_Min = 2.0f;
    component.Strength_Sd = 3.0f;
    component.Strength_E = 4.0f;
    // Four different bytes, so a swapped byte order would show.
    component.Strength_Grade = 0x01020304;
    component.Set_Checked(true);
    component.Areas[0].Rebound_Avg = 5.0f;
    component.Areas[0].Strength = 6.0f;
    component.Areas[0].Readings[0] = 7;
    component.Areas[0].Readings[15] = 8;
    std::ostringstream out;
    ASSERT_TRUE(component.Write(out));
    const std::string tail = Byte_Builder()
        .F32(1.0f).F32(3.0f).F32(4.0f).F32(2.0f).U32(0x01020304).U32(1).U8(1)
        .F32(5.0f).F32(6.0f).U8(7).Zeros(14).U8(8).Bytes();
    // The nine default texts end at byte 79, so this offset holds only while the test leaves them
    // unchanged. The tail is 25 bytes of results plus one 24-byte area.
    EXPECT_EQ(out.str().substr(79), tail);
}

TEST_F(Project_File, Save_And_Load_Reproduce_Everything_Bit_For_Bit)
{
    Rebound_Project project;
    Fill_Sample(project, 4);
    const auto file = Folder() / "sample.prj";
    ASSERT_TRUE(project.Save(file));
    // Saving to a path must give the same bytes as saving to a stream.
    EXPECT_EQ(Read_File(file), Saved_Bytes(project));

    Rebound_Project loaded;
    ASSERT_TRUE(loaded.Load(file));
    Expect_Same(project, loaded);
}

TEST_F(Project_File, Load_Appends_Components_And_Replaces_The_Header)
{
    Rebound_Project source;
    Fill_Sample(source, 3);
    Rebound_Project target;
    target.Add_Component()->Component_Name = "first";
    target.Add_Component()->Component_Name = "second";
    target.Examine_Environment = "old";
    ASSERT_TRUE(Load_Bytes(target, Saved_Bytes(source)));
    ASSERT_EQ(target.Component_Count(), 5u);
    EXPECT_EQ(target.Get_Component(0)->Component_Name, "first");
    EXPECT_EQ(target.Get_Component(1)->Component_Name, "second");
    // The two components already in the target keep indices 0 and 1, so the loaded ones follow at
    // 2, 3 and 4 in file order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(target.Get_Component(2 + i)->Component_Name, source.Get_Component(i)->Component_Name);
    EXPECT_EQ(target.Project_Name, source.Project_Name);
    EXPECT_EQ(target.Examine_Environment, source.Examine_Environment);
}

TEST_F(Project_File, Text_With_A_Zero_Byte_Is_Written_Whole_And_Read_Back_Cut)
{
    // The explicit length 5 is needed because a plain literal would end at the zero byte.
    S_String text(std::string("AB\0CD", 5));
    std::ostringstream out;
    ASSERT_TRUE(text.Write(out));
    EXPECT_EQ(out.str(), Byte_Builder().Text(std::string("AB\0CD", 5)).Bytes());
    // The old contents show that Read replaces the text instead of adding to it.
    S_String back("old");
    std::istringstream in(out.str());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back, "AB");
}

TEST_F(Project_File, File_Cut_Inside_The_Second_Component_Keeps_What_Was_Read)
{
    Rebound_Project source;
    Fill_Sample(source, 2);
    std::string bytes = Saved_Bytes(source);
    // Cut inside the readings of the second component's third area; the areas are the last
    // bytes of the file.
    const unsigned areas = source.Get_Component(1)->Area_Count();
    ASSERT_GE(areas, 3u);
    // An area is two floats and 16 one-byte readings, 24 bytes. Going back (areas - 2) * 24 bytes
    // from the end reaches the start of area index 2; with 5 areas that is 72 bytes. Ten more
    // bytes keep both floats and the first two readings, so Readings[2] is the first value lost.
    const std::size_t cut = bytes.size() - (areas - 2) * 24 + 10;
    Rebound_Project loaded;
    // A failed load still leaves the partly read component in the project, with the area count its
    // record states, so callers must go by the return value and not by the component count.
    EXPECT_FALSE(Load_Bytes(loaded, bytes.substr(0, cut)));
    ASSERT_EQ(loaded.Component_Count(), 2u);
    const R_Component& partial = *loaded.Get_Component(1);
    const R_Component& original = *source.Get_Component(1);
    EXPECT_EQ(partial.Component_Name, original.Component_Name);
    EXPECT_EQ(partial.Area_Count(), original.Area_Count());
    EXPECT_EQ(partial.Areas[1].Readings[15], original.Areas[1].Readings[15]);
    EXPECT_EQ(partial.Areas[2].Strength, original.Areas[2].Strength);
    EXPECT_EQ(partial.Areas[2].Readings[1], original.Areas[2].Readings[1]);
    EXPECT_EQ(partial.Areas[2].Readings[2], 0);   // not in the file any more
}

}  // namespace

// A save over a longer file, whether renamed into place or written in place (a second hard link),
// leaves no byte of the old file after the last component, so the file reads back.
TEST_F(Project_File, Save_Over_A_Longer_File_Leaves_Nothing_After_The_Last_Component)
{
    Rebound_Project project;
    Fill_Sample(project, 2);
    for (const bool linked : {false, true}) {
        const auto file = Folder() / (linked ? "linked.prj" : "plain.prj");
        Write_File(file, std::string(1 << 20, '\x5A'));
        if (linked)
            std::filesystem::create_hard_link(file, Folder() / "second-link.prj");
        ASSERT_TRUE(project.Save(file)) << linked;
        // Comparing the whole file catches a leftover tail: without truncation the file would
        // still be 1 MiB long.
        EXPECT_EQ(Read_File(file), Saved_Bytes(project)) << linked;
        Rebound_Project loaded;
        EXPECT_TRUE(loaded.Load(file)) << linked;
    }
}
