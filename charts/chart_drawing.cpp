/*
 * Splits a chart's rectangle into parts and draws the pieces that go into them. Lay_Out_Box comes
 * first: it measures the legend, wraps it into lines of entry indices and gives the plot the
 * height that remains. The Paint_ functions then take that Chart_Box, or a rectangle from it,
 * together with the same Chart_Metrics, and Paint_Legend also needs the same legend vector,
 * because the box holds only indices into it. They leave their own pen and font set on the
 * painter, so a caller sets these again before drawing more.
 */
#include "charts/chart_drawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "charts/chart_renderer.h"

namespace Chart_Drawing {

namespace {

double Sample_Width(const Chart_Metrics& m) { return m.Unit * 1.6; }
// The width has to equal what Paint_Legend advances for one entry: a sample of 1.6 units plus 0.3,
// the text, then one unit of gap. If only one of the two changes, lines wrap in the wrong place.
double Entry_Width(const Chart_Metrics& m, const Legend_Entry& entry)
{
    const double sample = entry.Kind == Sample::None ? 0 : Sample_Width(m) + m.Unit * 0.3;
    return sample + m.Width_Of(entry.Text) + m.Unit * 1.0;
}

}  // namespace

Chart_Box Lay_Out_Box(const QRectF& target, const Chart_Metrics& m, const std::vector<Legend_Entry>& legend,
                      double left_margin, double right_margin)
{
    Chart_Box box;
    box.Title = QRectF(target.left(), target.top(), target.width(), m.Title_Height);
    // Legend entries run left to right and wrap onto further lines where the width ends.
    double x = 0;
    for (int i = 0; i < int(legend.size()); ++i) {
        const double width = Entry_Width(m, legend[i]);
        // The test x > 0 lets an entry wider than the whole line stay on the line it starts,
        // instead of leaving an empty line before it. With 300 available, widths 120, 110 and 100
        // give two entries on the first line and one on the second.
        if (box.Legend_Lines.empty() || (x + width > target.width() - left_margin && x > 0)) {
            box.Legend_Lines.emplace_back();
            x = 0;
        }
        box.Legend_Lines.back().push_back(i);
        x += width;
    }
    const double legend_height = box.Legend_Lines.size() * m.Line_Height * 1.15 + m.Unit * 0.3;
    box.Legend = QRectF(target.left() + left_margin, box.Title.bottom(), target.width() - left_margin, legend_height);
    const double labels = m.Line_Height * 1.1;
    const double top = box.Legend.bottom() + m.Line_Height;   // the axis unit sits in this gap
    const double bottom = target.bottom() - 2 * labels;
    // At least one pixel each way, so a target too small for its margins still gives a plot of
    // positive size, which may then reach past the target.
    box.Plot = QRectF(target.left() + left_margin, top, std::max(1.0, target.width() - left_margin - right_margin),
                      std::max(1.0, bottom - top));
    box.Labels = QRectF(box.Plot.left(), box.Plot.bottom(), box.Plot.width(), labels);
    box.Caption = QRectF(box.Plot.left(), box.Labels.bottom(), box.Plot.width(), labels);
    return box;
}

// The flat cap ends a line exactly at its end points; Qt's default square cap would lengthen it by
// half the pen width at both ends.
QPen Pen(const QColor& color, double width)
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void Paint_Legend(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const std::vector<Legend_Entry>& legend)
{
    painter.setFont(m.Small);
    double y = box.Legend.top();
    for (const std::vector<int>& line : box.Legend_Lines) {
        double x = box.Legend.left();
        const QRectF row(x, y, box.Legend.width(), m.Line_Height);
        for (int index : line) {
            const Legend_Entry& entry = legend[index];
            if (entry.Kind != Sample::None) {
                const QRectF sample(x, row.center().y() - m.Line_Height * 0.3, Sample_Width(m), m.Line_Height * 0.6);
                if (entry.Kind == Sample::Line) {
                    painter.setPen(Pen(entry.Color, m.Line_Width * 2));
                    painter.drawLine(QPointF(sample.left(), sample.center().y()), QPointF(sample.right(), sample.center().y()));
                } else {
                    painter.setPen(Pen(entry.Color, m.Line_Width));
                    painter.setBrush(QBrush(entry.Color, Qt::BDiagPattern));
                    painter.drawRect(sample);
                    painter.setBrush(Qt::NoBrush);
                }
                x = sample.right() + m.Unit * 0.3;
            }
            painter.setPen(Qt::black);
            const double width = m.Width_Of(entry.Text);
            painter.drawText(QRectF(x, row.top(), width + 1, row.height()), Qt::AlignLeft | Qt::AlignVCenter, entry.Text);
            x += width + m.Unit;
        }
        y += m.Line_Height * 1.15;
    }
}

void Paint_Title(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const QString& title)
{
    painter.setFont(m.Title);
    painter.setPen(Qt::black);
    painter.drawText(box.Title, Qt::AlignHCenter | Qt::AlignVCenter, title);
}

void Paint_Axis_Unit(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const QString& unit)
{
    painter.setFont(m.Small);
    painter.setPen(Qt::black);
    // Centres the unit half a font size left of the plot, but never starts left of the target.
    const double x = box.Plot.left() - m.Width_Of(unit) / 2 - m.Unit * 0.5;
    painter.drawText(QRectF(std::max(x, box.Title.left()), box.Plot.top() - m.Line_Height * 1.6, m.Width_Of(unit) + 1, m.Line_Height),
                     Qt::AlignLeft | Qt::AlignVCenter, unit);
}

void Paint_Message(QPainter& painter, const QRectF& plot, const Chart_Metrics& m, const QString& text)
{
    painter.setFont(m.Text);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(plot, Qt::AlignCenter, text);
}

void Paint_Out_Of_Range(QPainter& painter, const QRectF& rect, const Chart_Metrics& m)
{
    // A copy, so that the shared colour keeps its full opacity for the outline and hatching drawn
    // over the pale fill.
    QColor pale = Chart_Colors::Out_Of_Range;
    pale.setAlpha(60);
    painter.fillRect(rect, pale);
    painter.setPen(Pen(Chart_Colors::Out_Of_Range, m.Line_Width * 1.5));
    painter.setBrush(QBrush(Chart_Colors::Out_Of_Range, Qt::BDiagPattern));
    painter.drawRect(rect);
    painter.setBrush(Qt::NoBrush);
}

void Paint_Level(QPainter& painter, const QRectF& plot, double y, const QColor& color, double width)
{
    painter.setPen(Pen(color, width));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
}

QString Mpa(const QString& text)
{
    // An empty text and "-.-" both come out without a unit; "65.3" becomes "65.3 MPa".
    if (text.isEmpty())
        return QStringLiteral("-.-");
    return text == QLatin1String("-.-") ? text : text + QStringLiteral(" MPa");
}

}  // namespace Chart_Drawing
