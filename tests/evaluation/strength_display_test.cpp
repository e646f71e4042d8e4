// Display texts of strengths and rounded results.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "evaluation/strength_display.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

// `text` is the exact display; `with_offset` chooses whether the small rounding offset is added
// before the value is cut to one decimal.
struct Strength_Text {
    float value;
    bool with_offset;
    const char* text;
};

void PrintTo(const Strength_Text& c, std::ostream* os)
{
    char value[32];
    // Nine significant digits are enough to tell any two floats apart, so a failing 60.1F is shown
    // as 60.0999985 and its neighbour differently.
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(c.value));
    *os << value << (c.with_offset ? " with offset" : " without offset");
}

class Strength_Texts : public testing::TestWithParam<Strength_Text> {};

TEST_P(Strength_Texts, Format)
{
    EXPECT_EQ(Format_Strength(GetParam().value, GetParam().with_offset), GetParam().text);
}

// 60.35F is held as 60.3499985 and rounds to 60.3; with the offset of 5e-6 it passes 60.35 and
// gives 60.4. The nextafter cases sit one float step beyond each limit. NaN is shown as below the
// range, and exactly 0 has its own text, so even 1e-30 must not be taken for it.
INSTANTIATE_TEST_SUITE_P(Display, Strength_Texts, testing::Values(
    Strength_Text{0.0F, false, "-.-"},               // stored 0: not computed
    Strength_Text{0.0F, true, "-.-"},
    Strength_Text{1e-30F, false, "<60.1"},           // any computed value below the range
    Strength_Text{60.1F, false, "<60.1"},            // held as 60.0999985
    Strength_Text{60.1F, true, "<60.1"},             // the offset does not move the limit test
    Strength_Text{std::nextafter(60.1F, 100.0F), false, "60.1"},
    Strength_Text{60.35F, false, "60.3"},            // the grid adds no offset
    Strength_Text{60.35F, true, "60.4"},
    Strength_Text{62.35F, true, "62.4"},
    Strength_Text{90.0F, false, "90.0"},
    Strength_Text{std::nextafter(90.0F, 100.0F), true, ">90.0"},
    Strength_Text{95.3F, false, ">90.0"},
    Strength_Text{std::numeric_limits<float>::quiet_NaN(), false, "<60.1"},
    Strength_Text{std::numeric_limits<float>::infinity(), true, ">90.0"}));

struct Rounded_Text {
    float value;
    int decimals;
    const char* text;
};

void PrintTo(const Rounded_Text& c, std::ostream* os)
{
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(c.value));
    *os << value << " to " << c.decimals << " decimals";
}

class Rounded_Texts : public testing::TestWithParam<Rounded_Text> {};

TEST_P(Rounded_Texts, Format)
{
    EXPECT_EQ(Format_Rounded(GetParam().value, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Display, Rounded_Texts, testing::Values(
    Rounded_Text{62.35F, 1, "62.4"},
    Rounded_Text{62.35F, 2, "62.35"},
    Rounded_Text{0.125F, 2, "0.13"},
    Rounded_Text{-0.125F, 2, "-0.13"},
    Rounded_Text{0.0F, 1, "0.0"}));

// The texts are built without printf, so they must round exactly as printf does in the "C"
// locale, ties and long doubles included, and keep the point under a decimal-comma locale.
TEST(Fixed_Texts, RoundLikePrintfInTheCLocale)
{
    // 0.25, 2.5 and 40.25 are exact ties, which printf with its usual rounding takes to the even
    // digit: 0.2, 2 and 40.2. 0.05 and 89.95 have no exact binary form, so the digits behind them
    // decide.
    const long double values[] = {0.0L, 0.05L, 0.25L, 2.5L, 40.25L, 62.3499985L, -0.05L, 89.95L, 1e7L, 123.456789L};
    for (const long double value : values)
        for (int decimals : {0, 1, 2, 5}) {
            char expected[64];
            // The L is needed for a long double; without it printf would read the argument as a
            // double.
            std::snprintf(expected, sizeof expected, "%.*Lf", decimals, value);
            EXPECT_EQ(Format_Fixed(value, decimals), expected) << static_cast<double>(value) << " with " << decimals;
        }
}

TEST(Fixed_Texts, KeepThePointUnderADecimalCommaLocale)
{
    // Declared outside the block so that the texts are made while the guard lives and compared
    // after it has gone, when a failure message is no longer written under the comma locale.
    std::string texts[3];
    {
        const Decimal_Comma_Locale comma;
        if (!comma.Active())
            GTEST_SKIP() << "no decimal-comma locale installed";
        texts[0] = Format_Strength(70.25f, false);
        texts[1] = Format_Strength(70.25f, true);
        texts[2] = Format_Rounded(1.5f, 2);
    }
    // 70.25 is an exact tie: the plain display goes to the even digit, 70.2, and the offset lifts
    // the other to 70.3. Both must have a point.
    EXPECT_EQ(texts[0], "70.2");
    EXPECT_EQ(texts[1], "70.3");
    EXPECT_EQ(texts[2], "1.50");
}

} // namespace
