// Date texts and day numbers.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "model/date_text.h"
#include "tests/support/param_text.h"

namespace {

struct Parse_Case {
    const char* text;
    std::optional<Civil_Date> expected;
};

// Without this, a failing case would be reported by its raw bytes or pointer instead of its text.
void PrintTo(const Parse_Case& c, std::ostream* os) { *os << Quoted(c.text); }

class Parse_Date : public ::testing::TestWithParam<Parse_Case> {};

TEST_P(Parse_Date, Reads_Only_Real_Dates)
{
    // Both sides are optionals: a refused text equals only nullopt, and an accepted one must match
    // in year, month and day.
    EXPECT_EQ(Parse_Date_Text(GetParam().text), GetParam().expected) << GetParam().text;
}

// Blanks around the text are allowed but not inside it, and month and day may have one digit.
// Years run from 1 to 9999. The twenty-digit year does not fit in 64 bits, so it must be refused
// and not wrap round to a year that looks valid.
INSTANTIATE_TEST_SUITE_P(Cases, Parse_Date, ::testing::Values(
    Parse_Case{"2024-03-07", Civil_Date{2024, 3, 7}},
    Parse_Case{"  2024-3-7\t", Civil_Date{2024, 3, 7}},
    Parse_Case{"2024-02-29", Civil_Date{2024, 2, 29}},
    Parse_Case{"0001-01-01", Civil_Date{1, 1, 1}},
    Parse_Case{"9999-12-31", Civil_Date{9999, 12, 31}},
    Parse_Case{"2023-02-29", std::nullopt},    // not a leap year
    Parse_Case{"1900-02-29", std::nullopt},    // century, not a leap year
    Parse_Case{"2024-13-01", std::nullopt},
    Parse_Case{"2024-04-31", std::nullopt},
    Parse_Case{"2024-00-10", std::nullopt},
    Parse_Case{"0000-01-01", std::nullopt},
    Parse_Case{"10000-01-01", std::nullopt},
    Parse_Case{"2024-03", std::nullopt},
    Parse_Case{"2024-03-07x", std::nullopt},
    Parse_Case{"2024/03/07", std::nullopt},
    Parse_Case{"-2024-03-07", std::nullopt},
    Parse_Case{"2024- 03-07", std::nullopt},
    Parse_Case{"99999999999999999999-01-01", std::nullopt},
    Parse_Case{"", std::nullopt}));

// What a user types into a date field: the whole date, with or without separators.
class Typed_Date : public ::testing::TestWithParam<Parse_Case> {};

TEST_P(Typed_Date, Takes_Only_A_Whole_Real_Date)
{
    EXPECT_EQ(Parse_Typed_Date(GetParam().text), GetParam().expected) << GetParam().text;
}

// Without separators exactly eight digits are needed, since 2023110 could be split in more than
// one way. With separators a one-digit day is accepted, but both separators must be the same
// character.
INSTANTIATE_TEST_SUITE_P(Cases, Typed_Date, ::testing::Values(
    Parse_Case{"20231105", Civil_Date{2023, 11, 5}},
    Parse_Case{"2023-11-05", Civil_Date{2023, 11, 5}},
    Parse_Case{"2023-11-5", Civil_Date{2023, 11, 5}},
    Parse_Case{"2023/11/05", Civil_Date{2023, 11, 5}},
    Parse_Case{"2023.11.05", Civil_Date{2023, 11, 5}},
    Parse_Case{"20240229", Civil_Date{2024, 2, 29}},
    Parse_Case{"2023110", std::nullopt},       // a digit short
    Parse_Case{"202311050", std::nullopt},     // a digit too many
    Parse_Case{"2023", std::nullopt},          // a part of a date
    Parse_Case{"2023-11", std::nullopt},
    Parse_Case{"20230005", std::nullopt},      // month 0
    Parse_Case{"20230231", std::nullopt},      // no such day
    Parse_Case{"2023-11/05", std::nullopt},    // two kinds of separator
    Parse_Case{"2023--11-05", std::nullopt},
    Parse_Case{"", std::nullopt}));

struct Day_Case {
    Civil_Date date;
    // Signed, because dates before 1899-12-30 have negative numbers.
    long day;
};

void PrintTo(const Day_Case& c, std::ostream* os)
{
    // Three ints take at most 11 characters each, so with two dashes and the end mark 36 bytes are
    // enough.
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.date.Year, c.date.Month, c.date.Day);
    *os << date << " is day " << c.day;
}

class Day_Numbers : public ::testing::TestWithParam<Day_Case> {};

// Both directions are checked on the same pair, so the two functions must be exact inverses.
TEST_P(Day_Numbers, Count_From_1899_12_30_Both_Ways)
{
    EXPECT_EQ(Day_Number(GetParam().date), GetParam().day);
    EXPECT_EQ(Date_From_Day_Number(GetParam().day), GetParam().date);
}

// 1900-01-01 is day 2. January's 31 days and February's 28 bring 1900-03-01 to 61, which shows
// that 1900 is not counted as a leap year. The first and last pairs are the ends of the year
// range.
INSTANTIATE_TEST_SUITE_P(Cases, Day_Numbers, ::testing::Values(
    Day_Case{{1899, 12, 30}, 0},
    Day_Case{{1899, 12, 29}, -1},
    Day_Case{{1900, 1, 1}, 2},
    Day_Case{{1900, 3, 1}, 61},
    Day_Case{{2000, 1, 1}, 36526},
    Day_Case{{2024, 3, 7}, 45358},
    Day_Case{{1, 1, 1}, -693593},
    Day_Case{{9999, 12, 31}, 2958465}));

TEST(Date_Text, Formats_With_Four_Digit_Year_And_Two_Digit_Month_And_Day)
{
    EXPECT_EQ(Format_Date_Text({2024, 3, 7}), "2024-03-07");
    // The year 987 is padded to 0987, so the text keeps its fixed width.
    EXPECT_EQ(Format_Date_Text({987, 11, 1}), "0987-11-01");
}

TEST(Date_Text, Today_Is_The_Local_Date_Unless_Pinned)
{
    // The real date is unknown here, so the check is that it parses and formats back to the same
    // text.
    const auto today = Parse_Date_Text(Today_Text());
    ASSERT_TRUE(today.has_value()) << Today_Text();
    EXPECT_EQ(Format_Date_Text(*today), Today_Text());
    Pin_Today("2001-02-03");
    EXPECT_EQ(Today_Text(), "2001-02-03");
    // Lifted before the last check, which needs the clock again, and so that no pin is left for
    // later tests.
    Pin_Today(std::nullopt);
    EXPECT_NE(Today_Text(), "2001-02-03");
}

}  // namespace
