/*
 * Shows a report engine's pages one at a time under a toolbar for printing, turning pages and
 * zooming. Start has the engine produce its records and opens the first page; Stop blanks the view
 * until the next Start. Page turns and zoom changes only set Page or Zoom_Factor and then call
 * Update_Controls, which works out the page view, label, buttons and page size from that state and
 * the engine's page count. The engine is held by plain pointer and may be null, in which case no
 * page is shown.
 */
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/dialog_service.h"
#include "report/engine/report_engine.h"

namespace {

// The page itself: paints one page of the engine at the size the control gives it.
class Page_View : public QWidget {
public:
    Page_View(const Report_Engine* engine, QWidget* parent) : QWidget(parent), Engine(engine) {}
    // Index of the page to paint, set by Update_Controls; -1 leaves a blank white sheet. It stays
    // -1 while the control has no engine, so paintEvent never follows a null Engine.
    int Page = -1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (Page >= 0)
            Engine->Paint_Page(painter, Page, QRectF(rect()));
    }

private:
    const Report_Engine* Engine;
};

}   // namespace

// The widgets are plain pointers because their Qt parents own and delete them.
struct Report_Preview_Control::Parts {
    QToolBar* Tools = nullptr;
    QToolButton* Print_Button = nullptr;
    QToolButton* First = nullptr;
    QToolButton* Previous = nullptr;
    QToolButton* Next = nullptr;
    QToolButton* Last = nullptr;
    QLabel* Page_Label = nullptr;
    QComboBox* Zoom_Box = nullptr;
    QScrollArea* Scroll = nullptr;
    Page_View* View = nullptr;
};

namespace {
QToolButton* Add_Button(QToolBar* bar, const QString& text, const QString& name)
{
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setObjectName(name);
    bar->addWidget(button);
    return button;
}
}   // namespace

Report_Preview_Control::Report_Preview_Control(Report_Engine* engine, QWidget* parent)
    : QWidget(parent), Ui(std::make_unique<Parts>()), Engine(engine)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Ui->Tools = new QToolBar(this);
    Ui->Print_Button = Add_Button(Ui->Tools, QStringLiteral("打印"), QStringLiteral("Preview_Print"));
    Ui->Tools->addSeparator();
    Ui->First = Add_Button(Ui->Tools, QStringLiteral("首页"), QStringLiteral("Preview_First"));
    Ui->Previous = Add_Button(Ui->Tools, QStringLiteral("上一页"), QStringLiteral("Preview_Previous"));
    Ui->Page_Label = new QLabel(Ui->Tools);
    Ui->Page_Label->setObjectName(QStringLiteral("Preview_Page_Label"));
    Ui->Page_Label->setContentsMargins(8, 0, 8, 0);
    Ui->Page_Label->setAlignment(Qt::AlignCenter);
    // Wide enough for four-digit page numbers, so the buttons to the right stay put as the text
    // changes.
    Ui->Page_Label->setMinimumWidth(Ui->Page_Label->fontMetrics().horizontalAdvance(QStringLiteral("第 9999 页 共 9999 页")) + 16);
    Ui->Tools->addWidget(Ui->Page_Label);
    Ui->Next = Add_Button(Ui->Tools, QStringLiteral("下一页"), QStringLiteral("Preview_Next"));
    Ui->Last = Add_Button(Ui->Tools, QStringLiteral("末页"), QStringLiteral("Preview_Last"));
    Ui->Tools->addSeparator();
    Ui->Zoom_Box = new QComboBox(Ui->Tools);
    Ui->Zoom_Box->setObjectName(QStringLiteral("Preview_Zoom"));
    // The item data is the factor given to Set_Zoom; 0 stands for fitting the width.
    Ui->Zoom_Box->addItem(QStringLiteral("适合宽度"), 0.0);
    for (int percent : {50, 75, 100, 125, 150, 200})
        Ui->Zoom_Box->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    Ui->Tools->addWidget(Ui->Zoom_Box);
    layout->addWidget(Ui->Tools);

    Ui->Scroll = new QScrollArea(this);
    Ui->Scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Ui->Scroll->setBackgroundRole(QPalette::Dark);
    Ui->View = new Page_View(Engine, Ui->Scroll);
    Ui->Scroll->setWidget(Ui->View);
    // Update_Controls sizes the page itself; a resizable widget would be stretched to the viewport
    // instead.
    Ui->Scroll->setWidgetResizable(false);
    layout->addWidget(Ui->Scroll, 1);

    connect(Ui->Print_Button, &QToolButton::clicked, this, [this] {
        // A failed print that leaves no error text stays silent.
        if (Engine && Started && !Engine->Print(this, Report_Engine::Records::Keep) && !Engine->Last_Error().isEmpty())
            Dialogs().Message(Engine->Last_Error());
    });
    connect(Ui->First, &QToolButton::clicked, this, [this] { Show_Page(0); });
    // Stepping past either end is harmless: Show_Page clamps the index.
    connect(Ui->Previous, &QToolButton::clicked, this, [this] { Show_Page(Page - 1); });
    connect(Ui->Next, &QToolButton::clicked, this, [this] { Show_Page(Page + 1); });
    connect(Ui->Last, &QToolButton::clicked, this, [this] { Show_Page(Engine ? Engine->Page_Count() - 1 : 0); });
    connect(Ui->Zoom_Box, &QComboBox::activated, this,
            [this](int index) { Set_Zoom(Ui->Zoom_Box->itemData(index).toDouble()); });
    // Has to come last, since it uses the widgets created above.
    Update_Controls();
}

// Defined here, where Parts is complete, as the unique_ptr needs to delete it.
Report_Preview_Control::~Report_Preview_Control() = default;

void Report_Preview_Control::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the fitted width depends on the size of the control; a fixed zoom keeps its page size.
    if (Zoom_Factor <= 0)
        Update_Controls();
}

void Report_Preview_Control::Start()
{
    // A second start before Stop keeps the pages: the records have already been produced and the
    // fetch handler would report the end at once.
    if (Started || !Engine)
        return;
    Engine->Produce_Records();
    // Set after production, so an Update_Controls that runs in the meantime still shows no page.
    Started = true;
    Page = 0;
    Update_Controls();
    // Pages that cannot hold a row are not shown half-made: say why there is nothing to see. A
    // production the user cancelled has no pages either, and nothing to say.
    if (Engine->Has_Template() && !Engine->Fits() && !Engine->Was_Cancelled() && !Engine->Last_Error().isEmpty())
        Dialogs().Message(Engine->Last_Error());
}

void Report_Preview_Control::Stop()
{
    Started = false;
    Update_Controls();
}

void Report_Preview_Control::Show_Page(int page)
{
    if (!Engine || Engine->Page_Count() == 0)
        return;
    Page = std::clamp(page, 0, Engine->Page_Count() - 1);
    Update_Controls();
}

void Report_Preview_Control::Set_Zoom(double factor)
{
    // Zero or less means fit the width and is stored as 0, the value findData looks for; other
    // factors are kept between 10 % and 800 %.
    Zoom_Factor = factor > 0 ? std::clamp(factor, 0.1, 8.0) : 0;
    const int index = Ui->Zoom_Box->findData(Zoom_Factor);
    // This does not emit activated, so Set_Zoom is not entered again.
    if (index >= 0)
        Ui->Zoom_Box->setCurrentIndex(index);
    Update_Controls();
}

void Report_Preview_Control::Update_Controls()
{
    const int pages = Started && Engine ? Engine->Page_Count() : 0;
    Ui->View->Page = pages > 0 ? Page : -1;
    Ui->Page_Label->setText(pages > 0 ? QStringLiteral("第 %1 页 共 %2 页").arg(Page + 1).arg(pages) : QString());
    Ui->First->setEnabled(pages > 0 && Page > 0);
    Ui->Previous->setEnabled(pages > 0 && Page > 0);
    Ui->Next->setEnabled(pages > 0 && Page < pages - 1);
    Ui->Last->setEnabled(pages > 0 && Page < pages - 1);
    Ui->Print_Button->setEnabled(pages > 0);

    // The page at its natural size on this screen, or as wide as the view allows.
    const QSizeF size_mm = Engine ? Engine->Page_Size_Mm() : QSizeF(210, 297);
    const double dots_per_mm = logicalDpiX() / 25.4;
    double scale = Zoom_Factor;
    if (scale <= 0) {
        // Leaves 16 pixels beside the page. With a viewport of 816 pixels the room is 800; A4 at
        // 96 dpi is about 794 pixels wide, so the scale is about 1.008. A viewport too narrow to
        // be useful falls back to natural size, which also keeps the scale positive.
        const int room = Ui->Scroll->viewport()->width() - 16;
        scale = room > 50 ? room / (size_mm.width() * dots_per_mm) : 1.0;
    }
    Ui->View->resize(int(size_mm.width() * dots_per_mm * scale), int(size_mm.height() * dots_per_mm * scale));
    Ui->View->update();
}
