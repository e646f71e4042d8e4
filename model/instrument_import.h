#pragma once
// Importing one instrument file (*.Q31) into a project as a new component: the step the import
// command repeats for every chosen file, shared with the command-line tool.

#include <filesystem>
#include <string>
#include <string_view>

class Rebound_Project;

enum class Import_Status {
    Imported,
    Open_Failed,     // not opened (missing, unreadable, not a plain file): nothing added
    Create_Failed,   // no memory for a new component: nothing added, the import stops
    Read_Failed,     // opened but refused (more than 50 areas): nothing added, the import goes on
};

Import_Status Import_Instrument_File(Rebound_Project& project, const std::filesystem::path& file);

// The message for a failed import, in UTF-8; full_name is the file's full name as messages show
// it. Empty for Imported.
std::string Import_Failure_Text(Import_Status status, std::string_view full_name);
