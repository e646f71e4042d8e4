#pragma once
// The export of a project's results, the format chosen by the file's extension: ".xlsx" gives a
// workbook with the sheets "构件" and "测区", ".csv" the component table (or the area table).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "export/export_outcome.h"

class Rebound_Project;

enum class Export_Format { Csv, Xlsx };

// By the extension, in any letter case; none for any other.
std::optional<Export_Format> Export_Format_Of(const std::filesystem::path& file);

// What the window and the tool say for a project without components; neither exports it.
inline constexpr std::string_view No_Data_To_Export_Text = "没有要导出的数据！";

// Writes through the safe save; not written: the old file as it was, with the reason when it is
// known. area_table picks the area table for CSV (a workbook always holds both).
Export_Outcome Export_Results(const Rebound_Project& project, const std::filesystem::path& file, Export_Format format,
                              bool area_table = false);

// The message for a failed export, in UTF-8, followed by the reason when there is one; full_name
// is the file as messages name it.
std::string Export_Failure_Text(Export_Format format, std::string_view full_name, std::string_view reason = {});
