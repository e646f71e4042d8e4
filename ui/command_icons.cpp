// The command icons: small pictures on a 32 x 32 grid (ui/icons), rendered to PNG at each drawn
// size when the program is built, each loaded once and only when first shown.
#include "ui/command_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace {

constexpr std::array<int, 4> Drawn_Sizes = {16, 24, 32, 48};

// The picture of a command at one of the drawn sizes, rendered from ui/icons/command-NN.svg when
// the program was built (the same on every platform, with or without Qt's SVG module).
QPixmap Draw(int index, int size)
{
    return QPixmap(QStringLiteral(":/command-icons/%1-%2.png").arg(index, 2, 10, QLatin1Char('0')).arg(size));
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
                    single.addPixmap(Draw(index, Drawn_Sizes[s]));
                return single;
            }
    QIcon& whole = Drawn().Whole[index];
    if (whole.isNull())
        for (int drawn : Drawn_Sizes)
            whole.addPixmap(Draw(index, drawn));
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
