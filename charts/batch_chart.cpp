// The batch chart: a histogram of the areas' strengths with the batch mean and estimate.
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/chart_drawing.h"
#include "charts/chart_renderer.h"

using namespace Chart_Drawing;

namespace {

// Eighteen units across the plot: the "<60.1" bin, half a unit of gap, the fifteen bins of
// 60..90 MPa, half a unit, the ">90.0" bin.
constexpr double Batch_Units = Histogram_Bins + 3;

// Top of the count axis: the smallest step of 1, 2 or 5 times a power of ten that covers the
// largest count in at most five steps, rounded up to a whole step. For 37, step 5 needs 7.4 steps
// and step 10 needs 3.7, so the top is 40.
double Nice_Count_Top(int largest)
{
    // An empty histogram still gets a top of 1, because Y_Of divides by it.
    if (largest <= 0)
        return 1;
    double step = 1;
    for (double decade = 1;; decade *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            step = factor * decade;
            if (largest / step <= 5)
                return step * std::ceil(largest / step);
        }
    }
}

// Recovers the step Nice_Count_Top chose from its result alone: 40 / 5 = 8 is too many, 40 / 10 =
// 4 fits, so 10. Both must keep the same factors and the same limit of five, or the grid would
// miss the top.
double Count_Step(double top)
{
    for (double decade = 1;; decade *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (top / (factor * decade) <= 5)
                return factor * decade;
}

// Used for both layout and painting, so the room reserved matches the entries drawn. Statistics
// appear only when there is no message.
std::vector<Legend_Entry> Batch_Legend(const Batch_Chart_Data& data)
{
    std::vector<Legend_Entry> legend{{Sample::None, QColor(), QStringLiteral("测区数 %1").arg(data.Area_Count)}};
    if (data.Message.isEmpty()) {
        legend.push_back({Sample::Line, Chart_Colors::Mean, QStringLiteral("平均值 ") + Mpa(data.Mean_Text)});
        legend.push_back({Sample::None, QColor(), QStringLiteral("标准差 ") + data.Sd_Text});
        legend.push_back({Sample::Line, Chart_Colors::Estimate, QStringLiteral("推定值 ") + Mpa(data.Estimate_Text)});
    }
    if (data.Below_Count + data.Above_Count > 0)
        legend.push_back({Sample::Hatch, Chart_Colors::Out_Of_Range, QStringLiteral("超出范围")});
    if (data.Not_Computed_Count > 0)
        legend.push_back({Sample::None, QColor(), QStringLiteral("未计算 %1").arg(data.Not_Computed_Count)});
    return legend;
}

Chart_Box Batch_Box(const QRectF& target, const Chart_Metrics& m, const Batch_Chart_Data& data, double top)
{
    // The left margin follows the width of the top count's label, which is why the top has to be
    // known before the box is laid out.
    const double left = m.Width_Of(QString::number(top)) + m.Unit * 0.8;
    return Lay_Out_Box(target, m, Batch_Legend(data), left, m.Unit * 0.8);
}

int Largest_Bin(const Batch_Chart_Data& data)
{
    int largest = std::max(data.Below_Count, data.Above_Count);
    for (int count : data.Bins)
        largest = std::max(largest, count);
    return largest;
}

}  // namespace

// Skips the below bin and the gap (1.5 units), then advances one unit per bin. With a plot 180
// wide starting at 0, a unit is 10 and 70 MPa lies at 15 + 10 / 2 * 10 = 65. Strengths off the
// scale are clamped to its ends.
double Batch_Chart_Frame::X_Of(double mpa) const
{
    const double unit = Plot.width() / Batch_Units;
    return Plot.left() + 1.5 * unit + (std::clamp(mpa, Histogram_Low_Mpa, double(Strength_Upper_Limit)) - Histogram_Low_Mpa) / Histogram_Bin_Mpa * unit;
}

// Zero sits on the bottom edge and Count_High on the top edge; y grows downwards, hence the
// subtraction.
double Batch_Chart_Frame::Y_Of(double count) const
{
    return Plot.bottom() - std::clamp(count / Count_High, 0.0, 1.0) * Plot.height();
}

QRectF Batch_Chart_Frame::Bin(int bin, int count) const
{
    const double left = X_Of(Histogram_Low_Mpa + bin * Histogram_Bin_Mpa);
    const double top = Y_Of(count);
    return QRectF(left, top, Plot.width() / Batch_Units, Plot.bottom() - top);
}

// Placed from the plot's edge, as X_Of clamps and cannot reach left of the first regular bin.
QRectF Batch_Chart_Frame::Below_Bin(int count) const
{
    const double top = Y_Of(count);
    return QRectF(Plot.left(), top, Plot.width() / Batch_Units, Plot.bottom() - top);
}

// The regular bins end 16.5 units in and this one starts at 17, leaving the half-unit gap.
QRectF Batch_Chart_Frame::Above_Bin(int count) const
{
    const double unit = Plot.width() / Batch_Units;
    const double top = Y_Of(count);
    return QRectF(Plot.right() - unit, top, unit, Plot.bottom() - top);
}

// Repeats the top and box calculation of Paint_Batch_Chart, so the same target, font and data give
// the coordinates that are painted. A change to one must be made in the other.
Batch_Chart_Frame Lay_Out_Batch_Chart(const QRectF& target, const QFont& font, const Batch_Chart_Data& data)
{
    const Chart_Metrics m(font);
    const double top = Nice_Count_Top(Largest_Bin(data));
    return {Batch_Box(target, m, data, top).Plot, top};
}

// Later steps paint over earlier ones: grid, bars, then the message or the marks, and the border
// last so that bars and grid lines do not cover it.
void Paint_Batch_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Batch_Chart_Data& data)
{
    const Chart_Metrics m(font);
    const double top = Nice_Count_Top(Largest_Bin(data));
    const Chart_Box box = Batch_Box(target, m, data, top);
    const Batch_Chart_Frame frame{box.Plot, top};
    const QRectF& plot = frame.Plot;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    Paint_Title(painter, box, m, QStringLiteral("批构件测区强度分布（%1 个构件）").arg(data.Component_Count));
    Paint_Legend(painter, box, m, Batch_Legend(data));

    painter.setFont(m.Small);
    const double step = Count_Step(top);
    // The bound lies half a step past the top so that the top line is included: with 40 and 10 the
    // lines run from 0 to 40, and 50 exceeds 45.
    for (double count = 0; count <= top + step / 2; count += step) {
        const double y = frame.Y_Of(count);
        painter.setPen(Pen(QColor(0xDD, 0xDD, 0xDD), m.Line_Width));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(target.left(), y - m.Line_Height / 2, plot.left() - target.left() - m.Unit * 0.3, m.Line_Height),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    Paint_Axis_Unit(painter, box, m, QStringLiteral("个"));

    // Bins, separated by a thin white line so neighbours stay apart.
    const QPen separator = Pen(Qt::white, m.Line_Width);
    for (int bin = 0; bin < Histogram_Bins; ++bin) {
        if (data.Bins[bin] == 0)
            continue;
        // Bin and Batch_Units share one unit width, so a bar's right edge is its neighbour's left
        // edge and the separators meet there.
        const QRectF rect = frame.Bin(bin, data.Bins[bin]);
        painter.fillRect(rect, Chart_Colors::Bar);
        painter.setPen(separator);
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    }
    if (data.Below_Count > 0)
        Paint_Out_Of_Range(painter, frame.Below_Bin(data.Below_Count), m);
    if (data.Above_Count > 0)
        Paint_Out_Of_Range(painter, frame.Above_Bin(data.Above_Count), m);

    // Strength labels every three bins, the out-of-range bins named on the caption line.
    painter.setPen(Qt::black);
    const double unit = plot.width() / Batch_Units;
    // Labels mark bin edges, not centres, so the loop includes Histogram_Bins itself to name the
    // upper end: 60, 66 and so on to 90.
    for (int bin = 0; bin <= Histogram_Bins; bin += 3) {
        const double mpa = Histogram_Low_Mpa + bin * Histogram_Bin_Mpa;
        const double x = frame.X_Of(mpa);
        painter.drawText(QRectF(x - 2 * unit, box.Labels.top(), 4 * unit, box.Labels.height()), Qt::AlignCenter,
                         QString::number(int(mpa)));
    }
    // Three units wide from one unit left of the plot, which centres the text under the one-unit
    // bin while giving it room on both sides.
    painter.drawText(QRectF(plot.left() - unit, box.Caption.top(), 3 * unit, box.Caption.height()), Qt::AlignCenter,
                     QStringLiteral("<60.1"));
    painter.drawText(QRectF(plot.right() - 2 * unit, box.Caption.top(), 3 * unit, box.Caption.height()), Qt::AlignCenter,
                     QStringLiteral(">90.0"));
    painter.drawText(box.Caption, Qt::AlignCenter, QStringLiteral("换算强度 (MPa)"));

    // A message takes the place of the mean and estimate lines only; bars already counted stay
    // visible beneath it.
    if (!data.Message.isEmpty()) {
        Paint_Message(painter, plot, m, data.Message);
    } else {
        auto mark = [&](const std::optional<float>& value, const QColor& color) {
            // Values off the scale are left out, because X_Of would clamp them and draw the line
            // at a strength they do not have.
            if (!value || *value < Histogram_Low_Mpa || *value > Strength_Upper_Limit)
                return;
            const double x = frame.X_Of(*value);
            painter.setPen(Pen(color, m.Line_Width * 2));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        };
        mark(data.Mean, Chart_Colors::Mean);
        mark(data.Estimate, Chart_Colors::Estimate);
    }

    painter.setPen(Pen(Qt::black, m.Line_Width));
    painter.drawRect(plot);
    painter.restore();
}

// The variant is either component or batch data, so the second std::get cannot throw while these
// are its only alternatives.
void Paint_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Chart_Data& data)
{
    if (const auto* component = std::get_if<Component_Chart_Data>(&data))
        Paint_Component_Chart(painter, target, font, *component);
    else
        Paint_Batch_Chart(painter, target, font, std::get<Batch_Chart_Data>(data));
}
