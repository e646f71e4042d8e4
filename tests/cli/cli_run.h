#pragma once
// Runs corvane-cli in a folder of its own, with no display and no platform chosen in the
// environment, so the tool has to choose one itself; and reads PDF and workbook files back.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct Cli_Result {
    int Status = -1;
    QString Out, Err;
};

inline Cli_Result Run_Cli(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(CORVANE_CLI), arguments);
    Cli_Result result;
    if (!process.waitForFinished(120000))
        return result;
    result.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The output of a tool (pdftotext, pdfinfo, unzip -p) as text.
inline QString Tool_Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString Pdf_Page_Text(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Tool_Output(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf,
                                                     QStringLiteral("-")});
}

inline int Pdf_Pages(const QString& pdf)
{
    const QString info = Tool_Output(QStringLiteral("pdfinfo"), {pdf});
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? 0 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}
