// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the old file whole.

#include "safe_write.h"

#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace safe_write {
namespace {

// A name beside the target that no file has yet.
fs::path Temporary_Name(const fs::path& target)
{
    static std::minstd_rand generator(static_cast<unsigned>(std::random_device{}()));
    std::error_code error;
    for (;;) {
        const std::string name = "." + target.filename().string() + "." + std::to_string(generator()) + ".tmp";
        fs::path candidate = target.parent_path() / name;
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
}

}  // namespace

bool Write_File(const fs::path& target, const Writer& write)
{
    fs::path temporary;
    std::error_code error;
    try {
        if (target.filename().empty())
            return false;
        temporary = Temporary_Name(target);
        bool written = false;
        {
            // A large buffer keeps the number of write calls low for big files.
            std::string buffer(256 * 1024, '\0');
            std::ofstream out;
            out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            out.open(temporary, std::ios::binary | std::ios::trunc);
            if (!out.is_open())
                return false;
            written = write(out);
            out.flush();
            written = written && out.good();
            out.close();
            written = written && !out.fail();
        }
        if (!written) {
            fs::remove(temporary, error);
            return false;
        }
        // A file being replaced keeps its permissions.
        const fs::file_status old_status = fs::status(target, error);
        if (!error && fs::is_regular_file(old_status))
            fs::permissions(temporary, old_status.permissions(), error);
        fs::rename(temporary, target, error);
        if (error) {
            fs::remove(temporary, error);
            return false;
        }
        return true;
    } catch (...) {
        if (!temporary.empty())
            fs::remove(temporary, error);
        return false;
    }
}

bool Write_File(const fs::path& target, std::string_view bytes)
{
    return Write_File(target, [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    });
}

}  // namespace safe_write
