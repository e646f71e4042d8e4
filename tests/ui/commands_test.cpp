// Project commands: new, open, save, import from instrument files and closing, driven through the
// window's actions with scripted dialogs.
#include <QDir>
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"
#include "ui/file_names.h"

namespace {

using Kind = Shown_Dialog::Kind;

// --- File names ------------------------------------------------------------------------------

TEST(Project_File_Names, Extension_And_Appended_Name)
{
    // A dot counts as the start of an extension when it stands after the last folder separator,
    // and a backslash separates folders here too. A name whose extension is not exactly ".prj"
    // gets the suffix appended, not exchanged: "/d/a." has the extension "." and becomes
    // "/d/a..prj".
    struct Case { const char* name; const char* extension; const char* saved_as; };
    const Case cases[] = {
        {"/d/a", "", "/d/a.prj"},
        {"/d/a.prj", ".prj", "/d/a.prj"},
        {"/d/a.PRJ", ".PRJ", "/d/a.PRJ.prj"},          // the comparison is case-sensitive
        {"/d/a.txt", ".txt", "/d/a.txt.prj"},
        {"/d.x/a", "", "/d.x/a.prj"},                  // a dot in a folder name is no extension
        {"C:\\d.x\\a", "", "C:\\d.x\\a.prj"},
        {"C:a", "", "C:a.prj"},
        {"C:.prj", ".prj", "C:.prj"},
        {"/d/a.", ".", "/d/a..prj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File_Extension(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension)) << c.name;
        EXPECT_EQ(With_Project_Extension(QString::fromUtf8(c.name)), QString::fromUtf8(c.saved_as)) << c.name;
    }
}

// --- New project -----------------------------------------------------------------------------

TEST_F(Commands_Test, New_Project_Answers)
{
    // cleared says whether the components go; save_dialog says whether the answer leads on to the
    // file dialog, which then needs its own scripted reply.
    struct Case { Answer answer; bool cleared; bool save_dialog; };
    const Case cases[] = {
        {Answer::Cancel, false, false},
        {Answer::No, true, false},
        {Answer::Yes, false, true},   // the save dialog is cancelled: nothing was written, nothing goes
    };
    for (const Case& c : cases) {
        // Show_Components adds to what is there, and Cancel leaves A and B in place, so without
        // this the No case would start with four components.
        Form->Project().Clear_Components();
        Show_Components({"A", "B"});
        Form->Project().Project_Name = To_Gbk(QStringLiteral("桥梁工程"));
        Form->Project().Examine_Reason = "kept";
        // Shown gathers dialogs from one case to the next; emptied here, its entry 0 is this
        // case's question.
        Scripted().Shown.clear();
        // The replies must be queued before the trigger, because the dialogs come up while the
        // action runs.
        Scripted().Answer_Next(c.answer);
        if (c.save_dialog)
            Scripted().Save_Next(std::nullopt);

        Trigger("New_Project_Act");

        ASSERT_FALSE(Scripted().Shown.empty());
        EXPECT_EQ(Scripted().Shown[0].text, QStringLiteral("是否保存当前工程？"));
        EXPECT_EQ(Scripted().Shown[0].caption, QStringLiteral("提示"));
        EXPECT_TRUE(Scripted().Shown[0].with_cancel);
        EXPECT_EQ(Scripted().Texts_Of(Kind::Save_File).size(), c.save_dialog ? 1u : 0u);
        EXPECT_EQ(Form->Project().Component_Count(), c.cleared ? 0u : 2u);
        EXPECT_EQ(Rows(), c.cleared ? 0 : 2);
        // A new project drops the components but keeps the project's own fields, so the name and
        // the reason are the same after all three answers.
        EXPECT_EQ(From_Gbk(Form->Project().Project_Name), QStringLiteral("桥梁工程"));
        EXPECT_EQ(Form->Project().Examine_Reason, "kept");
        // Component A was on display, so its name must leave the edit field along with the
        // component.
        if (c.cleared) {
            EXPECT_TRUE(Form->Component_Name->text().isEmpty());
        }
    }
}

// After a Yes, work that was not written stays: the save cancelled, the overwrite declined, the
// write failed. Nothing to save goes on as after a No.
TEST_F(Commands_Test, New_Project_Keeps_The_Work_When_Yes_Wrote_No_File)
{
    // The choice "exists" gets the suffix and meets this file, which raises the overwrite
    // question. Its three bytes are read back after each case to show that nothing wrote over
    // them.
    Write_File(Path("exists.prj"), {'o', 'l', 'd'});
    // chosen is the reply of the save dialog, nullopt being a cancel; overwrite is a second
    // answer, present just where the chosen file already exists.
    struct Case {
        const char* what;
        std::optional<QString> chosen;
        std::optional<Answer> overwrite;
        QStringList messages;
    };
    const Case cases[] = {
        {"save dialog cancelled", std::nullopt, std::nullopt, {}},
        {"overwrite declined", Path("exists"), Answer::No, {}},
        {"write failed", Path("no_such_folder/p"), std::nullopt,
         {QStringLiteral("工程文件[%1]导出失败！").arg(QDir::toNativeSeparators(Path("no_such_folder/p.prj")))}},
    };
    // Filled once, before the loop: each case has to leave A and B in place, and the next one
    // builds on that.
    Show_Components({"A", "B"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted().Shown.clear();
        Scripted().Answer_Next(Answer::Yes);
        Scripted().Save_Next(c.chosen);
        // Queued after the Yes because the questions come in that order: first whether to save,
        // then, with a file chosen, whether to overwrite it.
        if (c.overwrite)
            Scripted().Answer_Next(*c.overwrite);

        Trigger("New_Project_Act");

        EXPECT_EQ(Scripted().Messages(), c.messages);
        // The model and the visible list are compared separately, since a command could clear one
        // and leave the other.
        EXPECT_EQ(Project_Names(), (QStringList{"A", "B"}));
        EXPECT_EQ(Row_Names(), Project_Names());
        EXPECT_EQ(Read_File(Path("exists.prj")), QByteArray("old"));
    }

    // Clear_Components works on the model; Show_Project then brings the list in line with it
    // before the command runs.
    Form->Project().Clear_Components();
    Form->Show_Project();
    Scripted().Shown.clear();
    Scripted().Answer_Next(Answer::Yes);
    Trigger("New_Project_Act");   // nothing to save: the new project goes on
    // No reply for a save dialog is queued: with no components the save ends in this message
    // before it would ask for a file.
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("没有要保存的数据！")});
    EXPECT_EQ(Form->Project().Component_Count(), 0u);
}

TEST_F(Commands_Test, New_Project_Saves_First_When_Asked)
{
    Show_Components({"A"});
    Scripted().Answer_Next(Answer::Yes);
    Scripted().Save_Next(Path("before_new"));
    Trigger("New_Project_Act");

    EXPECT_TRUE(QFile::exists(Path("before_new.prj")));
    EXPECT_EQ(Form->Project().Component_Count(), 0u);
    // Reading the file back into a second project shows that the save ran before the clearing. In
    // the other order the component would be gone and the save would have had nothing to write.
    Rebound_Project saved;
    ASSERT_TRUE(saved.Load(To_Path(Path("before_new.prj"))));
    EXPECT_EQ(saved.Component_Count(), 1u);
}

// --- Open ------------------------------------------------------------------------------------

TEST_F(Commands_Test, Open_Appends_The_First_Chosen_File)
{
    // Called for the files they write; the returned bytes are not needed. The second file has its
    // own project name and component, so reading it as well would show up in the checks below.
    Project_Bytes(Path("one.prj"), QStringLiteral("一号"), {"F1", "F2", "F3"});
    Project_Bytes(Path("two.prj"), QStringLiteral("二号"), {"G1"});
    Show_Components({"A", "B"});
    Scripted().Open_Next(QStringList{Path("one.prj"), Path("two.prj")});

    Trigger("Open_Act");

    EXPECT_EQ(Scripted().Texts_Of(Kind::Open_Files), std::vector<QString>{Form->Project_Filter});
    EXPECT_EQ(Project_Names(), (QStringList{"A", "B", "F1", "F2", "F3"}));
    EXPECT_EQ(Row_Names(), Project_Names());
    // The components are appended, but the project name is taken over from the opened file.
    EXPECT_EQ(From_Gbk(Form->Project().Project_Name), QStringLiteral("一号"));
    // The first row of the whole list becomes current, not the first component that was just read.
    EXPECT_EQ(Form->Current_Component_Position(), 0);
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

TEST_F(Commands_Test, Open_Failure_Names_The_File_And_Keeps_The_Project)
{
    // A valid file, from which the cut and padded cases are made, so that each differs from a
    // readable project in one respect.
    const QByteArray whole = Project_Bytes(Path("whole.prj"), QStringLiteral("坏"), {"F1", "F2"});
    // Empty bytes mean that no file is written. Read as a little-endian number, the four bytes of
    // huge.prj give 0x7FFFFFFF, or 2,147,483,647, a length that must be refused against the file's
    // real size of 4 bytes.
    struct Case { const char* file; QByteArray bytes; };
    const Case cases[] = {
        {"missing.prj", {}},                                   // not written at all
        {"cut.prj", whole.left(whole.size() - 10)},            // ends inside the second component
        {"header.prj", whole.left(30)},                        // ends inside the header
        {"huge.prj", QByteArray("\xff\xff\xff\x7f", 4)},       // a text longer than the file
        {"padded.prj", whole + QByteArray(4096, '\0')},        // zeros after the last component
        {"zeros.prj", QByteArray(64 * 1024, '\0')},            // nothing but zeros
    };
    Show_Components({"A", "B"});
    Form->Project().Project_Name = "kept";
    for (const Case& c : cases) {
        if (!c.bytes.isEmpty())
            Write_File(Path(c.file), std::vector<char>(c.bytes.begin(), c.bytes.end()));
        // Without this the messages of earlier cases would still be listed and the comparison with
        // a single message would fail.
        Scripted().Shown.clear();
        Scripted().Open_Next(QStringList{Path(c.file)});

        Trigger("Open_Act");

        EXPECT_EQ(Scripted().Messages(),
                  QStringList{QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(Path(c.file)))})
            << c.file;
        // Nothing half-read stays behind unseen, to be written out by the next save.
        EXPECT_EQ(Project_Names(), (QStringList{"A", "B"})) << c.file;
        // cut.prj breaks off after its header, so the name 坏 can be read before the failure. A
        // load that wrote straight into the open project would leave that name here.
        EXPECT_EQ(Form->Project().Project_Name, "kept") << c.file;
        EXPECT_EQ(Rows(), 2);
    }
}

// Texts far longer than a line edit's default limit of 32,767 characters, opened and saved
// without an edit, are written back byte for byte.
TEST_F(Commands_Test, Long_Texts_Not_Edited_Are_Saved_Byte_For_Byte)
{
    // The file is made by the model without the window, so its texts have passed through no edit
    // field before the test opens it.
    Rebound_Project project;
    std::string long_text;
    for (int i = 0; i < 500000; ++i)
        long_text += "\xB2\xE2";   // 测, 1,000,000 bytes in all
    project.Project_Name = long_text;
    project.Examine_Reason = std::string(70000, 'r');
    R_Component* component = project.Add_Component();
    // The limit counts characters: 500,000, 70,000 and 40,000 are all above 32,767, so a text
    // taken back from a field with that limit would come out shorter.
    component->Component_Name = std::string(40000, 'n');
    component->Bak_Info = long_text;
    ASSERT_TRUE(project.Save(To_Path(Path("long.prj"))));

    Scripted().Open_Next(QStringList{Path("long.prj")});
    Trigger("Open_Act");
    Scripted().Save_Next(Path("again.prj"));
    Trigger("Save_Act");

    EXPECT_TRUE(Scripted().Messages().isEmpty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files, megabytes of bytes,
    // when they differ.
    EXPECT_TRUE(Read_File(Path("again.prj")) == Read_File(Path("long.prj")));
}

TEST_F(Commands_Test, Open_Cancelled_Changes_Nothing)
{
    Show_Components({"A"});
    Scripted().Open_Next(std::nullopt);
    Trigger("Open_Act");
    EXPECT_EQ(Project_Names(), QStringList{"A"});
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

// --- Save ------------------------------------------------------------------------------------

TEST_F(Commands_Test, Save_Without_Components_Shows_No_Dialog)
{
    // The project starts without components, and the refusal comes before the file dialog, so no
    // reply has to be scripted.
    Trigger("Save_Act");
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("没有要保存的数据！")});
    EXPECT_TRUE(Scripted().Texts_Of(Kind::Save_File).empty());
}

TEST_F(Commands_Test, Save_Writes_The_Name_With_Its_Extension)
{
    struct Case { const char* chosen; const char* written; };
    const Case cases[] = {
        {"plain", "plain.prj"},
        {"upper.PRJ", "upper.PRJ.prj"},
        {"text.txt", "text.txt.prj"},
        {"exact.prj", "exact.prj"},
        {"工程甲", "工程甲.prj"},
    };
    Show_Components({"A"});
    for (const Case& c : cases) {
        // fromUtf8 is needed for 工程甲, whose name is not plain ASCII.
        Scripted().Save_Next(Path(QString::fromUtf8(c.chosen)));
        Trigger("Save_Act");
        EXPECT_TRUE(QFileInfo(Path(QString::fromUtf8(c.written))).isFile()) << c.chosen;
    }
    // The parentheses build a vector of five equal entries: five saves, five dialogs, each with
    // the project filter.
    EXPECT_EQ(Scripted().Texts_Of(Kind::Save_File), std::vector<QString>(std::size(cases), Form->Project_Filter));
    EXPECT_TRUE(Scripted().Messages().isEmpty());
    // The five written names all differ, so no save meets an earlier one and no overwrite question
    // may appear.
    EXPECT_TRUE(Scripted().Texts_Of(Kind::Question).empty());
    EXPECT_FALSE(QFile::exists(Path("plain")));
}

TEST_F(Commands_Test, Save_Over_An_Existing_File_Asks_First)
{
    Show_Components({"A"});
    // The same recognisable content goes into both files, so a write to either of them can be told
    // from its bytes.
    const std::vector<char> old_bytes = {'o', 'l', 'd'};
    Write_File(Path("kept.prj"), old_bytes);
    Write_File(Path("kept"), old_bytes);   // only the appended name counts

    Scripted().Save_Next(Path("kept"));
    Scripted().Answer_Next(Answer::No);
    Trigger("Save_Act");
    // The question names the file that would be written, suffix included, in the platform's own
    // path form.
    const QString full = QDir::toNativeSeparators(Path("kept.prj"));
    ASSERT_EQ(Scripted().Texts_Of(Kind::Question),
              std::vector<QString>{QStringLiteral("文件%1已存在，是否覆盖？").arg(full)});
    EXPECT_EQ(Scripted().Shown.back().caption, QStringLiteral("提示"));
    EXPECT_FALSE(Scripted().Shown.back().with_cancel);
    EXPECT_TRUE(Scripted().Shown.back().default_no) << "Enter alone does not overwrite";
    EXPECT_EQ(Read_File(Path("kept.prj")), QByteArray("old"));
    EXPECT_TRUE(Scripted().Messages().isEmpty());

    Scripted().Save_Next(Path("kept"));
    Scripted().Answer_Next(Answer::Yes);
    Trigger("Save_Act");
    // Loading the file proves that a whole project replaced the three old bytes, not merely that
    // they changed.
    Rebound_Project saved;
    EXPECT_TRUE(saved.Load(To_Path(Path("kept.prj"))));
    EXPECT_EQ(saved.Component_Count(), 1u);
    EXPECT_EQ(Read_File(Path("kept")), QByteArray("old"));
}

TEST_F(Commands_Test, Save_Failure_Names_The_File_And_Harms_Nothing)
{
    Show_Components({"A"});
    // Makes folder.prj a folder, so it cannot be opened for writing. The inner folder would vanish
    // if the save removed or replaced its target.
    ASSERT_TRUE(QDir(App_Dir.path()).mkpath("folder.prj/inner"));
    struct Case { const char* chosen; const char* target; };
    const Case cases[] = {
        {"no_such_folder/x", "no_such_folder/x.prj"},
        {"folder.prj", "folder.prj"},   // a folder is not an existing file: no question, and it stays
    };
    for (const Case& c : cases) {
        Scripted().Shown.clear();
        Scripted().Save_Next(Path(QString::fromUtf8(c.chosen)));
        Trigger("Save_Act");
        EXPECT_EQ(Scripted().Messages(),
                  QStringList{QStringLiteral("工程文件[%1]导出失败！").arg(QDir::toNativeSeparators(Path(c.target)))})
            << c.chosen;
        EXPECT_TRUE(Scripted().Texts_Of(Kind::Question).empty());
    }
    EXPECT_TRUE(QFileInfo(Path("folder.prj/inner")).isDir());
    EXPECT_EQ(Project_Names(), QStringList{"A"});
}

// --- Import ----------------------------------------------------------------------------------

TEST_F(Commands_Test, Import_Goes_On_Past_Bad_Files)
{
    Q31_File first;
    first.Name = "K1";
    Q31_File refused;             // an area count above 50 is refused
    // Sets byte 63 to 51 while the file still carries a single area, so the count in the header is
    // what gets the file refused.
    refused.Area_Count = 51;
    Q31_File third;
    third.Name = "K3";
    third.Areas = {All(30), All(45), All(50)};
    Write_File(Path("构件一.Q31"), first.Bytes());
    Write_File(Path("k2.Q31"), refused.Bytes());
    Write_File(Path("k3.Q31"), third.Bytes());
    ASSERT_TRUE(QDir(App_Dir.path()).mkdir("dir.Q31"));
    Show_Components({"A"});
    // Good and bad files alternate, and the last one is good: K3 can be imported if none of the
    // three failures before it ended the run.
    Scripted().Open_Next(QStringList{Path("构件一.Q31"), Path("gone.Q31"), Path("k2.Q31"), Path("dir.Q31"),
                                     Path("k3.Q31")});

    Trigger("Import_Data_From_Dev_Act");

    EXPECT_EQ(Scripted().Texts_Of(Kind::Open_Files), std::vector<QString>{Form->Component_Filter});
    auto full = [&](const char* name) { return QDir::toNativeSeparators(Path(name)); };
    // One message per failed file, in the order chosen. A missing file and a folder fail at
    // opening; the refused record opens and fails at the import.
    EXPECT_EQ(Scripted().Messages(),
              (QStringList{QStringLiteral("构件文件[%1]打开失败！").arg(full("gone.Q31")),
                           QStringLiteral("构件文件[%1]导入失败！").arg(full("k2.Q31")),
                           QStringLiteral("构件文件[%1]打开失败！").arg(full("dir.Q31"))}));
    // The refused file adds nothing: no default component to join the batch as "<60.1".
    EXPECT_EQ(Project_Names(), (QStringList{"A", "K1", "K3"}));
    EXPECT_EQ(Row_Names(), Project_Names());
    EXPECT_EQ(Form->Current_Component_Position(), 0);   // the first of the whole list

    // Position 2 follows A and K1. Reading 15 of area 1 lies at byte 96 + 28 + 15 = 139 of the
    // file, so a wrong record length or start would show here.
    const R_Component* k3 = Form->Project().Get_Component(2);
    ASSERT_EQ(k3->Area_Count(), 3u);
    EXPECT_EQ(k3->Areas[1].Readings[15], 45);
    // The date is packed as year, month and day: 44 counted from 1980 gives 2024, then 3 and 7.
    EXPECT_EQ(k3->Component_Date, "2024-03-07");
    EXPECT_EQ(k3->Device_num, "N7");
    EXPECT_EQ(k3->Strength_Grade, 1u);
}

TEST_F(Commands_Test, Import_Cancelled_Changes_Nothing)
{
    Scripted().Open_Next(std::nullopt);
    Trigger("Import_Data_From_Dev_Act");
    EXPECT_EQ(Form->Project().Component_Count(), 0u);
}

// --- Closing ---------------------------------------------------------------------------------

TEST_F(Commands_Test, Closing_With_Nothing_To_Save_Closes_After_Yes)
{
    Scripted().Answer_Next(Answer::Yes);
    Trigger("Exit_Act");   // an empty project: the save refuses, the window closes

    const std::vector<QString> questions = Scripted().Texts_Of(Kind::Question);
    ASSERT_EQ(questions, std::vector<QString>{QStringLiteral("退出前是否保存当前工程？")});
    // The question on closing offers no Cancel, unlike the one for a new project. Backing out goes
    // through Yes and a save that writes nothing.
    EXPECT_FALSE(Scripted().Shown.front().with_cancel);
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("没有要保存的数据！")});
    EXPECT_TRUE(Form->Closing);
}

TEST_F(Commands_Test, Closing_Is_Called_Off_When_Yes_Wrote_No_File)
{
    Show_Components({"A"});
    // Shown first, because a window that was never visible could not prove below that it stayed
    // open.
    Form->show();
    struct Case {
        const char* what;
        std::optional<QString> chosen;
    };
    const Case cases[] = {
        {"save dialog cancelled", std::nullopt},
        {"write failed", Path("no_such_folder/p")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted().Answer_Next(Answer::Yes);
        Scripted().Save_Next(c.chosen);
        // QWidget::close returns false when the close event was not accepted.
        EXPECT_FALSE(Form->close());
        EXPECT_TRUE(Form->isVisible());
        // A refused close must not leave the flag set, as the window goes on being used.
        EXPECT_FALSE(Form->Closing);
        EXPECT_EQ(Project_Names(), QStringList{"A"});
    }
    // The same window, refused twice by now, can still be closed: no state from the failed
    // attempts stands in the way.
    Scripted().Answer_Next(Answer::No);   // No quits without saving
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Form->Closing);
}

TEST_F(Commands_Test, Closing_With_Yes_Saves_The_Project)
{
    Show_Components({"A"});
    Scripted().Answer_Next(Answer::Yes);
    Scripted().Save_Next(Path("at_exit"));
    // Closes the window directly instead of through Exit_Act; the question and the save must come
    // on this way too.
    Form->close();
    EXPECT_TRUE(Form->Closing);
    EXPECT_TRUE(QFileInfo(Path("at_exit.prj")).isFile());
}

}  // namespace
