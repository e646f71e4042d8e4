#include <gtest/gtest.h>

#include "report/engine/page_breaker.h"
#include "tests/support/param_text.h"

namespace {

struct Break_Case {
    const char* Reason;
    double Printable, First_Block, Repeated, Table_Header, Footer;
    std::vector<double> Rows;
    std::vector<Page_Rows> Expected;
};

void PrintTo(const Break_Case& c, std::ostream* os) { *os << c.Reason; }

class Page_Breaking : public ::testing::TestWithParam<Break_Case> {};

TEST_P(Page_Breaking, GivesTheRowsOfEachPage)
{
    const Break_Case& c = GetParam();
    const Page_Breaker breaker(c.Printable, c.First_Block, c.Repeated, c.Table_Header, c.Footer);
    EXPECT_EQ(breaker.Break(c.Rows), c.Expected) << c.Reason;
}

// Page 100 high, table header 10 and footer 10 on every page: 80 for rows, less the first-page block.
INSTANTIATE_TEST_SUITE_P(Cases, Page_Breaking, ::testing::Values(
    Break_Case{"no rows still gives one page with the headers", 100, 20, 0, 10, 10, {}, {{0, 0}}},
    Break_Case{"rows that fit stay on the first page", 100, 20, 0, 10, 10, {20, 20, 20}, {{0, 3}}},
    Break_Case{"a row filling the room exactly still fits", 100, 20, 0, 10, 10, {30, 30}, {{0, 2}}},
    Break_Case{"the first-page block leaves less room on page one", 100, 40, 0, 10, 10, {20, 20, 20, 20}, {{0, 2}, {2, 2}}},
    Break_Case{"later pages have the room of the table header and footer only", 100, 20, 0, 10, 10,
               {30, 30, 40, 40, 40}, {{0, 2}, {2, 2}, {4, 1}}},
    Break_Case{"a repeated block takes room on every page", 100, 0, 20, 10, 10, {30, 30, 30, 30}, {{0, 2}, {2, 2}}},
    Break_Case{"a row taller than a page gets a page of its own", 100, 20, 0, 10, 10, {10, 200, 10}, {{0, 1}, {1, 1}, {2, 1}}},
    Break_Case{"a first row too tall for page one but not for page two moves on", 100, 60, 0, 10, 10,
               {50, 10}, {{0, 0}, {0, 2}}},
    Break_Case{"a first row too tall for any page stays on page one", 100, 60, 0, 10, 10, {500, 10}, {{0, 1}, {1, 1}}},
    Break_Case{"negative heights count as zero", 100, 20, 0, 10, 10, {-5, 60}, {{0, 2}}},
    Break_Case{"many small rows fill page after page", 100, 0, 0, 10, 10, std::vector<double>(10, 20),
               {{0, 4}, {4, 4}, {8, 2}}}),
    [](const auto& info) { return Param_Name(info.param.Reason); });

}   // namespace
