#pragma once
// The one renderer of the strength charts. It paints on any QPainter (a widget, an image, an SVG
// generator, a printer, a PDF writer) into a target rectangle given in the painter's units; the
// font's pixel size sets the size of every text and line, so the same call serves the screen
// and a report page laid out in 1/100 mm.
//
// Component chart: one bar per area up the strength axis (40 to 100 MPa), an area outside the
// limits as a hatched marker (up to the 60.1 line, or through the 90.0 line to the top), the
// spread of the area's ten kept readings as a whisker, and lines at 60.1, 90.0, the mean and the
// estimate. Batch chart: a histogram of the areas' strengths, out-of-range areas in a bin at
// either end, lines at the batch mean and estimate.

#include <QColor>
#include <QFont>
#include <QRectF>

#include "charts/chart_data.h"

class QPainter;

// The colours of the parts; tests find the parts in a rendered image by them.
namespace Chart_Colors {
inline const QColor Bar{0x4A, 0x7D, 0xB5};
inline const QColor Out_Of_Range{0xE0, 0x8A, 0x1E};
inline const QColor Limit{0xC8, 0x28, 0x28};
inline const QColor Mean{0x1E, 0x8C, 0x46};
inline const QColor Estimate{0x7B, 0x3F, 0xA8};
inline const QColor Whisker{0x20, 0x20, 0x20};
}  // namespace Chart_Colors

inline constexpr double Component_Axis_Low_Mpa = 40;
inline constexpr double Component_Axis_High_Mpa = 100;
// Height of the stub that marks an area outside the limits, as a share of the plot's height.
inline constexpr double Out_Of_Range_Stub_Share = 0.06;

// Where the component chart puts things, in the painter's units.
struct Component_Chart_Frame {
    QRectF Plot;            // inside the axes
    int Bar_Count = 0;
    double Y_Of(double mpa) const;   // clamped to the plot
    QRectF Slot(int area) const;     // the column of an area (0-based)
    QRectF Bar(int area, const Area_Bar& bar) const;   // its bar or marker
};

// Where the batch chart puts things.
struct Batch_Chart_Frame {
    QRectF Plot;
    double Count_High = 1;   // the top of the count axis
    double X_Of(double mpa) const;   // within 60..90 MPa
    double Y_Of(double count) const;
    QRectF Bin(int bin, int count) const;
    QRectF Below_Bin(int count) const;   // "<60.1"
    QRectF Above_Bin(int count) const;   // ">90.0"
};

Component_Chart_Frame Lay_Out_Component_Chart(const QRectF& target, const QFont& font, const Component_Chart_Data& data);
Batch_Chart_Frame Lay_Out_Batch_Chart(const QRectF& target, const QFont& font, const Batch_Chart_Data& data);

void Paint_Component_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Component_Chart_Data& data);
void Paint_Batch_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Batch_Chart_Data& data);
void Paint_Chart(QPainter& painter, const QRectF& target, const QFont& font, const Chart_Data& data);
