#pragma once
// What tests do differently per system: environment variables, the one that names the folder for
// temporary files (TMPDIR on POSIX systems, TMP on Windows), and paths handed to the build
// machine's own tools (poppler, unzip), which the Windows tests run through Wine.

#include <filesystem>
#include <optional>
#include <string>

// Sets (or, with no value, removes) a variable of this process's environment.
void Set_Environment(const char* name, const std::optional<std::string>& value);

// The variable std::filesystem::temp_directory_path reads first.
const char* Temporary_Folder_Variable();

// A file's name as the build machine's tools take it: the path itself on POSIX systems; under
// Wine the Unix path of a Windows path (Wine starts those tools as Unix programs), and on a real
// Windows the path itself. UTF-8.
std::string Path_For_Host_Tool(const std::filesystem::path& file);

// Runs a shell command line (sh) of the build machine's and answers what it printed. Under Wine
// the command's output goes through a file: a Unix program that Wine starts does not write to a
// Windows program's pipe, nor is it waited for.
std::string Run_Host_Shell(const std::string& command);
