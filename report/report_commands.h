#pragma once
// The print, preview and PDF commands and the template loading behind them, on what the main
// window (or the command-line tool) hands over: its project, its field handles, the preview
// window that holds the report object, and the settings.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "report/template_paths.h"

class QWidget;
class R_Component;
class Rebound_Project;
class Rebound_Tester_Config;
class Report_Engine;
class TReport_Print_Preview;
struct Report_Field_Handles;

struct Report_Command_Context {
    Rebound_Project& Project;
    Report_Field_Handles& Handles;
    TReport_Print_Preview* Preview;           // holds the report object; null: nothing can be printed
    const Rebound_Tester_Config& Config;
    std::function<void()> Store_Project_Info; // the project information dialog into the header
    QWidget* Parent = nullptr;                // owner of the print dialog
    QString Pdf_Folder;                       // proposed for a PDF file; empty: the application directory
    QString Printer_Name = {};                // set: print there without the print dialog
};

enum class Report_Output { Print, Preview };

// Loads the area or component template named in the settings into the preview window's report
// and binds the fields. True when printing may go on; false after a message (no component,
// template missing or not a valid template).
bool Load_Report_Template(Report_Command_Context& context, Template_Kind kind);

// The same for a template file given by its path (the tool's --template, or the file found from
// the settings): false after a message when the project has no component or the file is not a
// valid template.
bool Load_Report_Template_File(Report_Command_Context& context, const std::filesystem::path& file);

// True when the project has a checked component; else says "请至少选取一个构件进行此操作。".
bool Has_Checked_Component(const Rebound_Project& project);

// The report kind the settings choose: the component report for print choice 0, else the area report.
Template_Kind Chosen_Report_Kind(const Rebound_Tester_Config& config);

// How the pages of a series of area reports are numbered: as one report (the footer's "第 n 页
// 共 m 页" runs through the series) or each report on its own (a file per component).
enum class Page_Sequence { Whole_Series, Per_Report };

// Runs the reports of a loaded template of the given kind, one at a time: sets the preview's
// record source up for each and hands the report to output, which produces and outputs it (print,
// preview, PDF). The component report once (component null), or one area report per checked
// component, in list order, with that component and its 0-based position. output answers false
// to stop the series. A series numbered as a whole is laid out once first to count its pages.
// with_progress: one progress window, with its cancel button, covers the whole series (not for
// the preview, whose windows the user closes one by one: there it covers the count only). False when the user cancelled it.
using Report_Sink = std::function<bool(Report_Engine& report, const R_Component* component, int position)>;
bool Produce_Report_Series(Report_Command_Context& context, Template_Kind kind, const Report_Sink& output,
                           Page_Sequence sequence = Page_Sequence::Whole_Series, bool with_progress = true);

// The print and preview commands: the component report for print choice 0, else one area
// report per checked component. The area reports are printed as a series: one print dialog whose
// choices serve every component's job, the pages numbered through the series; Cancel stops the
// series, a failing job stops it with the engine's message, and a PDF file chosen in the dialog
// becomes one file per job (Series_Pdf_File), each numbered on its own.
void Run_Report_Command(Report_Command_Context& context, Report_Output output);

// Area reports as PDF: every checked component in one file, or one file per component beside the
// chosen name (Series_Pdf_File). The settings' choice serves the window and the tool alike.
enum class Pdf_Files { One_File, Per_Component };
Pdf_Files Chosen_Pdf_Files(const Rebound_Tester_Config& config);

// The files a PDF of the report of that kind writes for the chosen name: the chosen one, or one
// per checked component.
QStringList Report_Pdf_Targets(const Rebound_Project& project, Template_Kind kind, const QString& chosen,
                               Pdf_Files files);

// Writes the report of a loaded template of that kind as PDF through the safe save, without the
// print dialog. False after a message naming the file (none when the user cancelled); pages, if
// given, receives the number of pages written.
bool Write_Report_Pdf(Report_Command_Context& context, Template_Kind kind, const std::filesystem::path& chosen,
                      Pdf_Files files, int* pages = nullptr);

// The PDF command after its file dialog: the report the settings choose, in the files the
// settings choose (Write_Report_Pdf). False after a message naming the file.
bool Export_Report_Pdf(Report_Command_Context& context, const std::filesystem::path& chosen);
