#pragma once
// The 40 report fields a template may use, the record of their handles that the main window
// keeps, and the fill operations that put model values into the record being fetched.

#include <array>

class Report_Field;   // a handle owned by the loaded template (report/engine)

inline constexpr int Report_Field_Count = 40;

// Handles in the order of the field-name table (report_fields.cpp); null where the loaded
// template has no field of that name. Replaced wholesale by Bind_Report_Fields after each load.
struct Report_Field_Handles {
    std::array<Report_Field*, Report_Field_Count> Handles{};
};
