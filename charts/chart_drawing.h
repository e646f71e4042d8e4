#pragma once
// The pieces the two charts are drawn from: sizes taken from the chart's font, the split of a
// chart's area into title, legend, plot and labels, and the small drawing steps both share.
// Used only inside charts/.

#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace Chart_Drawing {

enum class Sample { Line, Hatch, None };

struct Legend_Entry {
    Sample Kind;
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
        Line_Height = QFontMetricsF(Small).height();
        Title_Height = QFontMetricsF(Title).height() * 1.2;
    }
    double Width_Of(const QString& text) const { return QFontMetricsF(Small).horizontalAdvance(text); }

    QFont Text, Title, Small;
    double Unit, Line_Width, Line_Height, Title_Height;
};

// The parts of a chart's area from top to bottom: title, legend lines, plot, two label lines.
struct Chart_Box {
    QRectF Title, Legend, Plot, Labels, Caption;
    std::vector<std::vector<int>> Legend_Lines;   // entries of each legend line
};

// Lays the parts out in target: the legend wraps onto as many lines as it needs; the plot keeps
// the margins for the axis labels at its left and right.
Chart_Box Lay_Out_Box(const QRectF& target, const Chart_Metrics& m, const std::vector<Legend_Entry>& legend,
                      double left_margin, double right_margin);

QPen Pen(const QColor& color, double width);
void Paint_Legend(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const std::vector<Legend_Entry>& legend);
void Paint_Title(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const QString& title);
// The unit of the vertical axis, above its top label.
void Paint_Axis_Unit(QPainter& painter, const Chart_Box& box, const Chart_Metrics& m, const QString& unit);
// A text in the middle of the plot where there is nothing to draw.
void Paint_Message(QPainter& painter, const QRectF& plot, const Chart_Metrics& m, const QString& text);
// A marker for what lies outside the limits: a pale, hatched box with a firm outline.
void Paint_Out_Of_Range(QPainter& painter, const QRectF& rect, const Chart_Metrics& m);
inline const QColor Out_Of_Range_Text{0x8A, 0x4B, 0x00};
// A horizontal value line across the plot.
void Paint_Level(QPainter& painter, const QRectF& plot, double y, const QColor& color, double width);
// A value of the legend with its unit; no value (no component) shows as the panel's "-.-".
QString Mpa(const QString& text);

}  // namespace Chart_Drawing
