#pragma once
// What tests set differently per system: environment variables, and the one that names the
// folder for temporary files (TMPDIR on POSIX systems, TMP on Windows).

#include <optional>
#include <string>

// Sets (or, with no value, removes) a variable of this process's environment.
void Set_Environment(const char* name, const std::optional<std::string>& value);

// The variable std::filesystem::temp_directory_path reads first.
const char* Temporary_Folder_Variable();
