/*
 * Gives a test its own folder and a fixed date, and clears both away when it ends. Load_Bytes
 * writes an image into that folder and loads it from there, while Saved_Bytes saves a project to
 * memory. Fill_Sample builds a project with awkward values and Expect_Same compares two projects
 * field by field, floats by their bits, so that saving and loading again can be checked for an
 * exact result.
 */
#pragma once
// Shared helpers of the project-file tests: a scratch folder, byte images of saved projects and
// a sample project with every field set.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <random>

#include "model/date_text.h"
#include "model/rebound_project.h"

class Project_File : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any project is built, because default names and dates are taken from
        // today's date.
        Pin_Today("2024-03-07");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps runs at the same time apart, and the test name tells which test
        // a leftover folder belongs to.
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvane-model-" + std::to_string(std::random_device{}()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        Pin_Today(std::nullopt);
        std::error_code error;
        // A test may have taken away rights on the folder, and without them the removal below
        // could fail. The error argument keeps both calls from throwing during clean-up.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder_, error);
    }

    const std::filesystem::path& Folder() const { return folder_; }

    static std::string Saved_Bytes(const Rebound_Project& project)
    {
        std::ostringstream out;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(project.Save(out));
        return out.str();
    }

    static std::string Read_File(const std::filesystem::path& file)
    {
        // Binary mode, so that no platform changes line ends or stops at a control character.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void Write_File(const std::filesystem::path& file, const std::string& bytes)
    {
        // Truncates, so a shorter image leaves no bytes of an earlier file at its end.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Writes by size, because the images contain zero bytes.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Loads through a real file, as the open command does.
    bool Load_Bytes(Rebound_Project& project, const std::string& bytes)
    {
        const auto file = folder_ / "input.prj";
        Write_File(file, bytes);
        return project.Load(file);
    }

    // Every header text set (fields 16 and 17 too), and components with differing fields,
    // area counts, checks and unusual float bit patterns.
    static void Fill_Sample(Rebound_Project& project, int components)
    {
        int n = 0;
        // Numbers the texts from H0, so two swapped fields differ. The two bytes at the end are
        // outside ASCII and must come through unchanged.
        for (auto text : Rebound_Project::Header_Texts)
            project.*text = "H" + std::to_string(n++) + "\xB2\xE2";
        for (int c = 0; c < components; ++c) {
            R_Component* component = project.Add_Component();
            component->Component_Name = "C" + std::to_string(c);
            // 300 bytes make the length larger than one byte can hold: 0x12C is stored as 2C 01 00
            // 00.
            component->Bak_Info = std::string(300, static_cast<char>('a' + c));
            component->Device_num = "N" + std::to_string(c);
            component->Tester = "\xD5\xC5\xC8\xFD";
            component->Certificate_Serial = "S" + std::to_string(c);
            component->Strength_Grade = static_cast<std::uint32_t>(c % 7);
            component->Strength_Avg = 60.5f + c;
            // Only component 1 gets the NaN and only component 2 the negative zero, so a sample
            // needs at least three components to cover both.
            component->Strength_Min = c == 1 ? std::nanf("123") : 55.25f;
            component->Strength_Sd = c == 2 ? -0.0f : 1.125f * c;
            component->Strength_E = 1e-40f;   // subnormal
            component->Set_Checked(c % 2 == 1);
            // The targets are 3, 18, 33 and 48 areas. Component 4 would want 63, so the loop ends
            // at 50, when Add_Area returns false.
            while (component->Area_Count() < static_cast<unsigned>(3 + 15 * c) && component->Add_Area()) {
            }
            for (unsigned a = 0; a < component->Area_Count(); ++a) {
                R_Area& area = component->Areas[a];
                // Neighbouring readings, areas and components differ by one, so a shift by one
                // place changes the values.
                for (int r = 0; r < Readings_Per_Area; ++r)
                    area.Readings[r] = static_cast<std::uint8_t>(20 + a + r + c);
                area.Rebound_Avg = 40.0f + a * 0.1f;
                area.Strength = 61.0f + a;
            }
        }
    }

    // Copies the bytes, since reading a float through an integer pointer is undefined in C++.
    static std::uint32_t Bits(float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits;
    }

    static void Expect_Same(const Rebound_Project& a, const Rebound_Project& b)
    {
        for (auto text : Rebound_Project::Header_Texts)
            EXPECT_EQ(a.*text, b.*text);
        // ASSERT stops here when the counts differ, because the loop would otherwise ask b for
        // components it does not have. It leaves only this function, and the calling test goes on.
        ASSERT_EQ(a.Component_Count(), b.Component_Count());
        for (unsigned c = 0; c < a.Component_Count(); ++c) {
            const R_Component& x = *a.Get_Component(static_cast<int>(c));
            const R_Component& y = *b.Get_Component(static_cast<int>(c));
            for (auto text : {&R_Component::Component_Name, &R_Component::Component_Date,
                              &R_Component::Produced_Date, &R_Component::Bak_Info,
                              &R_Component::Device_Type, &R_Component::Device_num, &R_Component::Tester,
                              &R_Component::Certificate_Serial, &R_Component::Examine_Basis})
                EXPECT_EQ(x.*text, y.*text);
            // Comparing as floats would call equal NaNs different and take -0.0 for 0.0; the bits
            // do neither.
            EXPECT_EQ(Bits(x.Strength_Avg), Bits(y.Strength_Avg));
            EXPECT_EQ(Bits(x.Strength_Min), Bits(y.Strength_Min));
            EXPECT_EQ(Bits(x.Strength_Sd), Bits(y.Strength_Sd));
            EXPECT_EQ(Bits(x.Strength_E), Bits(y.Strength_E));
            EXPECT_EQ(x.Strength_Grade, y.Strength_Grade);
            EXPECT_EQ(x.Checked, y.Checked);
            // The counts must agree before the areas are compared. Slots beyond the count are left
            // out, since they may hold old values that are not part of the project.
            ASSERT_EQ(x.Area_Count(), y.Area_Count());
            for (unsigned i = 0; i < x.Area_Count(); ++i) {
                EXPECT_EQ(Bits(x.Areas[i].Rebound_Avg), Bits(y.Areas[i].Rebound_Avg));
                EXPECT_EQ(Bits(x.Areas[i].Strength), Bits(y.Areas[i].Strength));
                EXPECT_EQ(0, std::memcmp(x.Areas[i].Readings, y.Areas[i].Readings, Readings_Per_Area));
            }
        }
    }

private:
    std::filesystem::path folder_;
};
