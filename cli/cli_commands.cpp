/*
 * Carries out the console commands that import instrument files into a project, evaluate its
 * components one by one or as a batch, write a PDF report and export the results as a table.
 * Arguments go through Parse and Help_Or_Usage_Error and then the command's own checks before a
 * project is loaded, so a usage error ends the command with nothing loaded or saved. The project
 * lives in memory for one command, and only import and evaluate save it, through Save_Project.
 * Results are printed with Print_Output and messages with Print_Error, while the returned status
 * tells success, warnings, failure and wrong usage apart.
 */
#include "cli/cli_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <system_error>

#include "cli/cli_output_checks.h"
#include "cli/cli_templates.h"
#include "cli/console_dialogs.h"
#include "codec/gbk_codec.h"
#include "codec/gbk_qt.h"
#include "evaluation/batch_evaluation.h"
#include "evaluation/component_evaluation.h"
#include "evaluation/strength_display.h"
#include "export/result_export.h"
#include "model/instrument_import.h"
#include "model/project_messages.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_pdf.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "ui/file_names.h"

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Print_Line(const QString& text)
{
    Print_Output(text + QLatin1Char('\n'));
}

// Returns the status as well, so a command can print the message and end in one statement.
int Usage_Error(const QString& text)
{
    Print_Error(text);
    Print_Error(QStringLiteral("用法见 corvane-cli --help"));
    return Exit_Usage;
}

// The arguments of one command: options with a value, flags, and the plain arguments in order.
// "--" ends the options; "--help" (or "-h") before it asks for the help text.
struct Parsed {
    Cli_Arguments Plain;
    QMap<QString, Cli_Argument> Values;
    QStringList Flags;
    bool Help = false;
    QString Error;   // set: a usage error

    bool Has(const char* option) const { return Values.contains(QLatin1String(option)); }
    // The option must be present: on a missing one this would dereference the map's end. Callers
    // ask Has first.
    const Cli_Argument& Value(const char* option) const { return Values.find(QLatin1String(option)).value(); }
    bool Flag(const char* option) const { return Flags.contains(QLatin1String(option)); }
};

// Splits the arguments by the options the command names, and stops at the first error. Whether the
// required options and files are there is left to the command.
Parsed Parse(const Cli_Arguments& arguments, const QStringList& value_options, const QStringList& flag_options)
{
    Parsed parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i].Text;
        if (options_ended) {
            parsed.Plain.push_back(arguments[i]);
        } else if (argument == QLatin1String("--")) {
            // Everything after this is plain, so a file whose name begins with a dash can still be
            // given.
            options_ended = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Parsing goes on, and help wins over an error found later: "--help --bogus" prints
            // the help. In "--bogus --help" the error ends the parse before the help option is
            // seen.
            parsed.Help = true;
        } else if (value_options.contains(argument)) {
            // The next argument is taken as the value whatever it looks like, even "--" or another
            // option's name, so only the end of the list counts as a missing value.
            if (i + 1 >= arguments.size()) {
                parsed.Error = QStringLiteral("选项 %1 缺少参数").arg(argument);
                return parsed;
            }
            if (parsed.Values.contains(argument)) {   // which one a script meant is anybody's guess
                parsed.Error = QStringLiteral("选项 %1 重复").arg(argument);
                return parsed;
            }
            // Moves past the value too, so that the loop does not read it again as an argument of
            // its own.
            parsed.Values[argument] = arguments[++i];
        } else if (flag_options.contains(argument)) {
            // A repeated flag is harmless, as Flag only asks whether it occurs.
            parsed.Flags << argument;
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            // A lone "-" does not come here but counts as a plain argument.
            parsed.Error = QStringLiteral("未知选项 %1").arg(argument);
            return parsed;
        } else {
            parsed.Plain.push_back(arguments[i]);
        }
    }
    return parsed;
}

// Help asked for, or a usage error: the status to end the command with; none to go on.
std::optional<int> Help_Or_Usage_Error(const Parsed& parsed)
{
    // Callers test whether a status is present, not its value, so a status of zero ends the
    // command as well.
    if (parsed.Help) {
        Print_Output(Help_Text());
        return Exit_Done;
    }
    if (!parsed.Error.isEmpty())
        return Usage_Error(parsed.Error);
    return std::nullopt;
}

// --format text|json of evaluate and batch: true for JSON; none (a usage error printed) otherwise.
std::optional<bool> Json_Format(const Parsed& parsed)
{
    // There are three outcomes: true for JSON, false for text, and none after an error. Callers
    // have to test for none before they read the value, because a present false is a valid answer.
    // The error is already printed by then, so they return the usage status without a second
    // message.
    if (!parsed.Has("--format"))
        return false;
    const QString& format = parsed.Value("--format").Text;
    if (format == QLatin1String("json") || format == QLatin1String("text"))
        return format == QLatin1String("json");
    Usage_Error(QStringLiteral("--format 须为 text 或 json"));
    return std::nullopt;
}

// For messages only: files are opened and written through the argument's Path, since its text may
// have lost bytes.
QString Message_Name(const Cli_Argument& argument) { return Full_File_Name(argument.Text); }

// Loads a project file as the open command does; the message on failure.
bool Load_Project(Rebound_Project& project, const Cli_Argument& file)
{
    if (project.Load(file.Path))
        return true;
    Print_Error(Utf8(Project_Load_Failure_Text(Message_Name(file).toStdString())));
    return false;
}

// Saves through the project file's safe save as the save command does; the message on failure.
bool Save_Project(const Rebound_Project& project, const Cli_Argument& file)
{
    // An empty project is refused before the file is touched. An import in which no file could be
    // read therefore fails here and leaves an existing output as it was, unless --into brought in
    // components.
    if (project.Component_Count() == 0) {
        Print_Error(Utf8(No_Data_To_Save_Text));
        return false;
    }
    if (project.Save(file.Path))
        return true;
    Print_Error(Utf8(Project_Save_Failure_Text(Message_Name(file).toStdString())));
    return false;
}

QString Name_Of(const R_Component& component)
{
    // Read as a C string, so the name ends at its first zero byte.
    return From_Gbk(std::string(component.Component_Name.c_str()));
}

// A stored figure for JSON: the text the window shows and the stored value itself.
QJsonObject Figure(const std::string& shown, float value)
{
    // The two can differ: a float holding 60.1 becomes 60.09999847 when widened to double, while
    // the shown text is rounded for display.
    return {{QStringLiteral("shown"), Utf8(shown)}, {QStringLiteral("value"), static_cast<double>(value)}};
}

// One line per component with the figures as the component panel shows them.
QString Component_Line(int position, const R_Component& component)
{
    // Component_Json formats the figures with the same calls, so a change to one belongs in the
    // other too. Positions count from 0 in the project and from 1 in the output.
    return QStringLiteral("%1\t%2\t测区数 %3\t强度平均值 %4\t强度最小值 %5\t强度标准差 %6\t强度推定值 %7")
        .arg(position + 1)
        .arg(Name_Of(component))
        .arg(component.Area_Count())
        .arg(Utf8(Format_Result(component.Strength_Avg, 1)), Utf8(Format_Strength(component.Strength_Min, true)),
             Utf8(Format_Result(component.Strength_Sd, 2)), Utf8(Format_Strength(component.Strength_E, true)));
}

QJsonObject Component_Json(int position, const R_Component& component)
{
    return {{QStringLiteral("position"), position + 1},
            {QStringLiteral("name"), Name_Of(component)},
            {QStringLiteral("areas"), static_cast<int>(component.Area_Count())},
            {QStringLiteral("strength_avg"), Figure(Format_Result(component.Strength_Avg, 1), component.Strength_Avg)},
            {QStringLiteral("strength_min"), Figure(Format_Strength(component.Strength_Min, true), component.Strength_Min)},
            {QStringLiteral("strength_sd"), Figure(Format_Result(component.Strength_Sd, 2), component.Strength_Sd)},
            {QStringLiteral("strength_e"), Figure(Format_Strength(component.Strength_E, true), component.Strength_E)}};
}

void Print_Json(const QJsonObject& object)
{
    // One call prints one complete document. Printing anything else to the output in JSON mode
    // would make it unreadable for a parser.
    Print_Output(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

// --all: every component counts as checked, as if each were ticked in the window.
void Check_All_If_Asked(Rebound_Project& project, const Parsed& parsed)
{
    if (!parsed.Flag("--all"))
        return;
    // Changes the loaded project only. The commands that take this flag do not save it, so the
    // ticks in the file stay as they are.
    for (unsigned i = 0; i < project.Component_Count(); ++i)
        project.Get_Component(static_cast<int>(i))->Set_Checked(true);
}

// After the window's message about nothing checked: the tool's way to check everything.
void Hint_All_If_Nothing_Checked(const Rebound_Project& project)
{
    // Silent when some component is checked, because the cause then lies elsewhere, and for an
    // empty project, where --all would find nothing to check.
    if (project.Checked_Count() == 0 && project.Component_Count() != 0)
        Print_Error(QStringLiteral("工程中没有选中的构件；--all 把所有构件当作选中"));
}

}  // namespace

int Run_Import(const Cli_Arguments& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("-o"), QStringLiteral("--into")}, {});
    if (const auto status = Help_Or_Usage_Error(parsed))
        return *status;
    if (!parsed.Has("-o") || parsed.Plain.empty())
        return Usage_Error(QStringLiteral("import 需要 -o OUT.prj 和至少一个 *.Q31 文件"));
    const Cli_Argument& out = parsed.Value("-o");
    // The project named by --into may be replaced by its own extension: that is the safe save's job.
    if (const QString problem = Output_Problem(out, QStringLiteral(".prj"), parsed.Plain); !problem.isEmpty())
        return Usage_Error(problem);

    Rebound_Project project;
    int status = Exit_Done;
    // Without --into the import starts from an empty project. If the named project cannot be
    // loaded the command ends here, before anything is written.
    if (parsed.Has("--into") && !Load_Project(project, parsed.Value("--into")))
        return Exit_Failed;
    for (const Cli_Argument& file : parsed.Plain) {
        // Adds to the same project file after file, in the order of the arguments. A file that
        // fails for another reason than Create_Failed is reported and skipped.
        const Import_Status result = Import_Instrument_File(project, file.Path);
        if (result == Import_Status::Imported)
            continue;
        Print_Error(Utf8(Import_Failure_Text(result, Message_Name(file).toStdString())));
        if (result == Import_Status::Create_Failed) {   // as in the window: the import stops there
            // Set just before leaving the loop, so the failure replaces an earlier warning and no
            // later file can lower it again.
            status = Exit_Failed;
            break;
        }
        status = Exit_Warnings;
    }
    // Also reached after an import that stopped early: what was read until then is saved, and the
    // status still reports the failure. A failed save outweighs a mere warning.
    if (!Save_Project(project, out))
        return Exit_Failed;
    Print_Line(QStringLiteral("%1 个构件已写入 %2").arg(project.Component_Count()).arg(Message_Name(out)));
    return status;
}

int Run_Evaluate(const Cli_Arguments& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("-o"), QStringLiteral("--format")}, {});
    if (const auto status = Help_Or_Usage_Error(parsed))
        return *status;
    if (parsed.Plain.size() != 1)
        return Usage_Error(QStringLiteral("evaluate 需要一个工程文件"));
    const auto json = Json_Format(parsed);
    if (!json)
        return Exit_Usage;
    // Writing the evaluated project over itself is what -o is for here.
    if (parsed.Has("-o"))
        if (const QString problem = Output_Problem(parsed.Value("-o"), QStringLiteral(".prj"), {}); !problem.isEmpty())
            return Usage_Error(problem);
    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Exit_Failed;
    int status = Exit_Done;
    // Collected over the loop and printed once after it, as the JSON has to be one document. Text
    // lines are printed as the components are done.
    QJsonArray components;
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        // A reference into the project, so that the figures the evaluation stores are the ones
        // printed below and saved with -o.
        R_Component& component = *project.Get_Component(static_cast<int>(i));
        // A message means that this component has no result. The loop goes on with the next one,
        // and the JSON entry then carries "error" in place of the figures, so the list still has
        // an entry for every component.
        if (const auto message = Evaluate_Single_Component(component)) {
            Print_Error(QStringLiteral("%1\t%2\t%3").arg(i + 1).arg(Name_Of(component), From_Gbk(*message)));
            status = Exit_Warnings;
            if (*json)
                components.append(QJsonObject{{QStringLiteral("position"), static_cast<int>(i) + 1},
                                              {QStringLiteral("name"), Name_Of(component)},
                                              {QStringLiteral("error"), From_Gbk(*message)}});
            continue;
        }
        if (*json)
            components.append(Component_Json(static_cast<int>(i), component));
        else
            Print_Line(Component_Line(static_cast<int>(i), component));
    }
    if (*json)
        Print_Json({{QStringLiteral("components"), components}});
    // Comes after the printing, so the results have been output even when the save fails.
    // Components that could not be evaluated do not prevent the save.
    if (parsed.Has("-o") && !Save_Project(project, parsed.Value("-o")))
        return Exit_Failed;
    return status;
}

int Run_Batch(const Cli_Arguments& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("--format")}, {QStringLiteral("--strict"), QStringLiteral("--all")});
    if (const auto status = Help_Or_Usage_Error(parsed))
        return *status;
    if (parsed.Plain.size() != 1)
        return Usage_Error(QStringLiteral("batch 需要一个工程文件"));
    const auto json = Json_Format(parsed);
    if (!json)
        return Exit_Usage;
    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Exit_Failed;
    // Has to come before Select_Batch, which works on the checked components.
    Check_All_If_Asked(project, parsed);
    Batch_Selection batch = Select_Batch(project);
    // No carrier means that the selection holds no usable area, so there is nothing to evaluate.
    if (!batch.Carrier) {
        Print_Error(Utf8(No_Valid_Areas_Text));
        Hint_All_If_Nothing_Checked(project);
        return Exit_Failed;
    }
    const bool few = batch.Areas.size() < Batch_Min_Areas;
    // Refused before the evaluation. Without --strict, too few areas are evaluated all the same:
    // the text output adds a note and the JSON sets few_areas. With the limit of 5 that the
    // messages name, 4 areas are too few and 5 are enough.
    if (few && parsed.Flag("--strict")) {
        Print_Error(QStringLiteral("测区数不足5个（%1个），--strict：未计算").arg(batch.Areas.size()));
        return Exit_Failed;
    }
    const Batch_Result result = Evaluate_Batch(batch);
    // With a message set there are no figures to format, so this test has to stay ahead of
    // Format_Batch.
    if (result.Message) {
        Print_Error(From_Gbk(*result.Message));
        return Exit_Failed;
    }
    const Batch_Texts figures = Format_Batch(result);
    const auto checked = project.Checked_Count();
    // JSON values have no constructor for std::size_t, and the conversion would be ambiguous. The
    // signed type fits one exactly.
    const auto areas = static_cast<qsizetype>(batch.Areas.size());
    if (*json) {
        // Where the window leaves the mean's edit as it was, the mean is null.
        Print_Json({{QStringLiteral("components"), checked},
                    {QStringLiteral("areas"), areas},
                    {QStringLiteral("few_areas"), few},
                    {QStringLiteral("strength_avg"),
                     figures.Avg ? QJsonValue(Figure(*figures.Avg, result.Strength_Avg)) : QJsonValue()},
                    {QStringLiteral("strength_sd"), Figure(figures.Sd, result.Strength_Sd)},
                    {QStringLiteral("strength_min"), Figure(figures.Min, result.Strength_Min)},
                    {QStringLiteral("strength_e"), Figure(figures.E, result.Strength_E)}});
        return Exit_Done;
    }
    if (few)
        Print_Line(QStringLiteral("注意：测区数不足5个（%1个），已照常计算").arg(areas));
    // Where the window leaves the mean's edit as it was, there is nothing to print.
    Print_Line(QStringLiteral("构件数 %1\t测区数 %2").arg(checked).arg(areas));
    // A missing mean leaves an empty field behind its label, so the other figures keep their
    // places in the line.
    Print_Line(QStringLiteral("强度平均值 %1\t强度标准差 %2\t强度最小值 %3\t强度推定值 %4")
                   .arg(figures.Avg ? Utf8(*figures.Avg) : QString(), Utf8(figures.Sd), Utf8(figures.Min),
                        Utf8(figures.E)));
    return Exit_Done;
}

int Run_Report(const Cli_Arguments& arguments)
{
    const Parsed parsed =
        Parse(arguments, {QStringLiteral("-o"), QStringLiteral("--kind"), QStringLiteral("--template")},
              {QStringLiteral("--all"), QStringLiteral("--per-component")});
    if (const auto status = Help_Or_Usage_Error(parsed))
        return *status;
    // Without --kind the name is empty and matches neither kind, so the check below also catches
    // the missing option.
    const QString kind_name = parsed.Has("--kind") ? parsed.Value("--kind").Text : QString();
    if (parsed.Plain.size() != 1 || !parsed.Has("-o")
        || (kind_name != QLatin1String("component") && kind_name != QLatin1String("area")))
        return Usage_Error(QStringLiteral("report 需要一个工程文件、--kind component|area 和 -o OUT.pdf"));
    const Template_Kind kind = kind_name == QLatin1String("area") ? Template_Kind::Area : Template_Kind::Component;
    const Cli_Argument& out = parsed.Value("-o");
    // The output is checked against the template as well as the project, since the report reads
    // both.
    Cli_Arguments inputs = parsed.Plain;
    if (parsed.Has("--template"))
        inputs.push_back(parsed.Value("--template"));
    if (const QString problem = Output_Problem(out, QStringLiteral(".pdf"), inputs); !problem.isEmpty())
        return Usage_Error(problem);

    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Exit_Failed;
    Check_All_If_Asked(project, parsed);
    // Filled by one of the two branches below or the command ends, so it can be dereferenced when
    // the template is loaded.
    std::optional<std::filesystem::path> template_file;
    std::error_code error;
    if (parsed.Has("--template")) {
        const std::filesystem::path& named = parsed.Value("--template").Path;
        template_file = std::filesystem::absolute(named, error);
        // If no absolute path can be formed, the name is used as it was given and the loading
        // decides.
        if (error)
            template_file = named;
    } else if (!(template_file = Find_Default_Template(kind))) {
        return Exit_Failed;
    }
    // Checked before the template is loaded and the PDF written. With --all the ticks are already
    // set at this point.
    if (!Has_Checked_Component(project)) {   // its message through the console seam
        Hint_All_If_Nothing_Checked(project);
        return Exit_Failed;
    }

    // The report object of the print path: the preview window's, which is never shown here.
    TReport_Print_Preview preview;
    Report_Field_Handles handles;
    // The context keeps the preview's address, so the preview is declared before it and outlives
    // it.
    Report_Command_Context context{project, handles, &preview, Get_Config(), {}, nullptr, {}};
    if (!Load_Report_Template_File(context, *template_file))
        return Exit_Failed;
    const QString full_name = Message_Name(out);
    const Pdf_Files files = parsed.Flag("--per-component") ? Pdf_Files::Per_Component : Pdf_Files::One_File;
    // Filled in by Write_Report_Pdf and read only after it has succeeded.
    int pages = 0;
    std::error_code absolute_error;   // the message names the file in full, as the window does
    const std::filesystem::path target = std::filesystem::absolute(out.Path, absolute_error);
    if (!Write_Report_Pdf(context, kind, absolute_error ? out.Path : target, files, &pages))   // its message through the console seam
        return Exit_Failed;
    // The writer hands back success and a page count but no names, so the names are worked out
    // from the same project, kind and file choice.
    const QStringList written = Report_Pdf_Targets(project, kind, full_name, files);
    // Goes by the number of files and not by the flag, so a report per component that gives one
    // file has the short message too.
    if (written.size() == 1)
        Print_Line(QStringLiteral("%1 页已写入 %2").arg(pages).arg(written.front()));
    else
        Print_Line(QStringLiteral("%1 页已写入 %2 个文件：\n%3").arg(pages).arg(written.size()).arg(written.join(QLatin1Char('\n'))));
    return Exit_Done;
}

int Run_Export(const Cli_Arguments& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("-o")}, {QStringLiteral("--areas")});
    if (const auto status = Help_Or_Usage_Error(parsed))
        return *status;
    if (parsed.Plain.size() != 1 || !parsed.Has("-o"))
        return Usage_Error(QStringLiteral("export 需要一个工程文件和 -o OUT.csv|OUT.xlsx"));
    const Cli_Argument& out = parsed.Value("-o");
    // The extension alone picks the format, as there is no option for it. Another extension is a
    // usage error, found before the project is loaded.
    const auto format = Export_Format_Of(out.Path);
    if (!format)
        return Usage_Error(QStringLiteral("导出文件[%1]的扩展名须为 .csv 或 .xlsx").arg(out.Text));
    // The project file is passed as an input so that the output is checked against it.
    if (const QString problem = Output_Problem(out, {}, parsed.Plain);   // its extension checked above
        !problem.isEmpty())
        return Usage_Error(problem);
    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Exit_Failed;
    if (project.Component_Count() == 0) {
        Print_Error(Utf8(No_Data_To_Export_Text));
        return Exit_Failed;
    }
    const QString full_name = Message_Name(out);
    const Export_Outcome outcome = Export_Results(project, out.Path, *format, parsed.Flag("--areas"));
    // Written decides between success and failure. Warnings come with a file that was written, so
    // they are printed and change only the status.
    if (!outcome.Written) {
        Print_Error(Utf8(Export_Failure_Text(*format, full_name.toStdString(), outcome.Reason)));
        return Exit_Failed;
    }
    for (const std::string& warning : outcome.Warnings)
        Print_Error(Utf8(warning));
    Print_Line(QStringLiteral("已导出 %1").arg(full_name));
    return outcome.Warnings.empty() ? Exit_Done : Exit_Warnings;
}
