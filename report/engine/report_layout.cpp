/*
 * Turns a report template, its records and its charts into measured blocks, breaks them into pages
 * and paints one page at a time. The constructor does the measuring and breaking; painting
 * rebuilds the cells from the same sources and pairs them by index with the text layouts kept from
 * measuring. Both passes must therefore produce the same cells in the same order and with the same
 * widths. Blocks repeated on each page are held apart from the flow, and their height is taken off
 * the space the page breaker gets. Lengths are in layout units, with cell positions relative to
 * the left margin.
 */
#include "report/engine/report_layout.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include "charts/chart_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double Mm = Layout_Units_Per_Mm;
constexpr double Pad_X = 1.0 * Mm;          // inner cell padding
constexpr double Pad_Y = 0.8 * Mm;
constexpr double Line_Width = 0.2 * Mm;
constexpr double Title_Gap = 4.0 * Mm;       // below the title
constexpr double Block_Gap = 2.5 * Mm;       // between the header block and the table
constexpr double Band_Gap = 3.0 * Mm;        // below the page header band's rule
constexpr double Signature_Gap = 8.0 * Mm;   // between the table and the signature lines
constexpr double Footer_Gap = 3.0 * Mm;      // above the footer line
constexpr int Band_Lines = 2;                // a longer band text ends in "…"
constexpr double Chart_Height_Share = 0.75;  // of the printable height, at most, for a chart
constexpr double Sign_Line_Min = 25.0 * Mm;  // the least line to sign on after a label
constexpr double Stamp_Width = 42.0 * Mm;    // the place for a round stamp (40 mm and smaller)
constexpr double Stamp_Height = 36.0 * Mm;
const QString Continued_Mark = QStringLiteral("（续）");

// A cell's text on a row's continuation: the text and the mark, the mark on a line of its own
// where both do not fit on one (a narrow 序号 column), in half-width brackets where even the
// mark alone would not fit.
QString Continued_Text(const QString& text, const QFont& font, double inner_width)
{
    // With an inner width of 8, a text 4 wide and a mark 9 wide, 13 does not fit on one line and 9
    // does not fit alone, so the result is the text, a line separator and the half-width mark.
    // QTextLayout breaks at the separator even where the text before it is short.
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text + Continued_Mark) <= inner_width)
        return text + Continued_Mark;
    const QString mark = metrics.horizontalAdvance(Continued_Mark) <= inner_width ? Continued_Mark : QStringLiteral("(续)");
    return text + QChar(QChar::LineSeparator) + mark;
}

}   // namespace

// Builds a font from an ordered family list, so each character comes from the first family that
// has it. The Latin family goes first: Latin letters and digits take its shapes, and Chinese
// characters it lacks fall through to the template's family.
QFont Report_Font(const Template_Font& wanted, const Report_Template& definition)
{
    QFont font;
    QStringList families;
    if (!definition.Latin_Family.isEmpty())
        families << definition.Latin_Family;
    families << (wanted.Family.isEmpty() ? definition.Font_Family : wanted.Family);
    // Where the chosen face lacks a character, or is not installed, the Noto CJK faces draw it.
    families << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC");
    font.setFamilies(families);
    // Pixel sizes in layout units make the metrics independent of any device's resolution.
    const double points_to_units = 25.4 / 72.0 * Mm;
    // A 12 pt size is 12 × 25.4 / 72 = 4.23 mm, multiplied by the units per millimetre and
    // rounded. The lower bound of 1 is there because Qt does not accept a pixel size of zero or
    // less.
    font.setPixelSize(std::max(1, int(std::lround(wanted.Size_Pt * points_to_units))));
    font.setBold(wanted.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

namespace {

Qt::Alignment To_Qt(Cell_Align align)
{
    switch (align) {
    case Cell_Align::Left: return Qt::AlignLeft;
    case Cell_Align::Right: return Qt::AlignRight;
    // Centre leaves the switch for the return below it, which also gives the function a result for
    // a value outside the enumerators.
    case Cell_Align::Center: break;
    }
    return Qt::AlignHCenter;
}

// Breaks text into lines of at most width (between words where it can, anywhere where it must,
// which is how Chinese text wraps).
void Lay_Out(QTextLayout& layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Without the cache QTextLayout drops most of its shaping data at endLayout, and these layouts
    // are read and drawn long after that.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double height = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the height is read, since the line gets its text and so
        // its height only then. The minimum of 1 keeps a cell narrower than its padding from
        // passing a zero or negative width.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
}

// Must agree with the inner box Paint_Cell uses for a framed cell. The lines were broken at this
// width, so a different one when painting would shift the alignment or push text over the frame.
double Inner_Width(double width, bool frame) { return frame ? width - 2 * Pad_X : width; }

// The text height of a block in one part.
double Whole_Text(const Flow_Block& block)
{
    // Cells stand side by side, so the tallest one decides: line heights {4, 4, 4} and {4} give
    // 12. Starting from Min_Text keeps a block whose cells are all empty one text line high.
    double text = block.Min_Text;
    for (const auto& lines : block.Cells) {
        double sum = 0;
        for (double line : lines)
            sum += line;
        text = std::max(text, sum);
    }
    return text;
}

}   // namespace

// Works in a fixed order, as each step reads what earlier ones stored: fonts, page geometry,
// columns, report-wide values, shown rows, band, flow blocks and at last the page breaks. It can
// end early in two ways, when the progress callback returns false or when the content cannot fit a
// page; in both cases Pages is not filled here, and only the second sets Fit_Error_.
Report_Layout::Report_Layout(const Report_Template& definition, const std::vector<std::vector<QString>>& records,
                             const std::vector<Chart_Data>& charts, const Measure_Progress& measured)
    : Definition(definition), Records(records), Charts(charts), Field_Order(definition.Field_Names())
{
    // The fonts come before any measuring because cells hold pointers to these members, and the
    // same pointers are part of the key under which text layouts are cached.
    Chart_Font = Report_Font({definition.Header_Font.Family, 8, false}, definition);
    Title_Font = Report_Font(definition.Title_Font, definition);
    Header_Font = Report_Font(definition.Header_Font, definition);
    Body_Font = Report_Font(definition.Body_Font, definition);
    Table_Header_Font = Report_Font(definition.Table_Header_Font, definition);
    Footer_Font = Report_Font(definition.Footer_Font, definition);
    Band_Font = Report_Font(definition.Page_Header_Font, definition);
    Signature_Font = Report_Font(definition.Signature_Font, definition);

    QSizeF paper = definition.Paper.size(QPageSize::Millimeter);
    if (definition.Orientation == QPageLayout::Landscape)
        paper.transpose();
    Paper_Width = paper.width() * Mm;
    Paper_Height = paper.height() * Mm;
    const QMarginsF& m = definition.Margins_Mm;
    Left = m.left() * Mm;
    Top = m.top() * Mm;
    Width = Paper_Width - (m.left() + m.right()) * Mm;
    Height = Paper_Height - (m.top() + m.bottom()) * Mm;

    // Columns share the printable width in proportion to their widths, so the table always
    // spans it exactly.
    double total = 0;
    for (const Table_Column& column : definition.Columns)
        total += column.Width_Mm;
    for (const Table_Column& column : definition.Columns) {
        // Column widths of 10, 20 and 30 mm on a printable width of 170 mm become 28.3, 56.7 and
        // 85 mm. Only their ratios matter, not their sum.
        Column_Widths.push_back(Width * column.Width_Mm / total);
        // A column whose field is not among the template's field names gets slot -1. Code that
        // reads a record through Column_Slots has to check for that, and for records shorter than
        // the slot.
        Column_Slots.push_back(int(Field_Order.indexOf(column.Field)));
        Identity_Columns.push_back(column.Field == QStringLiteral("序号") || column.Field == QStringLiteral("构件名称"));
    }
    // As many signature labels to a row as leave each a line to sign on; the rest on more rows.
    if (!definition.Signatures.isEmpty()) {
        double widest = 0;
        for (const QString& label : definition.Signatures)
            widest = std::max(widest, QFontMetricsF(Signature_Font).horizontalAdvance(label + QStringLiteral("：")));
        // The 5 mm are the 1 mm before and 4 mm after the line that Paint_Cell leaves free. On 170
        // mm with a widest label of 20 mm, 170 / (20 + 25 + 5) is 3.4, so 3 go to a row. The clamp
        // keeps at least one on narrow paper and no more than there are labels.
        Signatures_Per_Row = std::clamp(int(Width / (widest + Sign_Line_Min + 5 * Mm)), 1, int(definition.Signatures.size()));
    }

    // The header and the band show report-wide values: each from the first record that has it
    // (the project fields come with the first record, a component's with its first area).
    for (const QString& field : Field_Order) {
        const int slot = int(Field_Order.indexOf(field));
        QString value;
        for (const auto& record : records)
            if (slot < int(record.size()) && !record[slot].isEmpty()) {
                value = record[slot];
                break;
            }
        Header_Values.emplace_back(field, value);
    }

    // The rows: one per posted record, without the records whose bound fields are all empty
    // when the template asks for that.
    for (int r = 0; r < int(records.size()); ++r) {
        if (definition.Omit_Empty_Rows) {
            bool empty = true;
            for (int slot : Column_Slots)
                if (slot >= 0 && slot < int(records[r].size()) && !records[r][slot].isEmpty())
                    empty = false;
            if (empty)
                continue;
        }
        // Rows are numbered by their place in Shown_Records, not by record. If record 1 of 0 to 3
        // is left out, the list is {0, 2, 3} and row 1 shows record 2.
        Shown_Records.push_back(r);
    }

    // The page header band: its text, a rule below it and a gap.
    if (!definition.Page_Header.empty()) {
        // Band_Cells reads Header_Values, so this has to follow the loop that fills them. Paint
        // gets the text height back by subtracting Band_Gap, so the two must change together.
        Band_Height = Whole_Text(Measure(Band_Cells(), Flow_Block::Kind::Text, 0, Band_Font, Band_Texts)) + Band_Gap;
    }

    // The flow, and the blocks that repeat on every page instead.
    double fixed = Band_Height;
    double gap = 0;
    bool after_fixed = false;   // the gap after a repeated block belongs to the repeated part
    // Measures one block and files it either with the repeated blocks or in the flow, pushing to
    // parallel lists so that one index finds the block, its texts and its source. The gap is
    // carried from call to call: each block uses the one left by its predecessor and then leaves
    // its own.
    auto add = [&](Block_Source source, Flow_Block::Kind role, double padding, const QFont& font, bool every_page,
                   double gap_after) {
        Cell_Texts texts;
        Flow_Block block = Measure(Cells_Of(source), role, padding, font, texts);
        if (!every_page && after_fixed) {
            // At the first flow block after a repeated one, the pending gap moves into the
            // repeated height and the flow block starts without one. As the table header is added
            // in every layout as a flow block, the gap after the last repeated block is not lost.
            fixed += gap;
            gap = 0;
            after_fixed = false;
        }
        after_fixed = every_page;
        if (every_page) {
            Fixed_Y.push_back(fixed + (Fixed_Blocks.empty() ? 0 : gap));
            fixed = Fixed_Y.back() + Whole_Text(block) + 2 * padding;
            Fixed_Blocks.push_back(std::move(block));
            Fixed_Texts.push_back(std::move(texts));
            Fixed_Sources.push_back(source);
        } else {
            block.Gap_Before = gap;
            Blocks.push_back(std::move(block));
            Block_Texts.push_back(std::move(texts));
            Sources.push_back(source);
        }
        gap = gap_after;
    };
    if (!definition.Title.isEmpty())
        add({Source::Title}, Flow_Block::Kind::Text, 0, Title_Font, definition.Title_Every_Page, Title_Gap);
    // The header grid: pairs of label and value cells, Header_Pairs_Per_Line to a line; an item
    // that does not fit the rest of a line starts the next one. A chart is a line of its own,
    // never split.
    int lines = 0, used = 0;
    std::vector<bool> chart_lines;
    for (const Header_Item& item : definition.Header) {
        // With 3 pairs to a line, spans of 2, 2 and 1 give two lines: 2 + 2 exceeds 3 and starts
        // the second, where 2 + 1 just fits. A chart uses up its whole line, so the next item
        // starts another. Cells_Of repeats this test to find a line's items, so both must change
        // together.
        if (lines == 0 || item.Chart || used + item.Span > definition.Header_Pairs_Per_Line) {
            ++lines;
            used = 0;
            chart_lines.push_back(item.Chart.has_value());
        }
        used += item.Chart ? definition.Header_Pairs_Per_Line : item.Span;
    }
    for (int line = 0; line < lines; ++line) {
        add({Source::Header_Line, line}, Flow_Block::Kind::Text, Pad_Y, Header_Font, definition.Header_Every_Page,
            line + 1 == lines ? Block_Gap : 0);
        // Blocks.back() is this line only if it went into the flow. With a header on every page it
        // went to Fixed_Blocks, and the flag would land on some earlier block or on an empty list.
        if (chart_lines[line] && !definition.Header_Every_Page)
            Blocks.back().Keep_Whole = true;
    }
    // Taken before the add, so the count is the index the table header is about to get. The page
    // breaker receives it to know which block that is.
    const int table_header = int(Blocks.size());
    add({Source::Table_Header}, Flow_Block::Kind::Table_Header, Pad_Y, Table_Header_Font, false, 0);
    Blocks.back().Keep_Whole = true;
    for (int row = 0; row < int(Shown_Records.size()); ++row) {
        // Asked at every 256th row and not at the start: 600 rows give calls at 256 and 512. A
        // false result ends the constructor before page breaking, leaving the blocks measured so
        // far without pages.
        if (measured && row % 256 == 0 && row > 0 && !measured(row, int(Shown_Records.size()))) {
            Laid_Out.clear();
            return;
        }
        add({Source::Row, row}, Flow_Block::Kind::Table_Row, Pad_Y, Body_Font, false, 0);
        Flow_Block& block = Blocks.back();
        // A row that may be split: its continuation shows 序号 and 构件名称 again, marked.
        bool several = false;
        for (const auto& lines : block.Cells)
            several = several || lines.size() > 1;
        if (several) {
            // The layouts from this trial are not kept with the block; only the height counts.
            // Every identity cell with text is measured with its mark, because which of them will
            // have finished is known only once the row is split.
            Cell_Texts none;
            std::vector<Cell> cells = Cells_Of({Source::Row, row});
            for (size_t c = 0; c < cells.size(); ++c)
                if (!Identity_Columns[c] || cells[c].Text.isEmpty())
                    cells[c].Text.clear();
                else
                    cells[c].Text = Continued_Text(cells[c].Text, Body_Font, Inner_Width(cells[c].Width, cells[c].Frame));
            const Flow_Block marks = Measure(cells, Flow_Block::Kind::Table_Row, Pad_Y, Body_Font, none);
            // Set only when the marked cells need more than one ordinary text line, for instance
            // when the mark drops to a second line; zero otherwise.
            block.Continued_Min = Whole_Text(marks) > block.Min_Text ? Whole_Text(marks) : 0;
        }
    }
    if (Shown_Records.empty() && !definition.Empty_Text.isEmpty())
        add({Source::Empty_Text}, Flow_Block::Kind::Table_Row, Pad_Y, Body_Font, false, 0);
    // What closes the table and the report keeps with the last row: the end marker, the
    // signature lines, the stamp's place.
    auto keep_with_previous = [&] {
        Blocks.back().Keep_Whole = true;
        Blocks.back().Keep_With_Previous = true;
    };
    if (!Shown_Records.empty() && !definition.End_Text.isEmpty()) {
        add({Source::End_Text}, Flow_Block::Kind::Table_Row, Pad_Y, Body_Font, false, 0);
        keep_with_previous();
    }
    // Rounds up: 5 labels at 3 to a row give (5 + 3 - 1) / 3 = 2 rows. Without signatures the
    // result is 0, but Signatures_Per_Row is still the divisor and must not be zero.
    const int signature_rows = (int(definition.Signatures.size()) + Signatures_Per_Row - 1) / Signatures_Per_Row;
    for (int row = 0; row < signature_rows; ++row) {
        // Written before the add, which reads it as the space above the block: a wide gap below
        // the table, a small one between signature rows.
        gap = row == 0 ? Signature_Gap : Pad_Y;
        add({Source::Signatures, row}, Flow_Block::Kind::Text, Pad_Y, Signature_Font, false, 0);
        keep_with_previous();
    }
    if (!definition.Stamp_Text.isEmpty()) {
        gap = signature_rows > 0 ? Pad_Y : Signature_Gap;
        add({Source::Stamp}, Flow_Block::Kind::Text, 0, Signature_Font, false, 0);
        keep_with_previous();
    }
    // Only the lookup table is emptied. The layouts are shared, so those held by the band, the
    // repeated blocks and the flow blocks stay alive for painting.
    Laid_Out.clear();   // the blocks keep what they show

    Footer_Height = definition.Footer_Pattern.isEmpty() ? 0 : QFontMetricsF(Footer_Font).height() + Footer_Gap;
    Flow_Top = Top + fixed;
    Flow_Bottom = Top + Height - Footer_Height;
    const Break_Result result = Page_Breaker(Flow_Bottom - Flow_Top, table_header).Break(Blocks);
    if (!result.Fits) {
        // Indexed by the numeric value of the source kind, so the order of these names must follow
        // the Source enumerators. A new kind needs its name at the matching place.
        static const char* const what[] = {"标题", "表头块", "明细表的表头", "一行明细", "明细表", "签名栏", "结束标记", "盖章处"};
        const Source kind = result.Failed_Block >= 0 ? Sources[result.Failed_Block].Kind : Source::Row;
        Fit_Error_ = QStringLiteral("纸张 %1×%2 mm 的一页连%3也放不下（每页重复的页眉、标题、表头块和页脚已占去版心 %4 mm 中的 %5 mm），"
                                    "请减小字号或页边距，或减少每页重复的内容")
                         .arg(paper.width(), 0, 'f', 0).arg(paper.height(), 0, 'f', 0)
                         .arg(QString::fromUtf8(what[int(kind)]))
                         .arg(Height / Mm, 0, 'f', 0)
                         .arg((Height - (Flow_Bottom - Flow_Top)) / Mm, 0, 'f', 0);
        return;
    }
    Pages = result.Pages;
}

Report_Layout::~Report_Layout() = default;

// Takes an index into all records, including those left out of the table. An unknown field, an
// index out of range or a record too short for the field gives an empty string.
QString Report_Layout::Value(int record, const QString& field) const
{
    const int slot = int(Field_Order.indexOf(field));
    if (record < 0 || record >= int(Records.size()) || slot < 0 || slot >= int(Records[record].size()))
        return {};
    return Records[record][slot];
}

QString Report_Layout::Header_Value(const QString& field) const
{
    for (const auto& [name, value] : Header_Values)
        if (name == field)
            return value;
    return {};
}

// Splits the printable width evenly among the items. The division needs at least one item, which
// the constructor and Paint make sure of before calling.
std::vector<Report_Layout::Cell> Report_Layout::Band_Cells() const
{
    std::vector<Cell> cells;
    const auto& items = Definition.Page_Header;
    const double share = Width / double(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Band_Item& item = items[i];
        const QString value = item.Field.isEmpty() ? item.Text : Header_Value(item.Field);
        Cell cell;
        cell.X = share * double(i);
        cell.Width = share;
        cell.Text = item.Label.isEmpty() ? value : item.Label + QStringLiteral("：") + value;
        cell.Font = &Band_Font;
        cell.Align = To_Qt(item.Align);
        cell.Frame = false;
        cell.Max_Lines = Band_Lines;
        cells.push_back(cell);
    }
    return cells;
}

// Rebuilds a block's cells from its source, so blocks need not store them. It runs once to measure
// and again for each painting, and has to give the same cells both times because texts and line
// ranges are matched to them by index.
std::vector<Report_Layout::Cell> Report_Layout::Cells_Of(const Block_Source& source) const
{
    std::vector<Cell> cells;
    switch (source.Kind) {
    case Source::Title:
        cells.push_back({0, Width, Definition.Title, &Title_Font, Qt::AlignHCenter, false});
        break;
    case Source::Header_Line: {
        // The items of this line, found again from the spans; the last item stretches to the end.
        const int pairs = Definition.Header_Pairs_Per_Line;
        // The label takes at most half of its pair, so on narrow paper or with many pairs the
        // value keeps at least the other half.
        const double label_width = std::min(Definition.Header_Label_Width_Mm * Mm, Width / pairs / 2);
        const double pair_width = Width / pairs;
        int line = -1, used = 0;
        for (const Header_Item& item : Definition.Header) {
            if (line < 0 || item.Chart || used + item.Span > pairs) {
                ++line;
                used = 0;
            }
            if (line == source.Index && item.Chart) {
                Cell cell{0, Width, QString(), &Chart_Font, Qt::AlignHCenter, false};
                cell.Chart = &*item.Chart;
                cells.push_back(cell);
                return cells;
            }
            if (line == source.Index) {
                const QString value = item.Field.isEmpty() ? item.Text : Header_Value(item.Field);
                cells.push_back({used * pair_width, label_width, item.Label, &Header_Font, Qt::AlignHCenter});
                cells.push_back({used * pair_width + label_width, item.Span * pair_width - label_width, value,
                                 &Header_Font, Qt::AlignLeft});
            }
            used += item.Chart ? pairs : item.Span;
        }
        // A line whose spans fall short of the full count still reaches the right edge: with 3
        // pairs and only a span of 2, the value cell takes over the free third.
        if (!cells.empty())
            cells.back().Width = Width - cells.back().X;
        break;
    }
    case Source::Table_Header: {
        double x = 0;
        for (size_t c = 0; c < Column_Widths.size(); ++c) {
            cells.push_back({x, Column_Widths[c], Definition.Columns[c].Title, &Table_Header_Font, Qt::AlignHCenter});
            cells.back().Shade = true;
            x += Column_Widths[c];
        }
        break;
    }
    case Source::Row: {
        const auto& record = Records[Shown_Records[source.Index]];
        double x = 0;
        for (size_t c = 0; c < Column_Widths.size(); ++c) {
            const int slot = Column_Slots[c];
            const QString text = slot >= 0 && slot < int(record.size()) ? record[slot] : QString();
            cells.push_back({x, Column_Widths[c], text, &Body_Font, To_Qt(Definition.Columns[c].Align)});
            x += Column_Widths[c];
        }
        break;
    }
    case Source::Empty_Text:
        cells.push_back({0, Width, Definition.Empty_Text, &Body_Font, Qt::AlignHCenter});
        break;
    case Source::Signatures: {
        const double share = Width / double(Signatures_Per_Row);
        const int first = source.Index * Signatures_Per_Row;
        for (int i = first; i < Definition.Signatures.size() && i < first + Signatures_Per_Row; ++i) {
            Cell cell{share * (i - first), share, Definition.Signatures[i] + QStringLiteral("："), &Signature_Font,
                      Qt::AlignLeft, false};
            cell.Sign_Line = true;
            cells.push_back(cell);
        }
        break;
    }
    case Source::End_Text:
        cells.push_back({0, Width, Definition.End_Text, &Body_Font, Qt::AlignHCenter});
        break;
    case Source::Stamp: {
        // The place sits against the right margin, and on paper narrower than the stamp it shrinks
        // to the printable width.
        const double width = std::min(Stamp_Width, Width);
        Cell cell{Width - width, width, Definition.Stamp_Text, &Signature_Font, Qt::AlignHCenter, false};
        cell.Stamp = true;
        cells.push_back(cell);
        break;
    }
    }
    return cells;
}

// Gives the line heights the page breaker works on and, in texts, the layouts to paint from. Both
// get one entry per cell, also for empty cells, charts and stamps, so the indexes stay aligned;
// those entries hold a null layout. A cell with Max_Lines reports no more lines than that, while
// its layout keeps them all.
Flow_Block Report_Layout::Measure(const std::vector<Cell>& cells, Flow_Block::Kind role, double padding,
                                  const QFont& font, Cell_Texts& texts)
{
    texts.clear();
    Flow_Block block;
    block.Role = role;
    block.Padding = padding;
    block.Min_Text = QFontMetricsF(font).height();
    for (const Cell& cell : cells) {
        std::vector<double> heights;
        std::shared_ptr<const QTextLayout> text;
        if (cell.Chart) {
            // One "line" of the chart's height; a chart taller than most of the page is set smaller.
            heights.push_back(std::min(cell.Chart->Height_Mm * Mm, Height * Chart_Height_Share));
        } else if (cell.Stamp) {
            heights.push_back(std::min(Stamp_Height, Height / 3));
        } else if (!cell.Text.isEmpty()) {
            const Text_Key key{cell.Text, cell.Font, Inner_Width(cell.Width, cell.Frame)};
            // A reference into the cache, so filling it below also stores the new layout. Equal
            // text in the same font and width, common in table columns, is laid out once and
            // shared.
            std::shared_ptr<const QTextLayout>& known = Laid_Out[key];
            if (!known) {
                auto layout = std::make_shared<QTextLayout>(cell.Text, *cell.Font);
                Lay_Out(*layout, key.Width);
                known = std::move(layout);
            }
            text = known;
            const int count = cell.Max_Lines > 0 ? std::min(cell.Max_Lines, text->lineCount()) : text->lineCount();
            for (int i = 0; i < count; ++i)
                heights.push_back(text->lineAt(i).height());
        }
        block.Cells.push_back(std::move(heights));
        texts.push_back(std::move(text));
    }
    return block;
}

// Draws band, repeated blocks, the page's flow parts and the footer, each from positions fixed by
// the constructor. A page out of range draws nothing. Line ranges are pairs of first line and
// count, where -1 means all lines and 0 means none.
void Report_Layout::Paint(QPainter& painter, int page, int pages_before, int total_pages) const
{
    if (page < 0 || page >= Page_Count())
        return;
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(Line_Width);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    if (Band_Height > 0) {
        const std::vector<Cell> cells = Band_Cells();
        const double text = Band_Height - Band_Gap;
        Paint_Cells(painter, cells, Band_Texts, Top, text,
                    std::vector<std::pair<int, int>>(cells.size(), {0, Band_Lines}), true);
        painter.drawLine(QPointF(Left, Top + text + Band_Gap / 3), QPointF(Left + Width, Top + text + Band_Gap / 3));
    }
    for (size_t i = 0; i < Fixed_Blocks.size(); ++i) {
        const Flow_Block& block = Fixed_Blocks[i];
        const std::vector<Cell> cells = Cells_Of(Fixed_Sources[i]);
        Paint_Cells(painter, cells, Fixed_Texts[i], Top + Fixed_Y[i], Whole_Text(block) + 2 * block.Padding,
                    std::vector<std::pair<int, int>>(cells.size(), {0, -1}), true);
    }
    for (const Block_Part& part : Pages[page]) {
        const Block_Source& source = Sources[part.Block];
        if (part.Continued && source.Kind == Source::Row) {
            // The row's identity again on its continuation; the cells painted whole before are
            // laid out anew with the mark.
            const std::vector<Cell> cells = Continued_Cells(source, part.Lines);
            // Copies the pointers, not the layouts, so dropping an entry here leaves the stored
            // block as it was for other pages. A dropped entry makes Paint_Cell lay out the marked
            // text, and the range {0, -1} shows all of it.
            Cell_Texts texts = Block_Texts[part.Block];
            std::vector<std::pair<int, int>> lines = part.Lines;
            for (size_t c = 0; c < cells.size() && c < texts.size(); ++c)
                if (lines[c].second == 0 && !cells[c].Text.isEmpty() && Identity_Columns[c]) {
                    texts[c].reset();
                    lines[c] = {0, -1};
                }
            Paint_Cells(painter, cells, texts, Flow_Top + part.Y, part.Height, lines, part.Whole);
            continue;
        }
        Paint_Cells(painter, Cells_Of(source), Block_Texts[part.Block], Flow_Top + part.Y, part.Height, part.Lines,
                    part.Whole);
    }
    // Lets several layouts share one numbering: with 3 pages before, page 0 prints as 4. A total
    // of zero or less falls back to this layout's own page count.
    Paint_Footer(painter, pages_before + page + 1, total_pages > 0 ? total_pages : Page_Count());
    painter.restore();
}

std::vector<Report_Layout::Cell> Report_Layout::Continued_Cells(const Block_Source& source,
                                                                const std::vector<std::pair<int, int>>& lines) const
{
    std::vector<Cell> cells = Cells_Of(source);
    for (size_t c = 0; c < cells.size() && c < lines.size(); ++c) {
        // Only a cell with nothing left to show: one whose text itself continues shows its rest.
        const bool finished = lines[c].second == 0;
        if (Identity_Columns[c] && finished && !cells[c].Text.isEmpty())
            cells[c].Text = Continued_Text(cells[c].Text, *cells[c].Font, Inner_Width(cells[c].Width, cells[c].Frame));
    }
    return cells;
}

void Report_Layout::Paint_Cells(QPainter& painter, const std::vector<Cell>& cells, const Cell_Texts& texts,
                                double top, double height, const std::vector<std::pair<int, int>>& lines,
                                bool centred) const
{
    // Stops at the shortest of the three lists, so a cell without a line range or text entry is
    // left unpainted instead of being read out of bounds.
    for (size_t c = 0; c < cells.size() && c < lines.size() && c < texts.size(); ++c)
        Paint_Cell(painter, cells[c], texts[c].get(), QRectF(Left + cells[c].X, top, cells[c].Width, height),
                   lines[c].first, lines[c].second, centred);
}

// Paints lines first to first + count of one cell into its box, which includes the padding. Charts
// and stamps return early. A null text means the cell is laid out here, as for the footer and
// marked continuations.
void Report_Layout::Paint_Cell(QPainter& painter, const Cell& cell, const QTextLayout* text, const QRectF& box,
                               int first, int count, bool centred) const
{
    if (cell.Chart) {
        const double width = cell.Chart->Width_Mm > 0 ? std::min(cell.Chart->Width_Mm * Mm, box.width()) : box.width();
        // Taking Pad_Y off both ends undoes the block's padding, so the chart gets the height
        // Measure reserved. If Charts has no entry for the kind, the space stays blank.
        const QRectF target(box.left() + (box.width() - width) / 2, box.top() + Pad_Y, width, box.height() - 2 * Pad_Y);
        if (size_t(cell.Chart->Kind) < Charts.size())
            Paint_Chart(painter, target, *cell.Font, Charts[size_t(cell.Chart->Kind)]);
        return;
    }
    if (cell.Stamp) {
        // A dashed circle where the stamp goes, named inside in grey.
        painter.save();
        QPen dashed(QColor(0x99, 0x99, 0x99));
        dashed.setWidthF(Line_Width);
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        const double side = std::min(box.width(), box.height()) - 2 * Mm;
        const QRectF circle(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        painter.drawEllipse(circle);
        painter.setFont(*cell.Font);
        painter.drawText(circle, Qt::AlignCenter, QStringLiteral("（%1）").arg(cell.Text));
        painter.restore();
        return;
    }
    if (cell.Shade)
        painter.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
    if (cell.Frame)
        painter.drawRect(box);
    // Comes after shading and frame, so an empty cell, or one whose text ended on an earlier page,
    // still gets its borders.
    if (cell.Text.isEmpty() || count == 0)
        return;
    const QRectF inner = cell.Frame ? box.adjusted(Pad_X, Pad_Y, -Pad_X, -Pad_Y) : box;
    // Declared outside the branch because text points into it until the end of the method.
    std::optional<QTextLayout> own;
    if (!text) {
        own.emplace(cell.Text, *cell.Font);
        Lay_Out(*own, inner.width());
        text = &*own;
    }
    const QTextLayout& layout = *text;
    const int end = count < 0 ? layout.lineCount() : std::min(layout.lineCount(), first + count);
    if (first >= end)
        return;
    const bool elide = cell.Max_Lines > 0 && layout.lineCount() > end;
    const double first_y = layout.lineAt(first).y();
    const double height = layout.lineAt(end - 1).y() + layout.lineAt(end - 1).height() - first_y;
    // Centring is for whole blocks; the parts of a split row start at the top. The bound of 0
    // keeps text taller than the box from starting above it.
    const double top = inner.top() + (centred ? std::max(0.0, (inner.height() - height) / 2) : 0);
    auto left_of = [&](double text_width) {
        if (cell.Align & Qt::AlignHCenter)
            return inner.left() + (inner.width() - text_width) / 2;
        if (cell.Align & Qt::AlignRight)
            return inner.left() + inner.width() - text_width;
        return inner.left();
    };
    double text_end = inner.left();
    for (int i = first; i < end; ++i) {
        QTextLine line = layout.lineAt(i);
        if (elide && i == end - 1) {
            // The rest of the text on one line, ending in "…".
            const QFontMetricsF metrics(*cell.Font);
            const QString rest = metrics.elidedText(cell.Text.mid(line.textStart()), Qt::ElideRight, inner.width());
            const double x = left_of(metrics.horizontalAdvance(rest));
            painter.setFont(*cell.Font);
            painter.drawText(QPointF(x, top + line.y() - first_y + line.ascent()), rest);
            text_end = x + metrics.horizontalAdvance(rest);
            continue;
        }
        const double x = left_of(line.naturalTextWidth());
        // QTextLine::draw adds the line's own position to the point it gets, so line.x() is taken
        // off here, while line.y() is left in to place the lines below each other.
        line.draw(&painter, QPointF(x - line.x(), top - first_y));
        text_end = x + line.naturalTextWidth();
    }
    if (cell.Sign_Line) {
        const QTextLine last = layout.lineAt(end - 1);
        // The line runs slightly below the baseline of the label's last line, starting where that
        // text ended, so a wrapped label has it beside its last line.
        const double baseline = top + last.y() - first_y + last.ascent() + 0.6 * Mm;
        painter.drawLine(QPointF(text_end + 1 * Mm, baseline), QPointF(box.right() - 4 * Mm, baseline));
    }
}

void Report_Layout::Paint_Footer(QPainter& painter, int number, int total) const
{
    if (Definition.Footer_Pattern.isEmpty())
        return;
    QString text = Definition.Footer_Pattern;
    // The closing brace is part of the pattern, so this does not touch {pages}, and the order of
    // the two replacements does not matter.
    text.replace(QLatin1String("{page}"), QString::number(number));
    text.replace(QLatin1String("{pages}"), QString::number(total));
    const double height = Footer_Height - Footer_Gap;
    const Cell cell{0, Width, text, &Footer_Font, To_Qt(Definition.Footer_Align), false};
    // The box is one text line high and ends at the bottom margin; Footer_Gap stays free above it.
    Paint_Cell(painter, cell, nullptr, QRectF(Left, Top + Height - height, Width, height), 0, -1, true);
}
