#include "report/engine/page_breaker.h"

namespace {
// Heights come from font metrics and sums of them; a row that fills the room exactly must not be
// pushed to the next page by rounding.
constexpr double Tolerance = 1e-6;
}

Page_Breaker::Page_Breaker(double printable_height, double first_page_block, double repeated_block,
                           double table_header, double footer)
    : First_Room(printable_height - first_page_block - repeated_block - table_header - footer),
      Later_Room(printable_height - repeated_block - table_header - footer)
{
}

std::vector<Page_Rows> Page_Breaker::Break(const std::vector<double>& row_heights) const
{
    std::vector<Page_Rows> pages(1);
    double room = First_Room;
    double used = 0;
    const int count = static_cast<int>(row_heights.size());
    for (int row = 0; row < count; ++row) {
        const double height = row_heights[row] > 0 ? row_heights[row] : 0;
        Page_Rows& page = pages.back();
        const bool fits = used + height <= room + Tolerance;
        // An oversized row stays on a page that has nothing else, unless a fresh page would hold it.
        const bool keep_anyway = page.Row_Count == 0 && (pages.size() > 1 || height > Later_Room + Tolerance);
        if (fits || keep_anyway) {
            page.Row_Count++;
            used += height;
            continue;
        }
        pages.push_back(Page_Rows{row, 1});
        room = Later_Room;
        used = height;
    }
    return pages;
}
