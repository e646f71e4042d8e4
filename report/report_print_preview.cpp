#include "report/report_print_preview.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "dialogs/dialog_service.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"
#include "report/report_fields.h"
#include "report/report_progress.h"

TReport_Print_Preview::TReport_Print_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Report_Print_Preview"));
    setWindowTitle(QStringLiteral("QM310-数显回弹仪 - 打印预览"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinMaxButtonsHint);
    setWindowState(windowState() | Qt::WindowMaximized);

    Grid_Report = new Report_Engine(this);
    Grid_Report->setObjectName(QStringLiteral("Grid_Report"));
    Grid_Report->Set_Known_Fields(Report_Field_Names());
    Grid_Report->Set_Fetch_Record_Handler([this](bool& end_of_data) { Grid_ReportFetchRecord(Grid_Report, end_of_data); });
    Grid_Report->Set_Chart_Source([this](Chart_Kind kind) { return Chart_Of(kind); });

    // Progress belongs to this window while it is shown, to the main window while a print runs
    // without it.
    Progress = new Report_Progress(
        *Grid_Report, [this] { return isVisible() ? static_cast<QWidget*>(this) : parentWidget(); },
        [this]() -> long long {
            if (!Project)
                return 0;
            // A component removed since it was chosen gives no records (and is gone).
            if (Report_Mode == 0) {
                const bool present = Current_Component && Is_Project_Component(Current_Component);
                return present ? Current_Component->Areas_Number : 0;
            }
            return Project->Component_Count();
        });

    Gr_Print_Preview = new Report_Preview_Control(Grid_Report, this);
    Gr_Print_Preview->setObjectName(QStringLiteral("Gr_Print_Preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gr_Print_Preview);

    connect(this, &QDialog::finished, this, Guarded([this] { FormClose(); }));
}

TReport_Print_Preview::~TReport_Print_Preview()
{
    // The engine calls back into this window; no record may be asked for once it is going.
    Grid_Report->Set_Fetch_Record_Handler({});
    Grid_Report->Set_Chart_Source({});
}

void TReport_Print_Preview::Set_Report_Source(const Rebound_Project* project, const Report_Field_Handles* handles)
{
    Project = project;
    Handles = handles;
}

void TReport_Print_Preview::Set_Report_Mode(int mode)
{
    Record_Counter = 0;
    Production_Cancelled = false;
    Report_Mode = mode;
}

void TReport_Print_Preview::Set_Report_Component(R_Component* component)
{
    Record_Counter = 0;
    Production_Cancelled = false;
    Current_Component = component;
}

bool TReport_Print_Preview::Is_Project_Component(const R_Component* component) const
{
    for (unsigned i = 0; i < Project->Component_Count(); ++i)
        if (Project->Get_Component(static_cast<int>(i)) == component)
            return true;
    return false;
}

void TReport_Print_Preview::Grid_ReportFetchRecord(QObject*, bool& end_of_data)
{
    end_of_data = true;
    if (!Project || !Handles)
        return;
    Report_Engine& report = *Grid_Report;
    if (Report_Mode == 0) {
        // A component removed since it was chosen is no longer a source of records.
        if (!Current_Component || !Is_Project_Component(Current_Component))
            return;
        const std::int64_t n = Current_Component->Areas_Number;
        const std::int32_t k = Record_Counter++;
        if (k < n) {
            Fill_Area_Fields(*Handles, report, Current_Component, k + 1);
            if (k == 0) {
                Fill_Component_Fields(*Handles, report, Current_Component, 1);
                Fill_Project_Fields(*Handles, report, *Project);
            }
            end_of_data = false;
        } else if (k == 0 && Current_Component->Is_Checked()) {
            // A component without areas still has its page: one record naming the component
            // and the project, without a serial or area values, so the template's table shows
            // its text for an empty table instead of a page of blank values.
            Fill_Component_Fields(*Handles, report, Current_Component, 1);
            Clear_Serial(*Handles, report);
            Fill_Project_Fields(*Handles, report, *Project);
            end_of_data = false;
        }
        return;
    }
    const std::int64_t n = Project->Component_Count();
    const std::int32_t k = Record_Counter++;
    if (k < n) {
        Current_Component = Project->Get_Component(k);
        Fill_Component_Fields(*Handles, report, Current_Component, k + 1);
        if (k == 0)
            Fill_Project_Fields(*Handles, report, *Project);
        end_of_data = false;
    }
}

Chart_Data TReport_Print_Preview::Chart_Of(Chart_Kind kind) const
{
    if (!Project)
        return kind == Chart_Kind::Batch ? Chart_Data(Batch_Chart_Data{}) : Chart_Data(Component_Chart_Data{});
    if (kind == Chart_Kind::Batch)
        return Batch_Chart_Of(*Project, Figure_Rule::Report);
    // An area report charts its own component; a component report the first checked one.
    const R_Component* component = nullptr;
    if (Report_Mode == 0) {
        if (Current_Component && Is_Project_Component(Current_Component))
            component = Current_Component;
    } else {
        for (unsigned i = 0; i < Project->Component_Count() && !component; ++i)
            if (Project->Get_Component(static_cast<int>(i))->Is_Checked())
                component = Project->Get_Component(static_cast<int>(i));
    }
    // The report's rule, so the chart and the table of one page give a figure one value.
    return Component_Chart_Of(component, Figure_Rule::Report);
}

void TReport_Print_Preview::FormActivate()
{
    // An activation that arrives after the window has closed (a cancelled production closes it
    // at once) starts nothing.
    if (!isVisible())
        return;
    const bool starting = !Gr_Print_Preview->Is_Started();
    Gr_Print_Preview->Start();
    // Producing the records was cancelled: there is nothing to preview.
    if (starting && Grid_Report->Was_Cancelled()) {
        Production_Cancelled = true;
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void TReport_Print_Preview::FormClose()
{
    Gr_Print_Preview->Stop();
    // The next showing opens maximised again, whatever the user made of this one.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TReport_Print_Preview::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Run_Guarded([this] { FormActivate(); });
}

void TReport_Print_Preview::showEvent(QShowEvent* event)
{
    // Without a window manager the maximised state is not applied; covering the screen's
    // available area gives the same picture there, and a window manager maximises as usual.
    if (const QScreen* shown_on = screen())
        setGeometry(shown_on->availableGeometry());
    QDialog::showEvent(event);
    // Also on showing: a window manager may show the window without activating it. Starting
    // twice keeps the pages of the first start.
    Run_Guarded([this] { FormActivate(); });
}
