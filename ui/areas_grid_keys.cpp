// The areas grid from the keyboard, as spreadsheets are driven: Enter takes the entry and moves
// on to the next reading, the arrow keys move between cells, Tab leaves the grid at its last cell
// (Shift+Tab at its first). An entry not yet taken (a single digit waiting for its second) is
// taken first, as if ended by "n". F6 moves between the window's regions.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "dialogs/dialog_service.h"
#include "ui/areas_grid_view.h"
#include "ui/main_form.h"

namespace {

// Enter and Tab on the grid while no cell is being edited (the editor's keys come through the
// grid's delegate).
class Grid_Keys final : public QObject {
public:
    Grid_Keys(TMain_Form& form, QTableWidget& grid) : QObject(&grid), Form(form), Grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &Grid || event->type() != QEvent::KeyPress || !Grid.tabKeyNavigation())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        const auto [column, row] = Areas_Grid_Current(Grid);
        if (column < 0)
            return false;
        bool handled = false;
        Run_Guarded([&] { handled = Form.Areas_GridKey(column, row, key); });
        return handled;
    }

private:
    TMain_Form& Form;
    QTableWidget& Grid;
};

// The focus to the control after (before) the grid in the window's tab chain.
void Leave_Grid(QTableWidget& grid, bool forward)
{
    grid.setTabKeyNavigation(false);   // Tab then moves between controls, not cells
    grid.setFocus();
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(&grid, &tab);
    grid.setTabKeyNavigation(true);
}

}  // namespace

void TMain_Form::Build_Region_Keys()
{
    Areas_Grid->installEventFilter(new Grid_Keys(*this, *Areas_Grid));
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(next, &QShortcut::activated, this, Guarded([this] { Focus_Next_Region(true); }));
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, this, Guarded([this] { Focus_Next_Region(false); }));
}

void TMain_Form::Focus_Next_Region(bool forward)
{
    // In the order they stand on screen: the panel above, the list on the left, the grid.
    QWidget* const regions[] = {Component_Panel, Component_List, Areas_Grid};
    constexpr int count = 3;
    int current = -1;
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < count; ++i)
        if (focus != nullptr && (focus == regions[i] || regions[i]->isAncestorOf(focus)))
            current = i;
    const int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
    QWidget* target = regions[next] == Component_Panel ? static_cast<QWidget*>(Component_Name) : regions[next];
    target->setFocus(Qt::ShortcutFocusReason);
    if (target == Areas_Grid && Areas_Grid->currentRow() < 0)
        Areas_Grid->setCurrentCell(0, 0);
}

bool TMain_Form::Areas_GridKey(int ACol, int ARow, int key)
{
    const int last_column = Areas_Grid_Columns - 1;
    const std::pair<int, int> cell{ACol, ARow};
    // A reading typed but not taken yet is taken by the two-digit rule's "n".
    if (auto* delegate = dynamic_cast<Areas_Grid_Delegate*>(Areas_Grid->itemDelegate()))
        if (QLineEdit* editor = delegate->Editor_At(ARow - 1, ACol - 1);
            editor && editor->isModified() && !editor->text().isEmpty() && ACol <= Readings_Per_Area) {
            editor->setModified(false);
            Areas_GridSetEditText(ACol, ARow, editor->text() + QLatin1Char('n'));
        }
    const bool moved = Areas_Grid_Current(*Areas_Grid) != cell;
    const int rows = Areas_Grid->rowCount();
    const auto go_to = [this](int column, int row) { Areas_Grid->setCurrentCell(row - 1, column - 1); };

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (moved)
            return true;   // taking the entry moved on already
        if (ACol < Readings_Per_Area)
            go_to(ACol + 1, ARow);
        else if (ARow < rows)
            go_to(1, ARow + 1);
        else if (R_Component* component = Current_Component();
                 component != nullptr && static_cast<unsigned>(ARow) == component->Area_Count())
            Offer_Next_Area();
        return true;
    case Qt::Key_Tab:
        if (ACol == last_column && ARow == rows) {
            Leave_Grid(*Areas_Grid, true);
            return true;
        }
        return moved;   // else the grid moves on by itself
    case Qt::Key_Backtab:
        if (ACol == 1 && ARow == 1) {
            Leave_Grid(*Areas_Grid, false);
            return true;
        }
        if (moved)
            ACol > 1 ? go_to(ACol - 1, ARow) : go_to(last_column, ARow - 1);
        return moved;
    case Qt::Key_Left:
        go_to(std::max(ACol - 1, 1), ARow);
        return true;
    case Qt::Key_Right:
        go_to(std::min(ACol + 1, last_column), ARow);
        return true;
    case Qt::Key_Up:
        go_to(ACol, std::max(ARow - 1, 1));
        return true;
    case Qt::Key_Down:
        go_to(ACol, std::min(ARow + 1, rows));
        return true;
    default:
        return false;
    }
}

bool TMain_Form::Offer_Next_Area()
{
    R_Component* component = Current_Component();
    if (component == nullptr || Offered_Row_ >= 0 || component->Area_Count() >= static_cast<unsigned>(Max_Areas))
        return false;
    const int row = Areas_Grid->rowCount();
    if (static_cast<unsigned>(row) != component->Area_Count())
        return false;   // the grid shows exactly the component's areas, or nothing is offered
    Areas_Grid->setRowCount(row + 1);
    Areas_Grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
    Offered_Row_ = row;
    Areas_Grid->setCurrentCell(row, 0);
    return true;
}
