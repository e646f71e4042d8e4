#pragma once
// Reading export files back in the export tests: a whole file, and one member of a workbook
// through unzip.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_environment.h"

inline std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One member of a zip file, through the build machine's unzip.
inline std::string Unzip(const std::filesystem::path& file, const char* member)
{
    return Run_Host_Shell("unzip -p '" + Path_For_Host_Tool(file) + "' " + member);
}
