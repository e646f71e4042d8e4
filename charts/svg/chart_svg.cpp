// SVG pictures of charts, through Qt's SVG module.
#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "charts/chart_picture.h"

bool Chart_Svg_Available()
{
    return true;
}

QByteArray Chart_Svg_Bytes(const std::vector<Chart_Data>& charts, const QSize& size, const QFont& font)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // The view box equals the size, so one painter unit is one pixel.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);   // the size is in screen pixels
    generator.setTitle(QStringLiteral("强度图表"));
    {
        // The painter has to be destroyed before the bytes are returned: ending the painting is
        // what makes the generator write out the finished document. Hence the inner block.
        QPainter painter(&generator);
        Paint_Chart_Sheet(painter, QRectF(QPointF(0, 0), size), font, charts);
    }
    return bytes;
}
