#pragma once
// The report fields a template may use (the forty of the original program and those added since:
// the batch result, the single readings, the conclusion), the record of their handles that the
// main window keeps, and the fill operations that put model values into the record being fetched.

#include <QStringList>
#include <array>
#include <string>
#include <string_view>

class Rebound_Project;
class R_Area;
class R_Component;
class Report_Engine;
class Report_Field;   // a handle owned by the report engine (report/engine)


inline constexpr int Report_Field_Count = 62;

// Handles in the order of Report_Field_Table; null where the loaded template has no field of
// that name. Replaced wholesale by Bind_Report_Fields after each load.
struct Report_Field_Handles {
    std::array<Report_Field*, Report_Field_Count> Handles{};
};

// Which fill operation sets a field. "序号" (Serial) is set by both the component and the area
// fill, as an integer; the Batch fields come with the project fields.
enum class Report_Field_Group { Project, Component, Area, Serial, Batch };

// The batch result (按批处理) of the checked components as a report shows it: the batch display's
// rules, the report's figures (no rounding offset) and units.
struct Batch_Figures {
    std::string Count, Avg, Sd, Min, E;
};
Batch_Figures Report_Batch_Figures(const Rebound_Project& project);

// One report field: its name and where its value comes from. Exactly one value source is set
// for the Project, Component and Area groups; the texts they give are GBK, as stored.
struct Report_Field_Def {
    std::u16string_view Name;
    Report_Field_Group Group;
    std::string (*Of_Project)(const Rebound_Project&) = nullptr;
    std::string (*Of_Component)(const R_Component&) = nullptr;
    std::string (*Of_Area)(const R_Area&) = nullptr;
    std::string Batch_Figures::*Of_Batch = nullptr;
};

extern const std::array<Report_Field_Def, Report_Field_Count> Report_Field_Table;

// The names in table order: the only field names a report template may use.
QStringList Report_Field_Names();

// Value forms of the reports. Numbers are the stored single-precision values widened to double,
// with no rounding offset; the tests against 0 are exact.
std::string Report_Strength_Text(float value);   // "-.-" for 0, ">90.0", "%.1f MPa", "<60.1" (also NaN)
std::string Report_Mean_Text(float value);       // "-.-" for exactly 0, else "%.1f MPa"
std::string Report_Sd_Text(float value);         // "-.-" for exactly 0, else "%.2f MPa"
std::string Report_Readings_Text(const R_Area& area);   // " %d" for each of the 16 readings
// The estimate against the design grade (C50 … C100 are MPa), compared as the report prints
// the estimate: "满足设计强度等级 C60 要求", "不满足…"; "-.-" when not evaluated; outside the curve's
// range a text that says the curve cannot tell.
std::string Report_Conclusion_Text(const R_Component& component);

// Looks every field name up in the report and stores the handles (null when the template lacks
// the field). False, with the handles untouched, when there is no report.
bool Bind_Report_Fields(Report_Field_Handles& handles, Report_Engine* report);

// The fill operations on the record being fetched; each skips empty handles. The project fill
// also sets the batch fields (evaluating the batch only when the template uses one).
void Fill_Project_Fields(const Report_Field_Handles& handles, Report_Engine& report, const Rebound_Project& project);
// Only for a checked component: "序号" := record_number and every component field.
void Fill_Component_Fields(const Report_Field_Handles& handles, Report_Engine& report,
                           const R_Component* component, int record_number);
// Sets "序号" of the record being fetched to the empty text.
void Clear_Serial(const Report_Field_Handles& handles, Report_Engine& report);
// The area with the 1-based number area_number (nothing when it is not in use): "序号" and the
// three area fields. Does not look at the Checked flag.
void Fill_Area_Fields(const Report_Field_Handles& handles, Report_Engine& report, const R_Component* component,
                      int area_number);
