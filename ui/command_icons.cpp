// The command icons, drawn here as small SVG pictures on a 32 x 32 grid, each size rendered once
// and only when first shown.
#include "ui/command_icons.h"

#include <QByteArray>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <array>

namespace {

// Shared pieces.
#define DOC "<path d='M8 3h11l6 6v20H8z' fill='#fff' stroke='#4a5563' stroke-width='1.5'/><path d='M19 3v6h6' fill='#e5e7eb' stroke='#4a5563' stroke-width='1.5'/>"
#define PRINTER "<rect x='8' y='4' width='16' height='9' fill='#fff' stroke='#4a5563' stroke-width='1.5'/><rect x='3' y='12' width='26' height='11' rx='2' fill='#6b7280' stroke='#374151' stroke-width='1.5'/><rect x='8' y='19' width='16' height='9' fill='#fff' stroke='#4a5563' stroke-width='1.5'/><circle cx='25' cy='16' r='1.3' fill='#86efac'/>"
#define CYLINDER "<ellipse cx='13' cy='8' rx='9' ry='3.5' fill='#d6d3d1' stroke='#57534e' stroke-width='1.5'/><path d='M4 8v16c0 2 4 3.5 9 3.5s9-1.5 9-3.5V8' fill='#a8a29e' stroke='#57534e' stroke-width='1.5'/>"
#define GRID "<rect x='3' y='5' width='20' height='20' fill='#fff' stroke='#1e3a8a' stroke-width='1.5'/><path d='M3 11.7h20M3 18.3h20M9.7 5v20M16.3 5v20' stroke='#60a5fa' stroke-width='1.2'/>"
#define PLUS "<circle cx='24' cy='24' r='7' fill='#16a34a'/><path d='M24 20v8M20 24h8' stroke='#fff' stroke-width='2.4' stroke-linecap='round'/>"
#define MINUS "<circle cx='24' cy='24' r='7' fill='#dc2626'/><path d='M20 24h8' stroke='#fff' stroke-width='2.4' stroke-linecap='round'/>"
#define SPARE "<rect x='6' y='6' width='20' height='20' rx='4' fill='none' stroke='#9ca3af' stroke-width='1.5' stroke-dasharray='3 2'/>"

const std::array<const char*, Command_Icon_Count> Pictures = {
    // 0 open: a folder with its lid raised
    "<path d='M3 8h9l2 3h13v16H3z' fill='#f59e0b' stroke='#92400e' stroke-width='1.5'/>"
    "<path d='M3 27l5-12h22l-5 12z' fill='#fcd34d' stroke='#92400e' stroke-width='1.5'/>",
    // 1 print
    PRINTER "<path d='M11 22h10M11 25h7' stroke='#9ca3af' stroke-width='1.2'/>",
    // 2 print preview: a page under a magnifier
    DOC "<circle cx='15' cy='17' r='6' fill='#dbeafe' stroke='#1d4ed8' stroke-width='2'/><path d='M19.5 21.5l6 6' stroke='#1d4ed8' stroke-width='3' stroke-linecap='round'/>",
    // 3 save: a diskette
    "<path d='M4 4h20l4 4v20H4z' fill='#2563eb' stroke='#1e3a8a' stroke-width='1.5'/>"
    "<rect x='9' y='4' width='13' height='8' fill='#e5e7eb'/><rect x='18' y='5.5' width='2.5' height='5' fill='#1e3a8a'/>"
    "<rect x='8' y='16' width='16' height='12' fill='#fff'/><path d='M11 20h10M11 24h10' stroke='#9ca3af' stroke-width='1.2'/>",
    // 4 import from instrument: a handheld hammer with a display and an arrow out of it
    "<rect x='3' y='3' width='14' height='26' rx='3' fill='#374151' stroke='#111827' stroke-width='1.5'/>"
    "<rect x='6' y='6' width='8' height='6' fill='#a7f3d0'/><circle cx='10' cy='19' r='2' fill='#9ca3af'/><circle cx='10' cy='24.5' r='2' fill='#9ca3af'/>"
    "<path d='M18 16h9M23 11.5l4.5 4.5-4.5 4.5' fill='none' stroke='#16a34a' stroke-width='3' stroke-linecap='round' stroke-linejoin='round'/>",
    // 5 exit: an open door with an arrow leaving
    "<path d='M5 3h14v26H5z' fill='#d1d5db' stroke='#374151' stroke-width='1.5'/><path d='M5 3l9 3v26l-9-3z' fill='#92400e' stroke='#451a03' stroke-width='1.5'/>"
    "<path d='M18 16h11M25 12l4 4-4 4' fill='none' stroke='#dc2626' stroke-width='2.6' stroke-linecap='round' stroke-linejoin='round'/>",
    // 6, 7 spare
    SPARE, SPARE,
    // 8 remove area: a grid with a minus
    GRID MINUS,
    // 9 add area: a grid with a plus
    GRID PLUS,
    // 10 remove component: a concrete column with a minus
    CYLINDER MINUS,
    // 11 add component: a concrete column with a plus
    CYLINDER PLUS,
    // 12 new project: a blank page with a star
    DOC "<path d='M15 13l1.6 3.4 3.7.4-2.8 2.5.8 3.7-3.3-1.9-3.3 1.9.8-3.7-2.8-2.5 3.7-.4z' fill='#f59e0b'/>",
    // 13 calculate: a calculator
    "<rect x='6' y='2' width='20' height='28' rx='2.5' fill='#4b5563' stroke='#1f2937' stroke-width='1.5'/>"
    "<rect x='9' y='5' width='14' height='6' fill='#bbf7d0'/>"
    "<g fill='#f3f4f6'><rect x='9' y='14' width='4' height='3'/><rect x='14' y='14' width='4' height='3'/><rect x='19' y='14' width='4' height='3'/>"
    "<rect x='9' y='19' width='4' height='3'/><rect x='14' y='19' width='4' height='3'/><rect x='9' y='24' width='4' height='3'/><rect x='14' y='24' width='4' height='3'/></g>"
    "<rect x='19' y='19' width='4' height='8' fill='#f97316'/>",
    // 14 spare
    SPARE,
};

constexpr std::array<int, 4> Drawn_Sizes = {16, 24, 32, 48};

QPixmap Draw(const char* picture, int size)
{
    const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>") + picture + "</svg>";
    QSvgRenderer renderer(svg);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return pixmap;
}

// The icons as first drawn: one per picture with all four sizes, and one per picture and size
// holding only that size. For a request of exactly one of the four sizes both give the same
// pixmaps in every mode (the best match of the whole icon is that very size), so a toolbar or a
// menu only ever draws the one size it shows, and only when it is first painted.
struct Drawn_Icons {
    std::array<QIcon, Command_Icon_Count> Whole;
    std::array<std::array<QIcon, Drawn_Sizes.size()>, Command_Icon_Count> Single;
};

Drawn_Icons& Drawn()
{
    static Drawn_Icons icons;
    return icons;
}

const QIcon& Icon_For(int index, const QSize& size, qreal scale)
{
    if (size.width() == size.height() && scale == 1.0)
        for (std::size_t s = 0; s < Drawn_Sizes.size(); ++s)
            if (size.width() == Drawn_Sizes[s]) {
                QIcon& single = Drawn().Single[index][s];
                if (single.isNull())
                    single.addPixmap(Draw(Pictures[index], Drawn_Sizes[s]));
                return single;
            }
    QIcon& whole = Drawn().Whole[index];
    if (whole.isNull())
        for (int drawn : Drawn_Sizes)
            whole.addPixmap(Draw(Pictures[index], drawn));
    return whole;
}

// An icon that draws its picture on first use, at the size asked for.
class Picture_Icon_Engine : public QIconEngine {
public:
    explicit Picture_Icon_Engine(int index) : Index(index) {}

    QIconEngine* clone() const override { return new Picture_Icon_Engine(Index); }
    bool isNull() override { return false; }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : Drawn_Sizes)
                sizes.append(QSize(size, size));
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon_For(Index, size, 1.0).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon_For(Index, size, 1.0).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon_For(Index, size, scale).pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        Icon_For(Index, rect.size(), scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    int Index;
};

}  // namespace

QIcon Command_Icon(int index)
{
    if (index < 0 || index >= Command_Icon_Count)
        return {};
    return QIcon(new Picture_Icon_Engine(index));
}
