// The result tables as the window shows the figures, their CSV form (BOM, RFC 4180, CRLF, points
// whatever the locale) and the workbook (sheets, bold frozen header, numbers as numbers), and
// failures that leave the old file whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "codec/gbk_codec.h"
#include "evaluation/component_evaluation.h"
#include "export/csv_export.h"
#include "export/result_export.h"
#include "export/result_tables.h"
#include "model/rebound_project.h"
#include "tests/export/export_fixture.h"
#include "tests/export/export_test_support.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/test_environment.h"

namespace fs = std::filesystem;

namespace {

TEST_F(Export_Test, Component_Rows_Show_The_Panel_Figures_With_Their_Numbers_Beside)
{
    const std::vector<std::string> lines = Lines(Csv_Of(Component_Table(Project)));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark";
    EXPECT_EQ(lines[0].substr(3), "序号,构件名称,检测日期,生产日期,强度等级,测区数,强度平均值,强度平均值(数值),"
                                  "强度最小值,强度最小值(数值),强度标准差,强度标准差(数值),强度推定值,"
                                  "强度推定值(数值),检测依据,仪器型号,仪器编号,测试人员,上岗证号,备注,选中");
    // Cells 6..13: the four figures, text then number.
    auto figures = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string cell; std::getline(in, cell, ',');)
            cells.push_back(cell);
        return std::vector<std::string>(cells.begin() + 6, cells.begin() + 14);
    };
    EXPECT_EQ(lines[1].substr(0, 29), "1,梁1,2024-03-07,2023-01-02,") << "检测日期, then 生产日期";
    // Beside each text the stored value itself, unrounded, so a filter on the number tells the truth.
    EXPECT_EQ(figures(lines[1]),
              (std::vector<std::string>{"69.7", "69.68178", "66.7", "66.731445", "4.17", "4.1723413", "66.7", "66.731445"}));
    EXPECT_TRUE(lines[1].ends_with(",1")) << "checked";
    // Not evaluated: "-.-" for every result of 0, with no number beside it.
    EXPECT_EQ(lines[2].substr(0, 8), "2,\"A,B\",");
    EXPECT_NE(lines[2].find(",-.-,,-.-,,-.-,,-.-,,"), std::string::npos) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(",0"));
    // Below the range: the text says so, the number beside is the value itself.
    EXPECT_NE(lines[3].find(",<60.1,"), std::string::npos);
}

TEST_F(Export_Test, Csv_Quotes_As_Rfc_4180_Asks)
{
    const std::string csv = Csv_Of(Component_Table(Project));
    // The remark holds quotes and a line break: quoted, quotes doubled, the line break kept inside.
    EXPECT_NE(csv.find(",\"说\"\"明\"\"\n第二行\","), std::string::npos);
    EXPECT_NE(csv.find(",\"A,B\","), std::string::npos);
    // A lone CR ends a record for many readers: quoted as well.
    Project.Get_Component(0)->Tester = "a\rb";
    EXPECT_NE(Csv_Of(Component_Table(Project)).find(",\"a\rb\","), std::string::npos);
    EXPECT_EQ(csv.find(",\"梁1\","), std::string::npos) << "a plain field is not quoted";
}

TEST_F(Export_Test, Area_Rows_Carry_Readings_Mean_And_Strength_With_Points_In_Any_Locale)
{
    const Decimal_Comma_Locale comma;
    const std::vector<std::string> lines = Lines(Csv_Of(Area_Table(Project)));
    ASSERT_EQ(lines.size(), 1u + 2 + 1 + 1);
    EXPECT_EQ(lines[0].substr(3, 26), "构件名称,测区号,1,2");
    EXPECT_TRUE(lines[0].ends_with(",16,平均回弹,平均回弹(数值),换算强度,换算强度(数值)"));
    EXPECT_EQ(lines[2], "梁1,2,44,44,44,44,44,44,44,44,44,44,44,44,44,44,44,44,44.0,44.000004,72.6,72.6321");
    EXPECT_TRUE(lines[4].ends_with(",20.0,20.000006,<60.1,36.034203")) << lines[4];
}

TEST_F(Export_Test, Workbook_Holds_Both_Sheets_Bold_Frozen_Header_And_Numbers_As_Numbers)
{
    const fs::path file = Dir / "结果.xlsx";
    ASSERT_TRUE(Export_Results(Project, file, Export_Format::Xlsx).Written);
    const std::string book = Unzip(file, "xl/workbook.xml");
    EXPECT_NE(book.find("name=\"构件\""), std::string::npos) << book;
    EXPECT_NE(book.find("name=\"测区\""), std::string::npos);
    const std::string components = Unzip(file, "xl/worksheets/sheet1.xml");
    EXPECT_NE(components.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
              std::string::npos)
        << "the header row frozen, the rows scrolling below it";
    EXPECT_NE(components.find("<is><t>强度推定值(数值)</t></is>"), std::string::npos);
    // A number cell holding the stored value (Excel shows 15 digits of it: 66.731445).
    EXPECT_NE(components.find("<c r=\"N2\"><v>66.73144"), std::string::npos) << components.substr(0, 3000);
    EXPECT_NE(components.find("<c r=\"M2\" t=\"inlineStr\"><is><t>66.7</t></is></c>"), std::string::npos)
        << "the shown text";
    EXPECT_NE(components.find("<t>&lt;60.1</t>"), std::string::npos);
    // The header's style is bold; the widest Chinese title fits its column.
    EXPECT_NE(Unzip(file, "xl/styles.xml").find("<b/>"), std::string::npos);
    EXPECT_NE(components.find("<col min=\"8\" max=\"8\" width=\"18."), std::string::npos) << "强度平均值(数值)";
    const std::string areas = Unzip(file, "xl/worksheets/sheet2.xml");
    EXPECT_NE(areas.find("<c r=\"C3\"><v>44</v></c>"), std::string::npos) << "a reading";
}

TEST_F(Export_Test, Failed_Exports_Leave_The_Old_File_And_No_Work_Files)
{
    // The workbook's work folder goes under the temporary folder: one of this test's own, so
    // other tests running at the same time do not count.
    const fs::path temporary = Dir / "tmp";
    fs::create_directories(temporary);
    const char* variable = Temporary_Folder_Variable();
    const char* previous = std::getenv(variable);
    const std::optional<std::string> previous_value = previous ? std::optional<std::string>(previous) : std::nullopt;
    Set_Environment(variable, temporary.string());
    for (const Export_Format format : {Export_Format::Csv, Export_Format::Xlsx}) {
        EXPECT_FALSE(Export_Results(Project, Dir / "missing" / "out", format).Written) << "no such folder";
        // A folder in the way of the file: it stays a folder.
        fs::create_directories(Dir / "taken");
        EXPECT_FALSE(Export_Results(Project, Dir / "taken", format).Written);
        EXPECT_TRUE(fs::is_directory(Dir / "taken"));
    }
    EXPECT_TRUE(fs::is_empty(temporary)) << "no work folder left behind";
    // No work folder to be had: the workbook fails before anything touches the old file.
    std::ofstream(Dir / "old.xlsx") << "old";
    Set_Environment(variable, (Dir / "none").string());
    EXPECT_FALSE(Export_Results(Project, Dir / "old.xlsx", Export_Format::Xlsx).Written);
    EXPECT_EQ(Read(Dir / "old.xlsx"), "old");
    Set_Environment(variable, previous_value);
    EXPECT_FALSE(fs::exists(Dir / "missing"));
}

TEST(Export_Format_Of, Chooses_By_Extension_In_Any_Case)
{
    EXPECT_EQ(Export_Format_Of("a/b.CSV"), Export_Format::Csv);
    EXPECT_EQ(Export_Format_Of("b.xlsx"), Export_Format::Xlsx);
    EXPECT_EQ(Export_Format_Of("b.Xlsx"), Export_Format::Xlsx);
    EXPECT_FALSE(Export_Format_Of("b.xls"));
    EXPECT_FALSE(Export_Format_Of("csv"));
}

}  // namespace
