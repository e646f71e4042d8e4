// The engine's figures, to the digits the instrument shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "evaluation/strength_engine.h"
#include "tests/support/param_text.h"

namespace {

// The value printed with as many decimals as the expected text has; "0" stands for exactly 0
// (a result not computed, a deviation of none), which no rounding may hide.
std::string Shown_As(float value, const std::string& expected)
{
    // A value that is not exactly 0 comes back with six decimals, so even a tiny one reads
    // "0.000000" and does not match "0".
    if (expected == "0")
        return value == 0.0F ? "0" : std::to_string(value);
    const auto point = expected.find('.');
    // The expected text sets the precision: "66.73145" has 8 characters with the point at 2, which
    // gives 8 - 2 - 1 = 5 decimals.
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(expected.size() - point - 1);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// Takes one value for all sixteen readings, or the full sixteen; another count would read past the
// end of the vector. The result fields start at 0, which lets a test see whether an area was
// worked on.
_TESTAREA Area_Of(const std::vector<int>& readings)
{
    _TESTAREA area{};
    for (int i = 0; i < 16; ++i)
        area.Readings[i] = static_cast<std::uint8_t>(readings.size() == 1 ? readings[0] : readings[i]);
    return area;
}

// Loads one component into the work record the way the single evaluation does.
void Load_Component(const std::vector<int>& area_readings)
{
    // The engine works on globals that keep their contents between tests, so the whole record is
    // cleared. Each test here that calls an evaluation loads a component first.
    std::memset(&Eval_Record, 0, sizeof Eval_Record);
    // At most 50 values, the slots of the record. An empty list gives a count of 0, which tests
    // use when they supply their own areas.
    Eval_Record.Areas_Number = static_cast<std::uint8_t>(area_readings.size());
    for (std::size_t i = 0; i < area_readings.size(); ++i)
        Eval_Record.Areas[i] = Area_Of({area_readings[i]});
    // Points into the record itself, so the statistics see the strengths that the per-area step
    // has just stored. Tests of the batch way replace this pointer and the count afterwards.
    Eval_Areas = Eval_Record.Areas;
    Eval_Area_Count = Eval_Record.Areas_Number;
}

// The figures are texts because their decimals say how closely to compare; a float would need a
// separate tolerance.
struct Area_Case {
    const char* why;
    std::vector<int> readings;   // one value: all sixteen readings
    const char* rebound;
    const char* strength;
};

void PrintTo(const Area_Case& c, std::ostream* os) { *os << c.why; }

class Area_Figures : public testing::TestWithParam<Area_Case> {};

TEST_P(Area_Figures, MeanReboundAndStrength)
{
    const Area_Case& c = GetParam();
    _TESTAREA area = Area_Of(c.readings);
    // The engine has to sort or rank the readings to drop the extremes; this copy shows whether it
    // did so in place.
    const _TESTAREA before = area;
    Area_Rebound_Avg(area);
    EXPECT_EQ(Shown_As(area.Rebound_Avg, c.rebound), c.rebound);
    // The strength is taken from the stored float with its offset, as in an evaluation, and not
    // from the rounded text above.
    EXPECT_EQ(Shown_As(Rebound_To_Strength(area.Rebound_Avg), c.strength), c.strength);
    EXPECT_EQ(0, std::memcmp(area.Readings, before.Readings, 16)) << "readings keep their order";
}

// In the shuffled case 33 to 42 add up to 375, so the mean is 37.5, and the offset makes it
// 37.5000038. The last case keeps its ten 50s and loses three 0s and three 255s. The texts in
// `why` also become test names, which GoogleTest wants to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Engine, Area_Figures, testing::Values(
    Area_Case{"all 40", {40}, "40.0000038", "66.73145"},
    Area_Case{"30..45 shuffled: 33..42 kept", {45, 30, 44, 31, 43, 32, 42, 33, 41, 34, 40, 35, 39, 36, 38, 37},
              "37.5000038", "63.01051"},
    Area_Case{"all 0: only the offset", {0}, "0.0000050", "0.0000487"},
    Area_Case{"all 255: offset lost", {255}, "255.0000000", "346.3485"},
    Area_Case{"below the lower limit", {35}, "35.0000038", "59.26192"},
    Area_Case{"just inside the lower limit", {36}, "36.0000038", "60.76480"},
    Area_Case{"just inside the upper limit", {56}, "56.0000038", "89.99914"},
    Area_Case{"above the upper limit", {57}, "57.0000038", "91.42647"},
    Area_Case{"extremes dropped", {0, 0, 0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 255, 255, 255},
              "50.0000038", "81.37360"}),
    [](const auto& info) { return Param_Name(info.param.why); });

TEST(Engine, ReboundIsTheFloatNextAboveTheMean)
{
    _TESTAREA area = Area_Of({40});
    Area_Rebound_Avg(area);
    // Floats near 40 are about 3.8e-6 apart, so adding 5e-6 lands on the next one. Near 255 the
    // step is about 1.5e-5 and the sum rounds back to 255, as the last check expects.
    EXPECT_EQ(area.Rebound_Avg, std::nextafter(40.0F, 100.0F));
    area = Area_Of({0});
    Area_Rebound_Avg(area);
    EXPECT_EQ(area.Rebound_Avg, 5e-6F);
    area = Area_Of({255});
    Area_Rebound_Avg(area);
    EXPECT_EQ(area.Rebound_Avg, 255.0F);
}

// `areas` has one number per area, used for all its readings. A figure of "0" means exactly 0, the
// mark of a result that was not computed or a single area's deviation.
struct Component_Case {
    const char* why;
    std::vector<int> areas;   // all readings of each area
    const char* avg;
    const char* min;
    const char* sd;
    const char* estimate;
};

void PrintTo(const Component_Case& c, std::ostream* os) { *os << c.why; }

class Component_Figures : public testing::TestWithParam<Component_Case> {};

TEST_P(Component_Figures, Statistics)
{
    const Component_Case& c = GetParam();
    Load_Component(c.areas);
    // No message means that the figures were written; with one, the comparisons below would read
    // stale values.
    ASSERT_FALSE(Evaluate_Component().has_value());
    EXPECT_EQ(Shown_As(Eval_Record.Strength_Avg, c.avg), c.avg);
    EXPECT_EQ(Shown_As(Eval_Record.Strength_Min, c.min), c.min);
    EXPECT_EQ(Shown_As(Eval_Record.Strength_Sd, c.sd), c.sd);
    EXPECT_EQ(Shown_As(Eval_Record.Strength_E, c.estimate), c.estimate);
}

// From ten areas on the estimate is the mean less 1.645 deviations: 67.45571 - 1.645 * 4.48498 =
// 60.07792. With nine it is the least strength. One area out of range sets mean and deviation to 0
// and leaves the least value as the estimate, which for {40, 57, 45} is the 66.73145 of the 40.
// Ten equal areas still get a deviation of 0.01265, from rounding in the float sums; correcting it
// would change the estimate.
INSTANTIATE_TEST_SUITE_P(Engine, Component_Figures, testing::Values(
    Component_Case{"ten equal areas: single sums leave a deviation",
                   {40, 40, 40, 40, 40, 40, 40, 40, 40, 40}, "66.73145", "66.73145", "0.01265", "66.71064"},
    Component_Case{"ten areas 36..45: estimate below 60.1",
                   {36, 37, 38, 39, 40, 41, 42, 43, 44, 45}, "67.45571", "60.76480", "4.48498", "60.07792"},
    Component_Case{"nine areas: estimate is the least value",
                   {36, 37, 38, 39, 40, 41, 42, 43, 44}, "66.71770", "60.76480", "4.06233", "60.76480"},
    Component_Case{"one area", {40}, "66.73145", "66.73145", "0", "66.73145"},
    Component_Case{"an area below the limit", {35, 40, 45}, "0", "59.26192", "0", "59.26192"},
    Component_Case{"an area above the limit", {40, 57, 45}, "0", "66.73145", "0", "66.73145"}),
    [](const auto& info) { return Param_Name(info.param.why); });

TEST(Engine, NoAreaIsReportedAndNothingIsWritten)
{
    Load_Component({40, 41});
    // A mark that no evaluation of this record would give; an engine that cleared the results
    // before looking at the count would wipe it out.
    Eval_Record.Strength_Avg = 12.5F;
    // The pointer stays valid, so the count alone has to stop the evaluation.
    Eval_Area_Count = 0;
    unsigned char before[sizeof Eval_Record];
    std::memcpy(before, &Eval_Record, sizeof Eval_Record);

    const auto message = Evaluate_Component();
    ASSERT_TRUE(message.has_value());
    // The GBK bytes of 无测区数据, the encoding in which the engine hands out its messages.
    EXPECT_EQ(*message, "\xCE\xDE\xB2\xE2\xC7\xF8\xCA\xFD\xBE\xDD");
    EXPECT_EQ(0, std::memcmp(before, &Eval_Record, sizeof Eval_Record));
}

TEST(Engine, BatchUsesTheStrengthsItIsHanded)
{
    Load_Component({40});   // the work record's own area is recomputed to 66.73145
    // The readings stay 0. If the engine worked the batch out again from them, the strengths would
    // be near 0.00005 and out of range, and the figures below would not come out.
    _TESTAREA batch[3]{};
    batch[0].Strength = 70.0F;
    batch[1].Strength = 80.0F;
    batch[2].Strength = 75.0F;
    Eval_Areas = batch;
    Eval_Area_Count = 3;

    ASSERT_FALSE(Evaluate_Component().has_value());
    EXPECT_EQ(Shown_As(Eval_Record.Areas[0].Strength, "66.73145"), "66.73145");
    // The mean is 225 / 3 = 75 and the squared deviations 25 + 25 + 0 give 50 / 2 = 25, so the
    // deviation is 5. Three areas are too few for the formula, and the estimate is the least
    // value, 70.
    EXPECT_FLOAT_EQ(Eval_Record.Strength_Avg, 75.0F);
    EXPECT_FLOAT_EQ(Eval_Record.Strength_Min, 70.0F);
    EXPECT_FLOAT_EQ(Eval_Record.Strength_Sd, 5.0F);
    EXPECT_FLOAT_EQ(Eval_Record.Strength_E, 70.0F);
}

TEST(Engine, OutOfRangeIncludesNotANumber)
{
    // A record without areas, so the per-area step has nothing to do and the batch alone decides.
    Load_Component({});
    _TESTAREA batch[2]{};
    batch[0].Strength = 70.0F;
    // A NaN compares false with both limits, so a test for "below or above" would let it pass into
    // the mean.
    batch[1].Strength = std::nanf("");
    Eval_Areas = batch;
    Eval_Area_Count = 2;
    ASSERT_FALSE(Evaluate_Component().has_value());
    EXPECT_EQ(Eval_Record.Strength_Avg, 0.0F);
    EXPECT_EQ(Eval_Record.Strength_Sd, 0.0F);
}

// The limits are tested on the stored float widened exactly: 60.1f is 60.0999985, below 60.1, so
// a batch of stored strengths holding it is out of range; 90.0f itself is in range.
TEST(Engine, LimitsApplyToTheStoredFloatWidenedExactly)
{
    struct Case {
        float strength;
        bool in_range;
    };
    const Case cases[] = {
        {60.1F, false},
        {std::nextafter(60.1F, 100.0F), true},
        {90.0F, true},
        {std::nextafter(90.0F, 100.0F), false},
    };
    for (const Case& c : cases) {
        Load_Component({});
        _TESTAREA batch[2]{};
        // In range on its own, so the second strength decides the outcome of each case.
        batch[0].Strength = 70.0F;
        batch[1].Strength = c.strength;
        Eval_Areas = batch;
        Eval_Area_Count = 2;
        ASSERT_FALSE(Evaluate_Component().has_value());
        // The mean tells the two outcomes apart: it is exactly 0 when an area is out of range and
        // at least 60.1 otherwise.
        EXPECT_EQ(Eval_Record.Strength_Avg != 0.0F, c.in_range) << std::to_string(c.strength);
        // The least value is stored in both outcomes, also when it is the strength that broke the
        // limit.
        EXPECT_EQ(Eval_Record.Strength_Min, std::min(70.0F, c.strength));
    }
}

// Evaluate_Areas works through the record's own area count, whatever Eval_Area_Count says.
TEST(Engine, EvaluateAreasStepsThroughTheRecordsAreas)
{
    // One count below the record's three areas and one above: following 1 would leave the third
    // area without a strength, and following 5 would fill the fourth slot.
    for (std::uint32_t count : {1U, 5U}) {
        Load_Component({40, 41, 42});
        Eval_Record.Areas[3] = Area_Of({50});   // a slot beyond the record's three areas
        Eval_Area_Count = count;
        Evaluate_Areas();
        EXPECT_EQ(Shown_As(Eval_Record.Areas[2].Strength, "69.68958"), "69.68958") << count;
        // The slot has readings but lies beyond Areas_Number, so its results must still be the
        // zeros that Area_Of gave it.
        EXPECT_EQ(Eval_Record.Areas[3].Strength, 0.0F) << count;
        EXPECT_EQ(Eval_Record.Areas[3].Rebound_Avg, 0.0F) << count;
    }
}

TEST(Engine, AreaCountAboveTheSlotsStaysInsideTheRecord)
{
    // A damaged count byte: the per-area step stops at the record's 50 slots.
    Load_Component({40});
    // Set after loading, so one area holds real readings and the other slots are zero. The
    // statistics still cover one area, which is why the mean stays that of the 40.
    Eval_Record.Areas_Number = 255;
    Eval_Area_Count = 1;
    EXPECT_FALSE(Evaluate_Component().has_value());
    EXPECT_EQ(Shown_As(Eval_Record.Strength_Avg, "66.73145"), "66.73145");
}

TEST(Engine, KeptReadingsRangeIsTheLowestAndHighestOfTheMiddleTen)
{
    // 30 .. 45 in any order: the mean keeps 33 .. 42.
    const std::uint8_t shuffled[16] = {45, 30, 38, 31, 44, 33, 42, 36, 32, 43, 34, 41, 35, 40, 37, 39};
    // The array is const, so the range has to be found without sorting the readings in place.
    // Sorted, they run from 30 to 45, and positions 3 and 12 hold 33 and 42.
    const Kept_Readings kept = Kept_Readings_Range(shuffled);
    EXPECT_EQ(kept.Lowest, 33);
    EXPECT_EQ(kept.Highest, 42);
    const std::uint8_t same[16] = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
    // With equal readings the two ends meet; the extremes are dropped by position and not by
    // value, so nothing runs empty.
    EXPECT_EQ(Kept_Readings_Range(same).Lowest, Kept_Readings_Range(same).Highest);
}

TEST(Engine, RoundOffsetMovesAwayFromZero)
{
    // Compared exactly and in long double: the sum must not be rounded to float on the way, and
    // the offset is the float 5e-6F, whose value differs slightly from 5e-6L.
    EXPECT_EQ(Add_Round_Offset(62.35F), static_cast<long double>(62.35F) + 5e-6F);
    EXPECT_EQ(Add_Round_Offset(-1.0F), -1.0L - 5e-6F);
    // Zero has no side of its own and is moved upwards.
    EXPECT_EQ(Add_Round_Offset(0.0F), static_cast<long double>(5e-6F));
}

} // namespace
