#pragma once
// Components built in code for the chart tests, evaluated by the engine as the window does, and
// a rendered chart with ways to find its parts by colour.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "charts/chart_renderer.h"
#include "evaluation/strength_engine.h"
#include "model/rebound_project.h"

// Readings of an area around a base value: the kept ten run from base - 2 to base + 2.
inline void Set_Readings(R_Area& area, int base)
{
    static const int offsets[16] = {-9, -8, -7, -2, -2, -1, -1, 0, 0, 0, 1, 1, 2, 2, 8, 9};
    for (int i = 0; i < 16; ++i)
        area.Readings[i] = static_cast<std::uint8_t>(std::clamp(base + offsets[i], 0, 255));
}

// A component with one area per base reading, evaluated as the single evaluation does.
inline R_Component* Add_Component(Rebound_Project& project, const std::vector<int>& bases, bool checked = true)
{
    R_Component* component = project.Add_Component();
    component->Areas_Number = 0;
    for (int base : bases) {
        component->Add_Area();
        Set_Readings(component->Areas[component->Area_Count() - 1], base);
    }
    component->Set_Checked(checked);
    if (component->Area_Count() > 0) {
        component->To_Dev_Record(Eval_Record);
        Eval_Areas = Eval_Record.Areas;
        Eval_Area_Count = Eval_Record.Areas_Number;
        if (!Evaluate_Component())
            component->From_Dev_Record(Eval_Record);
    }
    return component;
}

inline std::vector<int> Bases(int first, int count, int step = 1)
{
    std::vector<int> bases;
    for (int i = 0; i < count; ++i)
        bases.push_back(first + (i * step) % 20);
    return bases;
}

inline QFont Chart_Font()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    return font;
}

inline QRectF Chart_Target() { return QRectF(10, 10, 780, 460); }

inline QImage Render(const std::function<void(QPainter&)>& paint)
{
    QImage image(800, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    // CHART_TEST_OUTPUT=folder keeps the pictures to look at.
    static int counter = 0;
    const QString folder = qEnvironmentVariable("CHART_TEST_OUTPUT");
    if (!folder.isEmpty())
        image.save(QStringLiteral("%1/chart_%2.png").arg(folder).arg(++counter, 3, 10, QLatin1Char('0')));
    return image;
}

// Whether a pixel shows the colour laid over white (by antialiasing or a pale tint) with at least
// the given cover.
inline bool Near(QRgb pixel, const QColor& color, double spread = 0.15, double least_cover = 0.5)
{
    const int pixel_channels[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    const int color_channels[] = {color.red(), color.green(), color.blue()};
    double low = 2, high = -1;
    for (int i = 0; i < 3; ++i) {
        const int room = 255 - color_channels[i];
        if (room < 30) {   // a channel near white says little about the cover; it must stay near
            if (std::abs(pixel_channels[i] - color_channels[i]) > 30)
                return false;
            continue;
        }
        const double cover = double(255 - pixel_channels[i]) / room;
        low = std::min(low, cover);
        high = std::max(high, cover);
    }
    return high >= 0 && low >= least_cover && high - low <= spread && high <= 1 + spread;
}

// The first row from top to bottom in [top, bottom] where column x shows the colour.
inline std::optional<int> First_Row(const QImage& image, int x, double top, double bottom, const QColor& color,
                                    double least_cover = 0.5)
{
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(image.height() - 1, int(std::ceil(bottom))); ++y)
        if (Near(image.pixel(x, y), color, 0.15, least_cover))
            return y;
    return std::nullopt;
}

// The centres of the runs of positions in [first, last] where on(position) holds.
inline std::vector<double> Runs(int first, int last, const std::function<bool(int)>& on)
{
    std::vector<double> centres;
    int start = -1;
    for (int position = first; position <= last + 1; ++position) {
        const bool here = position <= last && on(position);
        if (here && start < 0)
            start = position;
        if (!here && start >= 0) {
            centres.push_back((start + position - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// Every row in [top, bottom] where column x shows the colour, as the centres of runs.
inline std::vector<double> Line_Rows(const QImage& image, int x, double top, double bottom, const QColor& color)
{
    return Runs(std::max(0, int(top)), std::min(image.height() - 1, int(bottom)),
                [&](int y) { return Near(image.pixel(x, y), color); });
}

// Every column in [left, right] where row y shows the colour, as the centres of runs.
inline std::vector<double> Line_Columns(const QImage& image, int y, double left, double right, const QColor& color)
{
    return Runs(std::max(0, int(left)), std::min(image.width() - 1, int(right)),
                [&](int x) { return Near(image.pixel(x, y), color); });
}

// Whether any pixel of the rectangle shows the colour.
inline bool Shows(const QImage& image, const QRectF& rect, const QColor& color)
{
    for (int y = int(rect.top()); y <= int(rect.bottom()); ++y)
        for (int x = int(rect.left()); x <= int(rect.right()); ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && Near(image.pixel(x, y), color, 0.1))
                return true;
    return false;
}
