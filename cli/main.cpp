// corvane-cli: the program's import, evaluation, report and export without a window, for
// scripts. Runs on the offscreen platform, so no display is needed.
#include <QApplication>
#include <cstdio>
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
    // Nor are the platform plug-in's notes about the desktop (display scaling and the like).
    if ((type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) && context.category &&
        QLatin1String(context.category).startsWith(QLatin1String("qt.qpa.")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(Toolkit_Message);
    // The tool shows nothing; its platform works with or without a display. An explicit choice in
    // the environment is left alone.
    platform::Prepare_Console();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform::Headless_Toolkit_Platform());
    try {
        QApplication application(argc, argv);
        Install_Dialogs(std::make_unique<Console_Dialogs>());
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        if (arguments.isEmpty() || arguments.front() == QLatin1String("--help") || arguments.front() == QLatin1String("-h")) {
            std::fputs(Help_Text().toUtf8().constData(), arguments.isEmpty() ? stderr : stdout);
            return arguments.isEmpty() ? 2 : 0;
        }
        if (arguments.front() == QLatin1String("--version")) {
            std::printf("corvane-cli %s\n", CORVANE_VERSION);
            return 0;
        }
        const QString command = arguments.takeFirst();
        using Command = int (*)(const QStringList&);
        const std::pair<const char*, Command> commands[] = {{"import", Run_Import},
                                                            {"evaluate", Run_Evaluate},
                                                            {"batch", Run_Batch},
                                                            {"report", Run_Report},
                                                            {"export", Run_Export}};
        for (const auto& [name, run] : commands)
            if (command == QLatin1String(name))
                return run(arguments);
        Print_Error(QStringLiteral("未知命令 %1；用法见 corvane-cli --help").arg(command));
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "未知错误\n");
    }
    return 1;
}
