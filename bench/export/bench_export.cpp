// Export of a large project (10,000 components of 50 areas by default) to a workbook and to CSV
// (the area table, and the component table), each against a raw write of as many bytes as the
// file it wrote, to a file in the same folder, measured in the same run. The ratio to the raw
// write is what matters; the absolute times depend on the disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "evaluation/component_evaluation.h"
#include "export/result_export.h"
#include "model/rebound_project.h"

namespace fs = std::filesystem;

namespace {

int Component_Count = 10000;

// A scratch folder of the run, removed at exit with what the exports left in it.
struct Scratch_Folder {
    fs::path Path = fs::temp_directory_path() / ("corvane-bench-export-" + std::to_string(std::random_device{}()));
    Scratch_Folder() { fs::create_directories(Path); }
    ~Scratch_Folder()
    {
        std::error_code error;
        fs::remove_all(Path, error);
    }
};

const fs::path& Folder()
{
    static const Scratch_Folder folder;
    return folder.Path;
}

// One evaluated component with every area in use; the name and the tester in Chinese (GBK).
void Add_Sample_Component(Rebound_Project& project, int number)
{
    R_Component& component = *project.Add_Component();
    component.Component_Name = "\xC1\xBA" + std::to_string(number % 1000);   // 梁 + number
    component.Tester = "\xD5\xC5\xC8\xFD";
    component.Areas_Number = Max_Areas;
    for (int a = 0; a < Max_Areas; ++a)
        std::fill(std::begin(component.Areas[a].Readings), std::end(component.Areas[a].Readings),
                  static_cast<std::uint8_t>(36 + (a + number) % 20));
    Evaluate_Single_Component(component);
    component.Set_Checked(number % 2 == 0);
}

const Rebound_Project& Sample_Project()
{
    static const std::unique_ptr<Rebound_Project> project = [] {
        auto sample = std::make_unique<Rebound_Project>();
        for (int c = 0; c < Component_Count; ++c)
            Add_Sample_Component(*sample, c);
        return sample;
    }();
    return *project;
}

std::uintmax_t Written_Bytes[3] = {};

void Export(benchmark::State& state, Export_Format format, bool areas, int slot, const char* name)
{
    const Rebound_Project& project = Sample_Project();
    const fs::path file = Folder() / name;
    for (auto _ : state)
        if (!Export_Results(project, file, format, areas).Written)
            state.SkipWithError("export failed");
    Written_Bytes[slot] = fs::file_size(file);
    state.counters["bytes"] = double(Written_Bytes[slot]);
    state.SetBytesProcessed(state.iterations() * std::int64_t(Written_Bytes[slot]));
}

// The same number of bytes in one write, as a floor for any writer of this file.
void Raw_Write(benchmark::State& state, int slot)
{
    const std::string bytes(Written_Bytes[slot], 'x');
    const fs::path file = Folder() / "raw.bin";
    for (auto _ : state) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            state.SkipWithError("raw write failed");
    }
    state.counters["bytes"] = double(bytes.size());
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

void Xlsx_Both_Sheets(benchmark::State& state) { Export(state, Export_Format::Xlsx, false, 0, "out.xlsx"); }
void Raw_Write_Xlsx_Bytes(benchmark::State& state) { Raw_Write(state, 0); }
void Csv_Area_Table(benchmark::State& state) { Export(state, Export_Format::Csv, true, 1, "areas.csv"); }
void Raw_Write_Csv_Area_Bytes(benchmark::State& state) { Raw_Write(state, 1); }
void Csv_Component_Table(benchmark::State& state) { Export(state, Export_Format::Csv, false, 2, "components.csv"); }
void Raw_Write_Csv_Component_Bytes(benchmark::State& state) { Raw_Write(state, 2); }

}  // namespace

// Each export runs before its baseline so the baseline knows the size.
BENCHMARK(Xlsx_Both_Sheets)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Write_Xlsx_Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv_Area_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Write_Csv_Area_Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv_Component_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Write_Csv_Component_Bytes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--components=", 13) == 0)
            Component_Count = std::atoi(argv[i] + 13);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
