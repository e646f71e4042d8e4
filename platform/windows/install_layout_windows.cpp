// The installer puts everything in one folder, the data beside the executable, and marks the
// copy with the file "installed"; an unpacked archive has the same files without the mark.
#include "platform/install_layout.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::optional<fs::path> Installed_Data_Dir(const fs::path& executable_dir)
{
    std::error_code error;
    if (!fs::is_regular_file(executable_dir / "installed", error) || !fs::is_directory(executable_dir / "Report", error))
        return std::nullopt;
    return executable_dir;
}

}  // namespace platform
