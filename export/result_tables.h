#pragma once
// The results of a project as two tables for spreadsheets: one row per component and one row per
// test area. Every figure comes twice: the text the window shows ("<60.1", "-.-" included) and,
// in the column beside it, the stored value itself, unrounded, so a filter on it tells the truth
// (empty where the window shows "-.-"). Texts are UTF-8. Rows are produced one at a time, so a writer streams a
// table of any size without holding it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Rebound_Project;

struct Result_Cell {
    std::string Text;               // a text cell, or empty
    std::optional<double> Number;   // set: a numeric cell (Text is then unused)
    bool Typed = false;             // a text the user typed (names, dates, remarks), not the program's own
};
using Result_Row = std::vector<Result_Cell>;
using Result_Row_Sink = std::function<void(const Result_Row&)>;

struct Result_Column {
    std::string_view Title;
    double Width;   // the widest value expected, in digit widths (a Chinese character is two)
};

struct Result_Table {
    std::string_view Name;              // the sheet name
    std::vector<Result_Column> Columns;
    std::size_t Name_Column = 0;        // the column holding the component's name, for messages
    std::function<void(const Result_Row_Sink&)> For_Each_Row;   // the rows in order, after the header
};

// 序号, 构件名称, 检测日期, 生产日期, 强度等级, 测区数, the four strengths (each with its number),
// 检测依据, 仪器型号, 仪器编号, 测试人员, 上岗证号, 备注, 选中 (1 or 0). Sheet "构件".
Result_Table Component_Table(const Rebound_Project& project);
// 构件名称, 测区号, the 16 readings, 平均回弹 and 换算强度 (each with its number). Sheet "测区".
Result_Table Area_Table(const Rebound_Project& project);
