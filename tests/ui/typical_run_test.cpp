// A whole session with the window: import three instrument files, correct a reading in the grid,
// evaluate, tick two components, save under a name without extension and open the file again.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "evaluation/strength_display.h"
#include "tests/ui/commands_support.h"

namespace {

class Typical_Run_Test : public Commands_Test {
protected:
    // Types a reading into the grid at an on-screen position the way the user does: a key starts
    // the editor, the rest goes into it.
    void Type_Into_Grid(int ARow, int ACol, const QString& text)
    {
        QTableWidget* grid = Form->Areas_Grid;
        grid->setCurrentCell(ARow - 1, ACol - 1);
        QTest::keyClick(grid, text.at(0).toLatin1());
        QLineEdit* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
    }
};

TEST_F(Typical_Run_Test, Import_Correct_Evaluate_Tick_Save_Reopen)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Scripted().Shown.clear();   // whatever start-up showed is not part of this run

    const char* names[] = {"K1", "K2", "K3"};
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        Q31_File file;
        file.Name = names[i];
        Readings ascending;   // 30, 31, ..., 45
        for (int r = 0; r < 16; ++r)
            ascending[r] = static_cast<std::uint8_t>(30 + r);
        file.Areas = {All(static_cast<std::uint8_t>(40 + i)), ascending, All(44)};
        files << Path(QStringLiteral("k%1.Q31").arg(i + 1));
        Write_File(files.back(), file.Bytes());
    }
    Scripted().Open_Next(files);
    Trigger("Import_Data_From_Dev_Act");
    ASSERT_EQ(Row_Names(), (QStringList{"K1", "K2", "K3"}));
    ASSERT_EQ(Form->Current_Component_Position(), 0);

    // Reading 3 of area 2 of K1 (32) becomes 45; the cursor moves on to reading 4.
    Type_Into_Grid(2, 3, "45");
    R_Component* k1 = Form->Project().Get_Component(0);
    EXPECT_EQ(k1->Areas[1].Readings[2], 45);
    EXPECT_EQ(Form->Areas_Grid->currentColumn() + 1, 4);

    Trigger("Caculate_Act");
    // The middle ten readings are now 34..43: R 38.5 instead of 37.5.
    R_Area expected;
    Readings corrected;
    std::memcpy(corrected.data(), k1->Areas[1].Readings, 16);
    Set_Area(expected, corrected);
    EXPECT_FLOAT_EQ(k1->Areas[1].Rebound_Avg, 38.5f);
    EXPECT_EQ(k1->Areas[1].Strength, expected.Strength);
    EXPECT_EQ(k1->Strength_Min, expected.Strength);   // the least of the three areas
    EXPECT_EQ(Grid_Text(2, 17), "38.5");
    EXPECT_EQ(Form->Strength_Min->text(), QString::fromStdString(Format_Strength(expected.Strength, true)));
    EXPECT_EQ(Grid_Text(2, 3), "45");

    Form->Component_List->topLevelItem(0)->setCheckState(0, Qt::Checked);
    Form->Component_List->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), "2/3");

    Scripted().Save_Next(Path("run"));
    Trigger("Save_Act");
    ASSERT_TRUE(QFileInfo(Path("run.prj")).isFile());

    Scripted().Open_Next(QStringList{Path("run.prj")});
    Trigger("Open_Act");
    EXPECT_EQ(Row_Names(), (QStringList{"K1", "K2", "K3", "K1", "K2", "K3"}));
    const R_Component* reopened = Form->Project().Get_Component(3);
    EXPECT_EQ(reopened->Areas[1].Readings[2], 45);
    EXPECT_EQ(reopened->Strength_Min, k1->Strength_Min);
    EXPECT_EQ(reopened->Areas[1].Strength, k1->Areas[1].Strength);
    EXPECT_TRUE(reopened->Is_Checked());
    EXPECT_FALSE(Form->Project().Get_Component(4)->Is_Checked());
    EXPECT_TRUE(Form->Project().Get_Component(5)->Is_Checked());
    EXPECT_EQ(Form->Component_List->topLevelItem(5)->checkState(0), Qt::Checked);
    EXPECT_TRUE(Scripted().Messages().isEmpty());
    EXPECT_TRUE(Scripted().Texts_Of(Shown_Dialog::Kind::Error_Box).empty());
}

}  // namespace
