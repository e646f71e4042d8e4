// The strength chart window: reached through 强度图表 at the end of the tools menu, non-modal, it
// follows the current component and the checked set without being asked, shows the batch as the
// status bar does, and saves its picture as PNG or SVG.
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QScreen>
#include <gtest/gtest.h>

#include "charts/chart_data.h"
#include "charts/chart_picture.h"
#include "tests/ui/commands_support.h"
#include "ui/chart_window.h"

namespace {

class Chart_Window_Test : public Commands_Test {
protected:
    void SetUp() override
    {
        Add_Evaluated_Component(Form->Project(), {All(40), All(45), All(50)}, true)->Component_Name = To_Gbk(QStringLiteral("梁A"));
        Add_Evaluated_Component(Form->Project(), std::vector<Readings>(7, All(42)), false)->Component_Name = To_Gbk(QStringLiteral("柱B"));
        Form->Show_Project();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Trigger("Chart_Act");
        Window = Form->Chart_Window;
        ASSERT_NE(Window, nullptr);
        Scripted().Shown.clear();
    }

    // The window redraws after the event that changed the project has run to its end.
    void Settle() { QCoreApplication::processEvents(); }

    const Component_Chart_Data& Component() const { return std::get<Component_Chart_Data>(Window->Charts().at(0)); }
    const Batch_Chart_Data& Batch() const { return std::get<Batch_Chart_Data>(Window->Charts().at(1)); }

    void Tick(int row, bool checked)
    {
        Form->Component_List->topLevelItem(row)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }

    TChart_Window* Window = nullptr;
};

TEST_F(Chart_Window_Test, Is_The_Last_Entry_Of_The_Tools_Menu_And_Opens_Beside_The_Main_Window)
{
    ASSERT_NE(Form->Tools_Menu, nullptr);
    EXPECT_TRUE(Form->Tools_Menu->menuAction()->isVisible());
    const QList<QAction*> entries = Form->Tools_Menu->actions();
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.back(), Form->Chart_Act);
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_EQ(Form->Chart_Act->text(), QStringLiteral("强度图表"));

    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(Window->isWindow());
    EXPECT_FALSE(Window->isModal());
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("强度图表"));
    EXPECT_GE(Window->x(), Form->x());
    // Within the screen, save button included (the test screen is smaller than the window would be).
    const QRect room = Window->screen()->availableGeometry();
    const QRect frame = Window->frameGeometry();
    EXPECT_TRUE(room.contains(frame)) << "window " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on " << room.width() << "x" << room.height();
    const auto* save = Window->findChild<QPushButton*>(QStringLiteral("Save_Chart_Btn"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(room.contains(save->mapToGlobal(save->rect().bottomRight())));
    // Triggering again raises the same window.
    Trigger("Chart_Act");
    EXPECT_EQ(Form->Chart_Window, Window);
    // The main window goes on taking input while the chart is open.
    Select_Row(1);
    Settle();
    EXPECT_EQ(Component().Name, QStringLiteral("柱B"));
}

TEST_F(Chart_Window_Test, Follows_The_Current_Component_And_Its_Readings)
{
    EXPECT_EQ(Component().Name, QStringLiteral("梁A"));
    EXPECT_EQ(Component().Bars.size(), 3u);
    Select_Row(1);
    Settle();
    EXPECT_EQ(Component().Name, QStringLiteral("柱B"));
    EXPECT_EQ(Component().Bars.size(), 7u);

    // A reading typed into the grid moves that area's whisker (its kept readings' spread).
    const float before = Component().Bars[0].Whisker_High;
    // (the grid editor hands each text to this handler)
    for (int reading = 1; reading <= 8; ++reading)
        Form->Areas_GridSetEditText(reading, 1, QStringLiteral("55"));
    ASSERT_EQ(Form->Project().Get_Component(1)->Areas[0].Readings[7], 55);
    Settle();
    EXPECT_GT(Component().Bars[0].Whisker_High, before);

    Trigger("Create_Area_Act");
    Settle();
    EXPECT_EQ(Component().Bars.size(), 8u);
    Trigger("Caculate_Act");
    Settle();
    EXPECT_EQ(Component().Name, QStringLiteral("柱B"));
    EXPECT_EQ(Component().Mean_Text, Form->Strength_Avg->text());
}

TEST_F(Chart_Window_Test, Follows_The_Checked_Set_And_Shows_The_Batch_As_The_Status_Bar_Does)
{
    EXPECT_EQ(Batch().Area_Count, 3);
    Tick(1, true);
    Settle();
    EXPECT_EQ(Batch().Component_Count, 2);
    EXPECT_EQ(Batch().Area_Count, 10);

    Form->Group_Caculate_Btn->click();
    EXPECT_EQ(Batch().Mean_Text, Form->Group_Strength_Avg->text());
    EXPECT_EQ(Batch().Sd_Text, Form->Group_Strength_Sd->text());
    EXPECT_EQ(Batch().Min_Text, Form->Group_Strength_Min->text());
    EXPECT_EQ(Batch().Estimate_Text, Form->Group_Strength_E->text());

    Tick(0, false);
    Tick(1, false);
    Settle();
    EXPECT_EQ(Batch().Area_Count, 0);
    EXPECT_FALSE(Batch().Message.isEmpty());
    EXPECT_TRUE(Scripted().Shown.empty()) << "following the batch asks nothing and shows no message";
}

TEST_F(Chart_Window_Test, Saves_The_Picture_As_Png_Or_Svg)
{
    const struct {
        QString Chosen, Written;
        bool Svg;
    } cases[] = {
        {Path("chart.png"), Path("chart.png"), false},
        {Path("chart"), Path("chart.png"), false},   // no suffix: a PNG
        {Path("chart.SVG"), Path("chart.SVG"), true},
    };
    // Without Qt's SVG module (the Windows toolkit) the filter offers PNG only and every name
    // gets a PNG: "chart.SVG" becomes "chart.SVG.png".
    const bool svg_available = Chart_Svg_Available();
    QPushButton* save = Window->findChild<QPushButton*>(QStringLiteral("Save_Chart_Btn"));
    ASSERT_NE(save, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chosen.toStdString());
        Scripted().Save_Next(c.Chosen);
        save->click();
        const bool svg = c.Svg && svg_available;
        const QByteArray bytes = Read_File(c.Svg && !svg ? c.Written + QStringLiteral(".png") : c.Written);
        ASSERT_FALSE(bytes.isEmpty());
        if (svg) {
            EXPECT_TRUE(bytes.contains("<svg"));
            EXPECT_TRUE(bytes.contains(QStringLiteral("测区换算强度").toUtf8()));
            EXPECT_TRUE(bytes.contains(QStringLiteral("批构件测区强度分布").toUtf8()));
        } else {
            const QImage image = QImage::fromData(bytes, "PNG");
            EXPECT_EQ(image.size(), Window->Canvas()->size() * 2);
        }
    }
    EXPECT_TRUE(Scripted().Messages().isEmpty());

    Scripted().Save_Next(Path("missing/chart.png"));
    save->click();
    EXPECT_EQ(Scripted().Messages(), QStringList{QStringLiteral("无法保存图片 \"%1\"").arg(Path("missing/chart.png"))});
    Scripted().Save_Next(std::nullopt);   // cancelled: nothing happens
    save->click();
    EXPECT_EQ(Scripted().Messages().size(), 1);
}

}  // namespace
