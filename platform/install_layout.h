#pragma once
// Where an installed copy of the program keeps the files it was installed with (the default
// templates), found from the folder of its executable; a copy run from a build tree or an
// unpacked archive is not installed and keeps its resources in the working folder.

#include <filesystem>
#include <optional>

namespace platform {

// The installed data folder (holding Report/) of a program whose executable lies in
// executable_dir; none when that program is not an installed copy.
std::optional<std::filesystem::path> Installed_Data_Dir(const std::filesystem::path& executable_dir);

}  // namespace platform
