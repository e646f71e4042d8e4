#pragma once
// The settings tests' scratch application directory and the GBK names of the settings file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "settings/rebound_tester_config.h"

// A number of this test process, so that test programs running at the same time use other folders.
inline std::string Process_Number()
{
    static const std::string number = std::to_string(std::random_device{}());
    return number;
}

namespace fs = std::filesystem;


// GBK bytes of the names in the file; note 版 (B0E6) against 板 (B0E5).
inline const std::string Section = "\xCF\xB5\xCD\xB3\xC9\xE8\xD6\xC3";       // 系统设置
inline const std::string Area_Key = "\xB2\xE2\xC7\xF8\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE6";   // 测区打印模版
inline const std::string Component_Key = "\xB9\xB9\xBC\xFE\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE5";   // 构件打印模板
inline const std::string Choice_Key = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE5";    // 默认模板
inline const std::string Header_Key = "\xD2\xB3\xC3\xBC";                    // 页眉
inline const std::string Footer_Key = "\xD2\xB3\xBD\xC5";                    // 页脚
inline const std::string Default_Name = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE6";  // 默认模版

class Config_File : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("corvane_settings_" + Process_Number() + "_" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);   // the permission cases run as nobody
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / "Setting" / "Config.ini"; }

    std::vector<std::string> Setting_Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "Setting"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void Write(const std::string& bytes) const
    {
        fs::create_directories(dir / "Setting");
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    std::string Read() const
    {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path dir;
    Rebound_Tester_Config config;
};

