#pragma once
// The strength chart window (command 强度图表): non-modal, beside the main window. It shows the
// component chart of the current component above the batch chart of the checked components and
// follows both as they change: every edit of the project shows in the list or the grid, and
// each such change asks for a redraw, gathered into one after the event that made it. The picture
// can be saved as PNG or SVG.

#include <QWidget>
#include <vector>

#include "charts/chart_data.h"

class QPushButton;
class QTimer;
class TMain_Form;

class TChart_Window : public QWidget {
    Q_OBJECT
public:
    explicit TChart_Window(TMain_Form& main_form);

    // Shows the window beside the main window the first time, raised afterwards.
    void Show_Beside_Main_Window();
    // Takes the charts from the project now (the window does this by itself after each change).
    void Refresh();
    const std::vector<Chart_Data>& Charts() const { return Charts_; }
    QWidget* Canvas() const { return Canvas_; }
    QFont Chart_Font() const;

    void Save_Chart_BtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Schedule_Refresh();

    TMain_Form& Main_Form;
    std::vector<Chart_Data> Charts_;
    QWidget* Canvas_ = nullptr;
    QPushButton* Save_Chart_Btn = nullptr;
    QTimer* Refresh_Timer = nullptr;
    bool Placed = false;
};
