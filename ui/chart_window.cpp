// The strength chart window and the command that shows it.
#include "ui/chart_window.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/chart_picture.h"
#include "dialogs/dialog_service.h"
#include "safe_write/safe_write.h"
#include "ui/file_names.h"
#include "ui/main_form.h"

namespace {

// The window's size where the screen has room for it.
constexpr int Preferred_Width = 760;
constexpr int Preferred_Height = 860;

// PNG always; SVG where the toolkit can write it.
QString Picture_Filter()
{
    const QString png = QStringLiteral("PNG 图片(*.png)|*.png");
    return Chart_Svg_Available() ? png + QStringLiteral("|SVG 图片(*.svg)|*.svg") : png;
}

// The canvas paints the window's charts through the same sheet as the saved picture.
class Chart_Canvas : public QWidget {
public:
    explicit Chart_Canvas(const TChart_Window& window) : QWidget(const_cast<TChart_Window*>(&window)), Window(window)
    {
        setObjectName(QStringLiteral("Chart_Canvas"));
        setMinimumSize(400, 420);   // room for both charts on a 1366 x 768 screen
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Paint_Chart_Sheet(painter, QRectF(rect()), Window.Chart_Font(), Window.Charts());
    }

private:
    const TChart_Window& Window;
};

}  // namespace

TChart_Window::TChart_Window(TMain_Form& main_form) : QWidget(&main_form, Qt::Window), Main_Form(main_form)
{
    setObjectName(QStringLiteral("Chart_Window"));
    setWindowTitle(QStringLiteral("强度图表"));
    // Closing the main window ends the program even while the charts are open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(Preferred_Width, Preferred_Height);

    Canvas_ = new Chart_Canvas(*this);
    Save_Chart_Btn = new QPushButton(QStringLiteral("保存图片..."), this);
    Save_Chart_Btn->setObjectName(QStringLiteral("Save_Chart_Btn"));
    connect(Save_Chart_Btn, &QPushButton::clicked, this, Guarded([this] { Save_Chart_BtnClick(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Save_Chart_Btn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Canvas_, 1);
    layout->addLayout(buttons);

    Refresh_Timer = new QTimer(this);
    Refresh_Timer->setSingleShot(true);
    Refresh_Timer->setInterval(0);
    connect(Refresh_Timer, &QTimer::timeout, this, Guarded([this] { Refresh(); }));

    // What the charts show changes only through the component list (current row, check boxes,
    // rows) and the areas grid (readings, results, rows), so these notifications are enough.
    const auto schedule = [this](auto&&...) { Schedule_Refresh(); };
    QTreeWidget* list = Main_Form.Component_List;
    connect(list, &QTreeWidget::itemSelectionChanged, this, schedule);
    connect(list, &QTreeWidget::itemChanged, this, schedule);
    QTableWidget* grid = Main_Form.Areas_Grid;
    connect(grid, &QTableWidget::itemChanged, this, schedule);
    for (QAbstractItemModel* model : {list->model(), grid->model()}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, schedule);
        connect(model, &QAbstractItemModel::modelReset, this, schedule);
    }
    connect(Main_Form.Component_Name, &QLineEdit::textChanged, this, schedule);
}

QFont TChart_Window::Chart_Font() const
{
    QFont chart_font = font();
    chart_font.setPixelSize(13);
    return chart_font;
}

void TChart_Window::Schedule_Refresh()
{
    if (isVisible())
        Refresh_Timer->start();
}

void TChart_Window::Refresh()
{
    if (Main_Form.Closing)
        return;
    Charts_ = {Component_Chart_Of(Main_Form.Current_Component()), Batch_Chart_Of(Main_Form.Project())};
    Canvas_->update();
}

void TChart_Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void TChart_Window::Show_Beside_Main_Window()
{
    if (!Placed) {
        // To the right of the main window where the screen has room, else at the screen's right edge.
        const QRect main = Main_Form.frameGeometry();
        const QScreen* screen = Main_Form.screen();
        const QRect room = screen ? screen->availableGeometry() : main;
        // No taller or wider than the screen leaves room for, title bar and frame included, so
        // that the save button is always in sight.
        constexpr int Frame_Allowance = 40;
        resize(std::max(minimumSizeHint().width(), std::min(Preferred_Width, room.width() - Frame_Allowance)),
               std::max(minimumSizeHint().height(), std::min(Preferred_Height, room.height() - Frame_Allowance)));
        // Before its first showing the window has no frame yet: the allowance stands in for it.
        const QSize frame = frameGeometry().size() - size();
        const int frame_width = std::max(frame.width(), Frame_Allowance / 4);
        const int frame_height = std::max(frame.height(), Frame_Allowance);
        const int x = std::max(room.left(), std::min(main.right() + 8, room.right() - width() - frame_width));
        const int y = std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() - height() - frame_height));
        move(x, y);
        Placed = true;
    }
    show();
    raise();
    activateWindow();
}

void TChart_Window::Save_Chart_BtnClick()
{
    const std::optional<QString> chosen = Dialogs().Save_File(this, Picture_Filter());
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    const bool svg = Chart_Svg_Available() && path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    if (!svg && !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    Refresh();
    const QByteArray bytes = svg ? Chart_Svg_Bytes(Charts_, Canvas_->size(), Chart_Font())
                                 : Chart_Png_Bytes(Charts_, Canvas_->size(), Chart_Font());
    if (bytes.isEmpty() || !safe_write::Write_File(To_Path(path),
                                                   std::string_view(bytes.constData(), size_t(bytes.size()))))
        Dialogs().Message(QStringLiteral("无法保存图片 \"%1\"").arg(path));
}

void TMain_Form::Chart_ActExecute(QObject*)
{
    if (!Chart_Window)
        Chart_Window = new TChart_Window(*this);
    Chart_Window->Show_Beside_Main_Window();
}
