// The cost of a safe project save: a project of 10,000 components of 50 areas by default, saved
// through safe_write (file flushed, renamed, folder flushed) against the routine it replaced (a
// temporary file renamed over the target, nothing flushed), both measured in the same run, and
// a raw write of the same bytes with the same flushes as the floor of what the disk allows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "model/rebound_project.h"

namespace fs = std::filesystem;

namespace {

int Component_Count = 10000;

fs::path Folder()
{
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("corvane-bench-save-" + std::to_string(std::random_device{}()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

const Rebound_Project& Full_Project()
{
    static Rebound_Project* project = [] {
        auto* p = new Rebound_Project;
        for (int c = 0; c < Component_Count; ++c) {
            R_Component* component = p->Add_Component();
            component->Component_Name = "B-" + std::to_string(c);
            while (component->Add_Area()) {
            }
            for (int a = 0; a < Max_Areas; ++a)
                for (int r = 0; r < Readings_Per_Area; ++r)
                    component->Areas[a].Readings[r] = static_cast<std::uint8_t>(20 + (a * r + c) % 50);
        }
        return p;
    }();
    return *project;
}

std::string Project_Bytes()
{
    std::ostringstream out;
    Full_Project().Save(out);
    return std::move(out).str();
}

// The routine safe_write replaced: a temporary file beside the target, renamed over it.
bool Old_Save(const Rebound_Project& project, const fs::path& target)
{
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".1.tmp");
    bool written;
    {
        std::string buffer(256 * 1024, '\0');
        std::ofstream out;
        out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        out.open(temporary, std::ios::binary | std::ios::trunc);
        written = out.is_open() && project.Save(out);
        out.close();
        written = written && !out.fail();
    }
    std::error_code error;
    if (written)
        fs::rename(temporary, target, error);
    return written && !error;
}

void Save_Old_Routine(benchmark::State& state)
{
    const Rebound_Project& project = Full_Project();
    const fs::path target = Folder() / "old.prj";
    for (auto _ : state)
        if (!Old_Save(project, target))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(target)));
}

void Save_Safe_Write(benchmark::State& state)
{
    const Rebound_Project& project = Full_Project();
    const fs::path target = Folder() / "safe.prj";
    for (auto _ : state)
        if (!project.Save(target))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(target)));
}

// The floor: the project's bytes written in one call, flushed, renamed, the folder flushed.
void Raw_Write_Flushed(benchmark::State& state)
{
    const std::string bytes = Project_Bytes();
    const fs::path temporary = Folder() / "raw.tmp";
    const fs::path target = Folder() / "raw.bin";
    for (auto _ : state) {
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = file >= 0 && ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fsync(file) == 0;
        if (file >= 0)
            ::close(file);
        const int folder = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0 || folder < 0 || ::fsync(folder) != 0)
            state.SkipWithError("raw write failed");
        if (folder >= 0)
            ::close(folder);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(Save_Old_Routine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save_Safe_Write)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_Write_Flushed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // --components=N picks a smaller project (the quick run under ctest).
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--components=", 13) == 0)
            Component_Count = std::atoi(argv[i] + 13);
        else
            rest.push_back(argv[i]);
    }
    int rest_count = static_cast<int>(rest.size());
    benchmark::Initialize(&rest_count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(Folder(), error);
    return 0;
}
