#include "report/report_commands.h"

#include <QPrinter>
#include <QString>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"
#include "report/report_fields.h"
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
    Rebound_Project& project = context.Project;
    Report_Engine& report = *context.Preview->Grid_Report;
    if (project.Checked_Count() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!report.Choose_Printer(printer, context.Parent, true))
        return;
    const QString chosen_file = printer.outputFileName();   // empty when going to a printer
    const QString title = printer.docName();
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        R_Component* component = project.Get_Component(static_cast<int>(i));
        if (!component->Is_Checked())
            continue;
        const QString name = From_Gbk(component->Component_Name);
        context.Preview->Set_Report_Component(component);
        printer.setDocName(QStringLiteral("%1 %2").arg(title, name));
        if (!chosen_file.isEmpty())
            printer.setOutputFileName(Series_Pdf_File(chosen_file, static_cast<int>(i) + 1, name));
        if (!report.Print_To(printer)) {
            Dialogs().Message(report.Last_Error());
            return;
        }
    }
}

}  // namespace

bool Load_Report_Template(Report_Command_Context& context, Template_Kind kind)
{
    if (context.Store_Project_Info)
        context.Store_Project_Info();
    if (context.Project.Component_Count() == 0) {
        Dialogs().Message(QStringLiteral("没有要打印的数据！"));
        return false;
    }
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
    if (!context.Preview)
        return false;
    Report_Engine& report = *context.Preview->Grid_Report;
    report.Set_Pdf_Folder(context.Pdf_Folder.isEmpty() ? Path_Text(context.Config.Get_App_Dir()) : context.Pdf_Folder);
    if (!report.LoadFromFile(Path_Text(*file))) {
        // Printing on with whatever definition the engine held before would give the wrong
        // report without a word; say which file is at fault instead and print nothing.
        Dialogs().Message(QStringLiteral("模版文件[%1]格式错误：%2").arg(Path_Text(*file), report.Last_Error()));
        return false;
    }
    context.Preview->Record_Counter = 0;
    context.Preview->Set_Report_Source(&context.Project, &context.Handles);
    Bind_Report_Fields(context.Handles, &report);
    return true;
}

void Run_Report_Command(Report_Command_Context& context, Report_Output output)
{
    Rebound_Project& project = context.Project;
    if (context.Config.Get_Default_Print_Template() == 0) {
        if (project.Checked_Count() == 0) {
            Dialogs().Message(QStringLiteral("请至少选取一个构件进行此操作。"));
            return;
        }
        if (!Load_Report_Template(context, Template_Kind::Component))
            return;
        context.Preview->Set_Report_Mode(1);
        Output(context, output);
        return;
    }
    if (!Load_Report_Template(context, Template_Kind::Area))
        return;
    context.Preview->Set_Report_Mode(0);
    if (output == Report_Output::Print) {
        Print_Area_Series(context);
        return;
    }
    // Each checked component is a showing of the preview of its own.
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        R_Component* component = project.Get_Component(static_cast<int>(i));
        if (!component->Is_Checked())
            continue;
        context.Preview->Set_Report_Component(component);
        Output(context, output);
    }
}
