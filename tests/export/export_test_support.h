#pragma once
// Reading export files back in the export tests: a whole file, and one member of a workbook
// through unzip.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One member of a zip file, through unzip.
inline std::string Unzip(const std::filesystem::path& file, const char* member)
{
    const std::string command = "unzip -p '" + file.string() + "' " + member;
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}
