/*
 * Builds the two result tables as column lists plus a row generator. Nothing is formatted until a
 * writer calls For_Each_Row; the generator then walks the project's components and hands each
 * finished row to the sink. The generators hold the project by reference, so it must outlive the
 * table. Cells must be pushed in the order of the column titles, since nothing but position links
 * them.
 */
#include "export/result_tables.h"

#include <charconv>
#include <cmath>
#include <string>

#include "codec/gbk_codec.h"
#include "evaluation/strength_display.h"
#include "evaluation/strength_engine.h"
#include "model/rebound_project.h"
#include "model/strength_grade.h"

namespace {

// Component texts hold up to about eight Chinese characters; figures are short.
constexpr double Text_Width = 16, Figure_Width = 6, Number_Width = 6, Reading_Width = 3;

// Stored texts are GBK and end at their first NUL, as the window shows them.
Result_Cell Text_Cell(const S_String& gbk)
{
    // The final true marks the text as typed, which is what makes the CSV writer guard it against
    // being read as a formula.
    return {Gbk_To_Utf8(gbk.c_str()), std::nullopt, true};
}

Result_Cell Number_Cell(double value)
{
    return {{}, value};
}

// The number beside a figure's text: the stored single-precision value itself, as the shortest
// decimal that reads back as that value (60.078 stays 60.078 beside "<60.1", not 60.1); none for
// "-.-" and for a value that is no number.
std::optional<double> Figure_Number(const std::string& shown, float value)
{
    if (shown == "-.-" || !std::isfinite(value))
        return std::nullopt;
    // Going through text drops the digits that plain widening would add: 0.1F widened directly
    // prints as 0.10000000149011612, while this route gives 0.1. The float overload of to_chars
    // picks digits for single precision, and from_chars then reads them as a double.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    double number = 0;
    std::from_chars(digits, end, number);
    return number;
}

// Adds two cells, so each call must match a pair of columns: the shown text, then its number.
void Add_Figure(Result_Row& row, std::string shown, float value)
{
    // The number has to be worked out first, because the next line moves the text away.
    const std::optional<double> number = Figure_Number(shown, value);
    row.push_back({std::move(shown), std::nullopt});
    row.push_back({{}, number});
}

}  // namespace

Result_Table Component_Table(const Rebound_Project& project)
{
    Result_Table table;
    table.Name = "构件";
    // Column 0 holds the running number here, so the name is in column 1. Area_Table starts with
    // the name and keeps the default 0.
    table.Name_Column = 1;
    // The 21 titles match the 21 cells pushed below: six leading cells, four figures of two cells
    // each, six typed texts and the check mark.
    table.Columns = {{"序号", 5},           {"构件名称", Text_Width},      {"检测日期", 10},
                     {"生产日期", 10},       {"强度等级", 4},               {"测区数", 3},
                     {"强度平均值", Figure_Width}, {"强度平均值(数值)", Figure_Width},
                     {"强度最小值", Figure_Width}, {"强度最小值(数值)", Figure_Width},
                     {"强度标准差", Figure_Width}, {"强度标准差(数值)", Figure_Width},
                     {"强度推定值", Figure_Width}, {"强度推定值(数值)", Figure_Width},
                     {"检测依据", Text_Width},      {"仪器型号", Text_Width},      {"仪器编号", Text_Width},
                     {"测试人员", Text_Width},              {"上岗证号", Text_Width},      {"备注", 30},
                     {"选中", 1}};
    table.For_Each_Row = [&project](const Result_Row_Sink& sink) {
        // One row object is refilled for every component, so a sink that wants to keep a row must
        // copy it.
        Result_Row row;
        for (unsigned i = 0; i < project.Component_Count(); ++i) {
            const R_Component& c = *project.Get_Component(static_cast<int>(i));
            row.clear();
            row.push_back(Number_Cell(i + 1));
            row.push_back(Text_Cell(c.Component_Name));
            row.push_back(Text_Cell(c.Component_Date));
            row.push_back(Text_Cell(c.Produced_Date));
            // The grade's text comes from the program, so it is not marked as typed.
            row.push_back({std::string(Strength_Grade_Text(c.Strength_Grade)), std::nullopt});
            row.push_back(Number_Cell(c.Area_Count()));
            // As the component panel shows them, with the same rounding offset.
            Add_Figure(row, Format_Result(c.Strength_Avg, 1), c.Strength_Avg);
            Add_Figure(row, Format_Strength(c.Strength_Min, true), c.Strength_Min);
            Add_Figure(row, Format_Result(c.Strength_Sd, 2), c.Strength_Sd);
            Add_Figure(row, Format_Strength(c.Strength_E, true), c.Strength_E);
            row.push_back(Text_Cell(c.Examine_Basis));
            row.push_back(Text_Cell(c.Device_Type));
            row.push_back(Text_Cell(c.Device_num));
            row.push_back(Text_Cell(c.Tester));
            row.push_back(Text_Cell(c.Certificate_Serial));
            row.push_back(Text_Cell(c.Bak_Info));
            row.push_back(Number_Cell(c.Is_Checked() ? 1 : 0));
            sink(row);
        }
    };
    return table;
}

Result_Table Area_Table(const Rebound_Project& project)
{
    Result_Table table;
    table.Name = "测区";
    static const char* const reading_titles[Readings_Per_Area] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                                  "9", "10", "11", "12", "13", "14", "15", "16"};
    // Two leading columns, sixteen readings and two figures of two columns each make 22, the
    // number of cells each row pushes.
    table.Columns = {{"构件名称", Text_Width}, {"测区号", 3}};
    for (const char* title : reading_titles)
        table.Columns.push_back({title, Reading_Width});
    table.Columns.insert(table.Columns.end(), {{"平均回弹", Number_Width},
                                               {"平均回弹(数值)", Figure_Width},
                                               {"换算强度", Number_Width},
                                               {"换算强度(数值)", Figure_Width}});
    table.For_Each_Row = [&project](const Result_Row_Sink& sink) {
        Result_Row row;
        for (unsigned i = 0; i < project.Component_Count(); ++i) {
            const R_Component& c = *project.Get_Component(static_cast<int>(i));
            // Converted from GBK once per component and then copied into each of its area rows.
            const Result_Cell name = Text_Cell(c.Component_Name);
            // The second test caps the walk at Max_Areas even if the component reports a larger
            // count. A component without areas adds no rows.
            for (unsigned slot = 0; slot < c.Area_Count() && slot < static_cast<unsigned>(Max_Areas); ++slot) {
                const R_Area& area = c.Areas[slot];
                row.clear();
                row.push_back(name);
                row.push_back(Number_Cell(slot + 1));
                // Readings go out in stored order, including the six that the mean rebound drops.
                for (const std::uint8_t reading : area.Readings)
                    row.push_back(Number_Cell(reading));
                // As the areas grid shows them: no rounding offset there.
                Add_Figure(row, Format_Fixed(area.Rebound_Avg, 1), area.Rebound_Avg);
                Add_Figure(row, Format_Strength(area.Strength, false), area.Strength);
                sink(row);
            }
        }
    };
    return table;
}
