#pragma once
// The export tests' project: an evaluated beam, a component not evaluated with an awkward remark,
// one below the curve's range; and a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "codec/gbk_codec.h"
#include "evaluation/component_evaluation.h"
#include "export/csv_export.h"
#include "export/result_tables.h"
#include "model/rebound_project.h"

inline void Set_Readings(R_Area& area, int value)
{
    for (auto& reading : area.Readings)
        reading = static_cast<std::uint8_t>(value);
}

// 梁1: two areas, evaluated; "A,B": not evaluated, a remark with a quote and a line break;
// 低: evaluated below the curve's range.
inline void Fill(Rebound_Project& project)
{
    R_Component* beam = project.Add_Component();
    beam->Component_Name = Utf8_To_Gbk("梁1");
    beam->Component_Date = "2024-03-07";
    beam->Produced_Date = "2023-01-02";
    beam->Add_Area();
    Set_Readings(beam->Areas[0], 40);
    Set_Readings(beam->Areas[1], 44);
    beam->Set_Checked(true);
    ASSERT_FALSE(Evaluate_Single_Component(*beam));

    R_Component* odd = project.Add_Component();
    odd->Component_Name = "A,B";
    odd->Bak_Info = Utf8_To_Gbk("说\"明\"\n第二行");
    Set_Readings(odd->Areas[0], 41);

    R_Component* low = project.Add_Component();
    low->Component_Name = Utf8_To_Gbk("低");
    Set_Readings(low->Areas[0], 20);
    ASSERT_FALSE(Evaluate_Single_Component(*low));
}

inline std::string Csv_Of(const Result_Table& table)
{
    std::ostringstream out;
    EXPECT_TRUE(Write_Csv(out, table));
    return out.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class Export_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(Project);
        Dir = std::filesystem::temp_directory_path() / ("corvane-export-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    Rebound_Project Project;
    std::filesystem::path Dir;
};
