#pragma once
// Where the report templates lie and how a stored template name becomes a file.
//
// Template names come from the settings file as GBK bytes and must be bare file names; the
// folders on disk have UTF-8 names. Nothing here uses Qt, so the rules can be tested alone.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Template_Kind { Area, Component };

// <app_dir>/Report/测区 or <app_dir>/Report/构件.
std::filesystem::path Template_Folder(const std::filesystem::path& app_dir, Template_Kind kind);

// True for a name that can only name an entry directly inside a template folder: no '/' (nor
// '\\' where that separates folders, as on Windows), not "." or "..", no root, no NUL byte. An
// empty name is not bare.
bool Is_Bare_Template_Name(std::string_view gbk_name);

// The template file for a stored (GBK) name: the full path when the name is bare and a regular
// file (not a folder) of that name exists in the folder; none otherwise.
std::optional<std::filesystem::path> Find_Template_File(const std::filesystem::path& folder,
                                                        std::string_view gbk_name);

// The names (GBK, without folder) of the plain files of a folder that can serve as templates:
// regular files, also read-only ones; folders, hidden files (leading '.') and names that
// Find_Template_File would not find again are left out.
// Sorted by name so that "the first template" is the same on every file system. Empty when the
// folder is missing or unreadable.
std::vector<std::string> List_Template_Files(const std::filesystem::path& folder);
