// The strength engine. The widths of the constants and of every rounding step are part of the
// result: the instrument and the printed reports agree to the last digit only when sums are kept
// in single precision and intermediates in extended precision exactly as below.

#include "evaluation/strength_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "evaluation/strength_display.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

constexpr int Kept_Count = Last_Kept_Reading - First_Kept_Reading + 1;
constexpr int Dropped_Each_End = First_Kept_Reading;
static_assert(Readings_Per_Area - Last_Kept_Reading - 1 == Dropped_Each_End);
constexpr int Largest_Trimmed_Sum = Kept_Count * 255;

// What an area's figures depend on is only the sum of its ten kept readings, so every possible
// sum is worked out once, through the same conversions, and looked up afterwards.
struct Area_Figures {
    float Rebound_Avg;
    float Strength;
};

float Rebound_Of_Trimmed_Sum(int sum)
{
    const float mean = static_cast<float>(static_cast<long double>(sum) * Rebound_Scale);
    return static_cast<float>(static_cast<long double>(mean) + Rebound_Offset);
}

const std::array<Area_Figures, Largest_Trimmed_Sum + 1>& Figures_Of_Sums()
{
    static const auto table = [] {
        std::array<Area_Figures, Largest_Trimmed_Sum + 1> figures{};
        for (int sum = 0; sum <= Largest_Trimmed_Sum; ++sum) {
            const float rebound = Rebound_Of_Trimmed_Sum(sum);
            figures[static_cast<std::size_t>(sum)] = {rebound, Rebound_To_Strength(rebound)};
        }
        return figures;
    }();
    return table;
}

// Sixteen areas side by side: lane k of every vector belongs to the k-th area of a group, so one
// vector operation does the same step for sixteen areas.
constexpr int Lanes = 16;
typedef std::uint8_t Byte_Lanes __attribute__((vector_size(Lanes)));
typedef std::uint16_t Sum_Lanes __attribute__((vector_size(Lanes * 2)));

inline Byte_Lanes Min(Byte_Lanes a, Byte_Lanes b) { return a < b ? a : b; }
inline Byte_Lanes Max(Byte_Lanes a, Byte_Lanes b) { return a < b ? b : a; }

// Turns the readings of sixteen areas (one row each) into sixteen vectors of one reading
// position each.
void Transpose(const std::uint8_t (&rows)[Lanes][Readings_Per_Area], Byte_Lanes (&columns)[Readings_Per_Area])
{
#if defined(__SSE2__)
    // Interleaving register k with register k + 8 moves a byte's four register-index bits and four
    // byte-index bits round by one place; four rounds swap them, which is the transpose.
    __m128i x[Lanes], y[Lanes];
    for (int a = 0; a < Lanes; ++a)
        x[a] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[a]));
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < Lanes / 2; ++k) {
            y[2 * k] = _mm_unpacklo_epi8(x[k], x[k + Lanes / 2]);
            y[2 * k + 1] = _mm_unpackhi_epi8(x[k], x[k + Lanes / 2]);
        }
        std::memcpy(x, y, sizeof x);
    }
    std::memcpy(columns, x, sizeof columns);
#else
    std::uint8_t bytes[Readings_Per_Area][Lanes];
    for (int a = 0; a < Lanes; ++a)
        for (int r = 0; r < Readings_Per_Area; ++r)
            bytes[r][a] = rows[a][r];
    std::memcpy(columns, bytes, sizeof columns);
#endif
}

// The sums of the readings sorted into positions 3..12, for up to sixteen areas. Any ascending
// order of the readings gives the same sum there: the total less the three lowest and the three
// highest readings, which a comparison network finds without sorting the rest.
void Trimmed_Sums(const _TESTAREA* areas, int count, std::uint16_t* sums)
{
    std::uint8_t rows[Lanes][Readings_Per_Area];
    for (int a = 0; a < count; ++a)
        std::memcpy(rows[a], areas[a].Readings, Readings_Per_Area);
    if (count < Lanes)
        std::memset(rows[count], 0, sizeof rows[0] * static_cast<std::size_t>(Lanes - count));
    Byte_Lanes column[Readings_Per_Area];
    Transpose(rows, column);
    auto reading = [&](int r) { return column[r]; };

    // low0 <= low1 <= low2 are the three lowest so far, high0 >= high1 >= high2 the three highest.
    Byte_Lanes low0 = reading(0), low1 = reading(1), low2 = reading(2);
    Byte_Lanes t = Min(low0, low1);
    low1 = Max(low0, low1);
    low0 = t;
    t = Max(low1, low2);
    low1 = Min(low1, low2);
    low2 = t;
    t = Min(low0, low1);
    low1 = Max(low0, low1);
    low0 = t;
    Byte_Lanes high0 = low2, high1 = low1, high2 = low0;
    Sum_Lanes total = __builtin_convertvector(low0, Sum_Lanes) + __builtin_convertvector(low1, Sum_Lanes) +
                      __builtin_convertvector(low2, Sum_Lanes);
    for (int r = Dropped_Each_End; r < Readings_Per_Area; ++r) {
        const Byte_Lanes v = reading(r);
        total += __builtin_convertvector(v, Sum_Lanes);
        // Insert v into the lowest three: what a slot gives up moves on to the next one.
        Byte_Lanes up = Max(low0, v);
        low0 = Min(low0, v);
        Byte_Lanes next = Max(low1, up);
        low1 = Min(low1, up);
        low2 = Min(low2, next);
        // And into the highest three.
        Byte_Lanes down = Min(high0, v);
        high0 = Max(high0, v);
        next = Min(high1, down);
        high1 = Max(high1, down);
        high2 = Max(high2, next);
    }
    for (const Byte_Lanes dropped : {low0, low1, low2, high0, high1, high2})
        total -= __builtin_convertvector(dropped, Sum_Lanes);
    for (int a = 0; a < count; ++a)
        sums[a] = total[a];
}


}  // namespace

void Area_Rebound_Avg(_TESTAREA& area)
{
    std::uint16_t sum = 0;
    Trimmed_Sums(&area, 1, &sum);
    area.Rebound_Avg = Figures_Of_Sums()[sum].Rebound_Avg;
}

void Evaluate_Areas()
{
    // The record can carry any count byte; never step past its 50 slots.
    const int slots = static_cast<int>(sizeof(Eval_Record.Areas) / sizeof(Eval_Record.Areas[0]));
    const int count = std::min<int>(Eval_Record.Areas_Number, slots);
    const auto& figures = Figures_Of_Sums();
    for (int first = 0; first < count; first += Lanes) {
        const int group = std::min(Lanes, count - first);
        std::uint16_t sums[Lanes];
        Trimmed_Sums(Eval_Record.Areas + first, group, sums);
        for (int a = 0; a < group; ++a) {
            _TESTAREA& area = Eval_Record.Areas[first + a];
            area.Rebound_Avg = figures[sums[a]].Rebound_Avg;
            area.Strength = figures[sums[a]].Strength;
        }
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
