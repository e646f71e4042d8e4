/*
 * Looks at files on disk before a project is written over them. Stamp_Of reduces a file to its
 * size, time and content hash; Known_Project_Files keeps such stamps per file and later compares a
 * kept one with a fresh one. The other two functions keep no state and look only at the name, the
 * folder and the permissions. File system errors come back as error codes and turn into "no stamp"
 * or "false", not into exceptions.
 */
#include "ui/project_file_checks.h"

#include <QFileInfo>
#include <fstream>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "ui/file_names.h"
#include "ui/recovery/recovery_file.h"

namespace fs = std::filesystem;

std::optional<File_Stamp> Stamp_Of(const fs::path& file)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    File_Stamp stamp;
    stamp.Size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    stamp.Time = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    // The contents in blocks, each block's hash folded into the whole one.
    std::vector<char> block(1 << 20);
    // One hasher serves all blocks. Its values need only agree within one run, since the stamps
    // are kept in memory.
    const std::hash<std::string_view> hash;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count. Nothing is read for an empty file, whose hash stays 0.
        if (got == 0)
            break;
        // Multiplying before the XOR makes the order of blocks matter: a file of two blocks gives
        // h1 * 1099511628211 ^ h2.
        stamp.Hash = stamp.Hash * 1099511628211u ^ hash(std::string_view(block.data(), got));
    }
    if (in.bad())
        return std::nullopt;
    return stamp;
}

std::string Known_Project_Files::Key(const QString& file_name)
{
    std::error_code error;
    const fs::path path = To_Path(file_name);
    // Different spellings of one path, such as through ".." or a symbolic link, lead to the same
    // entry. Weakly canonical also accepts a file that does not exist yet.
    const fs::path canonical = fs::weakly_canonical(path, error);
    return (error ? path : canonical).string();
}

void Known_Project_Files::Remember(const QString& file_name, const std::optional<File_Stamp>& stamp)
{
    if (stamp)
        Stamps[Key(file_name)] = *stamp;
    else
        Stamps.erase(Key(file_name));
}

bool Known_Project_Files::Changed_Since(const QString& file_name) const
{
    const auto known = Stamps.find(Key(file_name));
    if (known == Stamps.end())
        return false;
    // A file removed since is no other program's work that a save would overwrite.
    const std::optional<File_Stamp> now = Stamp_Of(To_Path(file_name));
    return now && *now != known->second;
}

bool Is_Program_File(const QString& file_name, const fs::path& setting_dir)
{
    if (setting_dir.empty())
        return false;
    std::error_code error;
    const fs::path file = fs::weakly_canonical(To_Path(file_name), error);
    if (error)
        return false;
    const fs::path dir = fs::weakly_canonical(setting_dir, error);
    // Only files directly in the folder count; the same name in a subfolder is an ordinary file.
    if (error || file.parent_path() != dir)
        return false;
    return file.filename() == "Config.ini" || Recovery_File::Is_Slot_Name(file.filename());
}

bool Is_Read_Only_File(const QString& file_name)
{
    std::error_code error;
    const fs::path file = To_Path(file_name);
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status))
        return false;
    constexpr fs::perms write_bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & write_bits) == fs::perms::none || !QFileInfo(file_name).isWritable();
}
