#pragma once
// The print, preview and PDF commands and the template loading behind them, on what the main
// window (or the command-line tool) hands over: its project, its field handles, the preview
// window that holds the report object, and the settings.

#include <QString>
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

// Runs the reports of a loaded template of the given kind, one at a time: sets the preview's
// record source up for each and hands the report to output, which produces and outputs it (print,
// preview, PDF). The component report once (component null), or one area report per checked
// component, in list order, with that component and its 0-based position. output answers false
// to stop the series.
using Report_Sink = std::function<bool(Report_Engine& report, const R_Component* component, int position)>;
void Produce_Report_Series(Report_Command_Context& context, Template_Kind kind, const Report_Sink& output);

// The print and preview commands: the component report for print choice 0, else one area
// report per checked component. The area reports are printed as a series: one print dialog whose
// choices serve every component's job; Cancel stops the series, a failing job stops it with the
// engine's message, and a PDF file chosen in the dialog becomes one file per job
// (Series_Pdf_File).
void Run_Report_Command(Report_Command_Context& context, Report_Output output);

// The PDF command after its file dialog: the report the settings choose, written without the print
// dialog through the safe save. The component report goes to `chosen`; an area series writes one
// file per checked component beside it (Series_Pdf_File). False after a message naming the file.
bool Export_Report_Pdf(Report_Command_Context& context, const std::filesystem::path& chosen);
