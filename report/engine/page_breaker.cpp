#include "report/engine/page_breaker.h"

#include <algorithm>

namespace {

// Heights come from font metrics and sums of them; a part that fills the room exactly must not be
// pushed to the next page by rounding.
constexpr double Tolerance = 1e-6;

double Line(double height) { return height > 0 ? height : 0; }

// The text height of the lines of each cell from next[c] on, up to count[c] lines.
double Text_Height(const Flow_Block& block, const std::vector<std::pair<int, int>>& lines)
{
    double height = 0;
    for (size_t c = 0; c < block.Cells.size(); ++c) {
        double sum = 0;
        for (int i = lines[c].first; i < lines[c].first + lines[c].second; ++i)
            sum += Line(block.Cells[c][i]);
        height = std::max(height, sum);
    }
    return height;
}

// Every line left in each cell.
std::vector<std::pair<int, int>> Rest(const Flow_Block& block, const std::vector<int>& next)
{
    std::vector<std::pair<int, int>> lines;
    for (size_t c = 0; c < block.Cells.size(); ++c)
        lines.emplace_back(next[c], int(block.Cells[c].size()) - next[c]);
    return lines;
}

// The lines of each cell that fit into a text height of limit.
std::vector<std::pair<int, int>> Take(const Flow_Block& block, const std::vector<int>& next, double limit)
{
    std::vector<std::pair<int, int>> lines;
    for (size_t c = 0; c < block.Cells.size(); ++c) {
        double sum = 0;
        int count = 0;
        for (int i = next[c]; i < int(block.Cells[c].size()); ++i) {
            if (sum + Line(block.Cells[c][i]) > limit + Tolerance)
                break;
            sum += Line(block.Cells[c][i]);
            ++count;
        }
        lines.emplace_back(next[c], count);
    }
    return lines;
}

double Part_Height(const Flow_Block& block, const std::vector<std::pair<int, int>>& lines, bool first)
{
    double text = Text_Height(block, lines);
    text = std::max(text, first ? block.Min_Text : block.Continued_Min);
    return text + 2 * block.Padding;
}

// The height of the blocks after b that are kept with it, with their gaps.
double Kept_After(const std::vector<Flow_Block>& blocks, int b)
{
    double height = 0;
    for (int k = b + 1; k < int(blocks.size()) && blocks[k].Keep_With_Previous; ++k)
        height += blocks[k].Gap_Before +
                  Part_Height(blocks[k], Rest(blocks[k], std::vector<int>(blocks[k].Cells.size(), 0)), true);
    return height;
}

// The tallest last line of the cells that still have lines.
double Last_Line(const Flow_Block& block, const std::vector<int>& next)
{
    double height = 0;
    for (size_t c = 0; c < block.Cells.size(); ++c)
        if (next[c] < int(block.Cells[c].size()))
            height = std::max(height, Line(block.Cells[c].back()));
    return height;
}

// The least first part of a block: its first line in each cell (all of it when kept whole).
double First_Part_Min(const Flow_Block& block)
{
    const std::vector<int> start(block.Cells.size(), 0);
    if (block.Keep_Whole)
        return Part_Height(block, Rest(block, start), true);
    std::vector<std::pair<int, int>> lines;
    for (const auto& cell : block.Cells)
        lines.emplace_back(0, cell.empty() ? 0 : 1);
    return Part_Height(block, lines, true);
}

}   // namespace

Page_Breaker::Page_Breaker(double room, int table_header) : Room_(room), Table_Header(table_header) {}

Break_Result Page_Breaker::Break(const std::vector<Flow_Block>& blocks) const
{
    Break_Result result;
    result.Pages.emplace_back();
    double y = 0;
    bool fresh = true;      // the page holds nothing but a repeated table header
    bool in_table = false;  // the table header has been placed: continuing rows repeat it
    auto new_page = [&] {
        result.Pages.emplace_back();
        y = 0;
        fresh = true;
    };
    auto place = [&](int block, const std::vector<std::pair<int, int>>& lines, double height, bool continued, bool whole) {
        result.Pages.back().push_back(Block_Part{block, y, height, lines, continued, whole});
        y += height;
    };
    auto fail = [&](int block) {
        result.Pages.clear();
        result.Fits = false;
        result.Failed_Block = block;
        return result;
    };
    const int count = int(blocks.size());
    for (int b = 0; b < count; ++b) {
        const Flow_Block& block = blocks[b];
        std::vector<int> next(block.Cells.size(), 0);
        if (block.Role == Flow_Block::Kind::Table_Header) {
            const double whole = Part_Height(block, Rest(block, next), true);
            if (whole > Room_ + Tolerance)
                return fail(b);
            // Kept with the start of what follows it, so no page ends on a bare table header.
            const double need = whole + (b + 1 < count ? First_Part_Min(blocks[b + 1]) : 0);
            if (!fresh && y + block.Gap_Before + need > Room_ + Tolerance)
                new_page();
            else if (!fresh)
                y += block.Gap_Before;
            place(b, Rest(block, next), whole, false, true);
            in_table = true;
            continue;
        }
        bool continued = false;
        // What must follow this block onto its page (none for a block that is itself kept with
        // the one before: the chain is looked after by its first block).
        const double kept = block.Keep_With_Previous ? 0 : Kept_After(blocks, b);
        const bool repeats_header = block.Role == Flow_Block::Kind::Table_Row && in_table && Table_Header >= 0;
        const double header_height =
            repeats_header
                ? Part_Height(blocks[Table_Header], Rest(blocks[Table_Header], std::vector<int>(blocks[Table_Header].Cells.size(), 0)), true)
                : 0;
        for (;;) {
            if (repeats_header && fresh && y == 0) {
                const Flow_Block& header = blocks[Table_Header];
                const auto all = Rest(header, std::vector<int>(header.Cells.size(), 0));
                place(Table_Header, all, Part_Height(header, all, true), true, true);
            }
            const double gap = fresh ? 0 : block.Gap_Before;
            const double room = Room_ - y - gap;
            const auto rest = Rest(block, next);
            const double rest_height = Part_Height(block, rest, !continued);
            const bool kept_fits = rest_height + kept <= room + Tolerance;
            if (kept > 0 && !kept_fits && !fresh && !continued &&
                header_height + rest_height + kept <= Room_ + Tolerance) {
                new_page();   // whole, with what is kept with it, on the next page
                continue;
            }
            // Places the lines of each cell that fit into a text height of limit as a part of the
            // block and goes on to the next page; false when that makes no part here. A block
            // starts on a page that has other content only with a line of each cell.
            auto split = [&](double limit) {
                const auto lines = Take(block, next, limit);
                bool any = false, every = true;
                for (size_t c = 0; c < lines.size(); ++c) {
                    any = any || lines[c].second > 0;
                    every = every && (lines[c].second > 0 || rest[c].second == 0);
                }
                if (!any || !(fresh || continued || every))
                    return false;
                y += gap;
                place(b, lines, Part_Height(block, lines, !continued), continued, false);
                for (size_t c = 0; c < lines.size(); ++c)
                    next[c] += lines[c].second;
                continued = true;
                new_page();
                return true;
            };
            // Too tall to go on whole with what is kept with it: its last line goes with them.
            if (kept > 0 && !kept_fits && !block.Keep_Whole && rest_height <= room + Tolerance &&
                split(std::min(room - 2 * block.Padding, Text_Height(block, rest) - Last_Line(block, next) - Tolerance)))
                continue;
            if (rest_height <= room + Tolerance) {
                y += gap;
                place(b, rest, rest_height, continued, !continued);
                fresh = false;
                break;
            }
            if (!block.Keep_Whole && split(room - 2 * block.Padding))
                continue;
            if (fresh)
                return fail(b);
            new_page();
        }
    }
    return result;
}
