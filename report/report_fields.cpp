/*
 * Turns stored model values into report texts and hands them to the engine through field handles.
 * One table drives it: a row joins a field name, a group and, except for the serial number, a
 * value source, and the row's index is also its index in the handle array. Bind_Report_Fields
 * looks the names up once a template is loaded and must run before any fill. The fill functions
 * then walk the table and set the rows of their own group in the record being fetched. Texts stay
 * GBK until Set_Text converts them for the engine.
 */
#include "report/report_fields.h"

#include <QString>
#include <QStringList>
#include <optional>

#include "codec/gbk_codec.h"
#include "codec/gbk_qt.h"
#include "evaluation/batch_evaluation.h"
#include "evaluation/strength_display.h"
#include "model/r_area.h"
#include "model/r_component.h"
#include "model/rebound_project.h"
#include "model/strength_grade.h"
#include "report/engine/report_engine.h"

namespace {

using G = Report_Field_Group;

// Fixed-point with the given number of decimals, always with a point, and a unit.
std::string Format(double value, int decimals, const char* unit = "")
{
    return Format_Fixed(value, decimals) + unit;
}

// The member is a template argument, so each instantiation is a plain function without captured
// state, and its address fits the function pointer in the table. Component_Text works the same
// way.
template <S_String Rebound_Project::*Member>
std::string Project_Text(const Rebound_Project& project)
{
    return project.*Member;
}

template <S_String R_Component::*Member>
std::string Component_Text(const R_Component& component)
{
    return component.*Member;
}

constexpr Report_Field_Def Project_Field(std::u16string_view name, std::string (*value)(const Rebound_Project&))
{
    return {name, G::Project, value, nullptr, nullptr};
}

constexpr Report_Field_Def Component_Field(std::u16string_view name, std::string (*value)(const R_Component&))
{
    return {name, G::Component, nullptr, value, nullptr};
}

constexpr Report_Field_Def Area_Field(std::u16string_view name, std::string (*value)(const R_Area&))
{
    return {name, G::Area, nullptr, nullptr, value};
}

// Holds a pointer to a member of Batch_Figures instead of a function, so one evaluation of the
// batch can serve all the batch rows of the table.
constexpr Report_Field_Def Batch_Field(std::u16string_view name, std::string Batch_Figures::*value)
{
    return {name, G::Batch, nullptr, nullptr, nullptr, value};
}

template <int Index>
std::string Reading_Text(const R_Area& area)
{
    return std::to_string(static_cast<int>(area.Readings[Index]));
}

// Leaves a figure that is not a plain number without a unit: "-.-" and ">90.0" come back
// unchanged, while "65.3" becomes "65.3 MPa".
std::string With_Unit(const std::string& figure)
{
    return figure == Not_Computed_Text || figure.starts_with('<') || figure.starts_with('>') ? figure : figure + " MPa";
}

// A null handle means that the template lacks the field. The text is an argument, so it has
// already been made when this test runs.
void Set_Text(Report_Engine& report, Report_Field* field, const std::string& gbk)
{
    if (field)
        report.Set_Field_Text(field, From_Gbk(gbk));
}

void Set_Serial(const Report_Field_Handles& handles, Report_Engine& report, int record_number)
{
    for (int i = 0; i < Report_Field_Count; ++i)
        if (Report_Field_Table[i].Group == G::Serial && handles.Handles[i])
            report.Set_Field_Integer(handles.Handles[i], record_number);
}

}  // namespace

// Row order is shared with the handle array and Report_Field_Names, so a row and its handle must
// keep the same index. Project, Component and Area rows need their function even if no template
// uses the field, because the fills call it before Set_Text tests the handle. Report_Field_Count
// must match the rows: too many do not compile, and too few leave trailing rows with an empty
// name, the Project group and a null function, which Fill_Project_Fields would call.
const std::array<Report_Field_Def, Report_Field_Count> Report_Field_Table = {{
    Project_Field(u"工程名称", Project_Text<&Rebound_Project::Project_Name>),
    Project_Field(u"工程地址", Project_Text<&Rebound_Project::Project_Address>),
    Project_Field(u"施工单位", Project_Text<&Rebound_Project::Constructor>),
    Project_Field(u"施工日期", Project_Text<&Rebound_Project::Construction_Date>),
    Project_Field(u"委托单位", Project_Text<&Rebound_Project::Agent_Unit>),
    Project_Field(u"委托日期", Project_Text<&Rebound_Project::Agent_Date>),
    Project_Field(u"设计单位", Project_Text<&Rebound_Project::Design_Unit>),
    Project_Field(u"报告日期", Project_Text<&Rebound_Project::Report_Date>),
    Project_Field(u"监理单位", Project_Text<&Rebound_Project::Supervision_Unit>),
    Project_Field(u"报告编号", Project_Text<&Rebound_Project::Report_Serial>),
    Project_Field(u"监督单位", Project_Text<&Rebound_Project::Monitor>),
    Project_Field(u"检测编号", Project_Text<&Rebound_Project::Examine_Serial>),
    Project_Field(u"混凝土生产单位", Project_Text<&Rebound_Project::Concrete_Producer>),
    Project_Field(u"检测单位", Project_Text<&Rebound_Project::Examine_Unit>),
    Project_Field(u"检测单位地址", Project_Text<&Rebound_Project::Examine_Unit_Address>),
    Project_Field(u"资质证号", Project_Text<&Rebound_Project::Unit_Certification_Serial>),
    Component_Field(u"测试人员", Component_Text<&R_Component::Tester>),
    Project_Field(u"检测环境", Project_Text<&Rebound_Project::Examine_Environment>),
    Component_Field(u"上岗证号", Component_Text<&R_Component::Certificate_Serial>),
    Project_Field(u"检测原因", Project_Text<&Rebound_Project::Examine_Reason>),
    Project_Field(u"邮编", Project_Text<&Rebound_Project::Zip_Code>),
    Component_Field(u"检测依据", Component_Text<&R_Component::Examine_Basis>),
    Project_Field(u"电话", Project_Text<&Rebound_Project::Phone_No>),
    Component_Field(u"仪器型号", Component_Text<&R_Component::Device_Type>),
    Component_Field(u"仪器编号", Component_Text<&R_Component::Device_num>),
    Project_Field(u"传真", Project_Text<&Rebound_Project::Fax_No>),
    {u"序号", G::Serial},
    Component_Field(u"构件名称", Component_Text<&R_Component::Component_Name>),
    Component_Field(u"强度等级",
                    [](const R_Component& c) { return std::string(Strength_Grade_Text(c.Strength_Grade)); }),
    Component_Field(u"检测日期", Component_Text<&R_Component::Component_Date>),
    Component_Field(u"生产日期", Component_Text<&R_Component::Produced_Date>),
    Component_Field(u"强度平均值", [](const R_Component& c) { return Report_Mean_Text(c.Strength_Avg); }),
    Component_Field(u"强度最小值", [](const R_Component& c) { return Report_Strength_Text(c.Strength_Min); }),
    Component_Field(u"强度标准差", [](const R_Component& c) { return Report_Sd_Text(c.Strength_Sd); }),
    Component_Field(u"强度推定值", [](const R_Component& c) { return Report_Strength_Text(c.Strength_E); }),
    Component_Field(u"备注信息", Component_Text<&R_Component::Bak_Info>),
    Component_Field(u"测区数", [](const R_Component& c) { return std::to_string(static_cast<int>(c.Areas_Number)); }),
    Area_Field(u"测区值", Report_Readings_Text),
    Area_Field(u"平均回弹值", [](const R_Area& a) { return Format(a.Rebound_Avg, 1); }),
    Area_Field(u"修正后强度", [](const R_Area& a) { return Report_Strength_Text(a.Strength); }),
    Batch_Field(u"批测区数", &Batch_Figures::Count),
    Batch_Field(u"批强度平均值", &Batch_Figures::Avg),
    Batch_Field(u"批强度标准差", &Batch_Figures::Sd),
    Batch_Field(u"批强度最小值", &Batch_Figures::Min),
    Batch_Field(u"批强度推定值", &Batch_Figures::E),
    Area_Field(u"R1", Reading_Text<0>),   Area_Field(u"R2", Reading_Text<1>),   Area_Field(u"R3", Reading_Text<2>),
    Area_Field(u"R4", Reading_Text<3>),   Area_Field(u"R5", Reading_Text<4>),   Area_Field(u"R6", Reading_Text<5>),
    Area_Field(u"R7", Reading_Text<6>),   Area_Field(u"R8", Reading_Text<7>),   Area_Field(u"R9", Reading_Text<8>),
    Area_Field(u"R10", Reading_Text<9>),  Area_Field(u"R11", Reading_Text<10>), Area_Field(u"R12", Reading_Text<11>),
    Area_Field(u"R13", Reading_Text<12>), Area_Field(u"R14", Reading_Text<13>), Area_Field(u"R15", Reading_Text<14>),
    Area_Field(u"R16", Reading_Text<15>),
    Component_Field(u"检测结论", Report_Conclusion_Text),
}};

Batch_Figures Report_Batch_Figures(const Rebound_Project& project)
{
    Batch_Selection batch = Select_Batch(project);
    // Starts with the count and four placeholders, so each early return below still shows how many
    // areas were selected, even when the batch has no result.
    Batch_Figures figures{std::to_string(batch.Areas.size()), Not_Computed_Text, Not_Computed_Text,
                          Not_Computed_Text, Not_Computed_Text};
    if (!batch.Carrier || batch.Areas.empty())
        return figures;
    const Batch_Result result = Evaluate_Batch(batch);
    if (result.Message)
        return figures;
    // The batch display's rules on the report's figures; a mean the display would keep from
    // before (one area) has no value of this batch.
    const Batch_Texts texts = Format_Batch(result, false);
    figures.Avg = With_Unit(texts.Avg.value_or(Not_Computed_Text));
    figures.Sd = With_Unit(texts.Sd);
    figures.Min = With_Unit(texts.Min);
    figures.E = With_Unit(texts.E);
    return figures;
}

// GBK, as every value the fill operations hand over.
std::string Report_Conclusion_Text(const R_Component& component)
{
    const std::string grade(Strength_Grade_Text(component.Strength_Grade));
    // This test comes before the one for the grade, so a component lacking both shows "-.-". The
    // empty grade must then be caught before substr(1) below, which throws on an empty string.
    if (!Is_Computed(component.Strength_E))
        return Not_Computed_Text;
    if (grade.empty())
        return Utf8_To_Gbk("未给出设计强度等级");
    // Outside the curve's range the estimate is known only as a bound such as ">90.0", so it is
    // quoted in the text and not compared with the grade.
    if (Range_Of(component.Strength_E) != Strength_Range::Within)
        return Utf8_To_Gbk("超出测强曲线范围（" + Report_Strength_Text(component.Strength_E) + "），不能判定是否满足 " +
                           grade + " 要求");
    // As printed: a client compares the figure on the page with the grade.
    const double printed = std::stod(Format_Fixed(component.Strength_E, 1));
    // Drops the leading letter, so "C70" gives 70. An estimate of 69.96 is printed as "70.0" and
    // meets C70, while 69.94 is printed as "69.9" and does not.
    const double required = std::stod(grade.substr(1));
    return Utf8_To_Gbk((printed >= required ? "满足设计强度等级 " : "不满足设计强度等级 ") + grade + " 要求");
}

std::string Report_Strength_Text(float value)
{
    // Zero has to be caught first, or it would fall through to "<60.1" and read as a measured low
    // strength. A value equal to either limit is printed as a number.
    if (!Is_Computed(value))
        return Not_Computed_Text;
    const double v = value;
    if (v > Strength_Upper_Limit)
        return ">90.0";
    if (v >= Strength_Lower_Limit)
        return Format(v, 1, " MPa");
    return "<60.1";   // also NaN, for which both comparisons fail
}

std::string Report_Mean_Text(float value)
{
    return value == 0.0f ? "-.-" : Format(value, 1, " MPa");
}

// Only an exact zero counts as missing: a deviation of 0.004 is printed as "0.00 MPa", not as
// "-.-".
std::string Report_Sd_Text(float value)
{
    return value == 0.0f ? "-.-" : Format(value, 2, " MPa");
}

std::string Report_Readings_Text(const R_Area& area)
{
    std::string text;
    // The space goes before each reading, so the text also begins with one: 45 and 47 give " 45
    // 47".
    for (const std::uint8_t reading : area.Readings)
        text += " " + std::to_string(static_cast<int>(reading));
    return text;
}

QStringList Report_Field_Names()
{
    QStringList names;
    for (const Report_Field_Def& field : Report_Field_Table)
        names << QString::fromStdU16String(std::u16string(field.Name));
    return names;
}

// Must follow Fill_Component_Fields when both work on one record, since that fill writes a number
// into the same field. An empty text leaves the cell blank where an integer would show a digit.
void Clear_Serial(const Report_Field_Handles& handles, Report_Engine& report)
{
    for (int i = 0; i < Report_Field_Count; ++i)
        if (Report_Field_Table[i].Group == G::Serial && handles.Handles[i])
            report.Set_Field_Text(handles.Handles[i], QString());
}

bool Bind_Report_Fields(Report_Field_Handles& handles, Report_Engine* report)
{
    if (!report)
        return false;
    // The engine owns the handles; the previous ones are simply replaced.
    const QStringList names = Report_Field_Names();
    // FieldByName gives null for a name the template lacks, and storing that null also removes a
    // handle left from the previous template.
    for (int i = 0; i < Report_Field_Count; ++i)
        handles.Handles[i] = report->FieldByName(names[i]);
    return true;
}

void Fill_Project_Fields(const Report_Field_Handles& handles, Report_Engine& report, const Rebound_Project& project)
{
    // Filled at the first batch field that has a handle and reused for the rest, so a template
    // without batch fields never pays for the evaluation.
    std::optional<Batch_Figures> batch;
    for (int i = 0; i < Report_Field_Count; ++i) {
        const Report_Field_Def& field = Report_Field_Table[i];
        if (field.Group == G::Project) {
            Set_Text(report, handles.Handles[i], field.Of_Project(project));
        } else if (field.Group == G::Batch && handles.Handles[i]) {
            if (!batch)
                batch = Report_Batch_Figures(project);
            Set_Text(report, handles.Handles[i], (*batch).*field.Of_Batch);
        }
    }
}

void Fill_Component_Fields(const Report_Field_Handles& handles, Report_Engine& report,
                           const R_Component* component, int record_number)
{
    // An unchecked component leaves the record untouched, its serial number included. The
    // component report passes the list position plus one, so with the second of three components
    // unchecked the numbers set are 1 and 3.
    if (!component || !component->Is_Checked())
        return;
    Set_Serial(handles, report, record_number);
    for (int i = 0; i < Report_Field_Count; ++i)
        if (Report_Field_Table[i].Group == G::Component)
            Set_Text(report, handles.Handles[i], Report_Field_Table[i].Of_Component(*component));
}

void Fill_Area_Fields(const Report_Field_Handles& handles, Report_Engine& report, const R_Component* component,
                      int area_number)
{
    // Area numbers start at 1, so number 1 reads Areas[0]. The test against Max_Areas still holds
    // the index down when the stored Areas_Number is larger than that.
    if (!component || area_number < 1 || area_number > static_cast<int>(component->Areas_Number) ||
        area_number > Max_Areas)
        return;
    const R_Area& area = component->Areas[area_number - 1];
    // In an area report the serial number is the area's own number. For the first area the
    // component fill sets it again, also to 1, so the order of the two does not matter.
    Set_Serial(handles, report, area_number);
    for (int i = 0; i < Report_Field_Count; ++i)
        if (Report_Field_Table[i].Group == G::Area)
            Set_Text(report, handles.Handles[i], Report_Field_Table[i].Of_Area(area));
}
