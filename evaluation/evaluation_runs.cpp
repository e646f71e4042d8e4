#include "evaluation/evaluation_runs.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "evaluation/strength_display.h"
#include "evaluation/strength_engine.h"

std::optional<std::string> Evaluate_Single_Component(R_Component& component)
{
    // From_Dev_Record also brings in the work record's own name, dates and instrument texts,
    // which To_Dev_Record does not fill; the component's texts are put back afterwards.
    const S_String name = component.Component_Name;
    const S_String component_date = component.Component_Date;
    const S_String produced_date = component.Produced_Date;
    const S_String device_type = component.Device_Type;
    const S_String device_num = component.Device_num;

    component.To_Dev_Record(Eval_Record);
    Eval_Area_Count = Eval_Record.Areas_Number;
    Eval_Areas = Eval_Record.Areas;
    if (auto message = Evaluate_Component())
        return message;
    component.From_Dev_Record(Eval_Record);
    component.Component_Date = component_date;
    component.Produced_Date = produced_date;
    component.Device_Type = device_type;
    component.Device_num = device_num;
    component.Component_Name = name;
    return std::nullopt;
}

Batch_Input Collect_Batch(const Rebound_Project& project)
{
    Batch_Input batch;
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        const R_Component* component = project.Get_Component(static_cast<int>(i));
        if (component == nullptr || !component->Is_Checked())
            continue;
        if (!batch.Carrier)
            batch.Carrier = component->Clone();
        for (unsigned slot = 0; slot < component->Area_Count(); ++slot) {
            const R_Area& area = component->Areas[slot];
            _TESTAREA entry{};
            std::copy(std::begin(area.Readings), std::end(area.Readings), std::begin(entry.Readings));
            entry.Rebound_Avg = area.Rebound_Avg;
            entry.Strength = area.Strength;
            batch.Areas.push_back(entry);
        }
    }
    return batch;
}

namespace {

// The batch display of the results held in the carrier, n areas in all.
Batch_Figures Format_Batch(const R_Component& results, std::size_t n)
{
    Batch_Figures texts;
    const std::string none = "-.-";
    const double estimate = results.Strength_E;
    if (n == 1) {
        // One area: its strength as estimate, without the display limits.
        texts.Sd = none;
        texts.E = Format_Rounded(results.Strength_E, 1);
    } else if (estimate > Strength_Upper_Limit) {
        texts.Avg = none;
        texts.Sd = none;
        texts.E = ">90.0";
    } else if (!(estimate >= Strength_Lower_Limit)) {   // NaN counts as below, as in Format_Strength
        texts.Avg = none;
        texts.Sd = none;
        texts.E = "<60.1";
    } else {
        // Unlike the component panel, a mean or deviation of 0 is shown as a number here.
        texts.Avg = Format_Rounded(results.Strength_Avg, 1);
        texts.Sd = Format_Rounded(results.Strength_Sd, 2);
        texts.E = Format_Rounded(results.Strength_E, 1);
    }
    texts.Min = Format_Strength(results.Strength_Min, true);
    return texts;
}

}  // namespace

Batch_Result Evaluate_Batch(Batch_Input& batch)
{
    if (!batch.Carrier)
        throw std::logic_error("Evaluate_Batch: the batch has no checked component");
    Batch_Result result;
    batch.Carrier->To_Dev_Record(Eval_Record);
    Eval_Areas = batch.Areas.empty() ? nullptr : batch.Areas.data();
    Eval_Area_Count = static_cast<std::uint32_t>(batch.Areas.size());
    result.Message = Evaluate_Component();
    // The batch's areas may end before the engine is used again: leave it pointing at its own record.
    Eval_Areas = Eval_Record.Areas;
    Eval_Area_Count = Eval_Record.Areas_Number;
    if (result.Message)
        return result;
    batch.Carrier->From_Dev_Record(Eval_Record);
    result.Figures = Format_Batch(*batch.Carrier, batch.Areas.size());
    return result;
}
