#include "export/result_export.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "export/csv_export.h"
#include "export/result_tables.h"
#include "export/xlsx_export.h"

std::optional<Export_Format> Export_Format_Of(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".csv")
        return Export_Format::Csv;
    if (extension == ".xlsx")
        return Export_Format::Xlsx;
    return std::nullopt;
}

bool Export_Results(const Rebound_Project& project, const std::filesystem::path& file, Export_Format format,
                    bool area_table)
{
    if (format == Export_Format::Xlsx)
        return Export_Xlsx(file, {Component_Table(project), Area_Table(project)});
    return Export_Csv(file, area_table ? Area_Table(project) : Component_Table(project));
}

std::string Export_Failure_Text(Export_Format format, std::string_view full_name)
{
    return std::string(format == Export_Format::Xlsx ? "Excel文件[" : "CSV文件[") + std::string(full_name) + "]导出失败！";
}
