// The strength engine. The widths of the constants and of every rounding step are part of the
// result: the instrument and the printed reports agree to the last digit only when sums are kept
// in single precision and intermediates in extended precision exactly as below.

#include "evaluation/strength_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "evaluation/strength_display.h"

_DEVCOMPONENT Eval_Record{};
_TESTAREA* Eval_Areas = nullptr;
std::uint32_t Eval_Area_Count = 0;

namespace {

constexpr int Readings_Per_Area = 16;
constexpr int First_Kept_Reading = 3;   // positions 0..2 and 13..15 of the sorted readings drop
constexpr int Last_Kept_Reading = 12;
constexpr long double Rebound_Scale = 0.1L;
constexpr float Rebound_Offset = 5e-6F;         // 4.99999987e-6
constexpr double Strength_Factor = 2.51246;
constexpr float Strength_Exponent = 0.889F;     // 0.888999999
constexpr std::uint32_t Areas_For_Estimate = 10;
constexpr double Estimate_Factor = 1.645;

// "无测区数据" in GBK.
const char No_Area_Message[] = "\xCE\xDE\xB2\xE2\xC7\xF8\xCA\xFD\xBE\xDD";

} // namespace

void Area_Rebound_Avg(_TESTAREA& area)
{
    std::uint8_t sorted[Readings_Per_Area];
    for (int i = 0; i < Readings_Per_Area; ++i)
        sorted[i] = area.Readings[i];

    // Selection sort: sixteen values, and it leaves the area's own readings in their order.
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

    const float mean = static_cast<float>(static_cast<long double>(sum) * Rebound_Scale);
    area.Rebound_Avg = static_cast<float>(static_cast<long double>(mean) + Rebound_Offset);
}

Kept_Readings Kept_Readings_Range(const std::uint8_t (&readings)[16])
{
    std::uint8_t sorted[Readings_Per_Area];
    std::copy(std::begin(readings), std::end(readings), sorted);
    std::sort(std::begin(sorted), std::end(sorted));
    return {sorted[First_Kept_Reading], sorted[Last_Kept_Reading]};
}

float Rebound_To_Strength(float rebound)
{
    const double power = std::pow(static_cast<double>(rebound), static_cast<double>(Strength_Exponent));
    return static_cast<float>(static_cast<long double>(power) * Strength_Factor);
}

void Evaluate_Areas()
{
    // The record can carry any count byte; never step past its 50 slots.
    const std::size_t slots = sizeof(Eval_Record.Areas) / sizeof(Eval_Record.Areas[0]);
    for (std::size_t i = 0; i < Eval_Record.Areas_Number && i < slots; ++i) {
        _TESTAREA& area = Eval_Record.Areas[i];
        Area_Rebound_Avg(area);
        area.Strength = Rebound_To_Strength(area.Rebound_Avg);
    }
}

std::optional<std::string> Evaluate_Component()
{
    const std::uint32_t n = Eval_Area_Count;
    if (n == 0 || Eval_Areas == nullptr)
        return std::string(No_Area_Message);

    Evaluate_Areas();

    float sum = 0.0F;
    float sumsq = 0.0F;
    float min = Eval_Areas[0].Strength;
    bool out_of_range = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        const float f = Eval_Areas[i].Strength;
        const long double wide = f;
        sum = static_cast<float>(static_cast<long double>(sum) + wide);
        sumsq = static_cast<float>(static_cast<long double>(sumsq) + wide * wide);
        if (f < min)
            min = f;
        // "not at least" so that a NaN counts as out of range as well.
        if (!(static_cast<double>(f) >= Strength_Lower_Limit) || static_cast<double>(f) > Strength_Upper_Limit)
            out_of_range = true;
    }

    Eval_Record.Strength_Min = min;
    if (out_of_range) {
        Eval_Record.Strength_Avg = 0.0F;
        Eval_Record.Strength_Sd = 0.0F;
        Eval_Record.Strength_E = min;
        return std::nullopt;
    }

    const float mean = static_cast<float>(static_cast<long double>(sum) / n);
    Eval_Record.Strength_Avg = mean;

    float variance = 0.0F;
    if (n >= 2) {
        const long double wide_mean = mean;
        variance = static_cast<float>((static_cast<long double>(sumsq) - n * wide_mean * wide_mean) / (n - 1));
    }
    const float sd = static_cast<float>(std::sqrt(static_cast<long double>(std::fabs(variance))));
    Eval_Record.Strength_Sd = sd;

    if (n >= Areas_For_Estimate)
        Eval_Record.Strength_E = static_cast<float>(static_cast<long double>(mean) - Estimate_Factor * static_cast<long double>(sd));
    else
        Eval_Record.Strength_E = min;
    return std::nullopt;
}

long double Add_Round_Offset(float x)
{
    const long double wide = x;
    return x >= 0.0F ? wide + Rebound_Offset : wide - Rebound_Offset;
}
