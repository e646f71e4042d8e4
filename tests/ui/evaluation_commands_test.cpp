// The evaluation commands: the current component through the engine, and the batch of checked
// components shown in the status bar.
#include <QCheckBox>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

#include "tests/ui/commands_support.h"
#include "ui/file_names.h"

namespace {

// Drives the single evaluation and the batch through the window's actions and its batch box, with
// scripted dialogs answering for the user. The helpers build lists with one All(value) per area; a
// Batch_Part pairs such a list with a check mark, Build turns the parts into components and shows
// them, and Run_Batch clicks the box. The checks then read the result fields, the grid and the
// recorded dialogs. Dialog records and field texts last from one command to the next, so tests
// that run several commands clear them or write marker texts first.
std::vector<Readings> Ascending(int first, int last)
{
    std::vector<Readings> areas;
    // Both ends count, so Ascending(36, 44) gives nine areas. Values outside 0 to 255 would wrap
    // in the cast.
    for (int value = first; value <= last; ++value)
        areas.push_back(All(static_cast<std::uint8_t>(value)));
    return areas;
}

std::vector<Readings> Repeat(std::uint8_t value, int count) { return std::vector<Readings>(count, All(value)); }

// The first list is taken by value, so the append changes a copy and the caller's list stays as it
// was.
std::vector<Readings> Join(std::vector<Readings> a, const std::vector<Readings>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- Single component ------------------------------------------------------------------------

TEST_F(Commands_Test, Caculate_Needs_A_Component)
{
    Trigger("Caculate_Act");
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("未选择构件")});

    Show_Components({"A", "B"});
    Select_Row(1);
    Form->Project().Remove_Component(1);   // the row outlives its component
    // Drops the first message, so the check below sees only what the second command shows.
    Scripted().Shown.clear();
    Trigger("Caculate_Act");
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("没有有效的测区数据，或者测试数据少于2条！")});
}

TEST_F(Commands_Test, Caculate_Without_Areas_Shows_The_Engine_Message)
{
    Show_Components({"A"});
    R_Component* component = Form->Project().Get_Component(0);
    component->Areas_Number = 0;
    // A marker value: when the engine refuses a component without areas, the estimate stored
    // earlier has to survive.
    component->Strength_E = 12.5f;
    Trigger("Caculate_Act");
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("无测区数据")});
    EXPECT_EQ(component->Strength_E, 12.5f);
}

TEST_F(Commands_Test, Caculate_Stores_Results_And_Keeps_The_Texts)
{
    Show_Components({"A", "B", "C"});
    R_Component* component = Form->Project().Get_Component(2);
    component->Add_Area();
    // The temporary array from All lives until the end of the full expression, so its data is
    // still valid while memcpy reads it.
    for (unsigned slot = 0; slot < 2; ++slot)
        std::memcpy(component->Areas[slot].Readings, All(40).data(), 16);
    component->Component_Date = "2023-05-06";
    component->Produced_Date = "2022-01-02";
    component->Device_Type = "T9";
    component->Device_num = "77";
    component->Strength_Grade = 3;
    component->Set_Checked(true);
    // The work record holds texts of its own, as after an earlier import or evaluation.
    std::memcpy(Eval_Record.Dev_Name, "ZZZZZZ", 7);
    // The lengths 7 and 3 include the closing zero byte of each literal.
    std::memcpy(Eval_Record.Device_Type, "XX", 3);
    Form->Show_Project();
    Select_Row(2);

    Trigger("Caculate_Act");

    EXPECT_TRUE(Scripted().Messages().isEmpty());
    EXPECT_EQ(component->Component_Name, "C");
    EXPECT_EQ(component->Component_Date, "2023-05-06");
    EXPECT_EQ(component->Produced_Date, "2022-01-02");
    EXPECT_EQ(component->Device_Type, "T9");
    EXPECT_EQ(component->Device_num, "77");
    EXPECT_EQ(component->Strength_Grade, 3u);
    EXPECT_TRUE(component->Is_Checked());
    EXPECT_EQ(component->Areas[1].Readings[7], 40);
    EXPECT_FLOAT_EQ(component->Areas[1].Strength, 66.73145f);
    EXPECT_FLOAT_EQ(component->Strength_E, component->Strength_Min);   // fewer than 10 areas

    EXPECT_EQ(Form->Current_Component_Position(), 2);
    EXPECT_EQ(Form->Component_Name->text(), "C");
    // 66.73145 is shown with one decimal. Both areas are equal, so mean, least value and estimate
    // all come to 66.7.
    EXPECT_EQ(Form->Strength_Avg->text(), "66.7");
    EXPECT_EQ(Form->Strength_E->text(), "66.7");
    EXPECT_EQ(Grid_Text(2, 17), "40.0");
    EXPECT_EQ(Grid_Text(2, 18), "66.7");
}

TEST_F(Commands_Test, Caculate_With_An_Area_Out_Of_Range)
{
    Show_Components({"A"});
    R_Component* component = Form->Project().Get_Component(0);
    component->Add_Area();
    std::memcpy(component->Areas[0].Readings, All(40).data(), 16);
    std::memcpy(component->Areas[1].Readings, All(35).data(), 16);   // 59.26 MPa
    Trigger("Caculate_Act");
    // 59.26 lies below the limit of 60.1, so no mean or deviation is shown, and the estimate and
    // the least value give the limit instead of a number.
    EXPECT_EQ(Form->Strength_Avg->text(), "-.-");
    EXPECT_EQ(Form->Strength_Sd->text(), "-.-");
    EXPECT_EQ(Form->Strength_E->text(), "<60.1");
    EXPECT_EQ(Form->Strength_Min->text(), "<60.1");
}

// --- Batch -----------------------------------------------------------------------------------

struct Batch_Part { std::vector<Readings> areas; bool checked; };

class Batch_Test : public Commands_Test {
protected:
    // Appends to the project without clearing it, so a test that builds twice must call
    // Clear_Components in between.
    void Build(const std::vector<Batch_Part>& parts)
    {
        for (const Batch_Part& part : parts)
            Add_Evaluated_Component(Form->Project(), part.areas, part.checked);
        Form->Show_Project();
    }
    // Puts one marker text into all four result fields, so a field the batch left alone can be
    // told from one it wrote.
    void Set_Results(const QString& text)
    {
        for (QLineEdit* edit : Results())
            edit->setText(text);
    }
    // The order is mean, deviation, least value, estimate. The expected lists in the tests are
    // compared by position, so it must not change.
    std::vector<QLineEdit*> Results() const
    {
        return {Form->Group_Strength_Avg, Form->Group_Strength_Sd, Form->Group_Strength_Min, Form->Group_Strength_E};
    }
    QStringList Result_Texts() const
    {
        QStringList texts;
        for (QLineEdit* edit : Results())
            texts << edit->text();
        return texts;
    }
    // Unchecks the box if needed and clicks it into the checked state.
    void Run_Batch()
    {
        // Starting from the unchecked state makes the click a request to compute; on a checked box
        // it would empty the results.
        Form->Group_Caculate_Btn->setChecked(false);
        Form->Group_Caculate_Btn->click();
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(Form->Group_Caculate_Btn->isChecked());
    }
};

TEST_F(Batch_Test, Display_Cases)
{
    // Expected texts: mean, deviation, least value, estimate. "keep" marks a text left as it was.
    struct Case {
        const char* why;
        std::vector<Batch_Part> parts;
        // True where the checked components hold fewer than five areas in total. A single area
        // asks, while 4 + 1 areas in two components do not.
        bool asks;
        QStringList shown;
    };
    // In the first case the unchecked component's three areas are left out, so 4 + 6 = 10 areas
    // count and the estimate is computed: 66.73145 - 1.645 x 0.01265 = 66.71064. With the nine
    // areas of 36..44 the least value, 60.8, serves as the estimate.
    const Case cases[] = {
        {"ten areas of 40: 66.73145, sd 0.01265, estimate 66.71064",
         {{Repeat(40, 4), true}, {Repeat(30, 3), false}, {Repeat(40, 6), true}}, false,
         {"66.7", "0.01", "66.7", "66.7"}},
        {"36..45: every area in range, estimate 60.07792 below the limit",
         {{Ascending(36, 39), true}, {Ascending(40, 45), true}}, false, {"-.-", "-.-", "60.8", "<60.1"}},
        {"36..44: nine areas, the least value is the estimate",
         {{Ascending(36, 44), true}}, false, {"66.7", "4.06", "60.8", "60.8"}},
        {"one area above 90 among areas in range: mean and deviation 0 were not computed",
         {{Repeat(40, 4), true}, {Repeat(57, 1), true}}, false, {"-.-", "-.-", "66.7", "66.7"}},
        {"one area below 60.1", {{Join(Repeat(40, 4), Repeat(35, 1)), true}}, false,
         {"-.-", "-.-", "<60.1", "<60.1"}},
        {"every area above 90", {{Repeat(57, 5), true}}, false, {"-.-", "-.-", ">90.0", ">90.0"}},
        {"one area above 90: no limits on the estimate, the mean stays",
         {{Repeat(57, 1), true}}, true, {"keep", "-.-", ">90.0", "91.4"}},
        {"one area of 40", {{Repeat(40, 1), true}}, true, {"keep", "-.-", "66.7", "66.7"}},
    };
    for (const Case& c : cases) {
        Form->Project().Clear_Components();
        Build(c.parts);
        Set_Results("keep");
        Scripted().Shown.clear();
        // The answer must be queued before the click, because the question comes up while the
        // click is being handled.
        if (c.asks)
            Scripted().Answer_Next(Answer::Yes);

        Run_Batch();

        EXPECT_EQ(Result_Texts(), c.shown) << c.why;
        EXPECT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Question).size(), c.asks ? 1u : 0u) << c.why;
        EXPECT_TRUE(Scripted().Messages().isEmpty()) << c.why;
    }
}

TEST_F(Batch_Test, Fewer_Than_Five_Areas_Asks_And_No_Keeps_The_Results)
{
    // Areas are counted over all checked components: 2 + 2 = 4 is still under five, so the
    // question comes.
    Build({{Repeat(40, 2), true}, {Repeat(40, 2), true}});
    Set_Results("old");
    Scripted().Answer_Next(Answer::No);
    Run_Batch();
    ASSERT_EQ(Scripted().Texts_Of(Shown_Dialog::Kind::Question),
              std::vector<QString>{QStringLiteral("测区数不足5个, 是否计算？")});
    EXPECT_EQ(Scripted().Shown.back().caption, QStringLiteral("提示"));
    EXPECT_FALSE(Scripted().Shown.back().with_cancel);
    EXPECT_EQ(Result_Texts(), QStringList(4, "old"));
    EXPECT_TRUE(Form->Group_Caculate_Btn->isChecked());
}

TEST_F(Batch_Test, No_Checked_Component)
{
    // Five areas would be enough, but without a check mark none of them counts, so a message
    // appears and the old texts stay.
    Build({{Repeat(40, 5), false}});
    Set_Results("old");
    Run_Batch();
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("没有有效的测区数据，或者测试数据少于2条！")});
    EXPECT_EQ(Result_Texts(), QStringList(4, "old"));
    EXPECT_TRUE(Form->Group_Caculate_Btn->isChecked());
}

TEST_F(Batch_Test, Checked_Components_Without_Areas_Show_The_Engine_Message)
{
    Build({{{}, true}});
    Set_Results("old");
    // Zero areas is also fewer than five, so a Yes is queued to let the batch go on to the engine
    // and its message.
    Scripted().Answer_Next(Answer::Yes);
    Run_Batch();
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("无测区数据")});
    EXPECT_EQ(Result_Texts(), QStringList(4, "old"));
}

TEST_F(Batch_Test, Uses_Stored_Strengths_And_Changes_No_Component)
{
    Build({{Ascending(36, 44), true}, {Repeat(40, 1), false}});
    Run_Batch();
    const QStringList first = Result_Texts();
    R_Component* component = Form->Project().Get_Component(0);
    const float estimate_before = component->Strength_E;
    // Only the reading changes; the strength stored for the area stays, and the second batch must
    // give the same figures from it.
    component->Areas[0].Readings[5] = 90;   // changed since its last evaluation

    Run_Batch();

    EXPECT_EQ(Result_Texts(), first);
    EXPECT_EQ(component->Strength_E, estimate_before);
    // The batch must not leave a component or a list row of its own behind.
    EXPECT_EQ(Form->Project().Component_Count(), 2u);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(Batch_Test, Unchecking_Empties_The_Results_Only)
{
    Build({{Repeat(40, 5), true}, {Repeat(40, 5), false}});
    Run_Batch();
    const QString hint = Form->Bat_Hint_Lbl->text();
    // This second click unticks the box and empties the four fields. The hint must stay, as it
    // counts check marks and not results.
    Form->Group_Caculate_Btn->click();
    EXPECT_FALSE(Form->Group_Caculate_Btn->isChecked());
    EXPECT_EQ(Result_Texts(), QStringList(4, QString()));
    EXPECT_EQ(Form->Bat_Hint_Lbl->text(), hint);
}

TEST_F(Batch_Test, Cancelling_The_Progress_Leaves_No_Result_And_The_Box_Unticked)
{
    Build({{Repeat(40, 5), true}, {Repeat(40, 5), true}, {Repeat(40, 5), true}});
    Run_Batch();
    // Makes sure there are figures first; otherwise the empty fields after the cancel would prove
    // nothing.
    ASSERT_NE(Result_Texts(), QStringList(4, QString()));
    // One step per checked component, counted from 0, so three components give 0, 1, 2 out of a
    // total of 3.
    EXPECT_EQ(Scripted().Progress_Steps, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(Scripted().Progress_Total, 3);

    Scripted().Cancel_Progress_At(1);
    // Run_Batch can't be used here: it asserts that the box ends up checked, and a cancelled batch
    // leaves it unticked.
    Form->Group_Caculate_Btn->setChecked(false);
    Form->Group_Caculate_Btn->click();

    EXPECT_EQ(Scripted().Progress_Steps, (std::vector<long long>{0, 1}));
    EXPECT_FALSE(Form->Group_Caculate_Btn->isChecked());
    EXPECT_EQ(Result_Texts(), QStringList(4, QString()));
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

// Starting a project and opening a file both change the set of components, so figures computed
// before would describe something no longer on screen. Each command must empty the fields and
// untick the box.
TEST_F(Batch_Test, The_Figures_Go_With_The_Project_They_Were_Computed_From)
{
    Rebound_Project other;
    other.Add_Component();
    ASSERT_TRUE(other.Save(To_Path(Path("other.prj"))));
    struct Case {
        const char* command;
        std::function<void(Scripted_Dialogs&)> answers;
    } const cases[] = {
        {"New_Project_Act", [](Scripted_Dialogs& d) { d.Answer_Next(Answer::No); }},
        {"Open_Act", [this](Scripted_Dialogs& d) { d.Open_Next(QStringList{Path("other.prj")}); }},
    };
    for (const Case& c : cases) {
        Form->Project().Clear_Components();
        // Five areas let the batch run without its question, so no answer is needed for it.
        Build({{Repeat(40, 5), true}});
        Run_Batch();
        ASSERT_NE(Result_Texts(), QStringList(4, QString()));
        // Queued only after the batch has run, so the answer is there for the command and can't be
        // used up earlier.
        c.answers(Scripted());
        Trigger(c.command);
        EXPECT_EQ(Result_Texts(), QStringList(4, QString())) << c.command;
        EXPECT_FALSE(Form->Group_Caculate_Btn->isChecked()) << "a click computes the batch of this project";
    }
}

}  // namespace
