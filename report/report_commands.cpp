#include "report/report_commands.h"

#include <QPrinter>
#include <QString>
#include <algorithm>
#include <vector>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"
#include "report/report_fields.h"
#include "report/report_pdf.h"
#include "report/report_print_preview.h"
#include "report/report_progress.h"
#include "report/report_series.h"
#include "settings/rebound_tester_config.h"

namespace {

QString Path_Text(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// The printer of a print command: the one named in the context, without a dialog, else the print
// dialog's choice. False when cancelled, or after a message when no printer has that name.
bool Choose_Output_Printer(Report_Command_Context& context, QPrinter& printer, bool series)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    if (context.Printer_Name.isEmpty())
        return report.Choose_Printer(printer, context.Parent, series);
    if (report.Use_Named_Printer(printer, context.Printer_Name))
        return true;
    Dialogs().Message(report.Last_Error());
    return false;
}

void Output(Report_Command_Context& context, Report_Output output)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    if (output == Report_Output::Preview) {
        Dialogs().Exec(*context.Preview);
    } else if (!context.Printer_Name.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        if (Choose_Output_Printer(context, printer, false) && !report.Print_To(printer))
            Dialogs().Message(report.Last_Error());
    } else if (!report.Print(context.Parent) && !report.Last_Error().isEmpty()) {
        Dialogs().Message(report.Last_Error());
    }
}

// The area reports of the checked components as print jobs of one dialog.
void Print_Area_Series(Report_Command_Context& context)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    if (context.Project.Checked_Count() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!Choose_Output_Printer(context, printer, true))
        return;
    const QString chosen_file = printer.outputFileName();   // empty when going to a printer
    const QString title = printer.docName();
    // Jobs on paper are one report, numbered through; files of their own number their own pages.
    const Page_Sequence sequence = chosen_file.isEmpty() ? Page_Sequence::Whole_Series : Page_Sequence::Per_Report;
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
    }, sequence);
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

namespace {

// The document information of the report about to be output.
void Set_Metadata(Report_Command_Context& context, Report_Engine& report, const R_Component* component,
                  int components)
{
    const QString project = From_Gbk(context.Project.Project_Name);
    QString title = report.Report_Title();
    if (!project.isEmpty())
        title += QStringLiteral(" - ") + project;
    QString subject;
    if (!component)
        subject = QStringLiteral("回弹法检测混凝土抗压强度 构件报表（%1 个构件）").arg(context.Project.Checked_Count());
    else if (components == 1)
        subject = QStringLiteral("回弹法检测混凝土抗压强度 测区报表：%1").arg(From_Gbk(component->Component_Name));
    else
        subject = QStringLiteral("回弹法检测混凝土抗压强度 测区报表（%1 个构件）").arg(components);
    report.Set_Pdf_Metadata({title, subject});
}

// Opens and closes the one progress window of a series.
struct Series_Progress {
    Report_Progress* Shown;
    Series_Progress(Report_Progress* progress, int steps) : Shown(steps > 1 ? progress : nullptr)
    {
        if (Shown)
            Shown->Begin_Series(steps);
    }
    ~Series_Progress() { Finish(); }
    void Finish()
    {
        if (Shown)
            Shown->End_Series();
        Shown = nullptr;
    }
    void Step(int index) const
    {
        if (Shown)
            Shown->Series_Step(index);
    }
    bool Cancelled() const { return Shown && Shown->Series_Cancelled(); }
};

// Characters no font can draw, gathered over the reports of one command, said once at its end.
struct Missing_Glyphs {
    std::vector<char32_t> Characters;
    void Take(const Report_Engine& report)
    {
        for (const char32_t c : report.Missing_Characters())
            if (std::find(Characters.begin(), Characters.end(), c) == Characters.end())
                Characters.push_back(c);
    }
    ~Missing_Glyphs()
    {
        if (Characters.empty())
            return;
        QStringList named;
        for (const char32_t c : Characters)
            named << QStringLiteral("U+%1 ").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))) +
                         QString::fromUcs4(&c, 1);
        Dialogs().Message(QStringLiteral("报表中有 %1 个字符没有可用的字体，已显示为“%2”：%3")
                              .arg(Characters.size())
                              .arg(QChar(Report_Engine::Missing_Glyph_Mark))
                              .arg(named.join(QStringLiteral("、"))));
    }
};

}  // namespace

bool Produce_Report_Series(Report_Command_Context& context, Template_Kind kind, const Report_Sink& output,
                           Page_Sequence sequence, bool with_progress)
{
    Report_Engine& report = *context.Preview->Grid_Report;
    report.Set_Page_Numbering(0, 0);
    Missing_Glyphs missing;
    if (kind == Template_Kind::Component) {
        context.Preview->Set_Report_Mode(1);
        Set_Metadata(context, report, nullptr, 0);
        output(report, nullptr, -1);
        missing.Take(report);
        return !report.Was_Cancelled();
    }
    context.Preview->Set_Report_Mode(0);
    // Each checked component is a report (a print job, a showing of the preview, a PDF) of its own.
    Rebound_Project& project = context.Project;
    std::vector<R_Component*> components;
    std::vector<int> positions;
    for (unsigned i = 0; i < project.Component_Count(); ++i)
        if (R_Component* component = project.Get_Component(static_cast<int>(i)); component->Is_Checked()) {
            components.push_back(component);
            positions.push_back(static_cast<int>(i));
        }
    const int count = static_cast<int>(components.size());
    const bool numbered = sequence == Page_Sequence::Whole_Series && count > 1;
    // The count runs under the progress window even for the preview, whose windows then follow.
    Series_Progress progress(with_progress || numbered ? context.Preview->Progress : nullptr,
                             numbered && with_progress ? 2 * count : count);
    int total = 0;
    std::vector<int> pages(components.size(), 0);   // of each report, as counted
    if (numbered) {
        // The footer's page count is the whole series': lay every report out once to count.
        for (int k = 0; k < count; ++k) {
            progress.Step(k);
            context.Preview->Set_Report_Component(components[k]);
            report.Produce_Records();
            if (report.Was_Cancelled() || progress.Cancelled()) {
                report.Set_Page_Numbering(0, 0);
                return false;
            }
            pages[k] = report.Page_Count();
            total += pages[k];
        }
        if (!with_progress)
            progress.Finish();
    }
    int before = 0;
    for (int k = 0; k < count; ++k) {
        progress.Step(numbered ? count + k : k);
        context.Preview->Set_Report_Component(components[k]);
        if (numbered)
            report.Set_Page_Numbering(before, total);
        Set_Metadata(context, report, sequence == Page_Sequence::Per_Report ? components[k] : components.front(),
                     sequence == Page_Sequence::Per_Report ? 1 : count);
        const bool go_on = output(report, components[k], positions[k]);
        missing.Take(report);
        before += pages[k];
        if (report.Was_Cancelled() || progress.Cancelled()) {
            report.Set_Page_Numbering(0, 0);
            return false;
        }
        if (!go_on)
            break;
    }
    report.Set_Page_Numbering(0, 0);
    return true;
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
    }, Page_Sequence::Whole_Series, output != Report_Output::Preview);
}

Pdf_Files Chosen_Pdf_Files(const Rebound_Tester_Config& config)
{
    return config.Get_Pdf_Per_Component() ? Pdf_Files::Per_Component : Pdf_Files::One_File;
}

QStringList Report_Pdf_Targets(const Rebound_Project& project, Template_Kind kind, const QString& chosen,
                               Pdf_Files files)
{
    if (kind == Template_Kind::Component || files == Pdf_Files::One_File)
        return {chosen};
    QStringList targets;
    for (unsigned i = 0; i < project.Component_Count(); ++i)
        if (const R_Component* component = project.Get_Component(static_cast<int>(i)); component->Is_Checked())
            targets << Series_Pdf_File(chosen, static_cast<int>(i) + 1, From_Gbk(component->Component_Name));
    return targets;
}

bool Write_Report_Pdf(Report_Command_Context& context, Template_Kind kind, const std::filesystem::path& chosen,
                      Pdf_Files files, int* pages)
{
    const bool per_component = kind == Template_Kind::Area && files == Pdf_Files::Per_Component;
    bool written = true;
    int page_count = 0;
    Pdf_Document combined;
    // A document that could not take a report: the engine's reason, or the file's.
    auto failed = [&](Report_Engine& report, const std::filesystem::path& file) {
        if (!report.Was_Cancelled())   // cancelled by the user: nothing to say
            Dialogs().Message(report.Fits() ? Pdf_Failure_Text(Path_Text(file)) : report.Last_Error());
        written = false;
        return false;
    };
    const bool completed = Produce_Report_Series(context, kind, [&](Report_Engine& report, const R_Component* component, int position) {
        if (!per_component)
            return combined.Add(report) || failed(report, chosen);
        const std::filesystem::path file = Series_File(chosen, position, *component);
        Pdf_Document document;
        if (!document.Add(report))
            return failed(report, file);
        if (!document.Write(file)) {
            Dialogs().Message(Pdf_Failure_Text(Path_Text(file)));
            return written = false;
        }
        page_count += document.Page_Count();
        return true;
    }, per_component ? Page_Sequence::Per_Report : Page_Sequence::Whole_Series);
    if (!completed)
        return false;   // stopped by the user: the combined file is not written, nothing to say
    if (written && !per_component) {
        if (!combined.Write(chosen)) {
            Dialogs().Message(Pdf_Failure_Text(Path_Text(chosen)));
            written = false;
        }
        page_count = combined.Page_Count();
    }
    if (pages)
        *pages = page_count;
    return written;
}

bool Export_Report_Pdf(Report_Command_Context& context, const std::filesystem::path& chosen)
{
    const Template_Kind kind = Chosen_Report_Kind(context.Config);
    if (kind == Template_Kind::Component && !Has_Checked_Component(context.Project))
        return false;
    if (!Load_Report_Template(context, kind))
        return false;
    return Write_Report_Pdf(context, kind, chosen, Chosen_Pdf_Files(context.Config));
}
