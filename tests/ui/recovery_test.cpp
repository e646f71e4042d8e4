// The recovery file: written a moment after a change, removed after a save and when the user
// gives the work up, offered at the next start when a run did not end normally, kept aside when
// refused or damaged, and never shared by two programs in one application directory.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "tests/ui/recovery_fixture.h"
#include "tests/ui/commands_support.h"
#include "ui/file_names.h"
#include "ui/recovery/recovery_file.h"
#include "ui/undo/project_history.h"

namespace fs = std::filesystem;

TEST_F(Recovery_Test, A_Change_Is_Written_A_Moment_Later_In_The_Project_File_Format)
{
    EXPECT_EQ(Recovery().Path().filename(), "Recovery.prj");
    EXPECT_EQ(Recovery().Path().parent_path().filename(), "Setting");
    Recovery().Set_Delay(30);
    Trigger("Create_Component_Act");
    EXPECT_TRUE(Recovery().Write_Pending());
    EXPECT_FALSE(QFile::exists(Recovery_Path())) << "written after the delay, not during the change";

    // Events are processed here until the delay has run out, for 5 s at the longest. Wait then
    // covers the write itself, so that the bytes read next are those of a complete file.
    QTRY_VERIFY_WITH_TIMEOUT(!Recovery().Write_Pending(), 5000);
    Recovery().Wait();
    EXPECT_EQ(Read_File(Recovery_Path()), Saved_Bytes(Form->Project()));

    // An undo is a change too.
    Form->History().Undo_Act->trigger();
    EXPECT_TRUE(Recovery().Write_Pending());
}

// The delay counts from the first change not yet written: changes that follow each other more
// quickly than the delay do not put the write off for ever.
TEST_F(Recovery_Test, A_Run_Of_Changes_Is_Written_While_It_Goes_On)
{
    // The changes come 50 ms apart, well inside the delay of 300 ms. If each change started the
    // delay anew, no file would appear in the 1.5 s; counted from the first change, the write is
    // due after about six of them.
    Recovery().Set_Delay(300);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500 && !QFile::exists(Recovery_Path())) {
        Trigger("Create_Component_Act");
        QTest::qWait(50);
    }
    EXPECT_TRUE(QFile::exists(Recovery_Path())) << "no write during 1.5 s of changes 50 ms apart";
}

// One way of leaving the work once its recovery file exists: leave scripts the dialogs and acts on
// the window, kept tells whether the file must still be there afterwards. leave takes a
// Recovery_Test because the class derived from it for these cases needs this type for its own
// declaration.
struct Leaving_Case {
    const char* name;
    std::function<void(Recovery_Test&, Scripted_Dialogs&, const QString& dir)> leave;
    bool kept;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// failing case; without it the parameter would be printed as raw bytes.
void PrintTo(const Leaving_Case& c, std::ostream* out)
{
    *out << c.name;
}

// The case lambdas stand outside the fixture, so Trigger and the window are offered to them as
// public members. Their static_cast to this class holds because the test that calls them is itself
// derived from it.
class Recovery_Leaving : public Recovery_Test, public ::testing::WithParamInterface<Leaving_Case> {
public:
    using Commands_Test::Trigger;
    TMain_Form& Window() { return *Form; }
};

TEST_P(Recovery_Leaving, The_File_Goes_Only_When_The_Work_Is_Saved_Or_Given_Up)
{
    Change_And_Write();
    GetParam().leave(*this, Scripted(), App_Dir.path());
    // A write that is still running could put the file back after it was removed, so the existence
    // check has to wait for its end. No dated copy may appear either: leaving removes the file or
    // lets it stay, but does not rename it.
    Recovery().Wait();
    EXPECT_EQ(QFile::exists(Recovery_Path()), GetParam().kept);
    EXPECT_TRUE(Kept_Aside().isEmpty());
}

// The last argument names each test after its case, so these names must differ from each other and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, Recovery_Leaving,
    ::testing::Values(
        Leaving_Case{"Saved",
                     [](Recovery_Test& test, Scripted_Dialogs& dialogs, const QString& dir) {
                         dialogs.Save_Next(dir + "/saved.prj");
                         static_cast<Recovery_Leaving&>(test).Trigger("Save_Act");
                     },
                     false},
        Leaving_Case{"Save_Failed",
                     [](Recovery_Test& test, Scripted_Dialogs& dialogs, const QString& dir) {
                         // The folder "missing" does not exist, so the save fails although the
                         // dialog gave a name; the work is still unsaved and its recovery file has
                         // to stay.
                         dialogs.Save_Next(dir + "/missing/saved.prj");
                         static_cast<Recovery_Leaving&>(test).Trigger("Save_Act");
                     },
                     true},
        Leaving_Case{"Closed_Without_Saving",
                     [](Recovery_Test& test, Scripted_Dialogs& dialogs, const QString&) {
                         dialogs.Answer_Next(Answer::No);
                         static_cast<Recovery_Leaving&>(test).Window().close();
                     },
                     false},
        // The file goes after the write in flight, not before it, to come back when that ends.
        Leaving_Case{"Closed_Without_Saving_While_A_Write_Is_In_Flight",
                     [](Recovery_Test& test, Scripted_Dialogs& dialogs, const QString&) {
                         TMain_Form& window = static_cast<Recovery_Leaving&>(test).Window();
                         // So many components make the write long, to have it still running when
                         // the window closes. They are added to the project directly, not by the
                         // command, so the write is then started by hand.
                         for (int i = 0; i < 20000; ++i)
                             window.Project().Add_Component();
                         // The result tells that a write was really started; without one, the case
                         // would only repeat the plain close, so the lambda ends here.
                         ASSERT_TRUE(window.Recovery().Write_Now());
                         dialogs.Answer_Next(Answer::No);
                         window.close();
                     },
                     false},
        Leaving_Case{"Closed_With_The_Save_Cancelled",
                     [](Recovery_Test& test, Scripted_Dialogs& dialogs, const QString&) {
                         // Yes asks for a save, and the empty file choice then cancels it. Nothing
                         // has been saved or given up, so the file stays.
                         dialogs.Answer_Next(Answer::Yes);
                         dialogs.Save_Next(std::nullopt);
                         static_cast<Recovery_Leaving&>(test).Window().close();
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery_Test, Nothing_Left_Behind_Asks_Nothing)
{
    Form->Offer_Recovery();
    EXPECT_TRUE(Scripted().Shown.empty());
}

TEST_F(Recovery_Test, Yes_Loads_The_Left_Work_As_The_Open_Command_Would)
{
    // The file is planted under the name of this window's own slot: work left there must be
    // offered too, not just files from other slots.
    const QByteArray left = Leave_Recovery_File(3);
    Scripted().Answer_Next(Answer::Yes);
    Form->Offer_Recovery();

    ASSERT_EQ(Scripted().Shown.size(), 1u);
    // The project is named: its name, its components and when its work was last written.
    const QString time = QFileInfo(Recovery_Path()).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The name begins with a byte that no GBK text holds. The question shows it as From_Gbk
    // converts it, while the comparison of the saved bytes below demands that loading keeps the
    // byte itself.
    EXPECT_EQ(Scripted().Shown[0].text, Offer_Text + QStringLiteral("\n\n工程名称：%1\n构件数：3\n时间：%2")
                                                         .arg(From_Gbk("\xFF left"), time));
    EXPECT_EQ(Scripted().Shown[0].caption, QStringLiteral("提示"));
    EXPECT_FALSE(Scripted().Shown[0].with_cancel);
    EXPECT_EQ(Saved_Bytes(Form->Project()), left);
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(Form->Current_Component_Position(), 0);
    EXPECT_EQ(Read_File(Recovery_Path()), left) << "the window's own recovery file holds the work now";
    EXPECT_TRUE(Kept_Aside().isEmpty());
}

TEST_F(Recovery_Test, No_Keeps_The_File_Aside_Under_A_Dated_Name)
{
    const QByteArray left = Leave_Recovery_File(2);
    Scripted().Answer_Next(Answer::No);
    Form->Offer_Recovery();

    EXPECT_EQ(Form->Project().Component_Count(), 0u);
    EXPECT_FALSE(QFile::exists(Recovery_Path()));
    const QStringList aside = Kept_Aside();
    ASSERT_EQ(aside.size(), 1);
    // A name that fits is Recovery_2024-03-07_14-05-09.prj. The parts of the time are joined by
    // hyphens, since Windows allows no colon in a file name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Recovery_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.prj$"))
                    .match(aside[0]).hasMatch()) << aside[0].toStdString();
    EXPECT_EQ(Read_File(Setting_Dir().filePath(aside[0])), left);

    Form->Offer_Recovery();   // never offered again
    // Still the one question from the first offer: a file under a dated name no longer counts as
    // left work.
    EXPECT_EQ(Scripted().Shown.size(), 1u);
}

TEST_F(Recovery_Test, A_Damaged_File_Gets_The_Open_Failure_And_Is_Kept_Aside)
{
    // The length is given because the data holds zero bytes; taken as a C string it would end
    // after its first byte. The literal is split before "ab" because a and b are hex digits and
    // would be read as part of the last escape.
    const QByteArray damaged("\x05\x00\x00\x00" "ab", 6);
    Write_File(Recovery_Path(), std::vector<char>(damaged.begin(), damaged.end()));
    // The project's bytes before the attempt: a load that fails must leave no part of the damaged
    // file in the window.
    const QByteArray header_before = Saved_Bytes(Form->Project());
    Scripted().Answer_Next(Answer::Yes);
    Form->Offer_Recovery();

    EXPECT_EQ(Scripted().Messages(),
              QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(Full_File_Name(Recovery_Path()))});
    EXPECT_EQ(Saved_Bytes(Form->Project()), header_before);
    const QStringList aside = Kept_Aside();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(Read_File(Setting_Dir().filePath(aside[0])), damaged);
}

TEST_F(Recovery_Test, Two_Programs_In_One_Directory_Keep_Files_Of_Their_Own)
{
    // This window lives in the same process as the fixture's and still gets the next slot, so
    // slots are held by window and not merely by process.
    auto second = std::make_unique<TMain_Form>();
    EXPECT_EQ(second->Recovery().Path().filename(), "Recovery.2.prj");
    Leave_Recovery_File(1);
    EXPECT_TRUE(second->Recovery().Leftovers().empty()) << "the first program is still running";

    // A copy, taken while the window exists: Recovery() goes through Form and cannot be used after
    // the reset.
    const fs::path first_file = Recovery().Path();
    Form.reset();   // the first program ends and leaves its file
    const auto leftovers = second->Recovery().Leftovers();
    EXPECT_EQ(leftovers, std::vector<fs::path>{first_file});
    second->Recovery().Release_Leftovers();
}

// A program that edits a project named `name` (its file name too) and says which slot it holds.
std::unique_ptr<QProcess> Start_Editing_Child(const QString& app_dir, const QString& name, QByteArray& slot)
{
    auto child = std::make_unique<QProcess>();
    // Without a name the child gets one argument, uses its default component name and writes its
    // bytes to expected.prj.
    child->start(QStringLiteral(RECOVERY_CHILD), name.isEmpty() ? QStringList{app_dir} : QStringList{app_dir, name});
    EXPECT_TRUE(child->waitForStarted(10000));
    QByteArray said;
    // The line may arrive in pieces, so reading goes on until its end has come. Each wait lasts up
    // to 30 s; if it runs out or the child ends, the loop stops and the check below reports what
    // was said.
    while (!said.contains('\n') && child->waitForReadyRead(30000))
        said += child->readAllStandardOutput();
    // The child says this after its recovery file is written and its expected file is closed, so
    // both are complete from here on and it may be killed.
    EXPECT_TRUE(said.startsWith("ready ")) << said.toStdString() << child->readAllStandardError().toStdString();
    // Cuts off "ready " with its six characters: "ready Recovery.2.prj" gives "Recovery.2.prj".
    slot = said.trimmed().mid(6);
    return child;
}

void Kill(QProcess& child)
{
    // A killed process runs no cleanup, so its recovery file stays as after a crash. The wait for
    // its end is needed because the file of a program that still runs is not offered.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
}

// Two programs with projects of their own are killed. The next start offers each project on its
// own; the second takes the window only after the first is saved, and is never merged into it.
TEST_F(Recovery_Test, Two_Killed_Programs_Leave_Two_Projects_Restored_One_After_The_Other)
{
    // second answers the offer of the second project. save_as is used only if that answer is Yes:
    // a name saves the first project, no value cancels the save dialog.
    struct Case {
        const char* why;
        Answer second;
        std::optional<QString> save_as;   // the save dialog of the save in between
        bool second_restored;
    };
    const Case cases[] = {
        {"saved in between, then restored", Answer::Yes, QStringLiteral("first.prj"), true},
        {"No: kept aside", Answer::No, std::nullopt, false},
        {"the save cancelled: kept aside", Answer::Yes, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The cases share one directory. The second case leaves a dated file behind, and the
        // third, which expects exactly one, would otherwise find two.
        for (const QString& name : Setting_Dir().entryList({QStringLiteral("Recovery_*.prj")}))
            Setting_Dir().remove(name);
        Form->Project().Clear_Components();
        Recovery().Discard();   // a fresh start: this window has no work of its own yet
        QByteArray first_slot, second_slot;
        // Each start returns after the child has said "ready", so the slots are taken in a known
        // order: 2 by the first child, 3 by the second. The window itself holds the first slot.
        auto first = Start_Editing_Child(App_Dir.path(), QStringLiteral("甲"), first_slot);
        auto second = Start_Editing_Child(App_Dir.path(), QStringLiteral("乙"), second_slot);
        EXPECT_EQ(first_slot, "Recovery.2.prj");
        EXPECT_EQ(second_slot, "Recovery.3.prj");
        Kill(*first);
        Kill(*second);
        const QByteArray first_work = Read_File(App_Dir.filePath(QStringLiteral("expected-甲.prj")));
        const QByteArray second_work = Read_File(App_Dir.filePath(QStringLiteral("expected-乙.prj")));

        Scripted().Shown.clear();
        Scripted().Answer_Next(Answer::Yes);
        Scripted().Answer_Next(c.second);
        // Taking the second project while the first is unsaved leads straight to the save dialog.
        // It asks no question of its own, which is why two questions are expected below and not
        // three.
        if (c.second == Answer::Yes)
            Scripted().Save_Next(c.save_as ? std::optional<QString>(Path(*c.save_as)) : std::nullopt);
        Form->Offer_Recovery();

        const auto questions = Scripted().Texts_Of(Shown_Dialog::Kind::Question);
        ASSERT_EQ(questions.size(), 2u) << c.why;
        EXPECT_TRUE(questions[0].startsWith(Offer_Text)) << c.why;
        EXPECT_TRUE(questions[0].contains(QStringLiteral("工程名称：甲\n构件数：1"))) << c.why;
        EXPECT_TRUE(questions[1].contains(QStringLiteral("工程名称：乙\n构件数：1"))) << c.why;
        EXPECT_FALSE(Setting_Dir().exists(QStringLiteral("Recovery.2.prj"))) << "restored: " << c.why;
        if (c.second_restored) {
            // The two projects stay apart: the saved file holds exactly the first one's bytes, and
            // the window exactly the second one's.
            EXPECT_EQ(Read_File(Path(*c.save_as)), first_work) << c.why;
            EXPECT_EQ(Saved_Bytes(Form->Project()), second_work) << c.why;
            EXPECT_FALSE(Setting_Dir().exists(QStringLiteral("Recovery.3.prj"))) << c.why;
        } else {
            // A cancelled save counts like a No to the second project: the window keeps the first
            // one, and the second is kept under a dated name, so neither is lost.
            EXPECT_EQ(Saved_Bytes(Form->Project()), first_work) << c.why;
            const QStringList aside = Kept_Aside();
            ASSERT_EQ(aside.size(), 1) << c.why;
            EXPECT_EQ(Read_File(Setting_Dir().filePath(aside[0])), second_work) << c.why;
        }
        EXPECT_EQ(Read_File(Recovery_Path()), Saved_Bytes(Form->Project())) << "the window's work is protected: " << c.why;
    }
}

// The whole way: a program edits a project and is killed; the next start offers its work.
TEST_F(Recovery_Test, A_Killed_Program_Leaves_Its_Work_For_The_Next_Start)
{
    QProcess child;
    // With no name argument the child calls its component 恢复, leaves the project's name alone and
    // writes expected.prj; the checks below rely on all three.
    child.start(QStringLiteral(RECOVERY_CHILD), {App_Dir.path()});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    while (!said.contains('\n') && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("ready")) << said.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_EQ(said.trimmed(), "ready Recovery.2.prj") << "this test's window holds the first slot";
    EXPECT_TRUE(Recovery().Leftovers().empty()) << "a running program's file is not offered";

    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    Scripted().Answer_Next(Answer::Yes);
    Form->Offer_Recovery();
    ASSERT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Question).size(), 1u);
    // Compared only up to the label of the project's name, because the child did not set that name
    // and the time that follows differs from run to run.
    EXPECT_TRUE(Scripted().Texts_Of(Shown_Dialog::Kind::Question)[0].startsWith(Offer_Text + QStringLiteral("\n\n工程名称：")));
    EXPECT_EQ(Saved_Bytes(Form->Project()), Read_File(App_Dir.filePath(QStringLiteral("expected.prj"))));
    EXPECT_EQ(Row_Names(), QStringList{QStringLiteral("恢复")});
    EXPECT_FALSE(Setting_Dir().exists(QStringLiteral("Recovery.2.prj"))) << "taken over by this window's file";
    EXPECT_TRUE(QFile::exists(Recovery_Path()));
}
