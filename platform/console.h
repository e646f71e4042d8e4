#pragma once
// What a program without a window needs of its system: its arguments as file names, the toolkit
// platform that works without a display, and a console that takes the tool's UTF-8 text as it is.

#include <filesystem>
#include <vector>

namespace platform {

// The program's arguments after its name, each as the file name it stands for: the bytes the
// shell passed on POSIX systems, the wide command line on Windows (the narrow one loses every
// character outside the code page).
std::vector<std::filesystem::path> Program_Arguments(int argc, char** argv);

// Sets the environment for a toolkit without a display: Qt's offscreen platform, whatever the
// environment asked for, and where that platform reads its fonts from one folder (Windows) the
// system's font folder, unless a folder is named already.
void Prepare_Headless_Toolkit();

// Standard output and error take UTF-8 bytes unchanged (on Windows: the console's UTF-8 code
// page, and no newline translation, so a script reads the same bytes as on Linux).
void Prepare_Console();

}  // namespace platform
