/*
 * Gives the tests their environment, paths and shell on POSIX systems, where a path needs no
 * translation and a command's output comes straight through a pipe.
 */
#include "tests/support/test_environment.h"

#include <cstdio>
#include <cstdlib>

void Set_Environment(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

const char* Temporary_Folder_Variable()
{
    return "TMPDIR";
}

std::string Path_For_Host_Tool(const std::filesystem::path& file)
{
    return file.string();
}

std::string Run_Host_Shell(const std::string& command)
{
    std::string text;
    // Only standard output is collected; if popen fails, the text stays empty.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}
