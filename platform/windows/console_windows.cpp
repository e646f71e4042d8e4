/*
 * Gives the program its arguments as wide-character paths, its output as unaltered UTF-8 bytes,
 * and Qt its environment, which must be set before the Qt application object is constructed.
 */
#include "platform/console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

std::vector<std::filesystem::path> Program_Arguments(int, char**)
{
    std::vector<std::filesystem::path> arguments;
    int count = 0;
    // Parsed from the wide command line, because narrow argv loses characters outside the active
    // code page.
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(std::wstring(words[i]));
    LocalFree(words);
    return arguments;
}

void Prepare_Headless_Toolkit()
{
    _wputenv_s(L"QT_QPA_PLATFORM", L"offscreen");
    _wputenv_s(L"QT_QPA_PLATFORMTHEME", L"");
    // Qt's offscreen platform on Windows reads the font files of one folder.
    if (_wgetenv(L"QT_QPA_FONTDIR") == nullptr || *_wgetenv(L"QT_QPA_FONTDIR") == L'\0') {
        wchar_t windows[MAX_PATH];
        const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
        // When the buffer is too small the call returns the size needed, so a length of MAX_PATH
        // or more means no usable path.
        if (length > 0 && length < MAX_PATH)
            _wputenv_s(L"QT_QPA_FONTDIR", (std::wstring(windows) + L"\\Fonts").c_str());
    }
}

void Prepare_Console()
{
    SetConsoleOutputCP(CP_UTF8);
    // Text mode would turn each \n into \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace platform
