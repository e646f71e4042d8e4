// The save command before it replaces a file: a file someone else wrote since this window opened
// or saved it, a read-only file (also for root) and the files the program manages itself are not
// replaced without a question, and the safe answer never overwrites.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ui/commands_support.h"
#include "ui/file_names.h"

namespace {

using Kind = Shown_Dialog::Kind;

QString Changed_Text(const QString& full_name)
{
    return QStringLiteral("工程文件[%1]已被其他程序修改：在本程序打开或上次保存它之后，又有人保存了它。"
                          "覆盖它会丢失对方保存的内容。\n"
                          "是否另存为其他文件名？选择“是”另存为其他文件名，选择“否”仍然覆盖，选择“取消”不保存。")
        .arg(full_name);
}

class Save_Target_Test : public Commands_Test {
protected:
    QString Full(const char* name) const { return QDir::toNativeSeparators(Path(QString::fromUtf8(name))); }
    QStringList Saved_Names(const char* name)
    {
        Rebound_Project saved;
        EXPECT_TRUE(saved.Load(To_Path(Path(QString::fromUtf8(name)))));
        QStringList names;
        for (unsigned i = 0; i < saved.Component_Count(); ++i)
            names << From_Gbk(saved.Get_Component(static_cast<int>(i))->Component_Name);
        return names;
    }
    // Another program writes the file: the same length, and its time set back to what it was, so
    // only the contents tell.
    QByteArray Written_By_Someone_Else(const char* name)
    {
        const std::filesystem::path file = To_Path(Path(QString::fromUtf8(name)));
        const auto time = std::filesystem::last_write_time(file);
        QByteArray bytes = Read_File(Path(QString::fromUtf8(name)));
        bytes[bytes.size() - 1] = '\x07';   // a reading of the last area
        Write_File(Path(QString::fromUtf8(name)), std::vector<char>(bytes.begin(), bytes.end()));
        std::filesystem::last_write_time(file, time);
        return bytes;
    }
};

TEST_F(Save_Target_Test, A_File_Written_Elsewhere_Since_It_Was_Opened_Asks_Before_It_Is_Replaced)
{
    struct Case {
        const char* why;
        Answer answer;
        bool overwritten;
        bool saved_elsewhere;
    };
    const Case cases[] = {
        {"Yes, the default: saved under another name", Answer::Yes, false, true},
        {"No: overwritten, as the user chose", Answer::No, true, false},
        {"Cancel: nothing written", Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        QFile::remove(Path("elsewhere.prj"));
        Project_Bytes(Path("shared.prj"), QStringLiteral("共享"), {"Theirs"});
        Form->Project().Clear_Components();
        Scripted().Open_Next(QStringList{Path("shared.prj")});
        Trigger("Open_Act");
        Form->Project().Get_Component(0)->Component_Name = To_Gbk(QStringLiteral("Mine"));
        const QByteArray theirs = Written_By_Someone_Else("shared.prj");

        Scripted().Shown.clear();
        Scripted().Save_Next(Path("shared"));
        Scripted().Answer_Next(c.answer);
        if (c.saved_elsewhere)
            Scripted().Save_Next(Path("elsewhere"));
        Trigger("Save_Act");

        EXPECT_EQ(Scripted().Texts_Of(Kind::Question), std::vector<QString>{Changed_Text(Full("shared.prj"))}) << c.why;
        EXPECT_TRUE(Scripted().Shown[1].with_cancel) << c.why;
        if (c.overwritten) {
            EXPECT_EQ(Saved_Names("shared.prj"), QStringList{"Mine"}) << c.why;
        } else {
            EXPECT_EQ(Read_File(Path("shared.prj")), theirs) << c.why;
        }
        EXPECT_EQ(QFile::exists(Path("elsewhere.prj")), c.saved_elsewhere) << c.why;
        if (c.saved_elsewhere) {
            EXPECT_EQ(Saved_Names("elsewhere.prj"), QStringList{"Mine"}) << c.why;
        }
    }
}

TEST_F(Save_Target_Test, The_Window_S_Own_Last_Save_Gets_Only_The_Usual_Question)
{
    Show_Components({"A"});
    Scripted().Save_Next(Path("own.prj"));
    Trigger("Save_Act");
    Scripted().Shown.clear();
    Scripted().Save_Next(Path("own.prj"));
    Scripted().Answer_Next(Answer::Yes);
    Trigger("Save_Act");
    EXPECT_EQ(Scripted().Texts_Of(Kind::Question),
              std::vector<QString>{QStringLiteral("文件%1已存在，是否覆盖？").arg(Full("own.prj"))});

    // Once someone else writes it, the save that follows asks.
    Written_By_Someone_Else("own.prj");
    Scripted().Shown.clear();
    Scripted().Save_Next(Path("own.prj"));
    Scripted().Answer_Next(Answer::Cancel);
    Trigger("Save_Act");
    EXPECT_EQ(Scripted().Texts_Of(Kind::Question), std::vector<QString>{Changed_Text(Full("own.prj"))});
}

// Run as root, as the start command may be, the process may write anything: the file's own
// write bits still say that it is not to be replaced.
TEST_F(Save_Target_Test, A_Read_Only_File_Is_Not_Replaced_Without_A_Question)
{
    Show_Components({"A"});
    const QByteArray old_bytes = Project_Bytes(Path("locked.prj"), QStringLiteral("旧"), {"Old"});
    ASSERT_EQ(::chmod(QFile::encodeName(Path("locked.prj")).constData(), 0444), 0);
    const QString question = QStringLiteral("工程文件[%1]是只读文件，不能覆盖。\n是否另存为其他文件名？").arg(Full("locked.prj"));

    Scripted().Save_Next(Path("locked.prj"));
    Scripted().Answer_Next(Answer::No);
    Trigger("Save_Act");
    EXPECT_EQ(Scripted().Texts_Of(Kind::Question), std::vector<QString>{question});
    EXPECT_EQ(Read_File(Path("locked.prj")), old_bytes);
    EXPECT_TRUE(Scripted().Messages().isEmpty());

    Scripted().Shown.clear();
    Scripted().Save_Next(Path("locked.prj"));
    Scripted().Answer_Next(Answer::Yes);
    Scripted().Save_Next(Path("free.prj"));
    Trigger("Save_Act");
    EXPECT_EQ(Scripted().Texts_Of(Kind::Save_File).size(), 2u);
    EXPECT_EQ(Read_File(Path("locked.prj")), old_bytes);
    EXPECT_EQ(Saved_Names("free.prj"), QStringList{"A"});
}

TEST_F(Save_Target_Test, The_Program_S_Own_Files_Are_Refused_As_Project_Names)
{
    Show_Components({"A"});
    const char* names[] = {"Setting/Recovery", "Setting/Recovery.prj", "Setting/Recovery.7.prj",
                           "Setting/../Setting/Recovery.2.prj"};
    for (const char* name : names) {
        Scripted().Shown.clear();
        Scripted().Save_Next(Path(QString::fromUtf8(name)));
        Trigger("Save_Act");
        const QString full = Full_File_Name(With_Project_Extension(Path(QString::fromUtf8(name))));
        ASSERT_EQ(Scripted().Messages().size(), 1) << name;
        EXPECT_TRUE(Scripted().Messages()[0].startsWith(QStringLiteral("文件[%1]是本程序自己管理的文件").arg(full)))
            << Scripted().Messages()[0].toStdString();
        EXPECT_FALSE(QFile::exists(full)) << name;
    }
    // A project of the user's own in that folder is saved as anywhere else.
    Scripted().Shown.clear();
    Scripted().Save_Next(Path("Setting/mine"));
    Trigger("Save_Act");
    EXPECT_TRUE(Scripted().Messages().isEmpty());
    EXPECT_EQ(Saved_Names("Setting/mine.prj"), QStringList{"A"});
}

}  // namespace
