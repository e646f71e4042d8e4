#include "safe_write/safe_write.h"

#include <ostream>

#include "platform/file_replace.h"

namespace safe_write {

bool Write_File(const std::filesystem::path& target, const Writer& write)
{
    try {
        if (target.filename().empty())
            return false;
        return platform::Replace_File(target, write);
    } catch (...) {
        return false;
    }
}

bool Write_File(const std::filesystem::path& target, std::string_view bytes)
{
    return Write_File(target, [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    });
}

}  // namespace safe_write
