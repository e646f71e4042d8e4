// The about dialog. The banner is painted here; the contact block holds neutral placeholder
// lines that a distributor replaces with its own details.
#include "ui/about_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_service.h"

namespace {

// Paints in fixed pixel coordinates, so the 495 by 78 here must stay equal to the label size set
// in the constructor. Needs a live QApplication, as QPixmap does.
QPixmap Banner()
{
    QPixmap pixmap(495, 78);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 495, 78);
    sky.setColorAt(0, QColor(0x1e, 0x3a, 0x8a));
    sky.setColorAt(1, QColor(0x0e, 0x74, 0x90));
    // A new QPixmap has undefined content; this fill covers every pixel before anything is drawn
    // over it.
    painter.fillRect(pixmap.rect(), sky);

    // A row of concrete blocks along the bottom edge.
    painter.setPen(QPen(QColor(0x57, 0x53, 0x4e), 1));
    painter.setBrush(QColor(0xd6, 0xd3, 0xd1));
    // Blocks 44 wide with gaps of 3 start at 252, 299, 346, 393 and 440; the last ends at 484, and
    // one at 487 would pass the limit.
    for (int x = 252; x + 44 <= 487; x += 47)
        painter.drawRect(x, 56, 44, 18);

    // The rebound hammer pressed against the top block, with its rebound marks.
    QPainterPath hammer;
    // The body and the two rectangles below share the centre line y = 28 (18 + 20/2, 24 + 8/2, 23
    // + 10/2), so move them together.
    hammer.addRoundedRect(QRectF(300, 18, 120, 20), 8, 8);
    painter.setBrush(QColor(0xf3, 0xf4, 0xf6));
    painter.setPen(QPen(QColor(0x11, 0x18, 0x27), 1.5));
    painter.drawPath(hammer);
    painter.drawRect(QRectF(420, 24, 26, 8));
    painter.setBrush(QColor(0xa7, 0xf3, 0xd0));
    painter.drawRect(QRectF(318, 23, 30, 10));
    painter.setPen(QPen(QColor(0xfb, 0xbf, 0x24), 2));
    // Angles are in sixteenths of a degree: 120 degrees from -60, an arc bulging right. Each arc
    // loses 4 in height, and the 2 added to its top keeps it centred on y = 28.
    for (int i = 0; i < 3; ++i)
        painter.drawArc(QRectF(446 + i * 8, 14 + i * 2, 20, 28 - i * 4), -60 * 16, 120 * 16);

    QFont title(QStringLiteral("Noto Sans CJK SC"));
    title.setPixelSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 10, 270, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QM310"));
    QFont subtitle(QStringLiteral("Noto Sans CJK SC"));
    subtitle.setPixelSize(14);
    painter.setFont(subtitle);
    painter.drawText(QRect(18, 44, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("数显回弹仪 · 混凝土强度检测"));
    // Ended by hand so that no painter is active on the pixmap while it is returned.
    painter.end();
    return pixmap;
}

}  // namespace

TAbout_Form::TAbout_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About_Form"));
    setWindowTitle(QStringLiteral("关于..."));
    // 540 less two margins of 10 leaves 520 for the panel; its own margins of 8 leave 504, less
    // the frame, for the 495-pixel banner.
    setFixedSize(540, 317);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("About_Panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    auto* banner = new QLabel(panel);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setPixmap(Banner());
    banner->setFixedSize(495, 78);

    auto* product = new QLabel(QStringLiteral("QM310-数显回弹仪分析软件"), panel);
    product->setObjectName(QStringLiteral("Product_Name"));
    QFont product_font = product->font();
    product_font.setBold(true);
    // Scales the inherited size: the 9 points set by Apply_App_Style become 12.6. A font sized in
    // pixels would report -1 here.
    product_font.setPointSizeF(product_font.pointSizeF() * 1.4);
    product->setFont(product_font);
    auto* version = new QLabel(QStringLiteral("v1.1b"), panel);
    version->setObjectName(QStringLiteral("Version"));
    auto* title_line = new QHBoxLayout;
    title_line->addWidget(product);
    title_line->addWidget(version, 0, Qt::AlignBottom);
    title_line->addStretch(1);

    auto* contact = new QLabel(QStringLiteral("制造商：（由经销商填写）\n"
                                              "地址：（由经销商填写）\n"
                                              "电话：（由经销商填写）    传真：（由经销商填写）\n"
                                              "网址：（由经销商填写）    电子邮件：（由经销商填写）"),
                               panel);
    contact->setObjectName(QStringLiteral("Contact"));
    contact->setWordWrap(true);
    contact->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(8, 8, 8, 8);
    panel_layout->addWidget(banner, 0, Qt::AlignHCenter);
    panel_layout->addLayout(title_line);
    panel_layout->addWidget(contact, 1);

    sButton1 = new QPushButton(QStringLiteral("确定"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    sButton1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addWidget(panel, 1);
    layout->addWidget(sButton1, 0, Qt::AlignHCenter);

    connect(sButton1, &QPushButton::clicked, this, Guarded([this] { sButton1Click(); }));
}

// sButton1 is not deleted here: the dialog is its parent and deletes it with the other child
// widgets.
TAbout_Form::~TAbout_Form() = default;

void TAbout_Form::sButton1Click()
{
    // Hides the dialog with the result Accepted; the object itself lives on and can be shown
    // again.
    accept();
}
