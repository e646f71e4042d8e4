#include "report/template_paths.h"

#include <algorithm>
#include <system_error>

#include "codec/gbk_codec.h"

namespace fs = std::filesystem;

fs::path Template_Folder(const fs::path& app_dir, Template_Kind kind)
{
    // The print commands and the settings dialog both come here, so on a case-sensitive file
    // system they always reach the same folder, the "Report" that the program ships.
    const fs::path report = u8"Report";
    return app_dir / report / (kind == Template_Kind::Area ? fs::path(u8"测区") : fs::path(u8"构件"));
}

bool Is_Bare_Template_Name(std::string_view gbk_name)
{
    if (gbk_name.empty() || gbk_name == "." || gbk_name == ".." || gbk_name.find('\0') != std::string_view::npos)
        return false;
    // Looked for in the decoded text: a GBK trail byte can be 0x5C, the byte of '\\'. A '\\'
    // separates folders only where it is the platform's separator; elsewhere "a\\b" is a plain
    // file name like any other.
    const std::string utf8 = Gbk_To_Utf8(gbk_name);
    const bool backslash_separates = fs::path::preferred_separator == '\\';
    if (utf8.find('/') != std::string::npos || (backslash_separates && utf8.find('\\') != std::string::npos))
        return false;
    const fs::path name = Gbk_To_Path(gbk_name);
    return !name.has_root_path() && !name.has_parent_path() && name.filename() == name;
}

std::optional<fs::path> Find_Template_File(const fs::path& folder, std::string_view gbk_name)
{
    if (!Is_Bare_Template_Name(gbk_name))
        return std::nullopt;
    fs::path file = folder / Gbk_To_Path(gbk_name);
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

std::vector<std::string> List_Template_Files(const fs::path& folder)
{
    std::vector<std::pair<fs::path, std::string>> found;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return {};
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const fs::path name = it->path().filename();
        const std::string native = name.string();
        if (native.empty() || native.front() == '.')
            continue;
        std::error_code status_error;
        if (!it->is_regular_file(status_error))
            continue;
        // Only names that printing finds again: a name that does not survive the way through
        // the settings' GBK text would be listed, chosen and then reported missing.
        std::string gbk = Path_To_Gbk(name);
        if (!Is_Bare_Template_Name(gbk) || Gbk_To_Path(gbk) != name)
            continue;
        found.emplace_back(name, std::move(gbk));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& entry : found)
        names.push_back(std::move(entry.second));
    return names;
}
