/*
 * Passes saves to platform::Replace_File and turns exceptions into plain results. The overloads
 * taking bytes wrap them in a Writer, so both kinds of save follow the same path.
 */
#include "safe_write/safe_write.h"

#include <ostream>

namespace safe_write {
namespace {

Writer Writer_Of(std::string_view bytes)
{
    // Captures the view, not a copy: the bytes must outlive the writer. Calling it again puts out
    // the same contents.
    return [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
}

}  // namespace

Save_Result Save_File(const std::filesystem::path& target, const Writer& write)
{
    try {
        // An empty path or one ending in a separator has no file name; it gets the default result
        // and write is not called.
        if (target.filename().empty())
            return {};
        return platform::Replace_File(target, write);
    } catch (...) {
        // An exception thrown by write itself also ends here.
        return {};
    }
}

Save_Result Save_File(const std::filesystem::path& target, std::string_view bytes)
{
    return Save_File(target, Writer_Of(bytes));
}

bool Write_File(const std::filesystem::path& target, const Writer& write)
{
    return Save_File(target, write).State == Save_State::Written;
}

bool Write_File(const std::filesystem::path& target, std::string_view bytes)
{
    return Write_File(target, Writer_Of(bytes));
}

bool Restore_Interrupted_Save(const std::filesystem::path& target)
{
    try {
        return platform::Restore_Interrupted(target);
    } catch (...) {
        return false;
    }
}

}  // namespace safe_write
