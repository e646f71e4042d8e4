#pragma once
// Charts one above the other as a picture: painted onto any painter, or written out as PNG or
// SVG bytes, through the one renderer (charts/chart_renderer.h). The chart window shows and saves
// this picture.

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <vector>

#include "charts/chart_data.h"

class QPainter;

// Splits target into equal rows, one chart to a row, on a white ground.
void Paint_Chart_Sheet(QPainter& painter, const QRectF& target, const QFont& font, const std::vector<Chart_Data>& charts);

// The picture at size (in pixels; font sizes are pixels at that size). The PNG is drawn at
// twice the size for a sharp print; the SVG keeps the size as its view box.
QByteArray Chart_Png_Bytes(const std::vector<Chart_Data>& charts, const QSize& size, const QFont& font);
QByteArray Chart_Svg_Bytes(const std::vector<Chart_Data>& charts, const QSize& size, const QFont& font);

// Whether this build can write SVG (it needs Qt's SVG module); without it Chart_Svg_Bytes is empty.
bool Chart_Svg_Available();
