#pragma once
// The strength engine as it was first written (a selection sort of every area's readings and a
// power for every area), kept only as the reference the fast engine must match bit for bit.

#include <cstdint>

#include "model/dev_record.h"

namespace reference {

// The per-area step on the record's first Areas_Number areas (at most 50), then the statistics
// over `areas[0..count)`, written into the record; false where the engine reports no area.
bool Evaluate_Component(_DEVCOMPONENT& record, const _TESTAREA* areas, std::uint32_t count);
void Area_Rebound_Avg(_TESTAREA& area);

}  // namespace reference
