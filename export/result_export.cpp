/*
 * Picks the writer for an export and makes sure that a failure carries a reason. Export_Format_Of
 * maps the file name to a format, Export_Results builds the tables and runs the CSV or workbook
 * writer, and Export_Failure_Text words the message.
 */
#include "export/result_export.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "export/csv_export.h"
#include "export/result_tables.h"
#include "export/xlsx_export.h"

namespace {

// Why the safe save could not put the file in place, where the file system shows it.
std::string Target_Reason(const std::filesystem::path& file)
{
    // The error-code overloads keep a failing query from throwing; it then counts as "not a
    // directory".
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return "同名文件夹已存在";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error))
        return "文件夹不存在";
    return "无法写入（没有权限或空间已满）";
}

}  // namespace

std::optional<Export_Format> Export_Format_Of(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values that a
    // plain char may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".csv")
        return Export_Format::Csv;
    if (extension == ".xlsx")
        return Export_Format::Xlsx;
    return std::nullopt;
}

Export_Outcome Export_Results(const Rebound_Project& project, const std::filesystem::path& file, Export_Format format,
                              bool area_table)
{
    Export_Outcome outcome;
    if (format == Export_Format::Xlsx)
        outcome = Export_Xlsx(file, {Component_Table(project), Area_Table(project)});
    else
        outcome.Written = Export_Csv(file, area_table ? Area_Table(project) : Component_Table(project));
    // CSV brings no reason of its own, and neither does a workbook whose final safe save fails, so
    // the cause is looked up afterwards.
    if (!outcome.Written && outcome.Reason.empty())
        outcome.Reason = Target_Reason(file);
    return outcome;
}

std::string Export_Failure_Text(Export_Format format, std::string_view full_name, std::string_view reason)
{
    return std::string(format == Export_Format::Xlsx ? "Excel文件[" : "CSV文件[") + std::string(full_name) + "]导出失败！" +
           std::string(reason);
}
