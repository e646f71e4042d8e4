#pragma once
// Where the application directory (Setting/, Report/) is for a run. Run from a build folder, an
// unpacked archive or any other place, it is the current directory, as it always was. An
// installed program (platform/install_layout.h: <prefix>/bin/Corvane beside <prefix>/share/corvane
// on Linux, the installer's folder on Windows) cannot write beside its executable, so it uses the
// per-user application data folder instead and, on every start, copies the installed templates
// missing from its Report/ folder into it.

#include <filesystem>

// Copies every template of data_dir/Report/<kind>/ into app_dir/Report/<kind>/ for both kinds,
// creating the folders; a template already there is kept as it is. Never throws; false when a
// copy failed.
bool Copy_Installed_Templates(const std::filesystem::path& data_dir, const std::filesystem::path& app_dir);

// The application directory a run of the window uses, as Prepare_App_Dir finds it, without
// creating or copying anything (for the command-line tool, which writes nothing there).
std::filesystem::path App_Dir_Of_Run();

// The application directory of this run, created if needed; see the top of this file. Needs the
// QApplication, and must run while its name is still the executable's, which names the data
// folder (~/.local/share/Corvane on Linux, %APPDATA%\\Corvane on Windows).
std::filesystem::path Prepare_App_Dir();
