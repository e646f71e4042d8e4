#include "tests/support/test_environment.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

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

std::string Run_Host_Shell(const std::string& command)
{
    namespace fs = std::filesystem;
    // A folder of this call's own: named by the process and a count, as programs running at the
    // same time may draw the same random numbers.
    static int calls = 0;
    const fs::path folder = fs::temp_directory_path() / ("corvane-shell-" + std::to_string(GetCurrentProcessId()) +
                                                         "-" + std::to_string(++calls));
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path output = folder / "output", done = folder / "done", script = folder / "script.sh";
    { std::ofstream(output, std::ios::binary); }
    // The command goes in a script, so nothing in it meets the Windows command line's quoting.
    std::ofstream(script, std::ios::binary) << "(" << command << ") > '" << Path_For_Host_Tool(output) << "'\n: > '"
                                            << Path_For_Host_Tool(done) << "'\n";
    const std::string line = "sh \"" + Path_For_Host_Tool(script) + "\"";
    const int length = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wide.data(), length);
    _wsystem(wide.c_str());
    for (int wait = 0; wait < 6000 && !fs::exists(done, error); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(output, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    fs::remove_all(folder, error);
    return text;
}
