#pragma once
// Lays a template and its posted records out into pages and paints them. Everything is measured
// in a fixed unit of 1/100 mm with pixel-sized fonts, so the pages come out the same on the
// screen, a printer and a PDF writer; painting scales that unit to the device.
//
// A page, top to bottom: the parts repeated on every page (page header band, and the title and
// header block when they repeat), the flow area, the footer. The flow (the title and header block
// when they are on the first page only, the table, the signatures) is split into pages by
// Page_Breaker; a block that does not fit continues on the next page, so nothing is cut off and
// nothing reaches into the footer.

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "report/engine/page_breaker.h"
#include "report/engine/report_template.h"

class QPainter;
class QTextLayout;

inline constexpr double Layout_Units_Per_Mm = 100;

// The face a report paints wanted with: the template's family, its Latin face and the CJK faces
// for what they lack, sized in layout units.
QFont Report_Font(const Template_Font& wanted, const Report_Template& definition);

struct Report_Layout {
    // records: the posted records, one value per slot in the order of Report_Template::Field_Names;
    // charts: what the chart elements show, indexed by Chart_Kind. measured, if given, hears every
    // 256 rows the rows measured so far and the rows to measure; when it answers false the layout
    // stops there and has no pages.
    using Measure_Progress = std::function<bool(int measured, int rows)>;
    Report_Layout(const Report_Template& definition, const std::vector<std::vector<QString>>& records,
                  const std::vector<Chart_Data>& charts, const Measure_Progress& measured = {});
    ~Report_Layout();

    // False when not even one row fits on an empty page; the layout then has no pages and
    // Fit_Error says what does not fit.
    bool Fits() const { return !Pages.empty(); }
    QString Fit_Error() const { return Fit_Error_; }

    int Page_Count() const { return static_cast<int>(Pages.size()); }
    double Page_Width() const { return Paper_Width; }    // in layout units
    double Page_Height() const { return Paper_Height; }
    double Footer_Top() const { return Flow_Bottom; }    // nothing but the footer lies below
    // Paints page in layout units, origin at the paper's top-left corner. The footer numbers it
    // pages_before + page + 1 of total_pages (0: of this layout's own pages).
    void Paint(QPainter& painter, int page, int pages_before = 0, int total_pages = 0) const;

    // What the layout decided; exposed for tests.
    std::vector<int> Shown_Records;       // record index of each table row, in order
    std::vector<Page_Plan> Pages;

private:
    // One text cell of a block, as measured and as painted. Every element of a page is painted
    // through Paint_Cell.
    struct Cell {
        double X = 0, Width = 0;          // from the left margin
        QString Text;
        const QFont* Font = nullptr;
        Qt::Alignment Align = Qt::AlignLeft;
        bool Frame = true;                // cell border and inner padding
        bool Shade = false;               // the table header's grey
        bool Sign_Line = false;           // a line to sign on after the text
        int Max_Lines = 0;                // more lines end in "…" (0: no limit)
        const Chart_Element* Chart = nullptr;   // set: the cell is this chart, painted by the chart renderer
        bool Stamp = false;               // the marked place for the stamp, its text inside
    };
    enum class Source { Title, Header_Line, Table_Header, Row, Empty_Text, Signatures, End_Text, Stamp };
    struct Block_Source {
        Source Kind;
        int Index = 0;                    // header line or table row
    };
    // The text of each cell of a block as broken into lines when the block was measured (null
    // where the cell has no text), painted as it is: shaping a text is most of what a cell costs.
    // Cells of equal text, face and width share one (a column repeats its grades, dates and units).
    using Cell_Texts = std::vector<std::shared_ptr<const QTextLayout>>;
    struct Text_Key {
        QString Text;
        const QFont* Font;
        double Width;
        bool operator==(const Text_Key&) const = default;
        friend size_t qHash(const Text_Key& key, size_t seed)
        {
            return qHashMulti(seed, key.Text, key.Font, key.Width);
        }
    };

    QString Value(int record, const QString& field) const;
    QString Header_Value(const QString& field) const;
    std::vector<Cell> Cells_Of(const Block_Source& source) const;
    std::vector<Cell> Band_Cells() const;
    Flow_Block Measure(const std::vector<Cell>& cells, Flow_Block::Kind role, double padding, const QFont& font,
                       Cell_Texts& texts);
    // The cells of a row's later part: its 序号 and 构件名称 again, marked "（续）", where
    // their text has been painted whole in an earlier part.
    std::vector<Cell> Continued_Cells(const Block_Source& source, const std::vector<std::pair<int, int>>& lines) const;
    // Paints lines [first, first + count) of each cell inside the band from top, height high;
    // a block in one part has its text centred vertically, a part of a split block starts at the top.
    void Paint_Cells(QPainter& painter, const std::vector<Cell>& cells, const Cell_Texts& texts, double top,
                     double height, const std::vector<std::pair<int, int>>& lines, bool centred) const;
    // text: the cell's text laid out by Measure; null lays it out here (the footer, which differs by page).
    void Paint_Cell(QPainter& painter, const Cell& cell, const QTextLayout* text, const QRectF& box, int first,
                    int count, bool centred) const;
    void Paint_Footer(QPainter& painter, int number, int total) const;

    const Report_Template& Definition;
    const std::vector<std::vector<QString>>& Records;
    const std::vector<Chart_Data>& Charts;
    QStringList Field_Order;
    std::vector<std::pair<QString, QString>> Header_Values;   // field, value of the first record that has one

    QFont Title_Font, Header_Font, Body_Font, Table_Header_Font, Footer_Font, Band_Font, Signature_Font, Chart_Font;
    double Paper_Width = 0, Paper_Height = 0;
    double Left = 0, Top = 0, Width = 0, Height = 0;   // the printable area
    std::vector<double> Column_Widths;
    std::vector<int> Column_Slots;
    std::vector<bool> Identity_Columns;     // 序号 and 构件名称: repeated on a row's continuation
    int Signatures_Per_Row = 1;

    std::vector<Flow_Block> Blocks;         // the flow, in order
    std::vector<Block_Source> Sources;      // what each block shows
    std::vector<Cell_Texts> Block_Texts;    // each block's cell texts, laid out
    // Blocks painted whole at the top of every page, below the band, each at its offset.
    std::vector<Block_Source> Fixed_Sources;
    std::vector<Flow_Block> Fixed_Blocks;
    std::vector<Cell_Texts> Fixed_Texts;
    Cell_Texts Band_Texts;
    QHash<Text_Key, std::shared_ptr<const QTextLayout>> Laid_Out;   // while measuring only
    std::vector<double> Fixed_Y;
    double Band_Height = 0;                 // the page header band with its rule and gap
    double Flow_Top = 0, Flow_Bottom = 0;   // the flow area of every page
    double Footer_Height = 0;
    QString Fit_Error_;
};
