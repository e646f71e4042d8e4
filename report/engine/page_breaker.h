#pragma once
// Splits the rows of a report's detail table into pages. Every page has the repeated blocks (the
// table header, the footer and anything else that repeats); the first page also has the
// first-page-only block above the table. Heights are in any one unit.

#include <vector>

struct Page_Rows {
    int First_Row = 0;   // index of the page's first row
    int Row_Count = 0;   // rows on the page (0 for a page without rows)
    bool operator==(const Page_Rows&) const = default;
};

class Page_Breaker {
public:
    // printable_height: the page height between the margins. first_page_block: shown on the first
    // page only (title and header block). repeated_block: shown at the top of every page (0 when
    // nothing repeats). table_header and footer: on every page.
    Page_Breaker(double printable_height, double first_page_block, double repeated_block,
                 double table_header, double footer);

    // Rows of each page, in order. There is always at least one page. A row goes on the current
    // page when it fits; otherwise a new page starts. A row too tall for any page gets a page of
    // its own. When the first page cannot hold even its first row but a fresh page could, the
    // first page keeps only its header and the rows start on page two.
    std::vector<Page_Rows> Break(const std::vector<double>& row_heights) const;

    double First_Page_Room() const { return First_Room; }
    double Later_Page_Room() const { return Later_Room; }

private:
    double First_Room;
    double Later_Room;
};
