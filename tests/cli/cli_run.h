#pragma once
// Runs corvane-cli in a folder of its own, with no display and no platform chosen in the
// environment, so the tool has to choose one itself; and reads PDF and workbook files back.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "tests/support/host_tool.h"

struct Cli_Result {
    int Status = -1;
    QString Out, Err;
};

// What a script's surroundings add: variables of the environment, and standard output sent
// elsewhere (a file, or what Prepare sets up on the process, such as a descriptor in the child).
struct Cli_Surroundings {
    QStringList Environment;                    // NAME=value, each
    QString Output_File;                        // set: standard output goes there
    std::function<void(QProcess&)> Prepare;     // called on the process just before it starts
    QString Program = QStringLiteral(CORVANE_CLI);
};

inline Cli_Result Run_Cli(const QString& folder, const QStringList& arguments, const Cli_Surroundings& surroundings = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : surroundings.Environment)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    if (!surroundings.Output_File.isEmpty())
        process.setStandardOutputFile(surroundings.Output_File);
    if (surroundings.Prepare)
        surroundings.Prepare(process);
    process.start(surroundings.Program, arguments);
    Cli_Result result;
    if (!process.waitForFinished(120000))
        return result;
    result.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline QString Pdf_Page_Text(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Pdftotext(pdf, {QStringLiteral("-f"), number, QStringLiteral("-l"), number});
}

inline int Pdf_Pages(const QString& pdf)
{
    const QString info = Host_Tool_Output(QStringLiteral("pdfinfo"), pdf);
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? 0 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}
