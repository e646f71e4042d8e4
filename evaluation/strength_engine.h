#pragma once
// The strength engine: mean rebound and strength of every area, and mean, least value, standard
// deviation and estimate over a run of areas. It works on process-wide variables in the
// instrument layout and is not re-entrant (one evaluation at a time, on the UI thread).
//
// Single component: To_Dev_Record into Eval_Record, Eval_Areas = Eval_Record.Areas,
// Eval_Area_Count = Eval_Record.Areas_Number, Evaluate_Component(), then From_Dev_Record.
// Batch: Eval_Areas points at the areas of all checked components; the statistics then use the
// strengths those areas carry.

#include <cstdint>
#include <optional>
#include <string>

#include "model/dev_record.h"

extern _DEVCOMPONENT Eval_Record;
extern _TESTAREA* Eval_Areas;
extern std::uint32_t Eval_Area_Count;

// None on success, else the GBK message "无测区数据" (no area to summarise).
std::optional<std::string> Evaluate_Component();
void Evaluate_Areas();
void Area_Rebound_Avg(_TESTAREA& area);
float Rebound_To_Strength(float rebound);

// The lowest and the highest of the ten readings that an area's mean rebound keeps.
struct Kept_Readings {
    std::uint8_t Lowest = 0, Highest = 0;
};
Kept_Readings Kept_Readings_Range(const std::uint8_t (&readings)[16]);

// x + 5e-6 (single-precision constant) away from zero, not rounded back to single; applied just
// before a result is formatted for the panel and the batch display.
long double Add_Round_Offset(float x);
