// The batch chart: a histogram of the strengths of every area of the checked components, the
// out-of-range areas in bins of their own, and the batch mean and estimate as the batch display
// shows them, checked on rendered images.
#include <gtest/gtest.h>

#include "charts/chart_data.h"
#include "evaluation/batch_evaluation.h"
#include "tests/charts/chart_fixture.h"

namespace {

// One batch and the counts expected outside the histogram's range. Below and Above default to 0,
// so a case names them only when some areas fall outside.
struct Batch_Case {
    const char* Name;
    std::vector<std::vector<int>> Checked;   // base readings of the areas of each checked component
    int Below = 0, Above = 0;
};

class Batch_Chart : public ::testing::TestWithParam<Batch_Case> {};

TEST_P(Batch_Chart, Bins_Count_The_Areas_And_Lines_Mark_Mean_And_Estimate)
{
    Rebound_Project project;
    // This component takes index 0, which is why the loop over the bins' expected contents starts
    // at 1.
    Add_Component(project, {41, 42, 43}, false);   // unchecked: not in the batch
    int areas = 0;
    for (const std::vector<int>& bases : GetParam().Checked) {
        Add_Component(project, bases);
        areas += int(bases.size());
    }
    const Batch_Chart_Data data = Batch_Chart_Of(project);
    EXPECT_TRUE(data.Message.isEmpty()) << data.Message.toStdString();
    EXPECT_EQ(data.Area_Count, areas);
    EXPECT_EQ(data.Component_Count, int(GetParam().Checked.size()));
    EXPECT_EQ(data.Below_Count, GetParam().Below);
    EXPECT_EQ(data.Above_Count, GetParam().Above);

    // The bins hold every in-range area once, each in the bin of its strength.
    std::vector<int> expected(Histogram_Bins, 0);
    // The expected bins are counted from the strengths stored in the areas, independently of the
    // chart data under test.
    for (unsigned c = 1; c < project.Component_Count(); ++c)
        for (unsigned a = 0; a < project.Get_Component(c)->Area_Count(); ++a) {
            const float strength = project.Get_Component(c)->Areas[a].Strength;
            // Bins are 2 MPa wide from 60: 63.5 gives 1.75, cut to bin 1. 90.0 gives 15, which min
            // brings back into bin 14, so the upper limit is still counted.
            if (strength >= 60.1f && strength <= 90.0f)
                ++expected[std::min(14, int((strength - 60.0) / 2.0))];
        }
    EXPECT_EQ(data.Bins, expected);

    // The legend's texts are those of the batch display.
    Batch_Selection selection = Select_Batch(project);
    // The batch is evaluated a second time along the display's own path, so the chart's texts are
    // compared with separately made ones.
    const Batch_Texts texts = Format_Batch(Evaluate_Batch(selection));
    EXPECT_EQ(data.Estimate_Text.toStdString(), texts.E);
    EXPECT_EQ(data.Sd_Text.toStdString(), texts.Sd);

    const Batch_Chart_Frame frame = Lay_Out_Batch_Chart(Chart_Target(), Chart_Font(), data);
    const QImage image = Render([&](QPainter& painter) { Paint_Batch_Chart(painter, Chart_Target(), Chart_Font(), data); });
    const QRectF plot = frame.Plot;
    // The width is shared out as one unit for the below box, a half unit gap, 15 bins, another
    // half unit gap and one unit for the above box: 18 in all.
    const double unit = plot.width() / 18;
    // Count_High is the count at the plot's top edge; a count equal to it maps to plot.top(), and
    // 0 maps to the bottom.
    auto expected_top = [&](int count) { return plot.bottom() - count / frame.Count_High * plot.height(); };
    int largest = std::max(data.Below_Count, data.Above_Count);
    for (int count : data.Bins)
        largest = std::max(largest, count);
    // The axis must hold the tallest bar or box, yet not be so high that the bars become flat.
    // With a largest count of 1 it may lie between 1 and 2.5.
    EXPECT_GE(frame.Count_High, largest);
    EXPECT_LE(frame.Count_High, 2.5 * largest);

    for (int bin = 0; bin < Histogram_Bins; ++bin) {
        SCOPED_TRACE(bin);
        const double left = plot.left() + 1.5 * unit + bin * unit;
        // Samples inside the bar, 0.3 of a unit from its left side, away from the edge shared with
        // the neighbouring bin.
        const int x = int(left + unit * 0.3);
        const std::optional<int> top = First_Row(image, x, plot.top() + 1, plot.bottom() - 1, Chart_Colors::Bar);
        if (data.Bins[bin] == 0) {
            EXPECT_FALSE(top);
            continue;
        }
        // ASSERT ends the test here when no bar is found, so the empty optional is not
        // dereferenced below.
        ASSERT_TRUE(top);
        EXPECT_NEAR(*top, expected_top(data.Bins[bin]), 1.5);
    }
    // The boxes sit flush with the plot's left and right edges, outside the bins, and are sampled
    // at mid-width.
    const std::pair<int, double> ends[] = {{data.Below_Count, plot.left()}, {data.Above_Count, plot.right() - unit}};
    for (const auto& [count, left] : ends) {
        // The pale tint of the hatched box, just below its outline.
        const std::optional<int> top =
            First_Row(image, int(left + unit * 0.5), plot.top() + 1, plot.bottom() - 1, Chart_Colors::Out_Of_Range, 0.15);
        if (count == 0) {
            EXPECT_FALSE(top);
        } else {
            ASSERT_TRUE(top);
            EXPECT_NEAR(*top, expected_top(count), 2.5);
        }
    }

    // Mean and estimate: vertical lines at their strengths when the display shows a number there.
    const int row = int(plot.top() + 3);
    // Strength to column on the scale of the bins: 70 MPa lies 1.5 + 5 = 6.5 units from the left
    // edge.
    auto x_of = [&](double mpa) { return plot.left() + 1.5 * unit + (mpa - 60.0) / 2.0 * unit; };
    // Line_Columns returns the centre of each run of matching pixels, so a line several pixels
    // wide counts once and the size check below counts lines.
    const std::vector<double> means = Line_Columns(image, row, plot.left() + 1, plot.right() - 1, Chart_Colors::Mean);
    const std::vector<double> estimates = Line_Columns(image, row, plot.left() + 1, plot.right() - 1, Chart_Colors::Estimate);
    // A mean under 60 would lie left of the first bin, so no line is expected for it, just as when
    // there is no mean.
    if (data.Mean && *data.Mean >= 60) {
        ASSERT_EQ(means.size(), 1u);
        EXPECT_NEAR(means[0], x_of(*data.Mean), 1.5);
        EXPECT_EQ(data.Mean_Text.toStdString(), texts.Avg.value());
    } else {
        EXPECT_TRUE(means.empty());
    }
    if (data.Estimate) {
        ASSERT_EQ(estimates.size(), 1u);
        EXPECT_NEAR(estimates[0], x_of(*data.Estimate), 1.5);
    } else {
        EXPECT_TRUE(estimates.empty());
    }
}

// Bases(36, 12) gives 36 to 47 in steps of one. Bases(36, 50, 7) wraps modulo 20, giving 36, 43,
// 50, 37 and so on, so its fifty areas stay within 36 to 55. The last argument turns Name into the
// test's suffix, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Batch_Chart,
    ::testing::Values(Batch_Case{"All_In_Range", {Bases(36, 12), Bases(38, 10, 3), {48, 49}}},
                      Batch_Case{"Some_Below", {{40, 30, 45}, {33, 50, 41, 42}}, 2, 0},
                      Batch_Case{"Some_Above", {{40, 60, 45}, {70, 50, 41, 42}}, 0, 2},
                      Batch_Case{"One_Area", {{44}}},
                      Batch_Case{"Fifty_Areas", {Bases(36, 50, 7)}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The legend texts stay filled while the numbers that place the lines are empty.
TEST(Batch_Chart_Data, Estimate_Outside_The_Limits_Is_Shown_As_The_Display_Shows_It)
{
    Rebound_Project project;
    Add_Component(project, {40, 30, 45, 41, 42});   // the least area is below 60.1: estimate "<60.1"
    const Batch_Chart_Data data = Batch_Chart_Of(project);
    EXPECT_EQ(data.Estimate_Text, QStringLiteral("<60.1"));
    EXPECT_EQ(data.Mean_Text, QStringLiteral("-.-"));
    EXPECT_FALSE(data.Estimate);
    EXPECT_FALSE(data.Mean);
}

TEST(Batch_Chart_Data, An_Empty_Batch_Paints_A_Message_And_No_Bars)
{
    Rebound_Project project;
    Add_Component(project, {40, 41}, false);
    // The pointer is kept so that the loop can check this component later; it has no areas and is
    // therefore never evaluated by Add_Component.
    R_Component* without_areas = Add_Component(project, {}, false);
    const struct {
        bool Check_Empty_Component;
        const char* Message;
    } cases[] = {{false, "没有勾选的构件"}, {true, "无测区数据"}};
    for (const auto& c : cases) {
        // Both cases share one project, so the order matters: first nothing is checked, then only
        // the component without areas. The one with areas stays unchecked throughout.
        without_areas->Set_Checked(c.Check_Empty_Component);
        const Batch_Chart_Data data = Batch_Chart_Of(project);
        EXPECT_EQ(data.Message, QString::fromUtf8(c.Message));
        EXPECT_EQ(data.Area_Count, 0);
        const Batch_Chart_Frame frame = Lay_Out_Batch_Chart(Chart_Target(), Chart_Font(), data);
        const QImage image = Render([&](QPainter& painter) { Paint_Batch_Chart(painter, Chart_Target(), Chart_Font(), data); });
        // The rectangle is drawn in by 2 pixels on each side, so that the search covers the inside
        // of the plot and not its border.
        EXPECT_FALSE(Shows(image, frame.Plot.adjusted(2, 2, -2, -2), Chart_Colors::Bar));
        EXPECT_FALSE(Shows(image, frame.Plot.adjusted(2, 2, -2, -2), Chart_Colors::Mean));
    }
}

}  // namespace
