#pragma once
// The hostile-data export tests' project, made of evaluated components, and a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "codec/gbk_codec.h"
#include "evaluation/component_evaluation.h"
#include "model/rebound_project.h"

class Export_Safety : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = std::filesystem::temp_directory_path() / ("corvane-export-safety-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // One component with the given name and areas readings 40, 41, …, evaluated.
    R_Component& Add(const std::string& utf8_name, int areas = 1)
    {
        R_Component& component = *Project.Add_Component();
        component.Component_Name = Utf8_To_Gbk(utf8_name);
        for (int i = 0; i < areas; ++i) {
            if (i > 0)
                component.Add_Area();
            for (auto& reading : component.Areas[i].Readings)
                reading = static_cast<std::uint8_t>(40 + i);
        }
        EXPECT_FALSE(Evaluate_Single_Component(component));
        return component;
    }
    Rebound_Project Project;
    std::filesystem::path Dir;
};
