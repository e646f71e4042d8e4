// Project-file bytes, as a stream and as a file on disk, into Load; whatever they hold, Load
// must return without a fault and leave every component within its area slots.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "model/rebound_project.h"

namespace {

void Check(const Rebound_Project& project)
{
    for (unsigned i = 0; i < project.Component_Count(); ++i)
        if (project.Get_Component(static_cast<int>(i))->Area_Count() > Max_Areas)
            std::abort();
}

const std::filesystem::path& Scratch_File()
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_project_file_" + std::to_string(std::random_device{}()) + ".prj");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        Rebound_Project project;
        std::istringstream in(bytes);
        const bool loaded = project.Load(in);
        Check(project);
        // What was loaded completely saves again and loads back to the same bytes.
        if (loaded) {
            std::ostringstream out;
            if (!project.Save(out))
                std::abort();
            Rebound_Project again;
            std::istringstream back(out.str());
            std::ostringstream out_again;
            if (!again.Load(back) || !again.Save(out_again) || out_again.str() != out.str())
                std::abort();
        }
    }
    {
        std::ofstream(Scratch_File(), std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                               static_cast<std::streamsize>(size));
        Rebound_Project project;
        project.Load(Scratch_File());
        Check(project);
        std::error_code error;
        std::filesystem::remove(Scratch_File(), error);
    }
    return 0;
}
