#include "model/instrument_import.h"

#include <fstream>
#include <system_error>

#include "model/rebound_project.h"

Import_Status Import_Instrument_File(Rebound_Project& project, const std::filesystem::path& file)
{
    std::error_code error;
    std::ifstream in;
    // Only a plain file: a folder holds no record, and opening a pipe or a device would block or
    // read for ever.
    if (std::filesystem::is_regular_file(file, error))
        in.open(file, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return Import_Status::Open_Failed;
    R_Component* component = project.Add_Component();
    if (component == nullptr)
        return Import_Status::Create_Failed;
    if (component->Import_Dev_Component(in))
        return Import_Status::Imported;
    // A refused file leaves nothing behind: a default component in its place would take part in
    // the batch and the reports as if it had been measured.
    project.Remove_Component(static_cast<int>(project.Component_Count()) - 1);
    return Import_Status::Read_Failed;
}

std::string Import_Failure_Text(Import_Status status, std::string_view full_name)
{
    const std::string name(full_name);
    switch (status) {
    case Import_Status::Imported:
        return {};
    case Import_Status::Open_Failed:
        return "构件文件[" + name + "]打开失败！";
    case Import_Status::Create_Failed:
        return "构件新建失败！";
    case Import_Status::Read_Failed:
        return "构件文件[" + name + "]导入失败！";
    }
    return {};
}
