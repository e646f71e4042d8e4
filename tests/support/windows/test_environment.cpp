#include "tests/support/test_environment.h"

#include <cstdlib>

void Set_Environment(const char* name, const std::optional<std::string>& value)
{
    _putenv_s(name, value ? value->c_str() : "");   // an empty value removes the variable
}

const char* Temporary_Folder_Variable()
{
    return "TMP";
}
