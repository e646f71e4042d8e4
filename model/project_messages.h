#pragma once
// The messages of the project file commands (UTF-8), shared by the window and the command-line
// tool so both name a failure in the same words.

#include <string>
#include <string_view>

inline constexpr std::string_view No_Data_To_Save_Text = "没有要保存的数据！";

inline std::string Project_Load_Failure_Text(std::string_view full_name)
{
    return "工程文件[" + std::string(full_name) + "]导入失败！";
}

inline std::string Project_Save_Failure_Text(std::string_view full_name)
{
    return "工程文件[" + std::string(full_name) + "]导出失败！";
}
