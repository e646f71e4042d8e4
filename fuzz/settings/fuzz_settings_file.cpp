// Any bytes as Setting/Config.ini: Load must read what it can and Save must rewrite the file
// without losing it; a second Load must then find the five values that Save wrote. A file the
// program leaves alone (UTF-16 text) fails Load and must come through Save unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

#include "settings/rebound_tester_config.h"

namespace {

// One scratch application folder per fuzzing process, removed when the process ends.
struct Scratch {
    Scratch()
        : dir(std::filesystem::temp_directory_path() / ("corvane_fuzz_settings_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir / "Setting");
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

const std::filesystem::path& Scratch_Dir()
{
    static const Scratch scratch;
    return scratch.dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& dir = Scratch_Dir();
    {
        std::ofstream out(dir / "Setting" / "Config.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    Rebound_Tester_Config config;
    config.Set_App_Dir(dir);
    if (!config.Load()) {
        config.Save();
        std::ifstream in(dir / "Setting" / "Config.ini", std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (kept != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
        return 0;
    }
    if (!config.Save())
        std::abort();

    Rebound_Tester_Config again;
    again.Set_App_Dir(dir);
    if (!again.Load())
        std::abort();
    // What Save wrote reads back the same, whatever else the file holds (values are trimmed and
    // line breaks flattened, so compare what survives that).
    const auto clean = [](std::string text) {
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    if (again.Area_Template != clean(config.Area_Template) ||
        again.Component_Template != clean(config.Component_Template) ||
        again.Default_Print_Template != config.Default_Print_Template ||
        again.Page_Header != clean(config.Page_Header) || again.Page_Footer != clean(config.Page_Footer))
        std::abort();
    return 0;
}
