// Save and Load of a large project (10,000 components of 50 areas by default), each against a
// raw write or read of the same number of bytes to a file in the same folder, measured in the
// same run. The ratio to the raw transfer is what matters; the absolute times depend on the disk.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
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
        fs::path f = fs::temp_directory_path() / ("corvane-bench-model-" + std::to_string(std::random_device{}()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

const Rebound_Project& Sample_Project()
{
    static Rebound_Project* project = [] {
        auto* p = new Rebound_Project;
        for (int c = 0; c < Component_Count; ++c) {
            R_Component* component = p->Add_Component();
            component->Component_Name = "KL-" + std::to_string(c);
            component->Tester = "\xD5\xC5\xC8\xFD";
            while (component->Add_Area()) {
            }
            for (int a = 0; a < Max_Areas; ++a) {
                for (int r = 0; r < Readings_Per_Area; ++r)
                    component->Areas[a].Readings[r] = static_cast<std::uint8_t>(30 + (a + r + c) % 40);
                component->Areas[a].Rebound_Avg = 45.0f + a * 0.1f;
                component->Areas[a].Strength = 70.0f + a * 0.2f;
            }
            component->Strength_Avg = 72.5f;
        }
        return p;
    }();
    return *project;
}

const fs::path& Project_File()
{
    static const fs::path file = [] {
        fs::path f = Folder() / "sample.prj";
        if (!Sample_Project().Save(f))
            std::abort();
        return f;
    }();
    return file;
}

std::uintmax_t File_Bytes() { return fs::file_size(Project_File()); }

void Save_Project(benchmark::State& state)
{
    const Rebound_Project& project = Sample_Project();
    const fs::path target = Folder() / "saved.prj";
    for (auto _ : state)
        if (!project.Save(target))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File_Bytes()));
}

// The cost of the flushes: the routine safe_write replaced (a temporary file renamed over the
// target, nothing flushed), and a raw write of the same bytes with the flushes Save now makes
// (file, rename, folder), the floor of what the disk allows. Save_Project above is the flushed
// save itself.
bool Unflushed_Save(const Rebound_Project& project, const fs::path& target)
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

void Save_Unflushed_Routine(benchmark::State& state)
{
    const Rebound_Project& project = Sample_Project();
    const fs::path target = Folder() / "unflushed.prj";
    for (auto _ : state)
        if (!Unflushed_Save(project, target))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File_Bytes()));
}

void Raw_Write_Flushed(benchmark::State& state)
{
    const std::string bytes(File_Bytes(), 'x');
    const fs::path temporary = Folder() / "raw.tmp";
    const fs::path target = Folder() / "raw.bin";
    for (auto _ : state) {
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = file >= 0 && ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             ::fsync(file) == 0;
        if (file >= 0)
            ::close(file);
        const int folder = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        if (!written || ::rename(temporary.c_str(), target.c_str()) != 0 || folder < 0 || ::fsync(folder) != 0)
            state.SkipWithError("raw write failed");
        if (folder >= 0)
            ::close(folder);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Waiting for the disk takes no CPU time: these three count the time that passes.
BENCHMARK(Save_Unflushed_Routine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save_Project)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Raw_Write_Flushed)->Unit(benchmark::kMillisecond)->UseRealTime();

void Load_Project(benchmark::State& state)
{
    const fs::path& file = Project_File();
    for (auto _ : state) {
        auto project = std::make_unique<Rebound_Project>();
        if (!project->Load(file))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(project->Component_Count());
        // Releasing the project is timed on its own, below.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File_Bytes()));
}

// What releasing a loaded project costs, apart from the load.
void Destroy_Loaded_Project(benchmark::State& state)
{
    const fs::path& file = Project_File();
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<Rebound_Project>();
        if (!project->Load(file))
            state.SkipWithError("load failed");
        state.ResumeTiming();
        project.reset();
    }
}

// The baseline: the same file read whole into a buffer kept between reads, in one call.
void Raw_Read(benchmark::State& state)
{
    const fs::path& file = Project_File();
    std::vector<char> bytes(File_Bytes());
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (in == nullptr || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
            state.SkipWithError("read failed");
        if (in != nullptr)
            std::fclose(in);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A second reference for Load: only creating and destroying the same components (50 slots
// each, as the model owns them), with nothing read.
void Build_Components(benchmark::State& state)
{
    for (auto _ : state) {
        Rebound_Project project;
        for (int c = 0; c < Component_Count; ++c) {
            R_Component* component = project.Add_Component();
            while (component->Add_Area()) {
            }
        }
        benchmark::DoNotOptimize(project.Component_Count());
    }
}

BENCHMARK(Raw_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(Destroy_Loaded_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(Build_Components)->Unit(benchmark::kMillisecond);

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
    // Freed memory stays with the process: otherwise the allocator hands a released project's
    // pages back to the kernel and the next load's figure depends on what ran before it.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    int rest_count = static_cast<int>(rest.size());
    benchmark::Initialize(&rest_count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(Folder(), error);
    return 0;
}
