// The component chart: one bar per area on the strength axis, with whiskers and value lines.
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/chart_drawing.h"
#include "charts/chart_renderer.h"

using namespace Chart_Drawing;

namespace {

// The limit, mean and estimate entries are listed whatever the data holds, even with no component.
// Layout and painting both build the legend here and have to get the same list, because the box is
// laid out for it.
std::vector<Legend_Entry> Component_Legend(const Component_Chart_Data& data)
{
    std::vector<Legend_Entry> legend{
        {Sample::Line, Chart_Colors::Limit, QStringLiteral("界限 60.1 / 90.0")},
        {Sample::Line, Chart_Colors::Mean, QStringLiteral("平均值 ") + Mpa(data.Mean_Text)},
        {Sample::Line, Chart_Colors::Estimate, QStringLiteral("推定值 ") + Mpa(data.Estimate_Text)},
    };
    // An area that was not computed gets no hatched stub, so it must not bring in the hatched
    // entry. With no bars the test is false.
    if (std::any_of(data.Bars.begin(), data.Bars.end(),
                    [](const Area_Bar& bar) { return bar.Computed && bar.Range != Strength_Range::Within; }))
        legend.push_back({Sample::Hatch, Chart_Colors::Out_Of_Range, QStringLiteral("超出范围")});
    legend.push_back({Sample::Line, Chart_Colors::Whisker, QStringLiteral("读数范围")});
    return legend;
}

// Lay_Out_Component_Chart and Paint_Component_Chart both take their box from here, so the frame a
// caller asks for matches the painted one as long as target, font and data are the same.
Chart_Box Component_Box(const QRectF& target, const Chart_Metrics& m, const Component_Chart_Data& data)
{
    const double left = m.Width_Of(QStringLiteral("100")) + m.Unit * 0.8;
    const double right = m.Width_Of(QStringLiteral("90.0")) + m.Unit * 0.6;
    return Lay_Out_Box(target, m, Component_Legend(data), left, right);
}

}  // namespace

double Component_Chart_Frame::Y_Of(double mpa) const
{
    // 70 MPa gives (70 - 40) / 60 = 0.5, the middle of the plot. 35 MPa gives a negative share,
    // which the clamp turns into 0, the bottom edge. The painter's y grows downwards, so the share
    // is taken off the bottom.
    const double share = (mpa - Component_Axis_Low_Mpa) / (Component_Axis_High_Mpa - Component_Axis_Low_Mpa);
    return Plot.bottom() - std::clamp(share, 0.0, 1.0) * Plot.height();
}

QRectF Component_Chart_Frame::Slot(int area) const
{
    // With no bars the divisor is 1 instead of 0, and slot 0 is the whole plot.
    const double width = Plot.width() / std::max(1, Bar_Count);
    return QRectF(Plot.left() + area * width, Plot.top(), width, Plot.height());
}

QRectF Component_Chart_Frame::Bar(int area, const Area_Bar& bar) const
{
    const QRectF slot = Slot(area);
    // The bar is centred and leaves a fifth of the slot free on either side: in a slot 10 wide it
    // runs from 2 to 8.
    const double width = slot.width() * 0.6;
    const double left = slot.center().x() - width / 2;
    // Tested first, so that Range and Strength of an area without a result are not used. The
    // rectangle has no height but keeps its left edge and width, which place the "-.-" text.
    if (!bar.Computed)
        return QRectF(left, Plot.bottom(), width, 0);
    // Outside the limits the value is not known to the curve: a short stub at the edge it lies
    // beyond, so that no height can be read off as a strength.
    const double stub = Plot.height() * Out_Of_Range_Stub_Share;
    if (bar.Range == Strength_Range::Below)
        return QRectF(left, Plot.bottom() - stub, width, stub);
    if (bar.Range == Strength_Range::Above)
        return QRectF(left, Plot.top(), width, stub);
    // Only a strength within the limits gets here. In a plot 240 high, 65 MPa has the share 25 /
    // 60 and gives a bar 100 high.
    const double top = Y_Of(bar.Strength);
    return QRectF(left, top, width, Plot.bottom() - top);
}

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
    // Paired with the restore at the end, so the caller gets its pen, brush, font and hints back.
    // A return added in between would break the pair.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    Paint_Title(painter, box, m, data.Has_Component ? data.Name + QStringLiteral(" 测区换算强度") : QStringLiteral("测区换算强度"));
    const std::vector<Legend_Entry> legend = Component_Legend(data);
    Paint_Legend(painter, box, m, legend);

    // Grid and strength axis, every 10 MPa.
    painter.setFont(m.Small);
    // Whole tens are exact in a double, so the last pass does reach 100 and seven lines are drawn.
    for (double mpa = Component_Axis_Low_Mpa; mpa <= Component_Axis_High_Mpa; mpa += 10) {
        const double y = frame.Y_Of(mpa);
        painter.setPen(Pen(QColor(0xDD, 0xDD, 0xDD), m.Line_Width));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(target.left(), y - m.Line_Height / 2, plot.left() - target.left() - m.Unit * 0.3, m.Line_Height),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(int(mpa)));
    }
    Paint_Axis_Unit(painter, box, m, QStringLiteral("MPa"));

    if (!data.Has_Component || data.Bars.empty()) {
        Paint_Message(painter, plot, m, data.Has_Component ? QStringLiteral("无测区数据") : QStringLiteral("未选择构件"));
    } else {
        // Area numbers under the bars, thinned out where they would crowd each other.
        const double slot_width = frame.Slot(0).width();
        // Two digits stand for the usual area number, and the factor adds the gap between
        // neighbours.
        const double label_width = m.Width_Of(QStringLiteral("50")) * 1.6;
        int step = 1;
        // Takes the first step whose labels have room, or 50 if none has. With slots 6 wide and
        // labels of 20, steps 1 and 2 give 6 and 12, and step 5 gives 30 and is kept.
        for (int candidate : {1, 2, 5, 10, 25, 50})
            if ((step = candidate) * slot_width >= label_width)
                break;
        for (int i = 0; i < frame.Bar_Count; ++i) {
            const Area_Bar& bar = data.Bars[i];
            const QRectF rect = frame.Bar(i, bar);
            // In a slot narrower than this text the words are left out and only the mark remains.
            const bool named = slot_width >= m.Width_Of(QStringLiteral(">90.0"));
            if (!bar.Computed) {
                // Never evaluated: no bar, only the panel's "-.-" at the foot of the slot.
                if (named) {
                    painter.setPen(Out_Of_Range_Text);
                    painter.drawText(QRectF(rect.left(), plot.bottom() - m.Line_Height * 1.1, rect.width(), m.Line_Height),
                                     Qt::AlignCenter, QStringLiteral("-.-"));
                }
            } else if (bar.Range == Strength_Range::Within) {
                painter.fillRect(rect, Chart_Colors::Bar);
            } else {
                Paint_Out_Of_Range(painter, rect, m);
                // Named beside the stub, on the side of the plot's inside.
                if (named) {
                    const bool below = bar.Range == Strength_Range::Below;
                    // The label is as wide as the slot, 0.6 for the bar plus 0.2 on either side,
                    // so labels of neighbouring areas do not overlap.
                    const QRectF label(rect.left() - slot_width * 0.2,
                                       below ? rect.top() - m.Line_Height * 1.05 : rect.bottom() + m.Line_Height * 0.05,
                                       rect.width() + slot_width * 0.4, m.Line_Height);
                    painter.setPen(Out_Of_Range_Text);
                    painter.drawText(label, Qt::AlignCenter, below ? QStringLiteral("<60.1") : QStringLiteral(">90.0"));
                }
            }
            // Step 5 labels 1, 5, 10 and so on. With step 2 the first area stays without a number,
            // since 1 would stand right beside 2.
            if ((i + 1) % step == 0 || (i == 0 && step >= 5)) {
                painter.setPen(Qt::black);
                // Three slots wide and centred on the area's own, so a number wider than one slot
                // still fits.
                painter.drawText(QRectF(frame.Slot(i).left() - slot_width, box.Labels.top(), 3 * slot_width, box.Labels.height()),
                                 Qt::AlignHCenter | Qt::AlignVCenter, QString::number(i + 1));
            }
        }
        // Whiskers: the strengths of the lowest and highest kept reading of each area; none for an
        // area outside the curve's range, whose readings give no strength to draw.
        painter.setPen(Pen(Chart_Colors::Whisker, m.Line_Width * 1.5));
        // A second pass, so that the whiskers lie on top of the bars.
        for (int i = 0; i < frame.Bar_Count; ++i) {
            const Area_Bar& bar = data.Bars[i];
            if (!bar.Computed || bar.Range != Strength_Range::Within)
                continue;
            const double x = frame.Slot(i).center().x();
            const double low = frame.Y_Of(bar.Whisker_Low), high = frame.Y_Of(bar.Whisker_High);
            // The cap reaches this far to either side, so it spans at most half the bar's width.
            const double cap = std::min(frame.Bar(i, bar).width() * 0.25, m.Unit * 0.5);
            painter.drawLine(QPointF(x, low), QPointF(x, high));
            painter.drawLine(QPointF(x - cap, low), QPointF(x + cap, low));
            painter.drawLine(QPointF(x - cap, high), QPointF(x + cap, high));
        }
    }

    // The limit lines with their values in the right margin, then the component's results.
    for (double limit : {Strength_Lower_Limit, Strength_Upper_Limit}) {
        // Drawn for an empty chart too. 60.1 lies at 20.1 / 60 = 0.335 of the plot's height.
        const double y = frame.Y_Of(limit);
        Paint_Level(painter, plot, y, Chart_Colors::Limit, m.Line_Width * 1.5);
        painter.setPen(Chart_Colors::Limit);
        painter.setFont(m.Small);
        painter.drawText(QRectF(plot.right() + m.Unit * 0.2, y - m.Line_Height / 2, target.right() - plot.right(), m.Line_Height),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(limit, 'f', 1));
    }
    // Without a mean there is no line, though the legend still has its entry. A mean off the axis
    // is drawn on the plot's edge.
    if (data.Mean)
        Paint_Level(painter, plot, frame.Y_Of(*data.Mean), Chart_Colors::Mean, m.Line_Width * 1.5);
    if (data.Estimate)
        Paint_Level(painter, plot, frame.Y_Of(*data.Estimate), Chart_Colors::Estimate, m.Line_Width * 1.5);

    painter.setPen(Pen(Qt::black, m.Line_Width));
    // With a brush set, the closing rectangle would fill the plot and cover the chart.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.setFont(m.Small);
    painter.drawText(box.Caption, Qt::AlignCenter, QStringLiteral("测区"));
    painter.restore();
}
