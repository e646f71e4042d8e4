// The pause a recovery write causes on the window's thread: the project's bytes are taken there,
// the file is written by a worker. The baseline is the same project saved to a file the way the
// save command does, all on the calling thread, measured in the same run.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "model/rebound_project.h"
#include "ui/recovery/recovery_file.h"

namespace {

// A project of `count` components with ten areas each, as a day of inspections gives.
void Fill(Rebound_Project& project, int count)
{
    for (int i = 0; i < count; ++i) {
        R_Component* component = project.Add_Component();
        component->Component_Name = "C" + std::to_string(i);
        for (int area = 1; area < 10; ++area)
            component->Add_Area();
        for (int area = 0; area < 10; ++area)
            for (int reading = 0; reading < Readings_Per_Area; ++reading)
                component->Areas[area].Readings[reading] = static_cast<std::uint8_t>(30 + (i + area + reading) % 40);
    }
}

void Recovery_Pause(benchmark::State& state)
{
    QTemporaryDir dir;
    Rebound_Project project;
    Fill(project, static_cast<int>(state.range(0)));
    Recovery_File recovery(project, std::filesystem::path(dir.path().toStdU16String()));
    for (auto _ : state) {
        recovery.Write_Now();   // what the window's thread spends
        state.PauseTiming();
        recovery.Wait();
        state.ResumeTiming();
    }
}

void Blocking_Save(benchmark::State& state)
{
    QTemporaryDir dir;
    Rebound_Project project;
    Fill(project, static_cast<int>(state.range(0)));
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdU16String()) / "project.prj";
    for (auto _ : state)
        benchmark::DoNotOptimize(project.Save(file));
}

BENCHMARK(Blocking_Save)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Recovery_Pause)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
