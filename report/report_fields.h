#pragma once
// The 40 report fields a template may use, the record of their handles that the main window
// keeps, and the fill operations that put model values into the record being fetched.

#include <QStringList>
#include <array>
#include <string>
#include <string_view>

class Rebound_Project;
class R_Area;
class R_Component;
class Report_Engine;
class Report_Field;   // a handle owned by the report engine (report/engine)


inline constexpr int Report_Field_Count = 40;

// Handles in the order of Report_Field_Table; null where the loaded template has no field of
// that name. Replaced wholesale by Bind_Report_Fields after each load.
struct Report_Field_Handles {
    std::array<Report_Field*, Report_Field_Count> Handles{};
};

// Which fill operation sets a field. "序号" (Serial) is set by both the component and the area
// fill, as an integer; None fields are never set.
enum class Report_Field_Group { Project, Component, Area, Serial, None };

// One report field: its name and where its value comes from. Exactly one value source is set
// for the Project, Component and Area groups; the texts they give are GBK, as stored.
struct Report_Field_Def {
    std::u16string_view Name;
    Report_Field_Group Group;
    std::string (*Of_Project)(const Rebound_Project&) = nullptr;
    std::string (*Of_Component)(const R_Component&) = nullptr;
    std::string (*Of_Area)(const R_Area&) = nullptr;
};

extern const std::array<Report_Field_Def, Report_Field_Count> Report_Field_Table;

// The 40 names in table order: the only field names a report template may use.
QStringList Report_Field_Names();

// Value forms of the reports. Numbers are the stored single-precision values widened to double,
// with no rounding offset; the tests against 0 are exact.
std::string Report_Strength_Text(float value);   // "-.-" for 0, ">90.0", "%.1f MPa", "<60.1" (also NaN)
std::string Report_Mean_Text(float value);       // "-.-" for exactly 0, else "%.1f MPa"
std::string Report_Sd_Text(float value);         // "-.-" for exactly 0, else "%.2f MPa"
std::string Report_Readings_Text(const R_Area& area);   // " %d" for each of the 16 readings

// Looks every field name up in the report and stores the handles (null when the template lacks
// the field). False, with the handles untouched, when there is no report.
bool Bind_Report_Fields(Report_Field_Handles& handles, Report_Engine* report);

// The three fill operations on the record being fetched; each skips empty handles.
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
