// The file commands against what Windows has: a file another program holds open without sharing
// and a folder are refused at once with the command's failure message, and nothing is added.
#include <windows.h>

#include <QDir>
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"
#include "ui/file_names.h"

namespace {

TEST_F(Commands_Test, Files_Held_By_Another_Program_And_Folders_Fail_At_Once)
{
    Write_File(Path("held.prj"), {'x'});
    Write_File(Path("held.Q31"), std::vector<char>(96, 0));
    ASSERT_TRUE(QDir(App_Dir.path()).mkdir("folder.prj"));
    HANDLE project = CreateFileW(To_Path(Path("held.prj")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE component = CreateFileW(To_Path(Path("held.Q31")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(project, INVALID_HANDLE_VALUE);
    ASSERT_NE(component, INVALID_HANDLE_VALUE);
    Show_Components({"A"});
    for (const QString& file : {Path("held.prj"), Path("folder.prj")}) {
        Scripted().Shown.clear();
        Scripted().Open_Next(QStringList{file});
        Trigger("Open_Act");
        EXPECT_EQ(Scripted().Messages(),
                  QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(file))});
    }
    Scripted().Shown.clear();
    Scripted().Open_Next(QStringList{Path("held.Q31")});
    Trigger("Import_Data_From_Dev_Act");
    CloseHandle(project);
    CloseHandle(component);
    EXPECT_EQ(Scripted().Messages(),
              QStringList{QStringLiteral("构件文件[%1]打开失败！").arg(QDir::toNativeSeparators(Path("held.Q31")))});
    EXPECT_EQ(Project_Names(), QStringList{"A"});
}

}  // namespace
