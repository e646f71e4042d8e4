/*
 * Copies the arguments into paths and sets Qt's environment, which must happen before the Qt
 * application object exists; the console needs no setup.
 */
#include "platform/console.h"

#include <cstdlib>

namespace platform {

std::vector<std::filesystem::path> Program_Arguments(int argc, char** argv)
{
    std::vector<std::filesystem::path> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(std::string(argv[i]));
    return arguments;
}

void Prepare_Headless_Toolkit()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("QT_QPA_PLATFORMTHEME");
}

void Prepare_Console() {}

}  // namespace platform
