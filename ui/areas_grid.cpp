// The areas grid: one row per test area of the current component, with its number, 16 readings,
// mean rebound and strength. Readings are typed as two-digit numbers; each accepted entry is
// stored in the component at once and the cursor moves on to the next reading.
#include "ui/main_form.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <charconv>
#include <optional>

#include "dialogs/dialog_service.h"
#include "evaluation/strength_display.h"
#include "ui/areas_grid_view.h"
#include "ui/undo/project_history.h"

namespace {

// Paints the corner above the number column like a title cell; Qt's corner button has no text
// of its own on screen.
class Corner_Title_Painter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* corner = qobject_cast<QAbstractButton*>(watched);
        if (!corner || event->type() != QEvent::Paint)
            return false;
        QPainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        corner->style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, corner);
        painter.setPen(corner->palette().color(QPalette::ButtonText));
        Areas_GridDrawCell(painter, 0, 0, option.rect, corner->text());
        return true;
    }
};

// A signed 32-bit decimal number with an optional sign and nothing else; none otherwise.
std::optional<std::int32_t> To_Int32(const QString& text)
{
    const std::string digits = text.toStdString();
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (first != last && *first == '+')
        ++first;   // from_chars takes a minus sign only
    if (first == last || *first == '+' || (first != digits.data() && *first == '-'))
        return std::nullopt;   // one sign at most
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

QString Reading_Text(std::uint8_t reading)
{
    return QString::number(reading);
}

// "%.1f" as the C library rounds it, like every other figure on screen.
QString Mean_Text(float mean)
{
    return QString::fromStdString(Format_Fixed(mean, 1));
}

}  // namespace

void TMain_Form::Build_Areas_Grid()
{
    Areas_Grid = new QTableWidget(this);
    Areas_Grid->setObjectName(QStringLiteral("Areas_Grid"));
    Areas_Grid->setHorizontalHeader(new Areas_Grid_Header(Qt::Horizontal, Areas_Grid));
    Areas_Grid->setVerticalHeader(new Areas_Grid_Header(Qt::Vertical, Areas_Grid));
    Areas_Grid->setColumnCount(Areas_Grid_Columns - 1);
    Areas_Grid->setRowCount(1);
    // The one row shown before any component is blank, number included, like that of a
    // component without areas.
    Areas_Grid->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));

    // The title row, written once for the whole run.
    QStringList titles;
    for (int column = 1; column < Areas_Grid_Columns; ++column)
        titles << QString::fromUtf8(Areas_Grid_Titles[column]);
    Areas_Grid->setHorizontalHeaderLabels(titles);
    if (auto* corner = Areas_Grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->setText(QString::fromUtf8(Areas_Grid_Titles[0]));
        corner->installEventFilter(new Corner_Title_Painter(corner));
    }

    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(12);
    Areas_Grid->setFont(font);

    QHeaderView* titles_header = Areas_Grid->horizontalHeader();
    titles_header->setSectionResizeMode(QHeaderView::Fixed);
    titles_header->setMinimumSectionSize(10);
    for (int column = 1; column < Areas_Grid_Columns; ++column)
        Areas_Grid->setColumnWidth(column - 1, Areas_Grid_Widths[column]);
    QHeaderView* numbers_header = Areas_Grid->verticalHeader();
    numbers_header->setFixedWidth(Areas_Grid_Widths[0]);
    numbers_header->setMinimumSectionSize(8);
    numbers_header->setDefaultSectionSize(Areas_Grid_Row_Height);
    numbers_header->setSectionResizeMode(QHeaderView::Interactive);

    Areas_Grid->setShowGrid(true);
    Areas_Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Areas_Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Areas_Grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    Areas_Grid->setWordWrap(false);
    Areas_Grid->setItemDelegate(new Areas_Grid_Delegate(
        [this](int row, int column, const QString& text) {
            Run_Guarded([this, row, column, text] { Areas_GridSetEditText(column + 1, row + 1, text); });
        },
        Areas_Grid,
        [this](int row, int column, int key) {
            bool handled = true;
            Run_Guarded([this, row, column, key, &handled] { handled = Areas_GridKey(column + 1, row + 1, key); });
            return handled;
        }));

    connect(Areas_Grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        Run_Guarded([this, row, column] {
            bool can_select = true;
            Areas_GridSelectCell(column + 1, row + 1, can_select);
        });
    });
}

// Writes a cell's text, and the open editor's when the cell is being edited, so that a text the
// program puts back replaces what was typed at once.
static void Set_Grid_Cell(QTableWidget& grid, int ACol, int ARow, const QString& text)
{
    const int row = ARow - 1;
    const int column = ACol - 1;
    if (QTableWidgetItem* item = grid.item(row, column))
        item->setText(text);
    else
        grid.setItem(row, column, new QTableWidgetItem(text));
    if (auto* delegate = dynamic_cast<Areas_Grid_Delegate*>(grid.itemDelegate()))
        if (QLineEdit* editor = delegate->Editor_At(row, column); editor && editor->text() != text)
            editor->setText(text);
}

void TMain_Form::Show_Component_Areas(const R_Component* component)
{
    if (!component)
        return;
    Offered_Row_ = -1;
    const int count = static_cast<int>(std::min<unsigned>(component->Area_Count(), Max_Areas));
    Areas_Grid->setRowCount(std::max(count, 1));

    for (int slot = 0; slot < count; ++slot) {
        const R_Area& area = component->Areas[slot];
        const int row = slot + 1;
        Areas_Grid->setVerticalHeaderItem(slot, new QTableWidgetItem(QString::number(row)));
        for (int reading = 0; reading < Readings_Per_Area; ++reading)
            Set_Grid_Cell(*Areas_Grid, reading + 1, row, Reading_Text(area.Readings[reading]));
        Set_Grid_Cell(*Areas_Grid, 17, row, Mean_Text(area.Rebound_Avg));
        Set_Grid_Cell(*Areas_Grid, 18, row, QString::fromStdString(Format_Strength(area.Strength, false)));
    }
    if (count == 0) {
        Areas_Grid->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
        for (int column = 1; column < Areas_Grid_Columns; ++column)
            Set_Grid_Cell(*Areas_Grid, column, 1, QString());
    }
}

void TMain_Form::Areas_GridSelectCell(int, int, bool& CanSelect)
{
    CanSelect = true;   // every cell may become current; no cell means a selected area
}

void TMain_Form::Areas_GridSetEditText(int ACol, int ARow, const QString& Value)
{
    const int c = ACol - 1;   // reading index
    const int r = ARow - 1;   // area slot
    R_Component* component = Current_Component();
    if (!component || Value.isEmpty())
        return;
    if (c < 0 || r < 0 || r >= Max_Areas)
        return;
    if (c >= Readings_Per_Area) {
        Show_Component_Areas(component);   // the results are not typed in
        return;
    }

    const auto step = History_->Change_Component(Current_Component_Position(), Step::Reading);
    const bool forced = Value.endsWith(QLatin1Char('n')) || Value.endsWith(QLatin1Char('N'));
    const std::optional<std::int32_t> number = To_Int32(forced ? Value.chopped(1) : Value);
    std::uint8_t& reading = component->Areas[r].Readings[c];
    if (!number) {
        Trace("Areas grid data 2 int convert error.");
        Set_Grid_Cell(*Areas_Grid, ACol, ARow, Reading_Text(reading));
        // The restored reading is selected, so the next digits typed replace it rather than
        // being appended to it.
        if (auto* delegate = dynamic_cast<Areas_Grid_Delegate*>(Areas_Grid->itemDelegate()))
            if (QLineEdit* editor = delegate->Editor_At(r, c))
                editor->selectAll();
        return;
    }

    const auto b = static_cast<std::uint8_t>(*number);   // a reading is one byte: modulo 256
    if (!(b > 9 && b < 99) && !forced)
        return;   // e.g. a first digit: wait for the second
    if (r == Offered_Row_) {
        // The first reading of the offered row makes it the component's next area.
        if (static_cast<unsigned>(r) != component->Area_Count() || !component->Add_Area())
            return;
        Show_Component_Areas(component);
        if (Areas_Number != nullptr)
            Areas_Number->setText(QString::number(component->Area_Count()));
    }
    Set_Grid_Cell(*Areas_Grid, ACol, ARow, Reading_Text(b));
    reading = b;
    if (c < Readings_Per_Area - 1)
        Areas_Grid->setCurrentCell(r, c + 1);
    else if (r + 2 < Areas_Grid->rowCount() + 1)
        Areas_Grid->setCurrentCell(r + 1, 0);
    else
        Offer_Next_Area();   // past the last reading of the last area
}
