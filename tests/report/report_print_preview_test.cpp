// The preview window's record producer in both modes, and the window itself.
#include <gtest/gtest.h>

#include "report/engine/report_engine.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "tests/report/report_fixture.h"

namespace {

// Fills a project, runs the record producer of the preview's engine and compares the field values
// of the records that come out. SetUp loads a template into the engine, binds Handles to its
// fields and gives Preview the addresses of Project and Handles; a test then fills Project, sets
// the mode and, in mode 0, a component, calls Produce and reads back with Value. Mode 1 makes
// records of the components, mode 0 of the areas of the component set. Setting the mode also
// rewinds the record counter, so it comes before a run.
class Fetch_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a report
        // without its template.
        ASSERT_TRUE(Preview.Grid_Report->Load_From_Bytes(All_Fields_Template(), "test"));
        Bind_Report_Fields(Handles, Preview.Grid_Report);
        // Preview gets pointers, so the components that a test adds to Project afterwards are seen
        // by the producer.
        Preview.Set_Report_Source(&Project, &Handles);
    }
    QString Value(int record, const char* field) const { return Preview.Grid_Report->Record_Value(record, field); }
    int Produce() { return Preview.Grid_Report->Produce_Records(); }

    Rebound_Project Project;
    Report_Field_Handles Handles;
    // Declared last and so destroyed first, while the Project and Handles it points to still
    // exist.
    TReport_Print_Preview Preview;
};

TEST_F(Fetch_Test, Component_Records_Number_Every_Component_With_Project_Fields_First)
{
    Fill_Project(Project, 3, 0b111);
    Preview.Set_Report_Mode(1);
    ASSERT_EQ(Produce(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Value(i, "序号"), QString::number(i + 1));
        EXPECT_EQ(Value(i, "构件名称"), QStringLiteral("构件%1").arg(i + 1));
        EXPECT_EQ(Value(i, "工程名称"), i == 0 ? QStringLiteral("滨江花园三期") : QString());
    }
    // After the run the current component is that of the last record: index 2 of three.
    EXPECT_EQ(Preview.Current_Component, Project.Get_Component(2));
}

TEST_F(Fetch_Test, Unchecked_First_Component_Still_Carries_The_Project_Fields)
{
    // Bit i of the mask checks component i, so 0b110 leaves component 0 unchecked.
    Fill_Project(Project, 3, 0b110);
    Preview.Set_Report_Mode(1);
    ASSERT_EQ(Produce(), 3);
    // An unchecked component keeps its record but shows no serial, and its number is not passed
    // on: the next record reads "2", not "1".
    EXPECT_EQ(Value(0, "序号"), "");
    EXPECT_EQ(Value(0, "工程名称"), QStringLiteral("滨江花园三期"));
    EXPECT_EQ(Value(1, "序号"), "2");
}

TEST_F(Fetch_Test, Area_Records_Carry_The_Component_And_Project_Fields_In_The_First)
{
    struct Case {
        const char* why;
        int areas;   // -1: no current component
        bool checked;
        int records;
    } cases[] = {
        {"one area: one record with every group", 1, true, 1},
        {"three areas", 3, true, 3},
        {"no current component: no record", -1, true, 0},
        {"no areas, unchecked: no record", 0, false, 0},
    };
    Fill_Project(Project, 1, 1);
    R_Component* c = Project.Get_Component(0);
    for (const Case& k : cases) {
        // All cases share one component, so it is cut down or filled up from what the case before
        // left; -1 counts as 0 areas here.
        while (static_cast<int>(c->Areas_Number) > std::max(k.areas, 0))
            c->Remove_Area(0);
        // Compared as int: an unsigned comparison would turn -1 into a huge number and go on
        // adding areas.
        while (static_cast<int>(c->Areas_Number) < k.areas)
            c->Add_Area();
        c->Set_Checked(k.checked);
        Preview.Set_Report_Mode(0);
        Preview.Set_Report_Component(k.areas < 0 ? nullptr : c);
        ASSERT_EQ(Produce(), k.records) << k.why;
        for (int i = 0; i < k.records; ++i) {
            EXPECT_EQ(Value(i, "序号"), QString::number(i + 1)) << k.why;
            EXPECT_FALSE(Value(i, "测区值").isEmpty()) << k.why;
            EXPECT_EQ(Value(i, "测区数"), i == 0 ? QString::number(k.areas) : QString()) << k.why;
            EXPECT_EQ(Value(i, "工程名称"), i == 0 ? QStringLiteral("滨江花园三期") : QString()) << k.why;
            EXPECT_EQ(Value(i, "邮编"), i == 0 ? QStringLiteral("310051") : QString()) << k.why;
        }
    }
}

TEST_F(Fetch_Test, A_Checked_Component_Without_Areas_Has_One_Record_Naming_It_Without_A_Serial)
{
    // The check mark decides here: the unchecked component without areas in the cases above gives
    // no record, this checked one gives one.
    Fill_Project(Project, 1, 1);
    R_Component* c = Project.Get_Component(0);
    while (c->Areas_Number > 0)
        c->Remove_Area(0);
    Preview.Set_Report_Mode(0);
    Preview.Set_Report_Component(c);
    ASSERT_EQ(Produce(), 1);
    EXPECT_EQ(Value(0, "构件名称"), QStringLiteral("构件1"));
    EXPECT_EQ(Value(0, "测区数"), "0");
    EXPECT_EQ(Value(0, "工程名称"), QStringLiteral("滨江花园三期"));
    EXPECT_EQ(Value(0, "序号"), "");
    EXPECT_EQ(Value(0, "测区值"), "");
}

TEST_F(Fetch_Test, A_Component_No_Longer_In_The_Project_Gives_No_Record)
{
    Fill_Project(Project, 2, 0b11);
    Preview.Set_Report_Mode(0);
    // Set while the component is still in the project; the producer has to notice at run time that
    // it has since been removed.
    Preview.Set_Report_Component(Project.Get_Component(1));
    Project.Remove_Component(1);
    EXPECT_EQ(Produce(), 0);
}

TEST_F(Fetch_Test, Counter_Only_Counts_Up_Until_Reset)
{
    Fill_Project(Project, 2, 0b11);
    Preview.Set_Report_Mode(1);
    // The first run leaves the counter at the end of the two components, and the next run goes on
    // from there until Set_Report_Mode rewinds it.
    EXPECT_EQ(Produce(), 2);
    EXPECT_EQ(Produce(), 0) << "a second run without a reset is at the end at once";
    Preview.Set_Report_Mode(1);
    EXPECT_EQ(Produce(), 2);
}

TEST(Report_Print_Preview_Window, Has_Its_Names_And_Opens_Maximised)
{
    TReport_Print_Preview preview;
    EXPECT_EQ(preview.objectName(), "Report_Print_Preview");
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("QM310-数显回弹仪 - 打印预览"));
    EXPECT_EQ(preview.Record_Counter, 0);
    EXPECT_EQ(preview.Report_Mode, 1);
    EXPECT_EQ(preview.Current_Component, nullptr);
    // Tests the one flag, as windowState() is a combination of flags and others may be set with
    // it.
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(preview.Gr_Print_Preview->parentWidget(), &preview);
}

TEST(Report_Print_Preview_Window, Showing_Starts_And_Closing_Stops_The_Preview)
{
    Rebound_Project project;
    Report_Field_Handles handles;
    TReport_Print_Preview preview;
    ASSERT_TRUE(preview.Grid_Report->Load_From_Bytes(All_Fields_Template(), "test"));
    Bind_Report_Fields(handles, preview.Grid_Report);
    preview.Set_Report_Source(&project, &handles);
    Fill_Project(project, 2, 0b11);
    preview.Set_Report_Mode(1);
    preview.show();
    EXPECT_TRUE(preview.Gr_Print_Preview->Is_Started());
    // Showing the window has already run the producer: two records for two components, without a
    // call to Produce_Records here.
    EXPECT_EQ(preview.Grid_Report->Record_Count(), 2);
    preview.close();
    EXPECT_FALSE(preview.Gr_Print_Preview->Is_Started());
}

}  // namespace
