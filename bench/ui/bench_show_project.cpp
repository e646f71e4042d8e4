// The general refresh: Show_Project fills the project dialog and rebuilds the component list.
// The 100-component run is the baseline; the per-row figure shows whether the rebuild stays
// linear at 10,000 components.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "settings/rebound_tester_config.h"
#include "ui/main_form.h"
#include "ui/project_info_form.h"

namespace {

void Show_Project_Rows(benchmark::State& state)
{
    QTemporaryDir app_dir;
    Get_Config().Set_App_Dir(std::filesystem::path(app_dir.path().toStdU16String()));
    TMain_Form form;
    auto* info_form = new TProject_Info_Form(&form, &form);
    form.Attach_Forms({nullptr, nullptr, info_form, nullptr, nullptr});
    const int rows = static_cast<int>(state.range(0));
    for (int i = 0; i < rows; ++i) {
        R_Component* component = form.Project().Add_Component();
        component->Component_Name = "C" + std::to_string(i);
        component->Set_Checked(i % 3 == 0);
    }
    for (auto _ : state)
        form.Show_Project();
    state.SetItemsProcessed(state.iterations() * rows);
    // Seconds per row, shown with an SI prefix (u = microseconds).
    state.counters["per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Show_Project_Rows)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
