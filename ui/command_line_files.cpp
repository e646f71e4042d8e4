/*
 * Goes over the program's arguments in two separate passes, one looking for an option to answer in
 * place of a run, the other splitting the names into projects and instrument files, which are then
 * handed to the main form, projects first.
 */
#include "ui/command_line_files.h"

#include "dialogs/dialog_service.h"
#include "ui/file_names.h"
#include "ui/main_form.h"

namespace {

const QString End_Of_Options = QStringLiteral("--");

}  // namespace

Command_Line_Request Read_Command_Line_Request(const QStringList& arguments)
{
    // Starts at 1 because entry 0 is the program's name. The first match decides: "--version -h"
    // gives Version, while "-- --help" gives Run.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != End_Of_Options; ++i) {
        if (arguments[i] == QLatin1String("--help") || arguments[i] == QLatin1String("-h"))
            return Command_Line_Request::Help;
        if (arguments[i] == QLatin1String("--version"))
            return Command_Line_Request::Version;
    }
    return Command_Line_Request::Run;
}

QString Usage_Text()
{
    return QStringLiteral(
        "用法：Corvane [--] [文件...]\n"
        "QM310 数显回弹仪分析软件：导入回弹仪数据，计算测区和构件的混凝土强度，打印检测报告。\n"
        "\n"
        "  文件         以 .prj 结尾（不分大小写）的文件作为工程依次打开，其他文件作为回弹仪数据文件导入\n"
        "  --           其后的参数都作为文件，即使以 - 开头\n"
        "  -h, --help   显示本说明\n"
        "  --version    显示版本\n"
        "\n"
        "安装的程序把设置和模版保存在 ~/.local/share/Corvane；没有窗口的命令见 corvane-cli --help。\n");
}

// Does not filter out options: "--help" before "--" would land in Instrument_Files, so
// Read_Command_Line_Request has to be asked first.
Command_Line_Files Sort_Command_Line_Files(const QStringList& arguments)
{
    Command_Line_Files files;
    bool options_ended = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        // Only the first "--" is dropped; "-- -- a.prj" yields an instrument file "--" and the
        // project a.prj.
        if (name == End_Of_Options && !options_ended) {
            options_ended = true;
            continue;
        }
        if (File_Extension(name).compare(QStringLiteral(".prj"), Qt::CaseInsensitive) == 0)
            files.Projects.append(name);
        else
            files.Instrument_Files.append(name);
    }
    return files;
}

void Open_Command_Line_Files(TMain_Form& form, const Command_Line_Files& files)
{
    // Guarded one by one, so a project that fails does not stop the next.
    for (const QString& project : files.Projects)
        Run_Guarded([&form, &project] { form.Open_Named_Project(project); });
    if (!files.Instrument_Files.isEmpty())
        Run_Guarded([&form, &files] { form.Import_Component_Files(files.Instrument_Files); });
}
