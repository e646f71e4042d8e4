#include "report/engine/report_layout.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Mm = Layout_Units_Per_Mm;
constexpr double Pad_X = 1.0 * Mm;          // inner cell padding
constexpr double Pad_Y = 0.8 * Mm;
constexpr double Line_Width = 0.2 * Mm;
constexpr double Title_Gap = 4.0 * Mm;       // below the title
constexpr double Block_Gap = 2.5 * Mm;       // between the header block and the table
constexpr double Footer_Gap = 3.0 * Mm;      // above the footer line
const double Shrink_Steps[] = {0.85, 0.7, 0.55, 0.45, 0.35};

QFont Make_Font(const Template_Font& wanted, const Report_Template& definition, double scale = 1)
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
    font.setPixelSize(std::max(1, int(std::lround(wanted.Size_Pt * points_to_units * scale))));
    font.setBold(wanted.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QFont Scaled(const QFont& font, double scale)
{
    if (scale == 1)
        return font;
    QFont result = font;
    result.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    return result;
}

Qt::Alignment To_Qt(Cell_Align align)
{
    switch (align) {
    case Cell_Align::Left: return Qt::AlignLeft;
    case Cell_Align::Right: return Qt::AlignRight;
    case Cell_Align::Center: break;
    }
    return Qt::AlignHCenter;
}

// Breaks text into lines of at most width (between words where it can, anywhere where it must,
// which is how Chinese text wraps) and returns the height of the lines.
double Lay_Out(QTextLayout& layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double height = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

double Text_Height(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    QTextLayout layout(text, font);
    return Lay_Out(layout, width);
}

// Draws wrapped text inside rect (padding already removed), centred vertically.
void Draw_Text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    QTextLayout layout(text, font);
    const double height = Lay_Out(layout, rect.width());
    const double top = rect.top() + std::max(0.0, (rect.height() - height) / 2);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        double x = rect.left();
        if (align & Qt::AlignHCenter)
            x += (rect.width() - line.naturalTextWidth()) / 2;
        else if (align & Qt::AlignRight)
            x += rect.width() - line.naturalTextWidth();
        line.draw(&painter, QPointF(x - line.x(), top));
    }
}

QRectF Inner(const QRectF& cell) { return cell.adjusted(Pad_X, Pad_Y, -Pad_X, -Pad_Y); }

}   // namespace

Report_Layout::Report_Layout(const Report_Template& definition, const std::vector<std::vector<QString>>& records,
                             const Measure_Progress& measured)
    : Definition(definition), Records(records), Field_Order(definition.Field_Names())
{
    Title_Font = Make_Font(definition.Title_Font, definition);
    Header_Font = Make_Font(definition.Header_Font, definition);
    Body_Font = Make_Font(definition.Body_Font, definition);
    Table_Header_Font = Make_Font(definition.Table_Header_Font, definition);
    Footer_Font = Make_Font(definition.Footer_Font, definition);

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
        Column_Widths.push_back(Width * column.Width_Mm / total);
        Column_Slots.push_back(int(Field_Order.indexOf(column.Field)));
    }

    Title_Height = definition.Title.isEmpty() ? 0 : Text_Height(definition.Title, Title_Font, Width) + Title_Gap;

    // The header grid: pairs of label and value cells, Header_Pairs_Per_Line to a line; an item
    // that does not fit the rest of a line starts the next one, and the last item of a line
    // stretches to its end so the grid is closed.
    const int pairs = definition.Header_Pairs_Per_Line;
    const double label_width = std::min(definition.Header_Label_Width_Mm * Mm, Width / pairs / 2);
    const double pair_width = Width / pairs;
    int used = 0;
    for (const Header_Item& item : definition.Header) {
        if (Header_Lines.empty() || used + item.Span > pairs) {
            Header_Lines.push_back({{}, 0});
            used = 0;
        }
        Header_Lines.back().Cells.push_back({used * pair_width, label_width, item.Span * pair_width - label_width, &item});
        used += item.Span;
    }
    for (Header_Line& line : Header_Lines) {
        Header_Cell& last = line.Cells.back();
        last.Value_Width = Width - last.X - last.Label_Width;
        line.Height = 0;
        for (const Header_Cell& cell : line.Cells) {
            const QString value = cell.Item->Field.isEmpty() ? cell.Item->Text : Value(0, cell.Item->Field);
            line.Height = std::max({line.Height,
                                    Text_Height(cell.Item->Label, Header_Font, cell.Label_Width - 2 * Pad_X),
                                    Text_Height(value, Header_Font, cell.Value_Width - 2 * Pad_X)});
        }
        line.Height += 2 * Pad_Y;
        Header_Height += line.Height;
    }
    if (Header_Height > 0)
        Header_Height += Block_Gap;

    for (size_t c = 0; c < definition.Columns.size(); ++c)
        Table_Header_Height = std::max(Table_Header_Height,
                                       Text_Height(definition.Columns[c].Title, Table_Header_Font, Column_Widths[c] - 2 * Pad_X));
    Table_Header_Height += 2 * Pad_Y;

    Footer_Height = definition.Footer_Pattern.isEmpty() ? 0 : QFontMetricsF(Footer_Font).height() + Footer_Gap;

    const double first_block = (definition.Header_Every_Page ? 0 : Header_Height) + (definition.Title_Every_Page ? 0 : Title_Height);
    const double repeated = (definition.Header_Every_Page ? Header_Height : 0) + (definition.Title_Every_Page ? Title_Height : 0);
    const Page_Breaker breaker(Height, first_block, repeated, Table_Header_Height, Footer_Height);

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
        Shown_Records.push_back(r);
    }
    auto row_height = [&](int record, double scale) {
        const QFont font = Scaled(Body_Font, scale);
        double height = 0;
        for (size_t c = 0; c < Column_Slots.size(); ++c) {
            const int slot = Column_Slots[c];
            const QString text = slot >= 0 && slot < int(records[record].size()) ? records[record][slot] : QString();
            height = std::max(height, Text_Height(text, font, Column_Widths[c] - 2 * Pad_X));
        }
        return height + 2 * Pad_Y;
    };
    for (int record : Shown_Records) {
        const int done = int(Row_Heights.size());
        if (measured && done % 256 == 0 && done > 0 && !measured(done, int(Shown_Records.size())))
            return;
        double scale = 1;
        double height = row_height(record, scale);
        // A row taller than a whole page would be cut off: shrink its text until it fits.
        for (double step : Shrink_Steps) {
            if (height <= breaker.Later_Page_Room())
                break;
            scale = step;
            height = row_height(record, scale);
        }
        Row_Heights.push_back(height);
        Row_Scales.push_back(scale);
    }
    Pages = breaker.Break(Row_Heights);
}

QString Report_Layout::Value(int record, const QString& field) const
{
    const int slot = int(Field_Order.indexOf(field));
    if (record < 0 || record >= int(Records.size()) || slot < 0 || slot >= int(Records[record].size()))
        return {};
    return Records[record][slot];
}

void Report_Layout::Paint(QPainter& painter, int page) const
{
    if (page < 0 || page >= Page_Count())
        return;
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(Line_Width);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    double y = Top;
    if (!Definition.Title.isEmpty() && (page == 0 || Definition.Title_Every_Page)) {
        Draw_Text(painter, QRectF(Left, y, Width, Title_Height - Title_Gap), Definition.Title, Title_Font, Qt::AlignHCenter);
        y += Title_Height;
    }
    if (page == 0 || Definition.Header_Every_Page)
        Paint_Header_Block(painter, y);
    Paint_Table_Header(painter, y);
    const Page_Rows& rows = Pages[page];
    for (int row = rows.First_Row; row < rows.First_Row + rows.Row_Count; ++row)
        Paint_Row(painter, row, y);
    Paint_Footer(painter, page);
    painter.restore();
}

void Report_Layout::Paint_Header_Block(QPainter& painter, double& y) const
{
    if (Header_Lines.empty())
        return;
    for (const Header_Line& line : Header_Lines) {
        for (const Header_Cell& cell : line.Cells) {
            const QRectF label(Left + cell.X, y, cell.Label_Width, line.Height);
            const QRectF value(label.right(), y, cell.Value_Width, line.Height);
            painter.drawRect(label);
            painter.drawRect(value);
            Draw_Text(painter, Inner(label), cell.Item->Label, Header_Font, Qt::AlignHCenter);
            const QString text = cell.Item->Field.isEmpty() ? cell.Item->Text : Value(0, cell.Item->Field);
            Draw_Text(painter, Inner(value), text, Header_Font, Qt::AlignLeft);
        }
        y += line.Height;
    }
    y += Block_Gap;
}

void Report_Layout::Paint_Table_Header(QPainter& painter, double& y) const
{
    double x = Left;
    for (size_t c = 0; c < Column_Widths.size(); ++c) {
        const QRectF cell(x, y, Column_Widths[c], Table_Header_Height);
        painter.fillRect(cell, QColor(0xEE, 0xEE, 0xEE));
        painter.drawRect(cell);
        Draw_Text(painter, Inner(cell), Definition.Columns[c].Title, Table_Header_Font, Qt::AlignHCenter);
        x += Column_Widths[c];
    }
    y += Table_Header_Height;
}

void Report_Layout::Paint_Row(QPainter& painter, int row, double& y) const
{
    const int record = Shown_Records[row];
    const double height = Row_Heights[row];
    const QFont font = Scaled(Body_Font, Row_Scales[row]);
    double x = Left;
    for (size_t c = 0; c < Column_Widths.size(); ++c) {
        const QRectF cell(x, y, Column_Widths[c], height);
        painter.drawRect(cell);
        const int slot = Column_Slots[c];
        if (slot >= 0 && slot < int(Records[record].size()))
            Draw_Text(painter, Inner(cell), Records[record][slot], font, To_Qt(Definition.Columns[c].Align));
        x += Column_Widths[c];
    }
    y += height;
}

void Report_Layout::Paint_Footer(QPainter& painter, int page) const
{
    if (Definition.Footer_Pattern.isEmpty())
        return;
    QString text = Definition.Footer_Pattern;
    text.replace(QLatin1String("{page}"), QString::number(page + 1));
    text.replace(QLatin1String("{pages}"), QString::number(Page_Count()));
    const double height = Footer_Height - Footer_Gap;
    Draw_Text(painter, QRectF(Left, Top + Height - height, Width, height), text, Footer_Font, To_Qt(Definition.Footer_Align));
}
