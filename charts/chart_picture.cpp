/*
 * Stacks charts in equal rows on white, each inset by a margin, and encodes the same sheet as PNG
 * by painting it through a scaled painter onto an image of twice the size.
 */
#include "charts/chart_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "charts/chart_renderer.h"

void Paint_Chart_Sheet(QPainter& painter, const QRectF& target, const QFont& font, const std::vector<Chart_Data>& charts)
{
    painter.fillRect(target, Qt::white);
    if (charts.empty())
        return;
    // A font set in points reports a pixel size of -1, which gives the minimum margin of 4.
    const double margin = std::max(4.0, font.pixelSize() * 0.6);
    const double height = target.height() / double(charts.size());
    for (size_t i = 0; i < charts.size(); ++i) {
        const QRectF row(target.left(), target.top() + i * height, target.width(), height);
        Paint_Chart(painter, row.adjusted(margin, margin, -margin, -margin), font, charts[i]);
    }
}

QByteArray Chart_Png_Bytes(const std::vector<Chart_Data>& charts, const QSize& size, const QFont& font)
{
    constexpr int Scale = 2;
    QImage image(size * Scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.scale(Scale, Scale);
        Paint_Chart_Sheet(painter, QRectF(QPointF(0, 0), size), font, charts);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
