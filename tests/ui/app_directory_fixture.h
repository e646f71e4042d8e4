#pragma once
// A scratch folder for the tests of where the application directory is and what start-up copies.
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"

inline void Write_Text(const std::filesystem::path& file, const char* text)
{
    std::filesystem::create_directories(file.parent_path());
    Write_File(QString::fromStdU16String(file.u16string()), std::vector<char>(text, text + std::strlen(text)));
}

inline QByteArray Read_Path(const std::filesystem::path& file) { return Read_File(QString::fromStdU16String(file.u16string())); }

class App_Directory_Test : public ::testing::Test {
protected:
    std::filesystem::path Root() const { return std::filesystem::path(Dir.path().toStdU16String()); }
    QTemporaryDir Dir;
};

