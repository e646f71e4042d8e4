// 按批处理 over 10,000 checked components of 50 areas, against the engine's own statistics over
// the same 500,000 areas handed to it ready-made.
#include <QCheckBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

#include "evaluation/strength_engine.h"
#include "settings/rebound_tester_config.h"
#include "ui/main_form.h"

namespace {

constexpr int Components = 10000;

void Fill_Checked_Components(Rebound_Project& project)
{
    for (int c = 0; c < Components; ++c) {
        R_Component* component = project.Add_Component();
        // Areas are added until Add_Area refuses another, so the loop below can index the full
        // Max_Areas range.
        while (component->Add_Area()) {
        }
        for (int a = 0; a < Max_Areas; ++a) {
            for (int r = 0; r < Readings_Per_Area; ++r)
                component->Areas[a].Readings[r] = static_cast<std::uint8_t>(40 + (a + r + c) % 10);
            // Strengths are stored directly, not worked out from the readings, and cycle through
            // 70 to 89: area 49 of component 1 gets 70 + 50 % 20 = 80.
            component->Areas[a].Strength = 70.0F + static_cast<float>((a + c) % 20);
        }
        component->Set_Checked(true);
    }
}

void Batch_Of_Checked_Components(benchmark::State& state)
{
    // Declared before the form so that the folder set as application directory outlives it.
    QTemporaryDir app_dir;
    Get_Config().Set_App_Dir(std::filesystem::path(app_dir.path().toStdU16String()));
    TMain_Form form;
    Fill_Checked_Components(form.Project());
    // Set once before timing; the loop calls the handler directly and does not toggle the box.
    form.Group_Caculate_Btn->setChecked(true);
    for (auto _ : state)
        form.Group_Caculate_BtnClick(form.Group_Caculate_Btn);
    state.SetItemsProcessed(state.iterations() * Components * Max_Areas);
}
BENCHMARK(Batch_Of_Checked_Components)->Unit(benchmark::kMillisecond);

// The baseline: the statistics of Evaluate_Component over the same areas, already gathered, with
// the first component in the work record as the batch has it.
void Baseline_Engine_Statistics(benchmark::State& state)
{
    Rebound_Project project;
    Fill_Checked_Components(project);
    std::vector<_TESTAREA> areas;
    for (unsigned c = 0; c < project.Component_Count(); ++c)
        for (int a = 0; a < Max_Areas; ++a) {
            // Value-initialised, so everything but the strength is zero.
            _TESTAREA area{};
            area.Strength = project.Get_Component(static_cast<int>(c))->Areas[a].Strength;
            areas.push_back(area);
        }
    project.Get_Component(0)->To_Dev_Record(Eval_Record);
    for (auto _ : state) {
        // Points into the vector's own storage, which must not grow from here on.
        Eval_Areas = areas.data();
        Eval_Area_Count = static_cast<std::uint32_t>(areas.size());
        benchmark::DoNotOptimize(Evaluate_Component());
        benchmark::DoNotOptimize(Eval_Record.Strength_E);
    }
    // The engine's globals go back to the work record's own areas, since the vector is freed on
    // return and Eval_Areas would dangle.
    Eval_Areas = Eval_Record.Areas;
    Eval_Area_Count = Eval_Record.Areas_Number;
    state.SetItemsProcessed(state.iterations() * Components * Max_Areas);
}
BENCHMARK(Baseline_Engine_Statistics)->Unit(benchmark::kMillisecond);

}  // namespace
