// The report fields: value forms, binding, and what each fill operation puts into a record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "codec/gbk_qt.h"
#include "report/engine/report_engine.h"
#include "report/report_fields.h"
#include "tests/report/report_fixture.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

// One row of the form table below: form is called with value and must return expected; why is
// printed on a mismatch to tell the failing row from the others.
struct Text_Case {
    const char* why;
    std::string (*form)(float);
    float value;
    const char* expected;
};

// The row that uses it expects the text for strengths below the curve, not a printed "nan".
const float Nan = std::numeric_limits<float>::quiet_NaN();

TEST(Report_Value_Forms, Numbers_Use_The_Stored_Value_Without_Offset)
{
    // The rows turn on what a float really holds. 60.1f is stored as about 60.0999985 and so falls
    // below the limit, while the next float, about 60.1000023, is the first one inside. 80.25 is
    // exact in binary, a true tie, and is expected as 80.2. 1.005f is about 1.004999995 and gives
    // 1.00. Adding a small offset before formatting would push both of these up.
    const Text_Case cases[] = {
        {"90 itself is formatted", Report_Strength_Text, 90.0f, "90.0 MPa"},
        {"just above 90", Report_Strength_Text, std::nextafter(90.0f, 100.0f), ">90.0"},
        {"60.1 in single precision lies below 60.1", Report_Strength_Text, 60.1f, "<60.1"},
        {"the next float above 60.1", Report_Strength_Text, std::nextafter(60.1f, 100.0f), "60.1 MPa"},
        {"not a number", Report_Strength_Text, Nan, "<60.1"},
        {"zero strength: not computed", Report_Strength_Text, 0.0f, "-.-"},
        {"a tie is not pushed up by an offset", Report_Strength_Text, 80.25f, "80.2 MPa"},
        {"mean exactly 0", Report_Mean_Text, 0.0f, "-.-"},
        {"strength negative zero equals 0", Report_Strength_Text, -0.0f, "-.-"},
        {"mean negative zero equals 0", Report_Mean_Text, -0.0f, "-.-"},
        {"mean negative", Report_Mean_Text, -1.5f, "-1.5 MPa"},
        {"mean tiny but not 0", Report_Mean_Text, 1e-7f, "0.0 MPa"},
        {"mean tie", Report_Mean_Text, 80.25f, "80.2 MPa"},
        {"sd exactly 0", Report_Sd_Text, 0.0f, "-.-"},
        {"sd two decimals, no offset", Report_Sd_Text, 1.005f, "1.00 MPa"},
        {"sd tiny", Report_Sd_Text, 1e-9f, "0.00 MPa"},
    };
    for (const Text_Case& c : cases)
        EXPECT_EQ(c.form(c.value), c.expected) << c.why;
}

// The GUI toolkit takes the numeric locale over from the environment; a decimal comma there must
// not reach the reports.
TEST(Report_Value_Forms, Numbers_Keep_The_Point_Under_A_Decimal_Comma_Locale)
{
    R_Area area;
    area.Rebound_Avg = 70.25f;
    // The texts are gathered while comma is alive and compared after its scope has closed, so that
    // only the formatting calls run under it.
    std::string texts[4];
    {
        const Decimal_Comma_Locale comma;
        // With a decimal point in force the expectations would hold without proving anything,
        // hence a skip and not a pass.
        if (!comma.Active())
            GTEST_SKIP() << "no decimal-comma locale installed";
        texts[0] = Report_Strength_Text(75.5f);
        texts[1] = Report_Mean_Text(75.5f);
        texts[2] = Report_Sd_Text(1.5f);
        // Entry 38 is addressed by position and must be the one that prints Rebound_Avg; 70.25 is
        // a tie and comes out as 70.2. When entries of Report_Field_Table are inserted or moved,
        // this index has to follow.
        texts[3] = Report_Field_Table[38].Of_Area(area);
    }
    EXPECT_EQ(texts[0], "75.5 MPa");
    EXPECT_EQ(texts[1], "75.5 MPa");
    EXPECT_EQ(texts[2], "1.50 MPa");
    EXPECT_EQ(texts[3], "70.2");
}

TEST(Report_Value_Forms, The_Conclusion_Compares_The_Printed_Estimate_With_The_Design_Grade)
{
    // The grade index steps by 10 MPa from C50, so 1 is C60 and 2 is C70. A plain comparison would
    // not do: 55.0 exceeds C50 and 95.0 exceeds C60, yet both lie outside 60.1 to 90.0 and must
    // get no verdict.
    struct Case {
        const char* why;
        unsigned grade;   // index: C50 … C100, 6 empty
        float estimate;
        const char* expected;
    } const cases[] = {
        {"above the grade", 1, 66.7f, "满足设计强度等级 C60 要求"},
        {"exactly the grade (C50 … C100 are MPa)", 2, 70.0f, "满足设计强度等级 C70 要求"},
        {"printed as 70.0: judged as printed", 2, 69.96f, "满足设计强度等级 C70 要求"},
        {"printed as 69.9", 2, 69.94f, "不满足设计强度等级 C70 要求"},
        {"never evaluated", 1, 0.0f, "-.-"},
        {"below the curve: no guess", 0, 55.0f, "超出测强曲线范围（<60.1），不能判定是否满足 C50 要求"},
        {"above the curve: no guess either", 1, 95.0f, "超出测强曲线范围（>90.0），不能判定是否满足 C60 要求"},
        {"no design grade", 6, 66.7f, "未给出设计强度等级"},
    };
    for (const Case& c : cases) {
        R_Component component;
        component.Strength_Grade = c.grade;
        component.Strength_E = c.estimate;
        // The conclusion is made of GBK bytes; decoding it first lets PrintTo show both sides
        // readably on a failure.
        EXPECT_EQ(From_Gbk(Report_Conclusion_Text(component)), QString::fromUtf8(c.expected)) << c.why;
    }
}

TEST(Report_Value_Forms, Readings_Text_Is_A_Blank_Before_Each_Reading)
{
    R_Area area;
    // The readings run from 41 to 56, two digits each, so with their blanks they take 16 * 3 = 48
    // characters.
    for (int i = 0; i < Readings_Per_Area; ++i)
        area.Readings[i] = static_cast<std::uint8_t>(41 + i);
    const std::string text = Report_Readings_Text(area);
    EXPECT_EQ(text, " 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56");
    EXPECT_EQ(text.size(), 48u);

    // One digit and three digits show that readings are not padded to a width and that the 8-bit
    // values are written as numbers, not as characters.
    area.Readings[0] = 0;
    area.Readings[15] = 255;
    EXPECT_EQ(Report_Readings_Text(area).substr(0, 3), " 0 ");
    EXPECT_EQ(Report_Readings_Text(area).substr(Report_Readings_Text(area).size() - 4), " 255");
}

// Runs one fetch call on an engine loaded with the given template and returns the record.
class Fill_Test : public ::testing::Test {
protected:
    // The template has to be loaded before binding, which looks for its fields in the engine. A
    // failing ASSERT leaves only this helper; the calling test runs on.
    void Load(const QByteArray& json)
    {
        ASSERT_TRUE(Engine.Load_From_Bytes(json, "test")) << Engine.Last_Error().toStdString();
        ASSERT_TRUE(Bind_Report_Fields(Handles, &Engine));
    }
    // Returns the values of all table fields, by name, after fill has run for a single record. The
    // handler refers to locals of this call, so each call installs its own before producing.
    std::map<QString, QString> One_Record(const std::function<void()>& fill)
    {
        bool first = true;
        Engine.Set_Fetch_Record_Handler([&](bool& end) {
            // On the first call end is false and fill runs; on the second, first is already false,
            // so end turns true and fill is not run again.
            end = !first;
            if (first)
                fill();
            first = false;
        });
        // The count must be 1 on a repeated call in the same test too, so record 0 is the one just
        // filled.
        EXPECT_EQ(Engine.Produce_Records(), 1);
        std::map<QString, QString> values;
        for (const Report_Field_Def& field : Report_Field_Table) {
            const QString name = QString::fromStdU16String(std::u16string(field.Name));
            values[name] = Engine.Record_Value(0, name);
        }
        return values;
    }

    Report_Engine Engine;
    Report_Field_Handles Handles;
    Rebound_Project Project;
};

TEST_F(Fill_Test, Each_Group_Sets_Its_Fields_In_Their_Value_Forms)
{
    Load(All_Fields_Template());
    Fill_Project(Project, 1, 1);
    R_Component& c = *Project.Get_Component(0);
    // The component's own results now differ from what its areas give: the deviation 0 must print
    // as -.- and the estimate 95 as >90.0, while the areas keep 79.25, 80.25 and 81.25.
    c.Strength_Sd = 0.0f;
    c.Strength_E = 95.0f;
    c.Areas[1].Readings[3] = 7;
    Project.Examine_Environment = Gbk("常温，干燥");
    Project.Examine_Reason = Gbk("结构验收");

    auto record = One_Record([&] {
        // Area numbers count from 1, so 2 means Areas[1]: average 48.5 + 1 = 49.5, strength 80.25,
        // and the reading 7 as R4.
        Fill_Area_Fields(Handles, Engine, &c, 2);
        Fill_Component_Fields(Handles, Engine, &c, 1);
        Fill_Project_Fields(Handles, Engine, Project);
    });
    // The batch values follow from the area strengths: mean 80.25, smallest 79.25 and a deviation
    // of sqrt((1 + 0 + 1) / 2) = 1.00, although Strength_Sd of the component was set to 0.
    const std::map<QString, QString> expected = {
        {"工程名称", "滨江花园三期"}, {"工程地址", "杭州市滨江区江南大道 88 号"}, {"施工单位", "浙江建工集团"},
        {"检测单位", "杭州市建设工程质量检测中心"}, {"报告编号", "JC-2024-0158"}, {"邮编", "310051"},
        {"电话", "0571-88886666"}, {"传真", "0571-88886667"}, {"测试人员", "张伟"}, {"上岗证号", "SG-0021"},
        {"检测依据", "JGJ/T 294-2013"}, {"仪器型号", "QM310"}, {"仪器编号", "A1002"}, {"构件名称", "构件1"},
        {"强度等级", "C70"}, {"检测日期", "2024-05-10"}, {"生产日期", "2024-03-01"},
        {"强度平均值", "80.2 MPa"}, {"强度最小值", "79.2 MPa"}, {"强度标准差", "-.-"},
        {"强度推定值", ">90.0"}, {"备注信息", "二层梁"}, {"测区数", "3"},
        {"测区值", " 41 42 43 7 45 46 47 48 49 50 51 52 53 54 55 56"}, {"平均回弹值", "49.5"},
        {"修正后强度", "80.2 MPa"},
        // The component fill ran last, so the record number is the component's.
        {"序号", "1"},
        {"检测环境", "常温，干燥"}, {"检测原因", "结构验收"},
        // The readings one by one, the batch of the one checked component, the conclusion.
        {"R1", "41"}, {"R4", "7"}, {"R16", "56"},
        {"批测区数", "3"}, {"批强度平均值", "80.2 MPa"}, {"批强度标准差", "1.00 MPa"},
        {"批强度最小值", "79.2 MPa"}, {"批强度推定值", "79.2 MPa"},
        {"检测结论", "超出测强曲线范围（>90.0），不能判定是否满足 C70 要求"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(record[name], value) << name.toStdString();
    // The project date texts come from the header as stored (today's date for a new project).
    EXPECT_EQ(record["报告日期"], From_Gbk(Project.Report_Date));
}

TEST_F(Fill_Test, Unchecked_Component_Gets_No_Values_But_Its_Areas_Do)
{
    Load(All_Fields_Template());
    Fill_Project(Project, 1, 0);
    R_Component& c = *Project.Get_Component(0);
    // The loop covers every field of the table, so the number 4 handed in must not show up as a
    // serial either.
    auto component_only = One_Record([&] { Fill_Component_Fields(Handles, Engine, &c, 4); });
    for (const auto& [name, value] : component_only)
        EXPECT_EQ(value, "") << name.toStdString();

    // Number 3 is Areas[2], with the average 48.5 + 2 = 50.5. The area fill does not look at the
    // check mark and leaves the component's fields empty.
    auto area = One_Record([&] { Fill_Area_Fields(Handles, Engine, &c, 3); });
    EXPECT_EQ(area["序号"], "3");
    EXPECT_EQ(area["平均回弹值"], "50.5");
    EXPECT_EQ(area["构件名称"], "");
}

TEST_F(Fill_Test, Area_Numbers_Outside_The_Used_Areas_Set_Nothing)
{
    Load(All_Fields_Template());
    Fill_Project(Project, 1, 1);
    R_Component& c = *Project.Get_Component(0);
    // With three areas the numbers 1 to 3 are valid; 0 and -1 lie below them and 4 is the first
    // one past the end.
    for (int number : {0, -1, 4, 51, 1000}) {
        auto record = One_Record([&] { Fill_Area_Fields(Handles, Engine, &c, number); });
        EXPECT_EQ(record["序号"], "") << number;
        EXPECT_EQ(record["测区值"], "") << number;
    }
}

TEST_F(Fill_Test, A_Template_With_Some_Fields_Binds_Only_Those)
{
    Load(Template_Json({"工程名称"}, {"序号", "构件名称"}));
    int bound = 0;
    for (Report_Field* handle : Handles.Handles)
        bound += handle != nullptr;
    EXPECT_EQ(bound, 3);
    Fill_Project(Project, 1, 1);
    // Both fills meet fields without a handle here and have to pass over them.
    auto record = One_Record([&] {
        Fill_Component_Fields(Handles, Engine, Project.Get_Component(0), 1);
        Fill_Project_Fields(Handles, Engine, Project);
    });
    EXPECT_EQ(record["构件名称"], "构件1");
    EXPECT_EQ(record["工程名称"], "滨江花园三期");

    EXPECT_FALSE(Bind_Report_Fields(Handles, nullptr));
    EXPECT_NE(Handles.Handles[0], nullptr) << "a failed bind leaves the handles alone";
}

TEST(Report_Field_Table, Names_Are_Distinct_And_Only_The_Serial_Is_Shared)
{
    std::set<std::u16string_view> names;
    int serials = 0;
    for (const Report_Field_Def& field : Report_Field_Table) {
        EXPECT_TRUE(names.insert(field.Name).second);
        serials += field.Group == Report_Field_Group::Serial;
        // The serial has no source function because its value is the number handed to the area or
        // component fill. Fields of the project, component and area groups need exactly one
        // source, matching their group's fill; the remaining groups must have none.
        const int sources = (field.Of_Project != nullptr) + (field.Of_Component != nullptr) + (field.Of_Area != nullptr);
        const bool needs_source = field.Group == Report_Field_Group::Project ||
                                  field.Group == Report_Field_Group::Component || field.Group == Report_Field_Group::Area;
        EXPECT_EQ(sources, needs_source ? 1 : 0);
    }
    EXPECT_EQ(serials, 1);
}

}  // namespace
