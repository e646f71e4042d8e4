// The recovery file where the Setting folder stops taking files: made read-only by a mode or, for
// root, by a read-only bind mount in a mount namespace of the test's own.
#include <QDir>
#include <QFile>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/ui/recovery_fixture.h"

namespace {

// Makes a folder read-only for this process while it lives: for root, whom no mode stops, a
// read-only bind mount in a mount namespace of the process's own; for other users, its mode.
class Read_Only_Folder {
public:
    explicit Read_Only_Folder(const QString& folder) : Folder(QFile::encodeName(folder).toStdString())
    {
        if (::geteuid() != 0) {
            Ready = ::chmod(Folder.c_str(), 0555) == 0;
            return;
        }
        Mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                  ::mount(Folder.c_str(), Folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        Ready = Mounted && ::mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~Read_Only_Folder()
    {
        if (Mounted)
            ::umount2(Folder.c_str(), MNT_DETACH);
        else
            ::chmod(Folder.c_str(), 0755);
    }
    bool Ready = false;

private:
    std::string Folder;
    bool Mounted = false;
};


// With the Setting folder read-only no recovery file can be written: the user hears it once, at
// start-up, and the trace gives the true reason.
TEST_F(Recovery_Test, A_Setting_Folder_That_Cannot_Be_Written_Is_Told_Once)
{
    QStringList trace;
    const Trace_Sink previous = Install_Trace_Sink([&trace](const QString& line) { trace << line; });
    {
        const Read_Only_Folder read_only(Setting_Dir().path());
        if (!read_only.Ready)
            GTEST_SKIP() << "this process can make no folder read-only";
        auto window = std::make_unique<TMain_Form>();
        EXPECT_TRUE(window->Recovery().Path().empty());
        window->Offer_Recovery();
        window->Offer_Recovery();
        window->Create_Component_ActExecute(nullptr);
        EXPECT_FALSE(window->Recovery().Write_Now());
    }
    Install_Trace_Sink(previous);
    const QStringList messages = Scripted().Messages();
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("设置文件夹[%1]无法写入（").arg(Setting_Dir().path())))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("本次运行中未保存的工作在程序意外退出时将无法恢复，请及时保存工程。")));
    ASSERT_EQ(trace.filter(QStringLiteral("Recovery:")).size(), 1) << trace.join('|').toStdString();
    EXPECT_TRUE(trace.filter(QStringLiteral("Recovery:"))[0].contains(QStringLiteral("cannot be written")));
}

// A folder that stops taking files later (a mount turned read-only, a full disk): the first
// write that fails is told, once.
TEST_F(Recovery_Test, A_Recovery_Write_That_Fails_Is_Told_Once)
{
    Change_And_Write();
    const Read_Only_Folder read_only(Setting_Dir().path());
    if (!read_only.Ready)
        GTEST_SKIP() << "this process can make no folder read-only";
    if (::geteuid() != 0) {   // a mode leaves the file itself writable in place
        ASSERT_EQ(::chmod(QFile::encodeName(Recovery_Path()).constData(), 0444), 0);
    }
    for (int change = 0; change < 2; ++change) {
        Trigger("Create_Component_Act");
        ASSERT_TRUE(Recovery().Write_Now());
        EXPECT_FALSE(Recovery().Wait());
        QCoreApplication::processEvents();
    }
    const QStringList messages = Scripted().Messages();
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("恢复文件[%1]无法写入（").arg(Recovery_Path())))
        << messages[0].toStdString();
}

}  // namespace
