// The engine against the reference engine kept in reference_engine.cpp: whole work records must
// come out byte for byte the same, over every possible sum of the kept readings and over random
// records (ties, extremes, damaged area counts).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "evaluation/strength_engine.h"
#include "tests/evaluation/reference_engine.h"

namespace {

constexpr int Slots = 50;

// Runs both engines on copies of `record`, the statistics over its own first `count` areas, and
// expects the same bytes and the same answer.
void Expect_Same_Record(const _DEVCOMPONENT& record, std::uint32_t count, const char* what)
{
    _DEVCOMPONENT expected = record;
    const bool reported = reference::Evaluate_Component(expected, expected.Areas, count);

    Eval_Record = record;
    Eval_Areas = count == 0 ? nullptr : Eval_Record.Areas;
    Eval_Area_Count = count;
    const auto message = Evaluate_Component();

    ASSERT_EQ(reported, !message.has_value()) << what;
    ASSERT_EQ(0, std::memcmp(&expected, &Eval_Record, sizeof expected)) << what;
}

// Sixteen readings in a scrambled order whose sorted positions 3..12 add up to `sum`: three
// zeros, three 255s and ten values as even as the sum allows.
void Fill_For_Trimmed_Sum(_TESTAREA& area, int sum, std::mt19937& random)
{
    std::uint8_t readings[16] = {0, 0, 0, 255, 255, 255};
    for (int i = 0; i < 10; ++i)
        readings[6 + i] = static_cast<std::uint8_t>(sum / 10 + (i < sum % 10 ? 1 : 0));
    std::shuffle(std::begin(readings), std::end(readings), random);
    std::memcpy(area.Readings, readings, 16);
}

TEST(EngineAgainstReference, EveryTrimmedSum)
{
    std::mt19937 random(7);
    constexpr int Largest = 2550;
    for (int first = 0; first <= Largest; first += Slots) {
        _DEVCOMPONENT record{};
        const int areas = std::min(Slots, Largest + 1 - first);
        record.Areas_Number = static_cast<std::uint8_t>(areas);
        for (int a = 0; a < areas; ++a)
            Fill_For_Trimmed_Sum(record.Areas[a], first + a, random);
        Expect_Same_Record(record, record.Areas_Number, "trimmed sums from the first area's");

        for (int a = 0; a < areas; ++a) {
            _TESTAREA expected = record.Areas[a];
            _TESTAREA got = expected;
            reference::Area_Rebound_Avg(expected);
            Area_Rebound_Avg(got);
            ASSERT_EQ(0, std::memcmp(&expected, &got, sizeof got)) << "trimmed sum " << first + a;
        }
    }
}

TEST(EngineAgainstReference, RandomRecords)
{
    std::mt19937 random(2024);
    // Readings spread over the whole byte, over the usual band, and over three values (many ties).
    const std::uniform_int_distribution<int> spreads[] = {
        std::uniform_int_distribution<int>(0, 255),
        std::uniform_int_distribution<int>(20, 60),
        std::uniform_int_distribution<int>(40, 42),
    };
    std::uniform_int_distribution<int> area_count(1, Slots);
    std::uniform_int_distribution<int> any_byte(0, 255);
    for (int n = 0; n < 20000; ++n) {
        _DEVCOMPONENT record{};
        auto spread = spreads[n % 3];
        for (auto& area : record.Areas)
            for (auto& reading : area.Readings)
                reading = static_cast<std::uint8_t>(spread(random));
        // One record in eight carries a damaged count byte above the 50 slots.
        const int count_byte = n % 8 == 7 ? any_byte(random) : area_count(random);
        record.Areas_Number = static_cast<std::uint8_t>(count_byte);
        const auto statistics_over = static_cast<std::uint32_t>(std::clamp(count_byte, 1, Slots));
        Expect_Same_Record(record, statistics_over, "random record");
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "record " << n;
            return;
        }
    }
}

TEST(EngineAgainstReference, EdgeRecords)
{
    for (const int value : {0, 1, 35, 36, 56, 57, 254, 255}) {
        _DEVCOMPONENT record{};
        record.Areas_Number = Slots;
        for (auto& area : record.Areas)
            std::memset(area.Readings, value, 16);
        for (const std::uint32_t count : {1U, 2U, 9U, 10U, 16U, 17U, 50U})
            Expect_Same_Record(record, count, "all readings equal");
    }
    _DEVCOMPONENT empty{};
    Expect_Same_Record(empty, 0, "no area");
}

}  // namespace
