#pragma once
// The pieces of Areas_Grid that Qt needs as classes: the title headers, the cell delegate with
// its in-place editor, and the cell painting. The grid is a QTableWidget whose horizontal header
// is the fixed title row and whose vertical header is the fixed number column, so both stay in
// place while the cells scroll. Cell (ACol, ARow) as counted on screen, with the titles as row 0
// and the numbers as column 0, is the table's cell (ARow - 1, ACol - 1).

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <array>
#include <functional>

class QLineEdit;
class QTableWidget;

inline constexpr int Areas_Grid_Columns = 19;   // the number column, 16 readings, two results
inline constexpr int Areas_Grid_Row_Height = 30;

// Titles of the 19 columns, in column order; written into the title row once.
extern const std::array<const char*, Areas_Grid_Columns> Areas_Grid_Titles;
// Widths of the 19 columns, the number column first.
extern const std::array<int, Areas_Grid_Columns> Areas_Grid_Widths;

// Paints one cell: fills the rectangle with the painter's brush (unless it has none), then draws
// the text centred on one line; the two-line titles of the result columns are drawn centred
// from 2 pixels below the top instead. The pen is the colour the grid chose for the cell.
void Areas_GridDrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect, const QString& text);

// The title row and the number column.
class Areas_Grid_Header : public QHeaderView {
public:
    Areas_Grid_Header(Qt::Orientation orientation, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// Draws the normal cells and gives them a line editor that reports every change the user makes
// (not the text placed into it when editing begins) as (table row, table column, text). The keys
// that end an entry in the editor (Enter, the arrow keys, Tab) go to the key handler first, which
// answers true when it has dealt with the key.
class Areas_Grid_Delegate : public QStyledItemDelegate {
public:
    using Edit_Report = std::function<void(int row, int column, const QString& text)>;
    using Key_Handler = std::function<bool(int row, int column, int key)>;
    Areas_Grid_Delegate(Edit_Report report, QObject* parent, Key_Handler keys = {});

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The editor open on that cell, or null.
    QLineEdit* Editor_At(int row, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Edit_Report Report;
    Key_Handler Keys;
    mutable QPointer<QLineEdit> Open_Editor;
    mutable QPersistentModelIndex Open_Index;
};

// Test and command access in screen coordinates: the text of cell (ACol, ARow), titles and
// numbers included; and the current cell (ACol, ARow), or (-1, -1) when there is none.
QString Areas_Grid_Text(const QTableWidget& grid, int ACol, int ARow);
std::pair<int, int> Areas_Grid_Current(const QTableWidget& grid);
