// The export group of the tools menu: the results as an Excel workbook or a CSV table, and the
// report the settings choose as PDF files without the print dialog. Each handler is its file
// dialog and messages around an operation the command-line tool calls as well.
#include <QAction>
#include <QMenu>
#include <QStringList>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "export/result_export.h"
#include "report/report_commands.h"
#include "report/report_pdf.h"
#include "report/report_series.h"
#include "settings/rebound_tester_config.h"
#include "ui/file_names.h"
#include "ui/main_form.h"

namespace {

// The chosen name with the extension, unless it already ends in it (in any letter case).
QString With_Extension(const QString& file_name, const QString& extension)
{
    return File_Extension(file_name).compare(extension, Qt::CaseInsensitive) == 0 ? file_name : file_name + extension;
}

// The save dialog for one kind of file: the full name chosen, none on Cancel.
std::optional<QString> Choose_File(QWidget* parent, const QString& filter, const QString& extension)
{
    const auto chosen = Dialogs().Save_File(parent, filter);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return Full_File_Name(With_Extension(*chosen, extension));
}

}  // namespace

void TMain_Form::Build_Export_Commands()
{
    const auto add = [this](QAction*& action, const char* name, const QString& caption,
                            void (TMain_Form::*handler)(QObject*)) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromUtf8(name));
        action->setMenuRole(QAction::NoRole);
        connect(action, &QAction::triggered, this, Guarded([this, handler, action] { (this->*handler)(action); }));
        Tools_Menu->addAction(action);
    };
    // A group of its own in the tools menu: after the undo group, before the charts (a menu
    // collapses a separator at its top).
    if (!Tools_Menu->isEmpty())
        Tools_Menu->addSeparator();
    add(Export_Excel_Act, "Export_Excel_Act", QStringLiteral("导出 Excel…"), &TMain_Form::Export_Excel_ActExecute);
    add(Export_Csv_Act, "Export_Csv_Act", QStringLiteral("导出 CSV…"), &TMain_Form::Export_Csv_ActExecute);
    add(Export_Pdf_Act, "Export_Pdf_Act", QStringLiteral("导出 PDF…"), &TMain_Form::Export_Pdf_ActExecute);
    Tools_Menu->menuAction()->setVisible(true);
}

namespace {

bool Has_Data_To_Export(const Rebound_Project& project)
{
    if (project.Component_Count() != 0)
        return true;
    Dialogs().Message(QString::fromUtf8(No_Data_To_Export_Text.data(), static_cast<qsizetype>(No_Data_To_Export_Text.size())));
    return false;
}

void Export_Tables(TMain_Form& form, Export_Format format)
{
    if (!Has_Data_To_Export(form.Project()))
        return;
    const bool excel = format == Export_Format::Xlsx;
    const auto file = excel ? Choose_File(&form, QStringLiteral("Excel文件(*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"))
                            : Choose_File(&form, QStringLiteral("CSV文件(*.csv)|*.csv"), QStringLiteral(".csv"));
    if (!file || !May_Overwrite({*file}))
        return;
    const Export_Outcome outcome = Export_Results(form.Project(), To_Path(*file), format);
    if (!outcome.Written)
        Dialogs().Message(QString::fromStdString(Export_Failure_Text(format, file->toStdString(), outcome.Reason)));
    QStringList warnings;   // one box for all of them
    for (const std::string& warning : outcome.Warnings)
        warnings << QString::fromStdString(warning);
    if (!warnings.isEmpty())
        Dialogs().Message(warnings.join(QLatin1Char('\n')));
}

}  // namespace

void TMain_Form::Export_Excel_ActExecute(QObject*)
{
    Export_Tables(*this, Export_Format::Xlsx);
}

void TMain_Form::Export_Csv_ActExecute(QObject*)
{
    Export_Tables(*this, Export_Format::Csv);
}

void TMain_Form::Export_Pdf_ActExecute(QObject*)
{
    if (!Has_Data_To_Export(Project_))
        return;
    // Either report lists checked components only: without one there would be nothing to write.
    if (!Has_Checked_Component(Project_))
        return;
    const auto file = Choose_File(this, QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral(".pdf"));
    if (!file)
        return;
    // The files this export would write: the chosen one, or one per checked component beside it.
    const QStringList targets =
        Report_Pdf_Targets(Project_, Chosen_Report_Kind(Get_Config()), *file, Chosen_Pdf_Files(Get_Config()));
    if (!May_Overwrite(targets))
        return;
    Report_Command_Context context = Report_Context();
    Export_Report_Pdf(context, To_Path(*file));
}
