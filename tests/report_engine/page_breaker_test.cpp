/*
 * Checks how blocks of measured lines are spread over pages of a fixed height. Small builders make
 * the blocks, Page_Breaker turns them into a plan for each page, and Describe writes that plan as
 * a short string, so that a case is one line of input and one of expected text. Line heights are
 * given as plain numbers, so no font or template takes part. Positions and heights do not appear
 * in the string; the last test checks them directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/engine/page_breaker.h"
#include "tests/support/param_text.h"

namespace {

using Kind = Flow_Block::Kind;

// A block whose cells have the given line heights; no padding, an empty block is 10 high.
Flow_Block Block(Kind role, std::vector<std::vector<double>> cells, bool keep_whole = false, double gap = 0)
{
    Flow_Block block;
    block.Role = role;
    block.Cells = std::move(cells);
    block.Min_Text = 10;
    // A table header is kept whole whatever the caller passes, so Header needs no flag for it.
    block.Keep_Whole = keep_whole || role == Kind::Table_Header;
    block.Gap_Before = gap;
    return block;
}
// One number per cell: {9, 1} is a block of two cells, the first with nine lines and the second
// with one.
Flow_Block Lines(Kind role, std::vector<int> counts)
{
    std::vector<std::vector<double>> cells;
    for (int count : counts)
        cells.emplace_back(count, 10.0);
    return Block(role, cells);
}
Flow_Block Header(double height) { return Block(Kind::Table_Header, {{height}}); }
// A row of lines with `padding` above and below the text of each of its parts.
Flow_Block Padded_Row(std::vector<int> counts, double padding)
{
    Flow_Block block = Lines(Kind::Table_Row, std::move(counts));
    block.Padding = padding;
    return block;
}
Flow_Block Row(std::vector<int> counts) { return Lines(Kind::Table_Row, std::move(counts)); }
Flow_Block Text(std::vector<int> counts) { return Lines(Kind::Text, std::move(counts)); }
// What closes a report (end marker, signatures): kept whole and with the block before it.
Flow_Block Kept(int lines, double gap = 0)
{
    // The parentheses matter: they ask for that many lines of height 10, while braces would give
    // two lines with the heights `lines` and 10.
    Flow_Block block = Block(Kind::Text, {std::vector<double>(lines, 10.0)}, true, gap);
    block.Keep_With_Previous = true;
    return block;
}

// "0 1 2[4,1] | 0 2[5,0]": per page its parts; a block in one part by its number, a part of a
// split block with the lines of each cell it holds.
std::string Describe(const Break_Result& result)
{
    // A failed result is described by the block that did not fit, and its pages are not looked at.
    if (!result.Fits)
        return "no fit at " + std::to_string(result.Failed_Block);
    std::string text;
    for (const Page_Plan& page : result.Pages) {
        if (!text.empty())
            text += " |";
        for (const Block_Part& part : page) {
            text += " " + std::to_string(part.Block);
            if (!part.Whole) {
                text += "[";
                // The second number of each pair is printed as a count of lines, not as an end
                // position: a cell of 25 lines over three pages reads 9, 9, 7.
                for (size_t c = 0; c < part.Lines.size(); ++c)
                    text += (c ? "," : "") + std::to_string(part.Lines[c].second);
                text += "]";
            }
        }
    }
    // Each part is written with a space before it, so the text starts with one that has to go. The
    // empty text is returned as it is, because substr(1) would throw on it.
    return text.empty() ? text : text.substr(1);
}

struct Break_Case {
    const char* Reason;
    std::vector<Flow_Block> Blocks;
    // Index of the table header within Blocks, or -1 when there is none. It need not be 0: a text
    // block may come first.
    int Table_Header;
    const char* Expected;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Break_Case; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const Break_Case& c, std::ostream* os) { *os << c.Reason; }

class Page_Breaking : public ::testing::TestWithParam<Break_Case> {};

// Every page has a flow area 100 high; lines are 10 high.
TEST_P(Page_Breaking, GivesThePartsOfEachPage)
{
    const Break_Case& c = GetParam();
    EXPECT_EQ(Describe(Page_Breaker(100, c.Table_Header).Break(c.Blocks)), c.Expected) << c.Reason;
}

// Some sums, with 100 to a page. Header 10 and a row of 50 leave 40, so a row of nine lines gives
// four here and five on the next page. With padding 6 a part loses 12 of the 90 under the header,
// and 78 holds seven lines. Signatures of 20 with a gap of 5 after 80 would need 105, so the last
// row moves along with them. Test names are made from the reasons, which must therefore differ
// from each other.
INSTANTIATE_TEST_SUITE_P(Cases, Page_Breaking, ::testing::Values(
    Break_Case{"an empty report is one page with the table header", {Header(10)}, 0, "0"},
    Break_Case{"rows that fit stay on one page", {Header(10), Row({1, 1}), Row({2})}, 0, "0 1 2"},
    Break_Case{"a row taller than the space left continues on the next page under the table header",
               {Header(10), Row({5}), Row({9, 1})}, 0, "0 1 2[4,1] | 0 2[5,0]"},
    Break_Case{"a row longer than a page runs over as many pages as it needs",
               {Header(10), Row({25, 1})}, 0, "0 1[9,1] | 0 1[9,0] | 0 1[7,0]"},
    Break_Case{"a row starts on a page with other rows only with a line of each cell",
               {Header(10), Row({7}), Block(Kind::Table_Row, {{10, 10}, {30}})}, 0, "0 1 | 0 2"},
    Break_Case{"the header block continues on the next page, without the table header",
               {Text({12, 1}), Header(10), Row({1})}, 1, "0[10,1] | 0[2,0] 1 2"},
    Break_Case{"the table header is kept with the first row", {Text({9}), Header(10), Row({1})}, 1, "0 | 1 2"},
    Break_Case{"a block kept whole moves to the next page",
               {Header(10), Row({8}), Block(Kind::Text, {{10, 10}, {10}}, true)}, 0, "0 1 | 2"},
    Break_Case{"a gap counts toward the space a block needs",
               {Header(10), Row({8}), Block(Kind::Text, {{10}}, false, 5)}, 0, "0 1 | 2"},
    Break_Case{"padding counts above and below every part, also in the lines a split part can take",
               {Header(10), Padded_Row({8}, 6)}, 0, "0 1[7] | 0 1[1]"},
    Break_Case{"a line taller than an empty page does not fit", {Header(60), Row({1}), Block(Kind::Table_Row, {{50}})}, 0,
               "no fit at 2"},
    Break_Case{"a table header taller than a page does not fit", {Header(120), Row({1})}, 0, "no fit at 0"},
    Break_Case{"signatures that fit after the last row stay with it", {Header(10), Row({6}), Kept(2, 5)}, 0, "0 1 2"},
    Break_Case{"signatures that do not fit take the last row along, never alone",
               {Header(10), Row({5}), Row({2}), Kept(2, 5)}, 0, "0 1 | 0 2 3"},
    Break_Case{"an end marker and signatures move together with the last row",
               {Header(10), Row({5}), Row({2}), Kept(1), Kept(2, 5)}, 0, "0 1 | 0 2 3 4"},
    Break_Case{"a last row split over pages: the signatures go with its end, not with a few lines only",
               {Header(10), Row({3}), Row({7, 1}), Kept(2)}, 0, "0 1 | 0 2 3"},
    Break_Case{"a last row too tall to move whole leaves at least its last line with the signatures",
               {Header(10), Row({9}), Kept(1)}, 0, "0 1[8] | 0 1[1] 2"},
    Break_Case{"with nothing to move along, what is kept whole still goes to the next page",
               {Text({9}), Kept(2)}, -1, "0[8] | 0[1] 1"},
    Break_Case{"a block kept whole and taller than a page does not fit",
               {Header(10), Block(Kind::Text, std::vector<std::vector<double>>{std::vector<double>(11, 10.0)}, true)}, 0,
               "no fit at 1"}),
    [](const auto& info) { return Param_Name(info.param.Reason); });

TEST(Page_Breaking, AGapIsLeftOutAtTheTopOfAPageAndPartsStackWithoutOverlap)
{
    const Break_Result result =
        Page_Breaker(100, 0).Break({Header(10), Row({8}), Block(Kind::Text, {{10}}, false, 5), Row({3})});
    // Header and row fill 90, and the text would need its gap of 5 plus 10, so it opens page two.
    // The header is not repeated there, although a row follows the text.
    ASSERT_EQ(Describe(result), "0 1 | 2 3");
    EXPECT_EQ(result.Pages[1][0].Y, 0) << "no gap at the top of a page";
    EXPECT_EQ(result.Pages[1][1].Y, 10);
    // The row starts right under the header, which is 10 high.
    EXPECT_EQ(result.Pages[0][1].Y, 10);
    EXPECT_EQ(result.Pages[0][1].Height, 80);
}

}   // namespace
