/*
 * Gathers the stored areas of the checked components into one list, runs the engine over them as
 * if they belonged to one component, and turns the figures into texts. Select_Batch feeds
 * Evaluate_Batch, whose result goes to Format_Batch. The engine works on the shared Eval_Record,
 * Eval_Areas and Eval_Area_Count, so two runs must not overlap. The project is only read; results
 * land in the cloned carrier.
 */
#include "evaluation/batch_evaluation.h"

#include <algorithm>
#include <iterator>

#include "evaluation/strength_display.h"
#include "evaluation/strength_engine.h"
#include "model/rebound_project.h"

Batch_Selection Select_Batch(const Rebound_Project& project, const Batch_Progress& progress)
{
    Batch_Selection selection;
    // The list is sized once: growing it step by step would cost as much as the statistics.
    std::size_t areas = 0;
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        const R_Component* component = project.Get_Component(static_cast<int>(i));
        if (component != nullptr && component->Is_Checked())
            areas += component->Area_Count();
    }
    selection.Areas.reserve(areas);
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        // Unchecked components are reported too: with three components the callback hears 0, 1 and
        // 2, never 3.
        if (progress && !progress(i, project.Component_Count())) {
            selection.Cancelled = true;
            return selection;
        }
        const R_Component* component = project.Get_Component(static_cast<int>(i));
        if (component == nullptr || !component->Is_Checked())
            continue;
        // Taken even from a component without areas, so a carrier does not imply that the list has
        // entries.
        if (!selection.Carrier)
            selection.Carrier = component->Clone();
        for (unsigned slot = 0; slot < component->Area_Count(); ++slot) {
            const R_Area& area = component->Areas[slot];
            _TESTAREA entry{};
            std::copy(std::begin(area.Readings), std::end(area.Readings), std::begin(entry.Readings));
            entry.Rebound_Avg = area.Rebound_Avg;
            entry.Strength = area.Strength;
            selection.Areas.push_back(entry);
        }
    }
    return selection;
}

Batch_Result Evaluate_Batch(Batch_Selection& selection)
{
    Batch_Result result;
    result.Area_Count = selection.Areas.size();
    if (!selection.Carrier) {
        result.Message = std::string("\xCE\xDE\xB2\xE2\xC7\xF8\xCA\xFD\xBE\xDD");   // "无测区数据"
        return result;
    }
    selection.Carrier->To_Dev_Record(Eval_Record);
    // The record comes from the carrier alone; its areas are replaced here by the whole batch's.
    Eval_Areas = selection.Areas.empty() ? nullptr : selection.Areas.data();
    Eval_Area_Count = static_cast<std::uint32_t>(selection.Areas.size());
    result.Message = Evaluate_Component();
    // Done before the message is tested, so a failed run does not leave the engine pointing into
    // the selection either.
    Eval_Areas = Eval_Record.Areas;
    Eval_Area_Count = Eval_Record.Areas_Number;
    if (result.Message)
        return result;

    selection.Carrier->From_Dev_Record(Eval_Record);
    result.Strength_Avg = selection.Carrier->Strength_Avg;
    result.Strength_Min = selection.Carrier->Strength_Min;
    result.Strength_Sd = selection.Carrier->Strength_Sd;
    result.Strength_E = selection.Carrier->Strength_E;
    return result;
}

Batch_Texts Format_Batch(const Batch_Result& result, bool with_offset)
{
    Batch_Texts texts;
    const auto fixed = [with_offset](float value, int decimals) {
        return with_offset ? Format_Rounded(value, decimals) : Format_Fixed(value, decimals);
    };
    const auto result_text = [&](float value, int decimals) {
        return Is_Computed(value) ? fixed(value, decimals) : std::string(Not_Computed_Text);
    };
    const std::string none = "-.-";
    // Widened without rounding: a stored 60.1f is about 60.0999985 and falls below the limit.
    const double estimate = result.Strength_E;
    // Tested first so that the limits are skipped: without offset, 55 shows as "55.0" for one area
    // but "<60.1" for two.
    if (result.Area_Count == 1) {
        texts.Sd = none;
        texts.E = result_text(result.Strength_E, 1);
    } else if (!Is_Computed(result.Strength_E)) {
        // The least area was never evaluated: the batch has no estimate to show.
        texts.Avg = none;
        texts.Sd = none;
        texts.E = none;
    } else if (estimate > Strength_Upper_Limit) {
        texts.Avg = none;
        texts.Sd = none;
        texts.E = ">90.0";
    } else if (!(estimate >= Strength_Lower_Limit)) {   // NaN counts as below, as in Format_Strength
        texts.Avg = none;
        texts.Sd = none;
        texts.E = "<60.1";
    } else {
        // A mean and deviation of 0 (an area out of range) were not computed, as in the panel.
        texts.Avg = result_text(result.Strength_Avg, 1);
        texts.Sd = result_text(result.Strength_Sd, 2);
        texts.E = fixed(result.Strength_E, 1);
    }
    // The minimum keeps the limits even for a single area, so 55 shows as "<60.1" here.
    texts.Min = Format_Strength(result.Strength_Min, with_offset);
    return texts;
}
