// Opening and importing report their progress through the dialog seam; cancelling stops cleanly.
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"
#include "ui/file_names.h"

namespace {

// Runs the open and import commands against scripted dialogs and checks the labels, step numbers
// and total that these record, then what the window holds after a cancel. Each test writes its
// input files, queues the file choice and, if it cancels, the step to cancel at, and triggers the
// command last. An open counts components from 1 and is all or nothing; an import counts files
// from 0 and keeps those it has finished.
class Progress_Test : public Commands_Test {
protected:
    // A project file of count components named F1, F2, ...
    void Write_Project(const QString& file_name, int count)
    {
        Rebound_Project project;
        project.Project_Name = "opened";
        for (int i = 1; i <= count; ++i)
            project.Add_Component()->Component_Name = To_Gbk(QStringLiteral("F%1").arg(i));
        ASSERT_TRUE(project.Save(To_Path(file_name)));
    }
};

TEST_F(Progress_Test, Open_Reports_Each_Component_Of_The_Announced_Count)
{
    Write_Project(Path("p.prj"), 3);
    Scripted().Open_Next(QStringList{Path("p.prj")});
    Trigger("Open_Act");
    EXPECT_EQ(Scripted().Progress_Labels, std::vector<QString>{QStringLiteral("正在打开工程文件……")});
    EXPECT_EQ(Scripted().Progress_Steps, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(Scripted().Progress_Total, 3);
    EXPECT_EQ(Rows(), 3);
}

TEST_F(Progress_Test, A_Cancelled_Open_Leaves_The_Project_As_It_Was_Without_A_Message)
{
    // Five components with a cancel at step 3: steps 4 and 5 must not be reported.
    Write_Project(Path("p.prj"), 5);
    Show_Components({"A", "B"});
    Form->Project().Project_Name = "kept";
    // Row 1, because a freshly shown list starts at row 0: the position check at the end can then
    // tell a rebuilt list from an untouched one.
    Select_Row(1);
    Scripted().Cancel_Progress_At(3);
    Scripted().Open_Next(QStringList{Path("p.prj")});

    Trigger("Open_Act");

    EXPECT_EQ(Scripted().Progress_Steps, (std::vector<long long>{1, 2, 3}));
    EXPECT_TRUE(Scripted().Messages().isEmpty());
    EXPECT_EQ(Project_Names(), (QStringList{"A", "B"}));
    EXPECT_EQ(Form->Project().Project_Name, "kept");
    EXPECT_EQ(Row_Names(), Project_Names());
    EXPECT_EQ(Form->Current_Component_Position(), 1) << "the list is not rebuilt";
}

TEST_F(Progress_Test, A_Cancelled_Import_Keeps_And_Shows_The_Files_Imported_So_Far)
{
    QStringList files;
    for (const char* name : {"K1", "K2", "K3"}) {
        Q31_File file;
        file.Name = name;
        Write_File(Path(QStringLiteral("%1.Q31").arg(name)), file.Bytes());
        files << Path(QStringLiteral("%1.Q31").arg(name));
    }
    Scripted().Cancel_Progress_At(2);
    Scripted().Open_Next(files);

    Trigger("Import_Data_From_Dev_Act");

    EXPECT_EQ(Scripted().Progress_Labels, std::vector<QString>{QStringLiteral("正在导入构件文件……")});
    // A step is the number of files done, so the cancel at 2 falls after K1 and K2 and before K3.
    EXPECT_EQ(Scripted().Progress_Steps, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(Scripted().Progress_Total, 3);
    EXPECT_EQ(Project_Names(), (QStringList{"K1", "K2"}));
    EXPECT_EQ(Row_Names(), Project_Names());
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), QStringLiteral("%1/2").arg(Form->Project().Checked_Count()));
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

}   // namespace
