// Damaged and hostile project files: each has one fault and must give its result without
// crashing, without writing past the area slots and without allocating what the file cannot hold.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "byte_builder.h"
#include "project_file_support.h"

namespace {

// The header of a project: 21 texts, the first one named.
Byte_Builder Header(const std::string& name = "P")
{
    // Each empty text still takes four bytes for its length, so the default header is 5 + 20 * 4 =
    // 85 bytes long.
    Byte_Builder b;
    b.Text(name);
    for (int i = 1; i < 21; ++i)
        b.Text("");
    return b;
}

// A component record's nine texts and fixed fields, with the given area count; no areas.
Byte_Builder& Component_Head(Byte_Builder& b, std::uint32_t areas, const std::string& name = "K")
{
    b.Text(name);
    for (int i = 1; i < 9; ++i)
        b.Text("t");
    // The average comes first and the deviation second. Grade, area count and checked flag follow
    // the four floats, so the flag is on file before any area.
    return b.F32(70.0f).F32(1.0f).F32(66.0f).F32(62.0f).U32(2).U32(areas).U8(1);
}

struct Damage_Case {
    const char* name;
    std::string bytes;
    std::size_t components;   // components in the project afterwards (it starts with none)
    // May be empty when the result and the component count say enough; the test asks before
    // calling it.
    std::function<void(const Rebound_Project&)> check;
};

void PrintTo(const Damage_Case& c, std::ostream* os) { *os << c.name; }

class Damaged_Project_File : public Project_File, public ::testing::WithParamInterface<Damage_Case> {};

TEST_P(Damaged_Project_File, Is_Refused_With_Partial_Reads_Kept)
{
    const Damage_Case& c = GetParam();
    Rebound_Project project;
    // Markers for the first and the last header text. They show how far a failed Load got, since
    // it overwrites fields as it reads them.
    project.Project_Name = "before";
    project.Fax_No = "fax";
    EXPECT_FALSE(Load_Bytes(project, c.bytes));
    EXPECT_EQ(project.Component_Count(), c.components);
    if (c.check)
        c.check(project);
}

std::string Huge_Count_After_One_Component()
{
    Byte_Builder b = Header();
    // Claims 4294967295 components but supplies one. Load must find the end of the data and not
    // reserve room for the claimed number.
    b.U32(0xFFFFFFFF);
    // One area takes 24 bytes, sixteen readings and two floats, so this component is complete. The
    // next one is added before its first text fails, so two remain.
    Component_Head(b, 1).Zeros(24);
    return b.Bytes();
}

std::string With_Areas(std::uint32_t areas, std::size_t area_bytes)
{
    Byte_Builder b = Header();
    b.U32(1);
    // The area count and the bytes that follow are given separately, so they can contradict each
    // other.
    Component_Head(b, areas).Zeros(area_bytes);
    return b.Bytes();
}

// Load also requires the data to end with the last component, so one extra byte is a fault. In the
// file of zeros the 21 empty texts and the zero count use 88 bytes, and the rest makes it fail.
const Damage_Case Damage_Table[] = {
    {"empty_file", "", 0,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Project_Name, "before"); }},
    {"first_length_cut_off", "\x05\x00", 0,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Project_Name, "before"); }},
    {"first_text_longer_than_the_file", Byte_Builder().U32(0xFFFFFFF0).Raw("abc").Bytes(), 0,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Project_Name, "before"); }},
    {"header_cut_after_three_texts", Header("new").Cut(4 + 3 + 8).Bytes(), 0,
     [](const Rebound_Project& p) {
         // 15 bytes hold "new" with its length (7) and two empty texts (4 each), so the fourth
         // length is missing.
         EXPECT_EQ(p.Project_Name, "new");   // read before the failure: not rolled back
         EXPECT_EQ(p.Fax_No, "fax");
     }},
    {"count_missing", Header().Bytes(), 0,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Fax_No, ""); }},
    {"count_cut_off", Header().Raw("\x01\x00").Bytes(), 0, nullptr},
    {"count_without_components", Header().U32(3).Bytes(), 1,
     [](const Rebound_Project& p) {
         // A component joins the project before it is read, so the first of the three stays with
         // its default name and the other two are never added.
         EXPECT_EQ(p.Get_Component(0)->Component_Name, "\xD0\xC2\xB9\xB9\xBC\xFE");
     }},
    {"hostile_count_stops_at_the_end_of_the_file", Huge_Count_After_One_Component(), 2,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Get_Component(0)->Component_Name, "K"); }},
    {"component_text_longer_than_the_file", Header().U32(1).Text("K").U32(0x7FFFFFFF).Raw("xy").Bytes(), 1,
     [](const Rebound_Project& p) {
         EXPECT_EQ(p.Get_Component(0)->Component_Name, "K");
         // The false length belongs to the second text, so the date keeps the default taken from
         // the pinned day.
         EXPECT_EQ(p.Get_Component(0)->Component_Date, "2024-03-07");
     }},
    {"area_count_51_refused_before_any_area", With_Areas(51, 51 * 24), 1,
     [](const Rebound_Project& p) {
         // All 51 areas are on file, so only the limit of 50 can cause the refusal. The count is
         // not stored and the default single area remains.
         const R_Component& c = *p.Get_Component(0);
         EXPECT_EQ(c.Area_Count(), 1u);
         EXPECT_EQ(c.Strength_Avg, 70.0f);   // fields before the count were read
         EXPECT_FALSE(c.Is_Checked());       // the flag after it was not
     }},
    {"area_count_huge_refused", With_Areas(0xFFFFFFFF, 100), 1,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Get_Component(0)->Area_Count(), 1u); }},
    {"areas_cut_off", With_Areas(3, 24 + 9), 1,
     [](const Rebound_Project& p) {
         // 33 bytes hold one whole area and 9 bytes of the next. The count of three stays, because
         // it was set before the areas were read.
         const R_Component& c = *p.Get_Component(0);
         EXPECT_EQ(c.Area_Count(), 3u);
         EXPECT_TRUE(c.Is_Checked());
     }},
    {"fixed_fields_cut_off", Header().U32(1).Text("K").Text("d").Text("d").Text("").Text("").Text("")
                                 .Text("").Text("").Text("").F32(75.0f).F32(2.0f).Raw("\x01").Bytes(), 1,
     [](const Rebound_Project& p) {
         // Two floats are whole and the third has one byte. The incomplete value is not stored, so
         // Strength_E keeps its 0.
         const R_Component& c = *p.Get_Component(0);
         EXPECT_EQ(c.Strength_Avg, 75.0f);
         EXPECT_EQ(c.Strength_Sd, 2.0f);
         EXPECT_EQ(c.Strength_E, 0.0f);
     }},
    {"one_byte_after_the_last_component", With_Areas(1, 24) + std::string(1, '\0'), 1, nullptr},
    {"zeros_after_an_empty_project", Header().U32(0).Zeros(4096).Bytes(), 0, nullptr},
    {"a_whole_file_of_zeros", std::string(1 << 20, '\0'), 0,
     [](const Rebound_Project& p) { EXPECT_EQ(p.Project_Name, ""); }},
};

INSTANTIATE_TEST_SUITE_P(Files, Damaged_Project_File, ::testing::ValuesIn(Damage_Table),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Project_File, Missing_File_Or_Folder_Leaves_The_Project_Unchanged)
{
    // The folder exists but cannot be read as a file, so a check for existence alone would not be
    // enough.
    for (const auto& path : {Folder() / "missing.prj", Folder()}) {
        Rebound_Project project;
        project.Project_Name = "before";
        EXPECT_FALSE(project.Load(path)) << path;
        // Nothing was read, so the project must be untouched, unlike a damaged file whose first
        // fields are kept.
        EXPECT_EQ(project.Project_Name, "before");
        EXPECT_EQ(project.Component_Count(), 0u);
    }
}

}  // namespace
