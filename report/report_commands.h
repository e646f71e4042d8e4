#pragma once
// The print and preview commands and the template loading behind them, on what the main window
// hands over: its project, its field handles, the preview window and the settings.

#include <QString>
#include <functional>

#include "report/template_paths.h"

class QWidget;
class Rebound_Project;
class Rebound_Tester_Config;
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

// The print and preview commands: the component report for print choice 0, else one area
// report per checked component. The area reports are printed as a series: one print dialog whose
// choices serve every component's job; Cancel stops the series, a failing job stops it with the
// engine's message, and a PDF file chosen in the dialog becomes one file per job
// (Series_Pdf_File).
void Run_Report_Command(Report_Command_Context& context, Report_Output output);
