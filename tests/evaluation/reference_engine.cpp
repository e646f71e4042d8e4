/*
 * Computes a component's figures in two steps: each area's trimmed mean and strength, then the
 * least value, mean, deviation and estimate over the areas handed in. The first step writes into
 * the record's own areas, and the statistics run after it because `areas` may point at those same
 * areas. Intermediate results are widened to long double and cut back to float at fixed places.
 * Those places and the order of the additions decide the last bits, so an algebraically equal
 * rewrite can change the result.
 */
#include "tests/evaluation/reference_engine.h"

#include <cmath>
#include <cstddef>

#include "evaluation/strength_display.h"

namespace {

constexpr int Readings_Per_Area = 16;
// Positions from 0 in the sorted sixteen: the three lowest and three highest readings fall away
// and ten remain, which is why the scale is 0.1.
constexpr int First_Kept_Reading = 3;
constexpr int Last_Kept_Reading = 12;
constexpr long double Rebound_Scale = 0.1L;
constexpr float Rebound_Offset = 5e-6F;
constexpr double Strength_Factor = 2.51246;
constexpr float Strength_Exponent = 0.889F;
constexpr std::uint32_t Areas_For_Estimate = 10;
constexpr double Estimate_Factor = 1.645;

float Rebound_To_Strength(float rebound)
{
    const double power = std::pow(static_cast<double>(rebound), static_cast<double>(Strength_Exponent));
    return static_cast<float>(static_cast<long double>(power) * Strength_Factor);
}

}  // namespace

void reference::Area_Rebound_Avg(_TESTAREA& area)
{
    std::uint8_t sorted[Readings_Per_Area];
    for (int i = 0; i < Readings_Per_Area; ++i)
        sorted[i] = area.Readings[i];
    for (int p = 0; p < Readings_Per_Area - 1; ++p) {
        int smallest = p;
        for (int q = p + 1; q < Readings_Per_Area; ++q)
            if (sorted[q] < sorted[smallest])
                smallest = q;
        const std::uint8_t held = sorted[p];
        sorted[p] = sorted[smallest];
        sorted[smallest] = held;
    }
    int sum = 0;
    for (int i = First_Kept_Reading; i <= Last_Kept_Reading; ++i)
        sum += sorted[i];
    // Rounded to float twice. Ten readings of 40 give 400, then 40.0, then 40.0000038 with the
    // offset; at 255 the offset is less than half a float step and is lost.
    const float mean = static_cast<float>(static_cast<long double>(sum) * Rebound_Scale);
    area.Rebound_Avg = static_cast<float>(static_cast<long double>(mean) + Rebound_Offset);
}

bool reference::Evaluate_Component(_DEVCOMPONENT& record, const _TESTAREA* areas, std::uint32_t n)
{
    if (n == 0 || areas == nullptr)
        return false;
    const std::size_t slots = sizeof(record.Areas) / sizeof(record.Areas[0]);
    // Bounded by the slots too, since the count byte can say up to 255.
    for (std::size_t i = 0; i < record.Areas_Number && i < slots; ++i) {
        _TESTAREA& area = record.Areas[i];
        Area_Rebound_Avg(area);
        area.Strength = Rebound_To_Strength(area.Rebound_Avg);
    }

    float sum = 0.0F;
    float sumsq = 0.0F;
    float min = areas[0].Strength;
    bool out_of_range = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        const float f = areas[i].Strength;
        const long double wide = f;
        sum = static_cast<float>(static_cast<long double>(sum) + wide);
        sumsq = static_cast<float>(static_cast<long double>(sumsq) + wide * wide);
        if (f < min)
            min = f;
        // Written as a negated >= so that a NaN, which fails every ordered comparison, counts as
        // out of range.
        if (!(static_cast<double>(f) >= Strength_Lower_Limit) || static_cast<double>(f) > Strength_Upper_Limit)
            out_of_range = true;
    }

    record.Strength_Min = min;
    if (out_of_range) {
        record.Strength_Avg = 0.0F;
        record.Strength_Sd = 0.0F;
        record.Strength_E = min;
        return true;
    }
    const float mean = static_cast<float>(static_cast<long double>(sum) / n);
    record.Strength_Avg = mean;
    float variance = 0.0F;
    if (n >= 2) {
        const long double wide_mean = mean;
        variance = static_cast<float>((static_cast<long double>(sumsq) - n * wide_mean * wide_mean) / (n - 1));
    }
    // Rounding in the float sums can push the variance slightly below zero; without fabs the root
    // would be NaN.
    const float sd = static_cast<float>(std::sqrt(static_cast<long double>(std::fabs(variance))));
    record.Strength_Sd = sd;
    if (n >= Areas_For_Estimate)
        record.Strength_E = static_cast<float>(static_cast<long double>(mean) - Estimate_Factor * static_cast<long double>(sd));
    else
        record.Strength_E = min;
    return true;
}
