// The checked counter beside the batch box follows every command that rebuilds the list.
#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"
#include "ui/file_names.h"

namespace {

// Runs a chain of commands that change the component list and reads the counter label after each
// one. The steps share one window and build on each other, so their order matters and every
// expected text depends on the steps before it. Opening and importing add to the components
// already there; a new project empties the list.
class List_Counter_Test : public Commands_Test {
protected:
    QString Counter() const { return Form->Bat_Hint_Lbl->text(); }
    QString Expected() const
    {
        return QStringLiteral("%1/%2").arg(Form->Project().Checked_Count()).arg(Form->Project().Component_Count());
    }
};

TEST_F(List_Counter_Test, Is_Right_After_Every_Command_That_Rebuilds_The_List)
{
    Rebound_Project saved;
    for (const char* name : {"P1", "P2"})
        saved.Add_Component()->Component_Name = name;
    // One of the two saved components is checked, so each opening adds 1 to the checked count and
    // 2 to the total: 0/3, 1/5, 2/7.
    saved.Get_Component(1)->Set_Checked(true);
    ASSERT_TRUE(saved.Save(To_Path(Path("two.prj"))));
    Q31_File instrument;
    Write_File(Path("c.Q31"), instrument.Bytes());

    struct Step {
        const char* what;
        std::function<void()> run;
        const char* counter;
    } const steps[] = {
        {"add", [&] { Trigger("Create_Component_Act"); }, "0/1"},
        {"add again", [&] { Trigger("Create_Component_Act"); }, "0/2"},
        {"add a third", [&] { Trigger("Create_Component_Act"); }, "0/3"},
        {"open", [&] { Scripted().Open_Next(QStringList{Path("two.prj")}); Trigger("Open_Act"); }, "1/5"},
        {"open again", [&] { Scripted().Open_Next(QStringList{Path("two.prj")}); Trigger("Open_Act"); }, "2/7"},
        {"import", [&] { Scripted().Open_Next(QStringList{Path("c.Q31")}); Trigger("Import_Data_From_Dev_Act"); }, "2/8"},
        {"import again", [&] { Scripted().Open_Next(QStringList{Path("c.Q31")}); Trigger("Import_Data_From_Dev_Act"); }, "2/9"},
        {"remove", [&] { Trigger("Remove_Component_Act"); }, "2/8"},
        {"evaluate", [&] { Trigger("Caculate_Act"); }, "2/8"},
        {"new project", [&] { Scripted().Answer_Next(Answer::No); Trigger("New_Project_Act"); }, "0/0"},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(Counter(), QString::fromUtf8(step.counter)) << step.what;
        // The fixed text catches a command that changes the project wrongly; this comparison
        // catches a label that lags behind the project.
        EXPECT_EQ(Counter(), Expected()) << step.what;
    }
}

}   // namespace
