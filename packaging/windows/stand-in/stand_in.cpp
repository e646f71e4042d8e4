// A stand-in for Corvane.exe and corvane-cli.exe, so that the installer and the portable zip can be
// built and tested under Wine without the cross-built Qt: it prints its arguments, one per line, and
// with `--write FILE` also writes them into FILE (UTF-8), which shows where a started program ran.
// Built as the window program (STAND_IN_WINDOW), it then keeps running until it is ended, as a
// window stays open until it is closed.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string To_Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return 1;
    std::string lines = "stand-in\n";
    const wchar_t* output = nullptr;
    for (int i = 1; i < count; ++i) {
        if (std::wstring(arguments[i]) == L"--write" && i + 1 < count) {
            output = arguments[++i];
            continue;
        }
        lines += To_Utf8(arguments[i]) + "\n";
    }
    std::fputs(lines.c_str(), stdout);
    if (output != nullptr) {
        FILE* file = _wfopen(output, L"wb");
        if (file == nullptr) return 1;
        std::fputs(lines.c_str(), file);
        std::fclose(file);
    }
    LocalFree(arguments);
#ifdef STAND_IN_WINDOW
    Sleep(INFINITE);
#endif
    return 0;
}
