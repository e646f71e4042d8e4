// corvane-cli: the program's import, evaluation, report and export without a window, for
// scripts. Runs on the offscreen platform, so no display is needed.
#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "platform/console.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0"
#endif

namespace {

// Qt's notes about the session (no runtime folder when run from a service, and the like) are no
// concern of a script; everything else the toolkit says still reaches standard error.
void Toolkit_Message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg && text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toUtf8().constData());
}

int Run_Command(Cli_Arguments arguments)
{
    if (arguments.empty()) {
        std::fputs(Help_Text().toUtf8().constData(), stderr);
        return Exit_Usage;
    }
    const QString command = arguments.front().Text;
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        Print_Output(Help_Text());
        return Exit_Done;
    }
    if (command == QLatin1String("--version")) {
        Print_Output(QStringLiteral("corvane-cli %1\n").arg(QLatin1String(CORVANE_VERSION)));
        return Exit_Done;
    }
    arguments.erase(arguments.begin());
    using Command = int (*)(const Cli_Arguments&);
    const std::pair<const char*, Command> commands[] = {{"import", Run_Import},
                                                        {"evaluate", Run_Evaluate},
                                                        {"batch", Run_Batch},
                                                        {"report", Run_Report},
                                                        {"export", Run_Export}};
    for (const auto& [name, run] : commands)
        if (command == QLatin1String(name))
            return run(arguments);
    Print_Error(QStringLiteral("未知命令 %1；用法见 corvane-cli --help").arg(command));
    return Exit_Usage;
}

// A command that did its work but could not put its output on standard output says so with a
// status of its own; a failure or a usage error keeps its status.
int With_Output_Checked(int status)
{
    const int error = Standard_Output_Error();
    if (error == 0 || status == Exit_Failed || status == Exit_Usage)
        return status;
    const QString reason = error == EPIPE    ? QStringLiteral("读取输出的程序已退出")
                           : error == ENOSPC ? QStringLiteral("磁盘已满")
                                             : QString::fromLocal8Bit(std::strerror(error));
    Print_Error(QStringLiteral("标准输出写入失败：%1").arg(reason));
    return Exit_Output_Failed;
}

}  // namespace

int main(int argc, char** argv)
{
    // A reader that goes away (| head) or a file-size limit must not kill the tool before it has
    // written its files: the writes fail instead, and the tool says so.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    qInstallMessageHandler(Toolkit_Message);
    // The tool shows nothing and never needs a display: whatever platform the environment asks
    // for (xcb or wayland without a display would abort), it runs on the offscreen one.
    platform::Prepare_Console();
    platform::Prepare_Headless_Toolkit();
    int status = Exit_Failed;
    try {
        // The toolkit gets the program's name alone, so none of the arguments is taken for one of
        // its own options (-platform, -style, …).
        int toolkit_argc = 1;
        QApplication application(toolkit_argc, argv);
        // The window's name: it names the per-user data folder where an installed program keeps
        // its settings and templates.
        QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
        Install_Dialogs(std::make_unique<Console_Dialogs>());
        status = Run_Command(Command_Line_Arguments(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "未知错误\n");
    }
    return With_Output_Checked(status);
}
