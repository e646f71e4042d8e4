// The file commands against what only POSIX systems have: named pipes, /dev/zero, an alarm.
#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/ui/commands_support.h"

namespace {

// A pipe, a device or a folder is refused at once with the command's failure message; opening a
// pipe would otherwise wait for a writer for ever (the alarm ends the test if it does).
TEST_F(Commands_Test, Files_That_Are_Not_Plain_Files_Fail_At_Once)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.prj")).constData(), 0666), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.Q31")).constData(), 0666), 0);
    ASSERT_TRUE(QDir(App_Dir.path()).mkdir("folder.prj"));
    Show_Components({"A"});
    ::alarm(60);
    for (const QString& file : {Path("pipe.prj"), QStringLiteral("/dev/zero"), Path("folder.prj")}) {
        Scripted().Shown.clear();
        Scripted().Open_Next(QStringList{file});
        Trigger("Open_Act");
        EXPECT_EQ(Scripted().Messages(),
                  QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(file))});
    }
    Scripted().Shown.clear();
    Scripted().Open_Next(QStringList{Path("pipe.Q31"), QStringLiteral("/dev/zero")});
    Trigger("Import_Data_From_Dev_Act");
    ::alarm(0);
    EXPECT_EQ(Scripted().Messages(),
              (QStringList{QStringLiteral("构件文件[%1]打开失败！").arg(QDir::toNativeSeparators(Path("pipe.Q31"))),
                           QStringLiteral("构件文件[%1]打开失败！").arg(QStringLiteral("/dev/zero"))}));
    EXPECT_EQ(Project_Names(), QStringList{"A"});
}

}  // namespace
