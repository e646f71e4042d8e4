#include "report/report_commands.h"

#include <QPrinter>
#include <QString>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"
#include "report/report_fields.h"
#include "report/report_pdf.h"
#include "report/report_print_preview.h"
#include "report/report_series.h"
#include "settings/rebound_tester_config.h"

namespace {

QString Path_Text(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

void Output(Report_Command_Context& context, Report_Output output)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    if (output == Report_Output::Preview)
        Dialogs().Exec(*context.Preview);
    else if (!report.Print(context.Parent) && !report.Last_Error().isEmpty())
        Dialogs().Message(report.Last_Error());
}

// The area reports of the checked components as print jobs of one dialog.
void Print_Area_Series(Report_Command_Context& context)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    if (context.Project.Checked_Count() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!report.Choose_Printer(printer, context.Parent, true))
        return;
    const QString chosen_file = printer.outputFileName();   // empty when going to a printer
    const QString title = printer.docName();
    Produce_Report_Series(context, Template_Kind::Area, [&](Report_Engine&, const R_Component* component, int position) {
        const QString name = From_Gbk(component->Component_Name);
        printer.setDocName(QStringLiteral("%1 %2").arg(title, name));
        if (!chosen_file.isEmpty())
            printer.setOutputFileName(Series_Pdf_File(chosen_file, position + 1, name));
        if (!report.Print_To(printer)) {
            // A cancelled report ends the series without a word; the user stopped it.
            if (!report.Was_Cancelled())
                Dialogs().Message(report.Last_Error());
            return false;
        }
        return true;
    });
}

// The file of the report of the component at position (0-based) in an area series, as printing
// to a PDF file names it.
std::filesystem::path Series_File(const std::filesystem::path& chosen, int position, const R_Component& component)
{
    return std::filesystem::path(
        Series_Pdf_File(Path_Text(chosen), position + 1, From_Gbk(component.Component_Name)).toStdU16String());
}

bool Has_Components(const Rebound_Project& project)
{
    if (project.Component_Count() != 0)
        return true;
    Dialogs().Message(QStringLiteral("没有要打印的数据！"));
    return false;
}

}  // namespace

bool Has_Checked_Component(const Rebound_Project& project)
{
    if (project.Checked_Count() != 0)
        return true;
    Dialogs().Message(QStringLiteral("请至少选取一个构件进行此操作。"));
    return false;
}

bool Load_Report_Template(Report_Command_Context& context, Template_Kind kind)
{
    if (context.Store_Project_Info)
        context.Store_Project_Info();
    if (!Has_Components(context.Project))
        return false;
    const bool area = kind == Template_Kind::Area;
    const std::string name = area ? context.Config.Get_Area_Template() : context.Config.Get_Component_Template();
    // A stored name is a bare file name; anything else (a path, "..") counts as missing, so no
    // settings value can open a file outside the template folders.
    const auto file = Find_Template_File(Template_Folder(context.Config.Get_App_Dir(), kind), name);
    if (!file) {
        const QString text = area ? QStringLiteral("测区打印模版[%1]不存在，请在[报表设置]中选择其他模版。")
                                  : QStringLiteral("构件打印模版[%1]不存在，请在[报表设置]中选择其他模版。");
        Dialogs().Message(text.arg(From_Gbk(name)));
        return false;
    }
    return Load_Report_Template_File(context, *file);
}

bool Load_Report_Template_File(Report_Command_Context& context, const std::filesystem::path& file)
{
    if (!Has_Components(context.Project))
        return false;
    if (!context.Preview)
        return false;
    Report_Engine& report = *context.Preview->Grid_Report;
    report.Set_Pdf_Folder(context.Pdf_Folder.isEmpty() ? Path_Text(context.Config.Get_App_Dir()) : context.Pdf_Folder);
    if (!report.LoadFromFile(Path_Text(file))) {
        // Printing on with whatever definition the engine held before would give the wrong
        // report without a word; say which file is at fault instead and print nothing.
        Dialogs().Message(QStringLiteral("模版文件[%1]格式错误：%2").arg(Path_Text(file), report.Load_Fault()));
        return false;
    }
    context.Preview->Record_Counter = 0;
    context.Preview->Set_Report_Source(&context.Project, &context.Handles);
    Bind_Report_Fields(context.Handles, &report);
    return true;
}

Template_Kind Chosen_Report_Kind(const Rebound_Tester_Config& config)
{
    return config.Get_Default_Print_Template() == 0 ? Template_Kind::Component : Template_Kind::Area;
}

void Produce_Report_Series(Report_Command_Context& context, Template_Kind kind, const Report_Sink& output)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    if (kind == Template_Kind::Component) {
        context.Preview->Set_Report_Mode(1);
        output(report, nullptr, -1);
        return;
    }
    context.Preview->Set_Report_Mode(0);
    // Each checked component is a report (a print job, a showing of the preview, a PDF) of its own.
    Rebound_Project& project = context.Project;
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        R_Component* component = project.Get_Component(static_cast<int>(i));
        if (!component->Is_Checked())
            continue;
        context.Preview->Set_Report_Component(component);
        if (!output(report, component, static_cast<int>(i)))
            return;
    }
}

void Run_Report_Command(Report_Command_Context& context, Report_Output output)
{
    const Template_Kind kind = Chosen_Report_Kind(context.Config);
    if (kind == Template_Kind::Component && !Has_Checked_Component(context.Project))
        return;
    if (!Load_Report_Template(context, kind))
        return;
    if (kind == Template_Kind::Area && output == Report_Output::Print) {
        Print_Area_Series(context);
        return;
    }
    Produce_Report_Series(context, kind, [&](Report_Engine&, const R_Component*, int) {
        Output(context, output);
        return !context.Preview->Production_Cancelled;   // the user stopped it: the rest are not wanted
    });
}

bool Export_Report_Pdf(Report_Command_Context& context, const std::filesystem::path& chosen)
{
    const Template_Kind kind = Chosen_Report_Kind(context.Config);
    if (kind == Template_Kind::Component && !Has_Checked_Component(context.Project))
        return false;
    if (!Load_Report_Template(context, kind))
        return false;
    bool written = true;
    Produce_Report_Series(context, kind, [&](Report_Engine& report, const R_Component* component, int position) {
        const std::filesystem::path file = component ? Series_File(chosen, position, *component) : chosen;
        Pdf_Document document;
        if (!document.Add(report)) {
            if (!report.Was_Cancelled())   // cancelled by the user: nothing to say
                Dialogs().Message(report.Fits() ? Pdf_Failure_Text(Path_Text(file)) : report.Last_Error());
            written = false;
        } else if (!document.Write(file)) {
            Dialogs().Message(Pdf_Failure_Text(Path_Text(file)));
            written = false;
        }
        return written;
    });
    return written;
}
