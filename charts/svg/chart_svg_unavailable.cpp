// Where Qt's SVG module is not part of the toolkit (the Windows build), charts are saved as PNG
// only.
#include "charts/chart_picture.h"

bool Chart_Svg_Available()
{
    return false;
}

QByteArray Chart_Svg_Bytes(const std::vector<Chart_Data>&, const QSize&, const QFont&)
{
    return {};
}
