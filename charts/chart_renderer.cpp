/*
 * Draws a bar chart of area strengths or a histogram of them, chosen by Paint_Chart from the type
 * held in the data. Both painters turn the font into Chart_Metrics, build the legend, split the
 * target into a Chart_Box and wrap its plot in a frame whose methods turn values into pixels. The
 * Lay_Out_ functions take the same path without painting, so their frame matches the drawn chart
 * only for the same target, font and data: the legend's texts decide how it wraps, and that
 * decides the plot's height. Nothing is kept between calls.
 */
#include "charts/chart_renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How a legend entry is marked before its text: a stroke for value lines, a hatched box for
// out-of-range markers, or nothing for plain figures.
enum class Sample { Line, Hatch, None };

struct Legend_Entry {
    Sample Kind;
    // Read only when Kind is not None, so text-only entries can pass an invalid QColor().
    QColor Color;
    QString Text;
};

// The fonts and sizes of a chart, all from the font it is given.
struct Chart_Metrics {
    explicit Chart_Metrics(const QFont& font) : Text(font), Title(font), Small(font)
    {
        const int size = std::max(1, font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize());
        Text.setPixelSize(size);
        Title.setPixelSize(std::max(1, int(std::lround(size * 1.1))));
        Title.setBold(true);
        Small.setPixelSize(std::max(1, int(std::lround(size * 0.85))));
        Unit = size;
        Line_Width = std::max(size / 12.0, 0.5);
        // Measured only after the pixel sizes and the bold title are set; taken earlier, the
        // heights would belong to the font as it was passed in.
        Line_Height = QFontMetricsF(Small).height();
        Title_Height = QFontMetricsF(Title).height() * 1.2;
    }
    // Measures in Small, so the result fits only text that is painted with Small.
    double Width_Of(const QString& text) const { return QFontMetricsF(Small).horizontalAdvance(text); }

    QFont Text, Title, Small;
    double Unit, Line_Width, Line_Height, Title_Height;
};

// The parts of a chart's area from top to bottom: title, legend lines, plot, two label lines.
struct Chart_Box {
    QRectF Title, Legend, Plot, Labels, Caption;
    std::vector<std::vector<int>> Legend_Lines;   // entries of each legend line
};

// Entry_Width and Paint_Legend both take the sample's width from here, so measured and painted
// entries stay in step.
double Sample_Width(const Chart_Metrics& m) { return m.Unit * 1.6; }
double Entry_Width(const Chart_Metrics& m, const Legend_Entry& entry)
{
    const double sample = entry.Kind == Sample::None ? 0 : Sample_Width(m) + m.Unit * 0.3;
    return sample + m.Width_Of(entry.Text) + m.Unit * 1.0;
}

// Works downwards from the title and legend and upwards from the two label lines; the plot gets
// what is left between them. Each further legend line therefore lowers the plot's top by 1.15 line
// heights.
Chart_Box Lay_Out_Box(const QRectF& target, const Chart_Metrics& m, const std::vector<Legend_Entry>& legend,
                      double left_margin, double right_margin)
{
    Chart_Box box;
    box.Title = QRectF(target.left(), target.top(), target.width(), m.Title_Height);
    // Legend entries run left to right and wrap onto further lines where the width ends.
    double x = 0;
    for (int i = 0; i < int(legend.size()); ++i) {
        const double width = Entry_Width(m, legend[i]);
        // The width compared includes the gap after the entry, so a line can wrap although its
        // last text alone would just have fitted.
        if (box.Legend_Lines.empty() || (x + width > target.width() - left_margin && x > 0)) {
            box.Legend_Lines.emplace_back();
            x = 0;
        }
        box.Legend_Lines.back().push_back(i);
        x += width;
    }
    // The factor 1.15 is also the line advance in Paint_Legend; both must change together or the
    // legend runs out of its rectangle. An empty legend keeps only the 0.3 units.
    const double legend_height = box.Legend_Lines.size() * m.Line_Height * 1.15 + m.Unit * 0.3;
    box.Legend = QRectF(target.left() + left_margin, box.Title.bottom(), target.width() - left_margin, legend_height);
    const double labels = m.Line_Height * 1.1;
    const double top = box.Legend.bottom() + m.Line_Height;   // the axis unit sits in this gap
    const double bottom = target.bottom() - 2 * labels;
    box.Plot = QRectF(target.left() + left_margin, top, std::max(1.0, target.width() - left_margin - right_margin),
                      std::max(1.0, bottom - top));
    box.Labels = QRectF(box.Plot.left(), box.Plot.bottom(), box.Plot.width(), labels);
    box.Caption = QRectF(box.Plot.left(), box.Labels.bottom(), box.Plot.width(), labels);
    return box;
}

// With flat caps a level line stops at the plot's edges and does not reach into the margin where
// the limit values stand.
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
            // Entries without a sample start their text at x itself, which is why Entry_Width
            // counts no sample for them.
            if (entry.Kind != Sample::None) {
                const QRectF sample(x, row.center().y() - m.Line_Height * 0.3, Sample_Width(m), m.Line_Height * 0.6);
                if (entry.Kind == Sample::Line) {
                    painter.setPen(Pen(entry.Color, m.Line_Width * 2));
                    painter.drawLine(QPointF(sample.left(), sample.center().y()), QPointF(sample.right(), sample.center().y()));
                } else {
                    painter.setPen(Pen(entry.Color, m.Line_Width));
                    painter.setBrush(QBrush(entry.Color, Qt::BDiagPattern));
                    painter.drawRect(sample);
                    // Brushes stay set on a painter; left in place, the hatching would also fill
                    // rectangles that are meant to be outlines, such as the plot's frame.
                    painter.setBrush(Qt::NoBrush);
                }
                x = sample.right() + m.Unit * 0.3;
            }
            painter.setPen(Qt::black);
            const double width = m.Width_Of(entry.Text);
            // The extra pixel keeps rounding of the measured width from cutting off the end of the
            // text.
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

// The unit of the vertical axis, above its top label.
void Paint_Axis_Unit(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const QString& unit)
{
    painter.setFont(m.Small);
    painter.setPen(Qt::black);
    // The text ends 0.6 line heights above the plot, while the top axis label, centred on the
    // plot's edge, reaches up 0.5, so the two do not touch.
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

const QColor Out_Of_Range_Text{0x8A, 0x4B, 0x00};

// A marker for what lies outside the limits: a pale, hatched box with a firm outline.
void Paint_Out_Of_Range(QPainter& painter, const QRectF& rect, const Chart_Metrics& m)
{
    QColor pale = Chart_Colors::Out_Of_Range;
    pale.setAlpha(60);
    // The pale wash goes down first; the hatch pattern leaves its gaps transparent, so the wash
    // shows between the strokes.
    painter.fillRect(rect, pale);
    painter.setPen(Pen(Chart_Colors::Out_Of_Range, m.Line_Width * 1.5));
    painter.setBrush(QBrush(Chart_Colors::Out_Of_Range, Qt::BDiagPattern));
    painter.drawRect(rect);
    painter.setBrush(Qt::NoBrush);
}

// A horizontal value line across the plot.
void Paint_Level(QPainter& painter, const QRectF& plot, double y, const QColor& color, double width)
{
    painter.setPen(Pen(color, width));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
}

// A value of the legend with its unit; no value (no component) shows as the panel's "-.-".
QString Mpa(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("-.-");
    // Compares with the placeholder so that "-.-" is never followed by a unit.
    return text == QLatin1String("-.-") ? text : text + QStringLiteral(" MPa");
}

// --- Component chart ---------------------------------------------------------------------------------

std::vector<Legend_Entry> Component_Legend(const Component_Chart_Data& data)
{
    // The limits are written out as text here and again in the "<60.1" and ">90.0" labels, while
    // the lines are placed by the Strength_ constants. A change of limits has to reach all of
    // them.
    std::vector<Legend_Entry> legend{
        {Sample::Line, Chart_Colors::Limit, QStringLiteral("界限 60.1 / 90.0")},
        {Sample::Line, Chart_Colors::Mean, QStringLiteral("平均值 ") + Mpa(data.Mean_Text)},
        {Sample::Line, Chart_Colors::Estimate, QStringLiteral("推定值 ") + Mpa(data.Estimate_Text)},
    };
    // The hatch entry appears only when some bar needs it. It can push the legend onto another
    // line, so the same component may get a lower plot once one area leaves the range.
    if (std::any_of(data.Bars.begin(), data.Bars.end(), [](const Area_Bar& bar) { return bar.Range != Strength_Range::Within; }))
        legend.push_back({Sample::Hatch, Chart_Colors::Out_Of_Range, QStringLiteral("超出范围")});
    legend.push_back({Sample::Line, Chart_Colors::Whisker, QStringLiteral("读数范围")});
    return legend;
}

// Left margin for the widest axis number, right margin for the limit values; the units added to
// each leave a gap between text and plot. Layout and painting both come through here, so their
// plots agree.
Chart_Box Component_Box(const QRectF& target, const Chart_Metrics& m, const Component_Chart_Data& data)
{
    const double left = m.Width_Of(QStringLiteral("100")) + m.Unit * 0.8;
    const double right = m.Width_Of(QStringLiteral("90.0")) + m.Unit * 0.6;
    return Lay_Out_Box(target, m, Component_Legend(data), left, right);
}

}  // namespace

// Turns a strength into a height on the plot, with y growing downwards: a share of 0.25 lies a
// quarter of the plot's height above its bottom. Strengths beyond the axis are clamped and land on
// the plot's edge, so nothing is drawn outside it.
double Component_Chart_Frame::Y_Of(double mpa) const
{
    const double share = (mpa - Component_Axis_Low_Mpa) / (Component_Axis_High_Mpa - Component_Axis_Low_Mpa);
    return Plot.bottom() - std::clamp(share, 0.0, 1.0) * Plot.height();
}

// The full-height column of one area, counted from 0. The floor of 1 avoids dividing by zero when
// there are no areas.
QRectF Component_Chart_Frame::Slot(int area) const
{
    const double width = Plot.width() / std::max(1, Bar_Count);
    return QRectF(Plot.left() + area * width, Plot.top(), width, Plot.height());
}

// The bar takes the middle 60 % of its slot: a slot of 20 pixels gives a bar of 12 with 4 free on
// each side. Outside the limits the height no longer follows the strength: a marker for Below ends
// at the lower limit line, one for Above fills the plot's height.
QRectF Component_Chart_Frame::Bar(int area, const Area_Bar& bar) const
{
    const QRectF slot = Slot(area);
    const double width = slot.width() * 0.6;
    double top = Y_Of(bar.Strength);
    if (bar.Range == Strength_Range::Below)
        top = Y_Of(Strength_Lower_Limit);
    else if (bar.Range == Strength_Range::Above)
        top = Plot.top();
    return QRectF(slot.center().x() - width / 2, top, width, Plot.bottom() - top);
}

// Gives the geometry Paint_Component_Chart uses for the same arguments, so that positions can be
// found without painting.
Component_Chart_Frame Lay_Out_Component_Chart(const QRectF& target, const QFont& font, const Component_Chart_Data& data)
{
    const Chart_Metrics m(font);
    return {Component_Box(target, m, data).Plot, int(data.Bars.size())};
}

void Paint_Component_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Component_Chart_Data& data)
{
    const Chart_Metrics m(font);
    const Chart_Box box = Component_Box(target, m, data);
    const Component_Chart_Frame frame{box.Plot, int(data.Bars.size())};
    const QRectF& plot = frame.Plot;
    // The helpers change font, pen and brush freely; this save and the restore at the end keep
    // that, and the render hints, from reaching the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    Paint_Title(painter, box, m, data.Has_Component ? data.Name + QStringLiteral(" 测区换算强度") : QStringLiteral("测区换算强度"));
    const std::vector<Legend_Entry> legend = Component_Legend(data);
    Paint_Legend(painter, box, m, legend);

    // Grid and strength axis, every 10 MPa.
    painter.setFont(m.Small);
    for (double mpa = Component_Axis_Low_Mpa; mpa <= Component_Axis_High_Mpa; mpa += 10) {
        const double y = frame.Y_Of(mpa);
        painter.setPen(Pen(QColor(0xDD, 0xDD, 0xDD), m.Line_Width));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        // The box is one line high and centred on the grid line, and its right edge stops 0.3
        // units before the plot, so numbers of different length line up at the axis.
        painter.drawText(QRectF(target.left(), y - m.Line_Height / 2, plot.left() - target.left() - m.Unit * 0.3, m.Line_Height),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(int(mpa)));
    }
    Paint_Axis_Unit(painter, box, m, QStringLiteral("MPa"));

    if (!data.Has_Component || data.Bars.empty()) {
        Paint_Message(painter, plot, m, data.Has_Component ? QStringLiteral("无测区数据") : QStringLiteral("未选择构件"));
    } else {
        // Area numbers under the bars, thinned out where they would crowd each other.
        const double slot_width = frame.Slot(0).width();
        // The room one area number needs: two digits and some space around them.
        const double label_width = m.Width_Of(QStringLiteral("50")) * 1.6;
        int step = 1;
        // Takes the first step whose slots together are wide enough for a number. With slots of 8
        // pixels and 24 needed, 1 and 2 give 8 and 16, and 5 gives 40, so every fifth area is
        // numbered. If none is enough, step stays at 50.
        for (int candidate : {1, 2, 5, 10, 25, 50})
            if ((step = candidate) * slot_width >= label_width)
                break;
        for (int i = 0; i < frame.Bar_Count; ++i) {
            const Area_Bar& bar = data.Bars[i];
            const QRectF rect = frame.Bar(i, bar);
            if (bar.Range == Strength_Range::Within) {
                painter.fillRect(rect, Chart_Colors::Bar);
            } else {
                Paint_Out_Of_Range(painter, rect, m);
                // Named at the foot of the marker, clear of the whisker above.
                if (slot_width >= m.Width_Of(QStringLiteral(">90.0"))) {
                    const QString text = bar.Range == Strength_Range::Below ? QStringLiteral("<60.1") : QStringLiteral(">90.0");
                    // The label takes the marker's width but is left out above when the slot is
                    // too narrow for ">90.0", the text used for that test on both sides.
                    const QRectF label(rect.left(), rect.bottom() - m.Line_Height * 1.1, rect.width(), m.Line_Height);
                    painter.setPen(Out_Of_Range_Text);
                    painter.drawText(label, Qt::AlignCenter, text);
                }
            }
            // Area numbers count from 1, so a step of 5 labels 5, 10, 15. Area 1 is added for
            // steps of 5 or more; with a step of 2 it would crowd the 2 beside it.
            if ((i + 1) % step == 0 || (i == 0 && step >= 5)) {
                painter.setPen(Qt::black);
                // Three slots wide and centred on the area's own, so a number wider than its slot
                // is not cut off.
                painter.drawText(QRectF(frame.Slot(i).left() - slot_width, box.Labels.top(), 3 * slot_width, box.Labels.height()),
                                 Qt::AlignHCenter | Qt::AlignVCenter, QString::number(i + 1));
            }
        }
        // Whiskers: the strengths of the lowest and highest kept reading of each area.
        painter.setPen(Pen(Chart_Colors::Whisker, m.Line_Width * 1.5));
        // A second pass, so that whiskers lie on top of all bars and markers. They use the same
        // clamped axis as the bars, so a reading beyond the axis ends its whisker at the plot's
        // edge.
        for (int i = 0; i < frame.Bar_Count; ++i) {
            const Area_Bar& bar = data.Bars[i];
            const double x = frame.Slot(i).center().x();
            const double low = frame.Y_Of(bar.Whisker_Low), high = frame.Y_Of(bar.Whisker_High);
            // A quarter of the bar's width to each side, but at most half a unit, so a chart with
            // few, wide bars does not get overlong caps.
            const double cap = std::min(frame.Bar(i, bar).width() * 0.25, m.Unit * 0.5);
            painter.drawLine(QPointF(x, low), QPointF(x, high));
            painter.drawLine(QPointF(x - cap, low), QPointF(x + cap, low));
            painter.drawLine(QPointF(x - cap, high), QPointF(x + cap, high));
        }
    }

    // The limit lines with their values in the right margin, then the component's results.
    for (double limit : {Strength_Lower_Limit, Strength_Upper_Limit}) {
        // Drawn after the bars so that they stay visible across them, and also when no component
        // is chosen.
        const double y = frame.Y_Of(limit);
        Paint_Level(painter, plot, y, Chart_Colors::Limit, m.Line_Width * 1.5);
        // Paint_Level has left its own wide pen on the painter; the text needs a plain one in the
        // same colour.
        painter.setPen(Chart_Colors::Limit);
        painter.setFont(m.Small);
        painter.drawText(QRectF(plot.right() + m.Unit * 0.2, y - m.Line_Height / 2, target.right() - plot.right(), m.Line_Height),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(limit, 'f', 1));
    }
    // A missing value draws no line, though the legend still lists it with its text. These lines
    // come after the limits and cover them where they coincide.
    if (data.Mean)
        Paint_Level(painter, plot, frame.Y_Of(*data.Mean), Chart_Colors::Mean, m.Line_Width * 1.5);
    if (data.Estimate)
        Paint_Level(painter, plot, frame.Y_Of(*data.Estimate), Chart_Colors::Estimate, m.Line_Width * 1.5);

    painter.setPen(Pen(Qt::black, m.Line_Width));
    // The frame goes last, over the ends of bars and lines; without the empty brush drawRect could
    // fill over the finished chart.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.setFont(m.Small);
    painter.drawText(box.Caption, Qt::AlignCenter, QStringLiteral("测区"));
    painter.restore();
}

// --- Batch chart -------------------------------------------------------------------------------------

namespace {

// Eighteen units across the plot: the "<60.1" bin, half a unit of gap, the fifteen bins of
// 60..90 MPa, half a unit, the ">90.0" bin.
constexpr double Batch_Units = Histogram_Bins + 3;

// Rounds the count axis up to a whole number of steps of 1, 2 or 5 times a power of ten, with at
// most five steps. For 7, step 1 would need seven and step 2 needs 3.5, so the top is 8; for 23,
// step 5 gives 25. An empty histogram gets 1, which keeps Y_Of from dividing by zero.
double Nice_Count_Top(int largest)
{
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

// Finds the grid step again from the rounded top. It is the step Nice_Count_Top chose, since every
// smaller one already needed more than five steps: 8 gives 2 and 25 gives 5, so the top grid line
// falls on the plot's edge.
double Count_Step(double top)
{
    for (double decade = 1;; decade *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (top / (factor * decade) <= 5)
                return factor * decade;
}

std::vector<Legend_Entry> Batch_Legend(const Batch_Chart_Data& data)
{
    std::vector<Legend_Entry> legend{{Sample::None, QColor(), QStringLiteral("测区数 %1").arg(data.Area_Count)}};
    // With a message there are no results to explain, so only the number of areas is listed.
    if (data.Message.isEmpty()) {
        legend.push_back({Sample::Line, Chart_Colors::Mean, QStringLiteral("平均值 ") + Mpa(data.Mean_Text)});
        legend.push_back({Sample::None, QColor(), QStringLiteral("标准差 ") + data.Sd_Text});
        legend.push_back({Sample::Line, Chart_Colors::Estimate, QStringLiteral("推定值 ") + Mpa(data.Estimate_Text)});
    }
    if (data.Below_Count + data.Above_Count > 0)
        legend.push_back({Sample::Hatch, Chart_Colors::Out_Of_Range, QStringLiteral("超出范围")});
    return legend;
}

// The left margin is measured from the top count, so the caller must find that count before any
// layout.
Chart_Box Batch_Box(const QRectF& target, const Chart_Metrics& m, const Batch_Chart_Data& data, double top)
{
    const double left = m.Width_Of(QString::number(top)) + m.Unit * 0.8;
    return Lay_Out_Box(target, m, Batch_Legend(data), left, m.Unit * 0.8);
}

// The two out-of-range bins count as well, because they are drawn on the same count axis as the
// others.
int Largest_Bin(const Batch_Chart_Data& data)
{
    int largest = std::max(data.Below_Count, data.Above_Count);
    for (int count : data.Bins)
        largest = std::max(largest, count);
    return largest;
}

}  // namespace

double Batch_Chart_Frame::X_Of(double mpa) const
{
    const double unit = Plot.width() / Batch_Units;
    return Plot.left() + 1.5 * unit + (std::clamp(mpa, Histogram_Low_Mpa, double(Strength_Upper_Limit)) - Histogram_Low_Mpa) / Histogram_Bin_Mpa * unit;
}

// Relies on Count_High being above zero, which Nice_Count_Top ensures.
double Batch_Chart_Frame::Y_Of(double count) const
{
    return Plot.bottom() - std::clamp(count / Count_High, 0.0, 1.0) * Plot.height();
}

// bin counts from 0 and its left edge is its lowest strength: bin 5 starts at 70 MPa, 6.5 units
// into the plot.
QRectF Batch_Chart_Frame::Bin(int bin, int count) const
{
    const double left = X_Of(Histogram_Low_Mpa + bin * Histogram_Bin_Mpa);
    const double top = Y_Of(count);
    return QRectF(left, top, Plot.width() / Batch_Units, Plot.bottom() - top);
}

QRectF Batch_Chart_Frame::Below_Bin(int count) const
{
    const double top = Y_Of(count);
    return QRectF(Plot.left(), top, Plot.width() / Batch_Units, Plot.bottom() - top);
}

// Measured from the right edge, so it closes with the plot whatever rounding X_Of has gathered.
QRectF Batch_Chart_Frame::Above_Bin(int count) const
{
    const double unit = Plot.width() / Batch_Units;
    const double top = Y_Of(count);
    return QRectF(Plot.right() - unit, top, unit, Plot.bottom() - top);
}

// Finds the count top in the same way as Paint_Batch_Chart; another top would change both the
// vertical scale and the left margin.
Batch_Chart_Frame Lay_Out_Batch_Chart(const QRectF& target, const QFont& font, const Batch_Chart_Data& data)
{
    const Chart_Metrics m(font);
    const double top = Nice_Count_Top(Largest_Bin(data));
    return {Batch_Box(target, m, data, top).Plot, top};
}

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
    // Half a step of slack lets the top line be drawn without relying on an exact comparison of
    // summed doubles.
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
        // Data.Bins must hold at least Histogram_Bins counts. Empty bins are skipped, as their
        // separators would have no height to show.
        if (data.Bins[bin] == 0)
            continue;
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
    // Labels stand at bin edges, not under bin centres: 60, 66, 72, 78, 84 and 90. The comparison
    // is inclusive so that the upper edge of the last bin gets its number.
    for (int bin = 0; bin <= Histogram_Bins; bin += 3) {
        const double mpa = Histogram_Low_Mpa + bin * Histogram_Bin_Mpa;
        const double x = frame.X_Of(mpa);
        painter.drawText(QRectF(x - 2 * unit, box.Labels.top(), 4 * unit, box.Labels.height()), Qt::AlignCenter,
                         QString::number(int(mpa)));
    }
    // Each box is three units wide and centred on its one-unit bin, so it reaches one unit past
    // the plot; the name would hardly fit in the bin's own width.
    painter.drawText(QRectF(plot.left() - unit, box.Caption.top(), 3 * unit, box.Caption.height()), Qt::AlignCenter,
                     QStringLiteral("<60.1"));
    painter.drawText(QRectF(plot.right() - 2 * unit, box.Caption.top(), 3 * unit, box.Caption.height()), Qt::AlignCenter,
                     QStringLiteral(">90.0"));
    painter.drawText(box.Caption, Qt::AlignCenter, QStringLiteral("换算强度 (MPa)"));

    if (!data.Message.isEmpty()) {
        Paint_Message(painter, plot, m, data.Message);
    } else {
        auto mark = [&](const std::optional<float>& value, const QColor& color) {
            // Values outside the axis are left out, because X_Of would clamp them and the line
            // would then stand at a strength the batch does not have.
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

void Paint_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Chart_Data& data)
{
    // A further chart type added to Chart_Data would compile here but fall into the else branch,
    // where std::get throws for it; it needs a branch of its own.
    if (const auto* component = std::get_if<Component_Chart_Data>(&data))
        Paint_Component_Chart(painter, target, font, *component);
    else
        Paint_Batch_Chart(painter, target, font, std::get<Batch_Chart_Data>(data));
}
