#pragma once
// The print preview window. It holds the report engine's report object and preview control and
// produces the detail records of every report, printed or previewed. The print commands use its
// report object without showing it; the preview command shows it modally.
//
// The project and the field handles belong to the main window, which hands them over with
// Set_Report_Source before each report; they outlive this window's use of them.

#include <QDialog>
#include <cstdint>

#include "charts/chart_data.h"

class QObject;
class Rebound_Project;
class R_Component;
class Report_Engine;
class Report_Preview_Control;
class Report_Progress;
struct Report_Field_Handles;

class TReport_Print_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Print_Preview(QWidget* parent = nullptr);
    ~TReport_Print_Preview() override;

    Report_Engine* Grid_Report = nullptr;                // owned (child object)
    Report_Preview_Control* Gr_Print_Preview = nullptr;  // owned (child widget), fills the window
    Report_Progress* Progress = nullptr;                 // owned by Grid_Report: its progress window

    std::int32_t Record_Counter = 0;   // after its increment: the number of the record being produced
    std::int32_t Report_Mode = 1;      // 0 area records, 1 component records
    R_Component* Current_Component = nullptr;   // the component whose areas an area report lists
    // The user cancelled producing the records of the report shown last; the window closed.
    bool Production_Cancelled = false;

    void Set_Report_Source(const Rebound_Project* project, const Report_Field_Handles* handles);
    void Set_Report_Mode(int mode);
    void Set_Report_Component(R_Component* component);

    // The record producer, called by the engine once per record.
    void Grid_ReportFetchRecord(QObject* Sender, bool& end_of_data);

    void FormActivate();   // starts the preview control
    void FormClose();      // stops it

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Is_Project_Component(const R_Component* component) const;
    // What a chart element of the report shows.
    Chart_Data Chart_Of(Chart_Kind kind) const;

    const Rebound_Project* Project = nullptr;
    const Report_Field_Handles* Handles = nullptr;
};
