#pragma once
// The batch evaluation: the areas of every checked component taken together through the strength
// engine, and the texts the batch display shows for the results. The window's batch command and
// the batch chart both call these, so the batch rules live in one place.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/dev_record.h"
#include "model/r_component.h"

class Rebound_Project;

struct Batch_Selection {
    // One entry per area of the checked components, in list order, carrying the readings, mean
    // rebound and strength stored in the component (the batch does not recompute them).
    std::vector<_TESTAREA> Areas;
    // A clone of the first checked component: the engine's work copy. Null when none is checked.
    std::unique_ptr<R_Component> Carrier;
    bool Cancelled = false;   // the progress callback stopped the selection; it is incomplete
};

// progress, if given, hears before each component the components looked at so far and their
// number; when it answers false the selection stops there, Cancelled.
using Batch_Progress = std::function<bool(unsigned done, unsigned count)>;
Batch_Selection Select_Batch(const Rebound_Project& project, const Batch_Progress& progress = {});

// A batch of fewer areas is computed only when the user agrees (the tool: notes it, or fails
// with --strict).
inline constexpr std::size_t Batch_Min_Areas = 5;

struct Batch_Result {
    std::optional<std::string> Message;   // the engine's GBK message; the results are unset then
    float Strength_Avg = 0, Strength_Min = 0, Strength_Sd = 0, Strength_E = 0;
    std::size_t Area_Count = 0;
};

// Runs the engine on a selection that has a carrier. The engine is left pointing at its own
// work record, since the selection's areas do not outlive the caller.
Batch_Result Evaluate_Batch(Batch_Selection& selection);

// What the batch display shows. For one area the estimate is shown without the display limits
// and the mean display keeps what it showed; an estimate outside the limits shows as "<60.1" or
// ">90.0" with "-.-" for mean and deviation; a mean or deviation of 0 (not computed) as "-.-".
struct Batch_Texts {
    std::optional<std::string> Avg;   // none: the mean display keeps its text
    std::string Sd, Min, E;
};

// with_offset: the figures pass through Add_Round_Offset as on screen; without it they follow the
// reports' rule (the stored value formatted as it is), so a report and its chart agree.
Batch_Texts Format_Batch(const Batch_Result& result, bool with_offset = true);
