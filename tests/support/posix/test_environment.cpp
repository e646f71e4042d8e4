#include "tests/support/test_environment.h"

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
