#include "tests/support/test_environment.h"

#include <windows.h>

#include <cstdlib>

void Set_Environment(const char* name, const std::optional<std::string>& value)
{
    _putenv_s(name, value ? value->c_str() : "");   // an empty value removes the variable
}

const char* Temporary_Folder_Variable()
{
    return "TMP";
}

std::string Path_For_Host_Tool(const std::filesystem::path& file)
{
    using Unix_Name = char* (*)(const wchar_t*);
    const auto unix_name = reinterpret_cast<Unix_Name>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_name == nullptr) {   // a real Windows
        const std::u8string utf8 = file.u8string();
        return std::string(utf8.begin(), utf8.end());
    }
    char* name = unix_name(std::filesystem::absolute(file).c_str());
    if (name == nullptr)
        return {};
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}
