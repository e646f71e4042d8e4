// The report commands of the main window: thin wrappers over report/report_commands.h and
// report/report_fields.h, on the window's project, its field handles and the preview window.
#include "report/engine/report_engine.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "ui/main_form.h"

namespace {

// The engine belongs to the preview window. The result is null when that window does not exist or
// holds no engine, so callers test it before use.
Report_Engine* Report_Of(const TMain_Form& form)
{
    TReport_Print_Preview* preview = form.Forms().Report_Print_Preview;
    return preview ? preview->Grid_Report : nullptr;
}

}  // namespace

// Built anew for each command, so it carries the current preview window and project folder. The
// callback captures this, so a context must not outlive the window.
Report_Command_Context TMain_Form::Report_Context()
{
    return {Project_, Grid_Report_Field, Forms_.Report_Print_Preview, Get_Config(), [this] { Store_Project_Info(); },
            this, Project_Folder()};
}

bool TMain_Form::Bind_Report_Fields(Report_Engine* report)
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::Bind_Report_Fields(Grid_Report_Field, report);
}

bool TMain_Form::Load_Area_Template()
{
    Report_Command_Context context = Report_Context();
    return Load_Report_Template(context, Template_Kind::Area);
}

bool TMain_Form::Load_Component_Template()
{
    Report_Command_Context context = Report_Context();
    return Load_Report_Template(context, Template_Kind::Component);
}

void TMain_Form::Print_ActExecute(QObject*)
{
    Report_Command_Context context = Report_Context();
    // Printing and previewing take the same path and differ only in the output passed here.
    Run_Report_Command(context, Report_Output::Print);
}

void TMain_Form::Print_Preview_ActExecute(QObject*)
{
    Report_Command_Context context = Report_Context();
    Run_Report_Command(context, Report_Output::Preview);
}

// Does nothing without an engine, as do the two fill methods below.
void TMain_Form::Fill_Project_Fields()
{
    if (Report_Engine* report = Report_Of(*this))
        ::Fill_Project_Fields(Grid_Report_Field, *report, Project());
}

void TMain_Form::Fill_Component_Fields(const R_Component* component, int record_number)
{
    // component and record_number are passed on as received; only the engine is checked here.
    if (Report_Engine* report = Report_Of(*this))
        ::Fill_Component_Fields(Grid_Report_Field, *report, component, record_number);
}

void TMain_Form::Fill_Area_Fields(const R_Component* component, int area_number)
{
    if (Report_Engine* report = Report_Of(*this))
        ::Fill_Area_Fields(Grid_Report_Field, *report, component, area_number);
}
