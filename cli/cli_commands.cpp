#include "cli/cli_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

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

constexpr int Done = 0, Failed = 1, Usage = 2;

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Print_Line(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

int Usage_Error(const QString& text)
{
    Print_Error(text);
    Print_Error(QStringLiteral("用法见 corvane-cli --help"));
    return Usage;
}

// The arguments of one command: options with a value, flags, and the plain arguments in order.
struct Parsed {
    QStringList Plain;
    QMap<QString, QString> Values;
    QStringList Flags;
    QString Error;   // set: a usage error
};

Parsed Parse(const QStringList& arguments, const QStringList& value_options, const QStringList& flag_options)
{
    Parsed parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (value_options.contains(argument)) {
            if (i + 1 >= arguments.size()) {
                parsed.Error = QStringLiteral("选项 %1 缺少参数").arg(argument);
                return parsed;
            }
            parsed.Values[argument] = arguments[++i];
        } else if (flag_options.contains(argument)) {
            parsed.Flags << argument;
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            parsed.Error = QStringLiteral("未知选项 %1").arg(argument);
            return parsed;
        } else {
            parsed.Plain << argument;
        }
    }
    return parsed;
}

// Loads a project file as the open command does; the message on failure.
bool Load_Project(Rebound_Project& project, const QString& file_name)
{
    if (project.Load(To_Path(file_name)))
        return true;
    Print_Error(Utf8(Project_Load_Failure_Text(Full_File_Name(file_name).toStdString())));
    return false;
}

// Saves through the project file's safe save as the save command does; the message on failure.
bool Save_Project(const Rebound_Project& project, const QString& file_name)
{
    if (project.Component_Count() == 0) {
        Print_Error(Utf8(No_Data_To_Save_Text));
        return false;
    }
    const QString full_name = Full_File_Name(file_name);
    if (project.Save(To_Path(full_name)))
        return true;
    Print_Error(Utf8(Project_Save_Failure_Text(full_name.toStdString())));
    return false;
}

QString Name_Of(const R_Component& component)
{
    return From_Gbk(std::string(component.Component_Name.c_str()));
}

// One line per component with the figures as the component panel shows them.
QString Component_Line(int position, const R_Component& component)
{
    return QStringLiteral("%1\t%2\t测区数 %3\t强度平均值 %4\t强度最小值 %5\t强度标准差 %6\t强度推定值 %7")
        .arg(position + 1)
        .arg(Name_Of(component))
        .arg(component.Area_Count())
        .arg(Utf8(Format_Result(component.Strength_Avg, 1)), Utf8(Format_Strength(component.Strength_Min, true)),
             Utf8(Format_Result(component.Strength_Sd, 2)), Utf8(Format_Strength(component.Strength_E, true)));
}

// The default template installed with the program: in the working folder's Report/ folders (as
// the window finds them), else beside the executable or in its share/corvane folder.
std::optional<std::filesystem::path> Default_Template(Template_Kind kind)
{
    const QString program_dir = QCoreApplication::applicationDirPath();
    const std::filesystem::path places[] = {std::filesystem::current_path(), To_Path(program_dir),
                                            To_Path(QDir(program_dir).filePath(QStringLiteral("../share/corvane")))};
    for (const auto& place : places)
        if (auto file = Find_Template_File(Template_Folder(place, kind), Utf8_To_Gbk("默认模版")))
            return file;
    return std::nullopt;
}

// --all: every component counts as checked, as if each were ticked in the window.
void Check_All_If_Asked(Rebound_Project& project, const Parsed& parsed)
{
    if (!parsed.Flags.contains(QStringLiteral("--all")))
        return;
    for (unsigned i = 0; i < project.Component_Count(); ++i)
        project.Get_Component(static_cast<int>(i))->Set_Checked(true);
}

}  // namespace

int Run_Import(const QStringList& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("-o"), QStringLiteral("--into")}, {});
    if (!parsed.Error.isEmpty())
        return Usage_Error(parsed.Error);
    const QString out = parsed.Values.value(QStringLiteral("-o"));
    if (out.isEmpty() || parsed.Plain.isEmpty())
        return Usage_Error(QStringLiteral("import 需要 -o OUT.prj 和至少一个 *.Q31 文件"));

    Rebound_Project project;
    int status = Done;
    if (parsed.Values.contains(QStringLiteral("--into")) && !Load_Project(project, parsed.Values[QStringLiteral("--into")]))
        return Failed;
    for (const QString& file_name : parsed.Plain) {
        const Import_Status result = Import_Instrument_File(project, To_Path(file_name));
        if (result == Import_Status::Imported)
            continue;
        Print_Error(Utf8(Import_Failure_Text(result, Full_File_Name(file_name).toStdString())));
        status = Failed;
        if (result == Import_Status::Create_Failed)
            break;
    }
    if (!Save_Project(project, out))
        return Failed;
    Print_Line(QStringLiteral("%1 个构件已写入 %2").arg(project.Component_Count()).arg(Full_File_Name(out)));
    return status;
}

int Run_Evaluate(const QStringList& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("-o")}, {});
    if (!parsed.Error.isEmpty())
        return Usage_Error(parsed.Error);
    if (parsed.Plain.size() != 1)
        return Usage_Error(QStringLiteral("evaluate 需要一个工程文件"));
    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Failed;
    int status = Done;
    for (unsigned i = 0; i < project.Component_Count(); ++i) {
        R_Component& component = *project.Get_Component(static_cast<int>(i));
        if (const auto message = Evaluate_Single_Component(component)) {
            Print_Error(QStringLiteral("%1\t%2\t%3").arg(i + 1).arg(Name_Of(component), From_Gbk(*message)));
            status = Failed;
            continue;
        }
        Print_Line(Component_Line(static_cast<int>(i), component));
    }
    if (parsed.Values.contains(QStringLiteral("-o")) && !Save_Project(project, parsed.Values[QStringLiteral("-o")]))
        return Failed;
    return status;
}

int Run_Batch(const QStringList& arguments)
{
    const Parsed parsed = Parse(arguments, {}, {QStringLiteral("--strict"), QStringLiteral("--all")});
    if (!parsed.Error.isEmpty())
        return Usage_Error(parsed.Error);
    if (parsed.Plain.size() != 1)
        return Usage_Error(QStringLiteral("batch 需要一个工程文件"));
    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Failed;
    Check_All_If_Asked(project, parsed);
    Batch_Selection batch = Select_Batch(project);
    if (!batch.Carrier) {
        Print_Error(Utf8(No_Valid_Areas_Text));
        return Failed;
    }
    const bool few = batch.Areas.size() < Batch_Min_Areas;
    if (few && parsed.Flags.contains(QStringLiteral("--strict"))) {
        Print_Error(QStringLiteral("测区数不足5个（%1个），--strict：未计算").arg(batch.Areas.size()));
        return Failed;
    }
    const Batch_Result result = Evaluate_Batch(batch);
    if (result.Message) {
        Print_Error(From_Gbk(*result.Message));
        return Failed;
    }
    if (few)
        Print_Line(QStringLiteral("注意：测区数不足5个（%1个），已照常计算").arg(batch.Areas.size()));
    const Batch_Texts figures = Format_Batch(result);
    // Where the window leaves the mean's edit as it was, there is nothing to print.
    Print_Line(QStringLiteral("构件数 %1\t测区数 %2").arg(project.Checked_Count()).arg(batch.Areas.size()));
    Print_Line(QStringLiteral("强度平均值 %1\t强度标准差 %2\t强度最小值 %3\t强度推定值 %4")
                   .arg(figures.Avg ? Utf8(*figures.Avg) : QString(), Utf8(figures.Sd), Utf8(figures.Min),
                        Utf8(figures.E)));
    return Done;
}

int Run_Report(const QStringList& arguments)
{
    const Parsed parsed =
        Parse(arguments, {QStringLiteral("-o"), QStringLiteral("--kind"), QStringLiteral("--template")},
              {QStringLiteral("--all"), QStringLiteral("--per-component")});
    if (!parsed.Error.isEmpty())
        return Usage_Error(parsed.Error);
    const QString kind_name = parsed.Values.value(QStringLiteral("--kind"));
    const QString out = parsed.Values.value(QStringLiteral("-o"));
    if (parsed.Plain.size() != 1 || out.isEmpty()
        || (kind_name != QLatin1String("component") && kind_name != QLatin1String("area")))
        return Usage_Error(QStringLiteral("report 需要一个工程文件、--kind component|area 和 -o OUT.pdf"));
    const Template_Kind kind = kind_name == QLatin1String("area") ? Template_Kind::Area : Template_Kind::Component;

    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Failed;
    Check_All_If_Asked(project, parsed);
    std::optional<std::filesystem::path> template_file;
    if (parsed.Values.contains(QStringLiteral("--template")))
        template_file = To_Path(Full_File_Name(parsed.Values[QStringLiteral("--template")]));
    else if (!(template_file = Default_Template(kind))) {
        Print_Error(kind == Template_Kind::Area ? QStringLiteral("测区打印模版[默认模版]不存在")
                                                : QStringLiteral("构件打印模版[默认模版]不存在"));
        return Failed;
    }
    if (!Has_Checked_Component(project))   // its message through the console seam
        return Failed;

    // The report object of the print path: the preview window's, which is never shown here.
    TReport_Print_Preview preview;
    Report_Field_Handles handles;
    Report_Command_Context context{project, handles, &preview, Get_Config(), {}, nullptr, {}};
    if (!Load_Report_Template_File(context, *template_file))
        return Failed;
    const QString full_name = Full_File_Name(out);
    const Pdf_Files files =
        parsed.Flags.contains(QStringLiteral("--per-component")) ? Pdf_Files::Per_Component : Pdf_Files::One_File;
    int pages = 0;
    if (!Write_Report_Pdf(context, kind, To_Path(full_name), files, &pages))   // its message through the console seam
        return Failed;
    const QStringList written = Report_Pdf_Targets(project, kind, full_name, files);
    if (written.size() == 1)
        Print_Line(QStringLiteral("%1 页已写入 %2").arg(pages).arg(written.front()));
    else
        Print_Line(QStringLiteral("%1 页已写入 %2 个文件：\n%3").arg(pages).arg(written.size()).arg(written.join(QLatin1Char('\n'))));
    return Done;
}

int Run_Export(const QStringList& arguments)
{
    const Parsed parsed = Parse(arguments, {QStringLiteral("-o")}, {QStringLiteral("--areas")});
    if (!parsed.Error.isEmpty())
        return Usage_Error(parsed.Error);
    const QString out = parsed.Values.value(QStringLiteral("-o"));
    if (parsed.Plain.size() != 1 || out.isEmpty())
        return Usage_Error(QStringLiteral("export 需要一个工程文件和 -o OUT.csv|OUT.xlsx"));
    const auto format = Export_Format_Of(To_Path(out));
    if (!format)
        return Usage_Error(QStringLiteral("导出文件[%1]的扩展名须为 .csv 或 .xlsx").arg(out));
    Rebound_Project project;
    if (!Load_Project(project, parsed.Plain.front()))
        return Failed;
    const QString full_name = Full_File_Name(out);
    if (!Export_Results(project, To_Path(full_name), *format, parsed.Flags.contains(QStringLiteral("--areas")))) {
        Print_Error(Utf8(Export_Failure_Text(*format, full_name.toStdString())));
        return Failed;
    }
    Print_Line(QStringLiteral("已导出 %1").arg(full_name));
    return Done;
}

QString Help_Text()
{
    return QStringLiteral(
        "corvane-cli：不开窗口处理回弹仪数据（与窗口程序使用同一套代码）\n"
        "\n"
        "用法：corvane-cli 命令 [参数]\n"
        "\n"
        "  import -o OUT.prj [--into EXISTING.prj] FILE.Q31...\n"
        "      由仪器数据文件新建工程（如同“导入构件”）；--into 在现有工程的构件与工程信息之后追加。\n"
        "      打不开或读不了的文件会报告并使退出码非零，其余文件照常写入 OUT。\n"
        "      例：corvane-cli import -o 今日.prj data/*.Q31\n"
        "\n"
        "  evaluate PROJECT.prj [-o OUT.prj]\n"
        "      逐个计算构件（如同“计算构件”），每个构件输出一行，数值与构件面板显示相同；\n"
        "      -o 保存计算后的工程。\n"
        "      例：corvane-cli evaluate 今日.prj -o 今日.prj\n"
        "\n"
        "  batch PROJECT.prj [--strict] [--all]\n"
        "      对选中的构件批量计算，输出与窗口批量计算相同的四个数值；测区数不足5个时照常计算并注明，\n"
        "      --strict 时作为失败。--all 把所有构件当作选中。\n"
        "      例：corvane-cli batch 今日.prj --all\n"
        "\n"
        "  report PROJECT.prj --kind component|area [--template FILE] [--all] [--per-component] -o OUT.pdf\n"
        "      把选中构件的构件报表或测区报表输出为 PDF（与打印相同的填写与报表引擎）；\n"
        "      不给 --template 时用随程序安装的默认模版；测区报表中每个构件从新的一页开始，\n"
        "      全部构件写入一个文件、页码连续编排；--per-component 时每个构件一个文件\n"
        "      （OUT-001-构件名.pdf …，各自编页码），与程序“报表设置”中“测区 PDF”的两种选择相同。\n"
        "      --all 把所有构件当作选中。\n"
        "      例：corvane-cli report 今日.prj --kind area -o 测区报表.pdf\n"
        "\n"
        "  export PROJECT.prj -o OUT.csv|OUT.xlsx [--areas]\n"
        "      把结果导出为表格，格式由扩展名决定：.xlsx 含“构件”和“测区”两张表；\n"
        "      .csv（UTF-8，带 BOM）为构件表，--areas 时为测区表。\n"
        "      例：corvane-cli export 今日.prj -o 结果.xlsx\n"
        "\n"
        "  --help      显示本说明\n"
        "  --version   显示版本\n"
        "\n"
        "退出码：0 成功，1 失败（原因见标准错误），2 用法错误。\n"
        "没有显示器时程序自行使用 offscreen 平台。\n");
}
