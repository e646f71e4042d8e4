#pragma once
// What the save command checks about the file it is about to replace: whether it is a file the
// program manages itself, whether it is read-only, and whether someone else has written it since
// this window opened or saved it.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

// A file's size, modification time and a hash of its contents: two stamps that differ mean that
// the file was written in between.
struct File_Stamp {
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time;
    std::size_t Hash = 0;
    bool operator==(const File_Stamp&) const = default;
};

// None when the name is not a plain file that can be read.
std::optional<File_Stamp> Stamp_Of(const std::filesystem::path& file);

// The stamps of the project files this window opened or saved, each as it was then.
class Known_Project_Files {
public:
    void Remember(const QString& file_name, const std::optional<File_Stamp>& stamp);
    // True when the file is one this window opened or saved and it has been written since; false
    // for a file this window never had, or one it has as it left it.
    bool Changed_Since(const QString& file_name) const;

private:
    static std::string Key(const QString& file_name);
    std::map<std::string, File_Stamp> Stamps;
};

// True for the files the program writes and removes itself under `setting_dir`: the settings
// file, the recovery files and their locks. A project saved under such a name would be lost.
bool Is_Program_File(const QString& file_name, const std::filesystem::path& setting_dir);

// True for an existing file that must not be replaced without a question: it has no write bit
// at all (which holds even for a process allowed to write anything, such as root), or this
// process may not write it.
bool Is_Read_Only_File(const QString& file_name);
