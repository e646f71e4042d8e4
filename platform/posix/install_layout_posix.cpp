// An installed program lies in <prefix>/bin, its data in <prefix>/share/corvane.
#include "platform/install_layout.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::optional<fs::path> Installed_Data_Dir(const fs::path& executable_dir)
{
    if (executable_dir.filename() != "bin")
        return std::nullopt;
    const fs::path data_dir = executable_dir.parent_path() / "share" / "corvane";
    std::error_code error;
    if (!fs::is_directory(data_dir / "Report", error))
        return std::nullopt;
    return data_dir;
}

}  // namespace platform
