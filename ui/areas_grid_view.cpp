/*
 * Draws the grid's titles and cells, supplies the in-place editor and translates between table
 * cells and screen cells. Headers and delegate both prepare the painter and leave the text to one
 * drawing function, so they look alike. The delegate records the editor it created last together
 * with its cell. Key handling and the editor lookup both depend on that pair, while typed text
 * leaves through the report callback given at construction.
 */
#include "ui/areas_grid_view.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

// Entry 0 belongs to the corner, the rest to the horizontal header. The line break in the last two
// is where drawing splits them.
const std::array<const char*, Areas_Grid_Columns> Areas_Grid_Titles = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
    "平均\n回弹", "换算\n强度"};

const std::array<int, Areas_Grid_Columns> Areas_Grid_Widths = {
    40, 32, 30, 31, 31, 31, 31, 31, 32, 32, 31, 32, 32, 32, 31, 33, 32, 40, 40};

void Areas_GridDrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect, const QString& text)
{
    // Title sections arrive without a brush, so the background the style has just painted stays
    // visible.
    if (painter.brush().style() != Qt::NoBrush)
        painter.fillRect(rect, painter.brush());
    if (ARow == 0 && ACol >= 17) {
        // Lines are stacked one font size apart rather than by the font's line spacing, which
        // for CJK faces is so generous that two lines would not fit a 30-pixel title row.
        const QFontMetrics metrics(painter.font());
        // pixelSize() is -1 for a font sized in points; the line height then serves as the step.
        const int step = painter.font().pixelSize() > 0 ? painter.font().pixelSize() + 1 : metrics.height();
        // drawText takes a baseline here, not a top edge. With a 12-pixel font the step is 13 and
        // the baselines lie 13 and 26 pixels below the top, inside a 30-pixel row.
        int baseline = rect.top() + 2 + (step * 9) / 10;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const int left = rect.left() + (rect.width() - metrics.horizontalAdvance(line)) / 2;
            painter.drawText(QPoint(left, baseline), line);
            baseline += step;
        }
    } else
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// --- Headers ------------------------------------------------------------------------------------

Areas_Grid_Header::Areas_Grid_Header(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
}

QSize Areas_Grid_Header::sizeHint() const
{
    // The title row is as high as an area row, the number column as wide as its title says.
    QSize size = QHeaderView::sizeHint();
    // Only the size across the header is replaced; the length along it stays as Qt computes it.
    if (orientation() == Qt::Horizontal)
        size.setHeight(Areas_Grid_Row_Height);
    else
        size.setWidth(Areas_Grid_Widths[0]);
    return size;
}

void Areas_Grid_Header::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The style paints the title background and border; the text is drawn like every cell's.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    painter->save();
    // CE_HeaderSection draws no label, so the text is not painted twice.
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const bool titles = orientation() == Qt::Horizontal;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(palette().color(QPalette::ButtonText));
    // Sections count from 0, screen cells from 1: horizontal section 16 becomes column 17 of row
    // 0, the first two-line title.
    Areas_GridDrawCell(*painter, titles ? logicalIndex + 1 : 0, titles ? 0 : logicalIndex + 1, rect, text);
    painter->restore();
}

// --- Cells --------------------------------------------------------------------------------------

Areas_Grid_Delegate::Areas_Grid_Delegate(Edit_Report report, QObject* parent, Key_Handler keys)
    : QStyledItemDelegate(parent), Report(std::move(report)), Keys(std::move(keys))
{
}

bool Areas_Grid_Delegate::eventFilter(QObject* watched, QEvent* event)
{
    // The index turns invalid if its row is removed while the editor is open; the handler is then
    // left out.
    if (event->type() == QEvent::KeyPress && Keys && watched == Open_Editor.data() && Open_Index.isValid()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
        case Qt::Key_Down: case Qt::Key_Tab: case Qt::Key_Backtab:
            // Shift is let through for Shift+Tab and the keypad flag for the keypad's Enter. With
            // Ctrl, Alt or Meta the key goes to Qt's own handling.
            if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
                break;
            // The handler may close this editor; the cell is taken before.
            if (Keys(Open_Index.row(), Open_Index.column(), key->key()))
                return true;
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QWidget* Areas_Grid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    // textEdited, not textChanged: the text the view places into the editor when editing begins
    // and the texts the program writes into the cell are not entries.
    const QPersistentModelIndex cell(index);
    // The editor is the connection's context, so the connection ends with it. The persistent index
    // keeps naming the same cell when rows are inserted above it.
    connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString& text) {
        if (cell.isValid() && Report)
            Report(cell.row(), cell.column(), text);
    });
    // Both members are mutable because Qt declares createEditor const. The pointer becomes null by
    // itself once the editor is destroyed.
    Open_Editor = editor;
    Open_Index = cell;
    return editor;
}

QLineEdit* Areas_Grid_Delegate::Editor_At(int row, int column) const
{
    if (!Open_Editor || !Open_Index.isValid() || Open_Index.row() != row || Open_Index.column() != column)
        return nullptr;
    return Open_Editor.data();
}

void Areas_Grid_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option passed in is const, so a copy receives the cell's text, font and palette.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The focused cell is drawn as selected.
    const bool marked = cell.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QPalette::ColorGroup group = cell.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->save();
    // The base class's paint is not called, so this brush is the cell's only background.
    painter->setBrush(marked ? cell.palette.brush(group, QPalette::Highlight) : cell.palette.brush(group, QPalette::Base));
    painter->setPen(cell.palette.color(group, marked ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(cell.font);
    // The row passed is at least 1, so result cells in columns 17 and 18 take the single-line
    // branch.
    Areas_GridDrawCell(*painter, index.column() + 1, index.row() + 1, cell.rect, cell.text);
    painter->restore();
}

// --- Access in screen coordinates ---------------------------------------------------------------

QString Areas_Grid_Text(const QTableWidget& grid, int ACol, int ARow)
{
    // Tested before the row 0 branch, which would answer an empty text for column 0.
    if (ARow == 0 && ACol == 0) {
        const auto* corner = grid.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        return corner ? corner->text() : QString();
    }
    if (ARow == 0)
        return ACol > 0 && ACol < Areas_Grid_Columns
                   ? grid.model()->headerData(ACol - 1, Qt::Horizontal).toString()
                   : QString();
    if (ACol == 0) {
        const QTableWidgetItem* number = grid.verticalHeaderItem(ARow - 1);
        return number ? number->text() : QString();
    }
    // A cell never given an item reads as empty text.
    const QTableWidgetItem* item = grid.item(ARow - 1, ACol - 1);
    return item ? item->text() : QString();
}

std::pair<int, int> Areas_Grid_Current(const QTableWidget& grid)
{
    // Without this test Qt's -1 for "no current cell" would become 0, the index of the titles and
    // numbers.
    if (grid.currentRow() < 0 || grid.currentColumn() < 0)
        return {-1, -1};
    // Column first, the reverse of Qt's (row, column) order.
    return {grid.currentColumn() + 1, grid.currentRow() + 1};
}
