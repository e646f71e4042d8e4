#include "platform/console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cstdio>

namespace platform {

const char* Headless_Toolkit_Platform()
{
    return "windows";
}

void Prepare_Console()
{
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace platform
