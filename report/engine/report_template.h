#pragma once
// The parsed form of a report template file (docs/template-format.md) and its reader.

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "charts/chart_data.h"

enum class Cell_Align { Left, Center, Right };

struct Template_Font {
    QString Family;
    double Size_Pt = 10.5;
    bool Bold = false;
};

// A strength chart placed in the header block, on a line of its own (charts/chart_renderer.h).
struct Chart_Element {
    Chart_Kind Kind = Chart_Kind::Component;
    double Width_Mm = 0;    // 0: the width between the margins
    double Height_Mm = 70;
};

struct Header_Item {
    QString Label;
    QString Field;       // empty for a fixed text
    QString Text;        // the fixed text when Field is empty
    int Span = 1;        // label/value pairs of the header grid this item takes
    std::optional<Chart_Element> Chart;   // set: the item is a chart, not a label/value pair
};

// One item of the page header band: "label：value" (or the fixed text) in its share of the line.
struct Band_Item {
    QString Label;
    QString Field;       // empty for a fixed text
    QString Text;
    Cell_Align Align = Cell_Align::Left;
};

struct Table_Column {
    QString Title;
    QString Field;
    double Width_Mm = 20;
    Cell_Align Align = Cell_Align::Center;
};

struct Report_Template {
    QPageSize Paper{QPageSize::A4};
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins_Mm{20, 15, 15, 15};   // left, top, right, bottom

    QString Font_Family;         // the report's face; every font falls back to it
    // The face for Latin letters and digits, tried before the CJK face. Qt's PDF output cannot
    // map the Latin glyphs of the Noto CJK faces back to text, so digits would vanish from the
    // PDF's text (search, copy) if the CJK face drew them. Nimbus Roman (a Times face) sits well
    // beside a Song face such as AR PL UMing or Noto Serif CJK.
    QString Latin_Family;
    Template_Font Title_Font;
    Template_Font Header_Font;   // header block
    Template_Font Body_Font;     // table rows
    Template_Font Table_Header_Font;
    Template_Font Footer_Font;

    // The page header band at the top of every page, above the title.
    std::vector<Band_Item> Page_Header;
    Template_Font Page_Header_Font;

    QString Title;
    bool Title_Every_Page = false;

    bool Header_Every_Page = false;
    int Header_Pairs_Per_Line = 2;
    double Header_Label_Width_Mm = 24;
    std::vector<Header_Item> Header;

    bool Omit_Empty_Rows = false;
    std::vector<Table_Column> Columns;
    QString Empty_Text;          // shown across the table when it has no row
    QString End_Text;            // the end marker in one row across the table after the last row

    QStringList Signatures;      // labels of the signature lines after the table
    QString Stamp_Text;          // set: a marked place for the stamp after the signatures, named so
    Template_Font Signature_Font;

    QString Footer_Pattern;      // "{page}" and "{pages}" are replaced
    Cell_Align Footer_Align = Cell_Align::Center;

    // Every field name the template references, in order of first reference.
    QStringList Field_Names() const;
    bool Uses_Chart(Chart_Kind kind) const;
};

struct Template_Result {
    std::optional<Report_Template> Definition;
    QString Error;   // names the source and the fault when Definition is empty
    QString Fault;   // the fault alone, for a message that names the file itself
};

// Reads a template from bytes; source_name stands for the file in error messages. When
// known_fields is not empty, a field name outside it is refused, so a misspelt name is reported
// instead of printing empty.
Template_Result Parse_Report_Template(const QByteArray& bytes, const QString& source_name,
                                      const QStringList& known_fields = {});
// "报表模版 "<source_name>"：<fault>"
QString Template_Fault_Message(const QString& source_name, const QString& fault);

// Largest template file the reader accepts; real templates are a few kilobytes.
inline constexpr qint64 Template_Max_Bytes = 1 << 20;
