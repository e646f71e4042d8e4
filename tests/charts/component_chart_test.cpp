// The component chart: one bar per area whose height follows its strength on the axis, markers
// for areas outside the limits, the readings' spread as whiskers, and lines at the limits, the
// mean and the estimate, checked on rendered images.
#include <gtest/gtest.h>

#include "charts/chart_data.h"
#include "tests/charts/chart_fixture.h"

namespace {

// Where a value of the strength axis lies, reckoned here from the plot and the axis ends.
double Expected_Y(const QRectF& plot, double mpa)
{
    const double share = std::clamp((mpa - 40.0) / 60.0, 0.0, 1.0);
    return plot.bottom() - share * plot.height();
}

struct Component_Case {
    const char* Name;
    std::vector<int> Bases;   // base reading of each area
};

class Component_Chart : public ::testing::TestWithParam<Component_Case> {};

TEST_P(Component_Chart, Bars_Whiskers_And_Lines_Sit_At_Their_Strengths)
{
    Rebound_Project project;
    const R_Component* component = Add_Component(project, GetParam().Bases);
    const Component_Chart_Data data = Component_Chart_Of(component);
    ASSERT_EQ(data.Bars.size(), GetParam().Bases.size());
    const Component_Chart_Frame frame = Lay_Out_Component_Chart(Chart_Target(), Chart_Font(), data);
    const QImage image = Render([&](QPainter& painter) { Paint_Component_Chart(painter, Chart_Target(), Chart_Font(), data); });
    const QRectF plot = frame.Plot;
    ASSERT_GT(plot.height(), 200);
    ASSERT_TRUE(Chart_Target().contains(plot));

    for (int i = 0; i < int(data.Bars.size()); ++i) {
        SCOPED_TRACE(i);
        const Area_Bar& bar = data.Bars[i];
        const float strength = component->Areas[i].Strength;
        EXPECT_EQ(bar.Strength, strength);
        const QRectF slot = frame.Slot(i);
        EXPECT_NEAR(slot.width(), plot.width() / data.Bars.size(), 1e-6);
        // Left of the whisker, inside the bar.
        const int x = int(slot.center().x() - slot.width() * 0.18);
        // An out-of-range marker is a pale hatched box whose top edge lies under the limit line
        // or the plot's frame: its first tinted row is just below that line.
        const bool within = bar.Range == Strength_Range::Within;
        const std::optional<int> top_row = First_Row(image, x, plot.top(), plot.bottom(),
                                                     within ? Chart_Colors::Bar : Chart_Colors::Out_Of_Range, within ? 0.5 : 0.15);
        ASSERT_TRUE(top_row);
        switch (bar.Range) {
        case Strength_Range::Within:
            EXPECT_NEAR(*top_row, Expected_Y(plot, strength), 1.5);
            break;
        case Strength_Range::Below:   // a short stub on the axis, not a bar of 0 or of its value
            EXPECT_LT(strength, 60.1f);
            EXPECT_NEAR(*top_row, plot.bottom() - plot.height() * Out_Of_Range_Stub_Share, 2.5);
            EXPECT_GT(*top_row, Expected_Y(plot, 60.1) + 20) << "no height to read a strength off";
            EXPECT_FALSE(First_Row(image, int(slot.center().x()), Expected_Y(plot, 60.1) + 3, *top_row - 3 * 12,
                                   Chart_Colors::Whisker))
                << "no whisker: the readings give no strength the curve knows";
            continue;
        case Strength_Range::Above: {   // a short stub hanging from the top, not a bar up to it
            EXPECT_GT(strength, 90.0f);
            EXPECT_NEAR(*top_row, plot.top(), 2.5);
            const double stub_end = plot.top() + plot.height() * Out_Of_Range_Stub_Share;
            EXPECT_FALSE(First_Row(image, x, stub_end + 3, plot.bottom(), Chart_Colors::Out_Of_Range, 0.15))
                << "nothing of the marker below the stub";
            continue;   // no whisker either
        }
        }
        // The whisker spans the strengths of the lowest and highest kept reading (base -2, +2).
        const int base = GetParam().Bases[i];
        const double high = Expected_Y(plot, Rebound_To_Strength(float(base + 2)));
        const double low = Expected_Y(plot, Rebound_To_Strength(float(base - 2)));
        const std::optional<int> whisker_top =
            First_Row(image, int(slot.center().x()), plot.top() + 2, plot.bottom(), Chart_Colors::Whisker);
        if (low <= plot.top() + 2) {
            EXPECT_FALSE(whisker_top) << "a whisker wholly above the axis lies on its frame";
            continue;
        }
        ASSERT_TRUE(whisker_top);
        EXPECT_NEAR(*whisker_top, std::max(high, plot.top() + 2), 2.0);
        std::optional<int> whisker_bottom;
        for (int y = int(plot.bottom()) - 1; y > *whisker_top && !whisker_bottom; --y)
            if (Near(image.pixel(int(slot.center().x()), y), Chart_Colors::Whisker))
                whisker_bottom = y;
        ASSERT_TRUE(whisker_bottom);
        EXPECT_NEAR(*whisker_bottom, low, 2.0);
    }

    // Limit, mean and estimate lines, found in a gap between two bars.
    const int gap = int(frame.Slot(0).left() + 2);
    const std::vector<double> limits = Line_Rows(image, gap, plot.top() + 2, plot.bottom() - 2, Chart_Colors::Limit);
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_NEAR(limits[0], Expected_Y(plot, 90.0), 1.5);
    EXPECT_NEAR(limits[1], Expected_Y(plot, 60.1), 1.5);

    const std::vector<double> means = Line_Rows(image, gap, plot.top() + 2, plot.bottom() - 2, Chart_Colors::Mean);
    const bool under_estimate = component->Strength_Avg == component->Strength_E;   // one area: drawn over
    if (component->Strength_Avg != 0 && !under_estimate) {
        ASSERT_EQ(means.size(), 1u);
        EXPECT_NEAR(means[0], Expected_Y(plot, component->Strength_Avg), 1.5);
    } else if (component->Strength_Avg == 0) {
        EXPECT_TRUE(means.empty()) << "a mean the panel shows as -.- has no line";
    }
    const std::vector<double> estimates = Line_Rows(image, gap, plot.top() + 2, plot.bottom() - 2, Chart_Colors::Estimate);
    if (Range_Of(component->Strength_E) == Strength_Range::Within) {
        ASSERT_EQ(estimates.size(), 1u);
        EXPECT_NEAR(estimates[0], Expected_Y(plot, component->Strength_E), 1.5);
    } else {
        EXPECT_TRUE(estimates.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Component_Chart,
    ::testing::Values(Component_Case{"All_In_Range", Bases(38, 12)},
                      Component_Case{"Some_Below", {40, 30, 45, 33, 50}},
                      Component_Case{"Some_Above", {40, 60, 45, 70, 50, 52}},
                      Component_Case{"One_Area", {44}},
                      Component_Case{"Fifty_Areas", Bases(36, 50, 7)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Component_Chart_Data, Follows_The_Panel_Rules)
{
    Rebound_Project project;
    // Ten areas whose estimate (60.08) lies below 60.1 although every area is in range.
    R_Component* component = project.Add_Component();
    component->Areas_Number = 0;
    for (int value = 36; value <= 45; ++value) {
        component->Add_Area();
        std::fill(std::begin(component->Areas[value - 36].Readings), std::end(component->Areas[value - 36].Readings),
                  std::uint8_t(value));
    }
    component->To_Dev_Record(Eval_Record);
    Eval_Areas = Eval_Record.Areas;
    Eval_Area_Count = Eval_Record.Areas_Number;
    ASSERT_FALSE(Evaluate_Component());
    component->From_Dev_Record(Eval_Record);
    const Component_Chart_Data data = Component_Chart_Of(component);
    EXPECT_EQ(data.Mean_Text, QStringLiteral("67.5"));
    ASSERT_TRUE(data.Mean);
    EXPECT_EQ(data.Estimate_Text, QStringLiteral("<60.1"));
    EXPECT_FALSE(data.Estimate);

    // Not yet evaluated: every strength 0 is below the limit, the mean is "-.-".
    const R_Component* fresh = project.Add_Component();
    const Component_Chart_Data unevaluated = Component_Chart_Of(fresh);
    ASSERT_EQ(unevaluated.Bars.size(), 1u);
    EXPECT_EQ(unevaluated.Bars[0].Range, Strength_Range::Below);
    EXPECT_EQ(unevaluated.Mean_Text, QStringLiteral("-.-"));
    EXPECT_FALSE(Component_Chart_Of(nullptr).Has_Component);
}

TEST(Component_Chart_Data, No_Component_Or_No_Areas_Paints_A_Message_And_No_Bars)
{
    Rebound_Project project;
    R_Component* empty = project.Add_Component();
    empty->Areas_Number = 0;
    for (const R_Component* component : {static_cast<const R_Component*>(nullptr), static_cast<const R_Component*>(empty)}) {
        const Component_Chart_Data data = Component_Chart_Of(component);
        const Component_Chart_Frame frame = Lay_Out_Component_Chart(Chart_Target(), Chart_Font(), data);
        const QImage image = Render([&](QPainter& painter) { Paint_Component_Chart(painter, Chart_Target(), Chart_Font(), data); });
        EXPECT_FALSE(Shows(image, frame.Plot.adjusted(2, 2, -2, -2), Chart_Colors::Bar));
        EXPECT_EQ(Line_Rows(image, int(frame.Plot.center().x()) - 100, frame.Plot.top() + 2, frame.Plot.bottom() - 2, Chart_Colors::Limit).size(), 2u);
    }
}

}  // namespace
