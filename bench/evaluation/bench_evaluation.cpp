// Areas per second through Evaluate_Component for components of 50 areas, against a plain loop
// that only sums the readings of the same areas.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "evaluation/strength_engine.h"

namespace {

constexpr int Areas = 50;

std::vector<_DEVCOMPONENT> Make_Components(int count)
{
    std::vector<_DEVCOMPONENT> components(static_cast<std::size_t>(count));
    std::uint32_t seed = 12345;
    for (auto& component : components) {
        std::memset(&component, 0, sizeof component);
        component.Areas_Number = Areas;
        for (auto& area : component.Areas)
            for (auto& reading : area.Readings) {
                seed = seed * 1664525U + 1013904223U;
                reading = static_cast<std::uint8_t>(36 + (seed >> 24) % 20);   // mostly in range
            }
    }
    return components;
}

void Baseline_Sum_Readings(benchmark::State& state)
{
    const auto components = Make_Components(64);
    std::size_t next = 0;
    for (auto _ : state) {
        const _DEVCOMPONENT& component = components[next++ % components.size()];
        unsigned sum = 0;
        for (int a = 0; a < Areas; ++a)
            for (std::uint8_t reading : component.Areas[a].Readings)
                sum += reading;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Areas);
}
BENCHMARK(Baseline_Sum_Readings);

void Evaluate_50_Areas(benchmark::State& state)
{
    const auto components = Make_Components(64);
    std::size_t next = 0;
    for (auto _ : state) {
        // The single evaluation's own order: copy in, point at the record's areas, evaluate.
        Eval_Record = components[next++ % components.size()];
        Eval_Areas = Eval_Record.Areas;
        Eval_Area_Count = Eval_Record.Areas_Number;
        benchmark::DoNotOptimize(Evaluate_Component());
        benchmark::DoNotOptimize(Eval_Record.Strength_E);
    }
    state.SetItemsProcessed(state.iterations() * Areas);
}
BENCHMARK(Evaluate_50_Areas);

} // namespace

BENCHMARK_MAIN();
