// Exports of hostile or outsized data: a typed text a spreadsheet would run as a formula stays
// text in CSV, numbers in a workbook are XML numbers in any locale, an area table longer than a
// sheet goes on in further sheets, a text longer than a cell is cut with a mark and a warning,
// and a failed workbook says why.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "codec/gbk_codec.h"
#include "evaluation/component_evaluation.h"
#include "export/csv_export.h"
#include "export/result_export.h"
#include "export/result_tables.h"
#include "export/xlsx_export.h"
#include "model/rebound_project.h"
#include "tests/export/export_safety_fixture.h"
#include "tests/export/export_test_support.h"
#include "tests/support/decimal_comma_locale.h"

namespace fs = std::filesystem;

namespace {

TEST_F(Export_Safety, Csv_Keeps_Typed_Formulas_As_Text_And_The_Program_Figures_As_They_Are)
{
    struct Case {
        const char* name;
        const char* field;   // as the CSV holds it
    } const cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+2", "'+1+2"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"梁=1", "梁=1"},   // only a leading sign makes a formula
    };
    for (const Case& c : cases)
        Add(c.name).Bak_Info = "";
    // Not evaluated: the program's own "-.-" begins with "-" and stays as it is.
    Project.Add_Component();
    std::ostringstream out;
    ASSERT_TRUE(Write_Csv(out, Component_Table(Project)));
    const std::string csv = out.str();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(csv.find("\r\n" + std::to_string(i + 1) + "," + cases[i].field + ","), std::string::npos)
            << cases[i].name;
    EXPECT_NE(csv.find(",-.-,,-.-,,-.-,,-.-,,"), std::string::npos) << "the program's figures unchanged";
}

TEST_F(Export_Safety, Workbook_Numbers_Have_A_Decimal_Point_Under_A_Decimal_Comma_Locale)
{
    Add("梁1", 2);
    const Decimal_Comma_Locale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no decimal-comma locale to test under";
    const fs::path file = Dir / "comma.xlsx";
    ASSERT_TRUE(Export_Results(Project, file, Export_Format::Xlsx).Written);
    const std::string components = Unzip(file, "xl/worksheets/sheet1.xml");
    const std::string areas = Unzip(file, "xl/worksheets/sheet2.xml");
    // Every number cell a number of the XML: no comma, and the fractions with a point.
    int fractions = 0;
    for (std::size_t at = 0; (at = components.find("<v>", at)) != std::string::npos; ++at) {
        const std::string value = components.substr(at + 3, components.find("</v>", at) - at - 3);
        EXPECT_EQ(value.find(','), std::string::npos) << value;
        fractions += value.find('.') != std::string::npos;
    }
    EXPECT_GE(fractions, 4) << "the four strengths";
    EXPECT_NE(components.find("width=\"18."), std::string::npos) << "widths too";
    EXPECT_NE(areas.find("<v>41.0000"), std::string::npos) << areas.substr(0, 2000);
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",") << "the user's locale back afterwards";
}

TEST_F(Export_Safety, An_Area_Table_Longer_Than_A_Sheet_Goes_On_In_Further_Sheets)
{
    Add("梁1", 5);
    Add("柱2", 2);
    const fs::path file = Dir / "long.xlsx";
    // Four rows a sheet: the header and three areas; seven areas take three sheets.
    const Export_Outcome outcome = Export_Xlsx(file, {Area_Table(Project)}, {4, 32'767});
    ASSERT_TRUE(outcome.Written) << outcome.Reason;
    const std::string book = Unzip(file, "xl/workbook.xml");
    EXPECT_NE(book.find("name=\"测区\""), std::string::npos);
    EXPECT_NE(book.find("name=\"测区 (2)\""), std::string::npos);
    EXPECT_NE(book.find("name=\"测区 (3)\""), std::string::npos);
    EXPECT_EQ(book.find("name=\"测区 (4)\""), std::string::npos);
    const std::string second = Unzip(file, "xl/worksheets/sheet2.xml");
    EXPECT_NE(second.find("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>构件名称</t>"), std::string::npos)
        << "each sheet has the header";
    EXPECT_NE(second.find("<c r=\"B2\"><v>4</v></c>"), std::string::npos) << "area 4 of 梁1 opens sheet 2";
    const std::string third = Unzip(file, "xl/worksheets/sheet3.xml");
    EXPECT_NE(third.find("<is><t>柱2</t></is></c><c r=\"B2\"><v>2</v></c>"), std::string::npos);
    EXPECT_EQ(third.find("r=\"A3\""), std::string::npos) << "nothing more";
}

TEST_F(Export_Safety, A_Text_Longer_Than_A_Cell_Is_Cut_With_A_Mark_And_Named_In_A_Warning)
{
    R_Component& long_remark = Add("梁1", 2);
    long_remark.Bak_Info = std::string(40'000, 'x');
    Add("柱2");
    const fs::path file = Dir / "cut.xlsx";
    const Export_Outcome outcome = Export_Results(Project, file, Export_Format::Xlsx);
    ASSERT_TRUE(outcome.Written) << outcome.Reason;
    ASSERT_EQ(outcome.Warnings.size(), 1u);
    EXPECT_NE(outcome.Warnings[0].find("构件[梁1]的“备注”超过32767个字符"), std::string::npos) << outcome.Warnings[0];
    const std::string components = Unzip(file, "xl/worksheets/sheet1.xml");
    const std::string cut = std::string(32'767 - 6, 'x') + Cut_Text_Mark + "</t>";
    EXPECT_NE(components.find("<t>" + cut), std::string::npos) << "cut at the cell's limit, the mark last";
    EXPECT_NE(components.find("<t>柱2</t>"), std::string::npos) << "the rows after it written";
    // A long name repeats on every area row: one warning for it, and the CSV keeps it whole.
    long_remark.Component_Name = std::string(33'000, 'n');
    const Export_Outcome named = Export_Results(Project, Dir / "name.xlsx", Export_Format::Xlsx);
    ASSERT_TRUE(named.Written);
    EXPECT_EQ(named.Warnings.size(), 3u) << "the name in either sheet and the remark";
    EXPECT_TRUE(Export_Results(Project, Dir / "whole.csv", Export_Format::Csv).Written);
    EXPECT_NE(Read(Dir / "whole.csv").find(std::string(40'000, 'x')), std::string::npos);
}

TEST_F(Export_Safety, A_Failed_Export_Says_Why_When_The_File_System_Shows_It)
{
    Add("梁1");
    fs::create_directories(Dir / "taken.csv");
    for (const Export_Format format : {Export_Format::Csv, Export_Format::Xlsx}) {
        EXPECT_EQ(Export_Results(Project, Dir / "missing" / "a", format).Reason, "文件夹不存在");
        EXPECT_EQ(Export_Results(Project, Dir / "taken.csv", format).Reason, "同名文件夹已存在");
    }
}

}  // namespace
