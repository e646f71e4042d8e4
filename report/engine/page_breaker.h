#pragma once
// Splits the flow of a report (title, header block lines, table header, rows, signatures) into
// pages. A block is a set of side-by-side cells, each a column of text lines; a block that does
// not fit the room left on a page continues on the next one, each cell's lines split between the
// pages, so no text is ever dropped and nothing runs into the footer. Heights are in any one unit.

#include <utility>
#include <vector>

struct Flow_Block {
    enum class Kind { Text, Table_Header, Table_Row };
    Kind Role = Kind::Text;
    std::vector<std::vector<double>> Cells;   // each cell's line heights, top to bottom
    double Padding = 0;       // above and below the text of every part
    double Min_Text = 0;      // the text height of a block whose cells are all empty
    double Gap_Before = 0;    // space above the block; left out at the top of a page
    bool Keep_Whole = false;  // never split (the table header, the signatures)
    // Goes on the page of the block before it (the end marker, the signatures, the stamp after
    // the last row): that block moves on to the next page with it rather than leave it alone.
    bool Keep_With_Previous = false;
    double Continued_Min = 0; // the text height of a later part of a split block, at least
};

// One piece of a block on a page. Lines[c] is the first line of cell c in this part and the
// number of its lines here.
struct Block_Part {
    int Block = -1;
    double Y = 0;             // from the top of the page's flow area
    double Height = 0;
    std::vector<std::pair<int, int>> Lines;
    bool Continued = false;   // a later part of a split block
    bool Whole = false;       // the block in one part
    bool operator==(const Block_Part&) const = default;
};

using Page_Plan = std::vector<Block_Part>;

struct Break_Result {
    std::vector<Page_Plan> Pages;   // at least one page unless Fits is false
    bool Fits = true;               // false: some block cannot start even on an empty page
    int Failed_Block = -1;
};

class Page_Breaker {
public:
    // room: the height of a page's flow area (between the parts repeated on every page and the
    // footer). table_header: the index of the table header block, repeated above the rows on
    // every page a row continues on; -1 when there is none.
    Page_Breaker(double room, int table_header);

    // A table row continuing on a page gets the table header above it. The table header is kept
    // with the first part of the block that follows it. A block is split only where its first part
    // holds the first line of each of its cells, unless it starts on an empty page; a block or a
    // line that cannot be placed even on an empty page makes the result not fit. The blocks kept
    // with a block follow it onto its page: where they would not fit after it, the block goes
    // to the next page whole when it fits there with them, else it is split so that at least its
    // last line goes with them.
    Break_Result Break(const std::vector<Flow_Block>& blocks) const;

    double Room() const { return Room_; }

private:
    double Room_;
    int Table_Header;
};
