#pragma once
// Reads a file back with one of the build machine's own tools (pdftotext, pdfinfo, unzip, python3):
// the Windows tests run them through Wine, so each is given the file's Unix name.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QDeadlineTimer>
#include <QThread>
#include <QTemporaryDir>

#include "tests/support/test_environment.h"

// The tool's standard output for `options`, then the file, then `after` (for pdftotext, "-" to
// print the text); empty when there is no such file or the tool does not finish in a minute.
// The tool runs under sh with its output sent to a file, and sh marks its end with a second file:
// a Unix program that Wine starts keeps the standard handles of Wine itself, not the pipes a
// Windows program gives it, and its process handle does not wait for it.
inline QString Host_Tool_Output(const QString& tool, const QString& pdf_file, const QStringList& options = {},
                              const QStringList& after = {})
{
    if (!QFile::exists(pdf_file))
        return {};
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("output.txt"));
    QFile(output).open(QIODevice::WriteOnly);
    const auto host = [](const QString& file) {
        return QString::fromStdString(Path_For_Host_Tool(std::filesystem::path(file.toStdU16String())));
    };
    const QString done = dir.filePath(QStringLiteral("done"));
    QProcess process;
    process.start(QStringLiteral("sh"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("out=$1; done=$2; shift 2; PATH=/usr/bin:/bin:$PATH \"$@\" > \"$out\"; : > \"$done\""),
                              QStringLiteral("sh"), host(output), host(done), tool}
                      << options << host(pdf_file) << after);
    // Under Wine the wait ends at once with an unknown error; the mark tells when the tool is done.
    if (!process.waitForFinished(60000) && process.error() == QProcess::FailedToStart)
        return {};
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(done) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile result(output);
    if (!result.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(result.readAll());
}

// pdftotext's text of the PDF (with `options` such as -layout, -bbox or -f/-l).
inline QString Pdftotext(const QString& pdf_file, const QStringList& options = {})
{
    return Host_Tool_Output(QStringLiteral("pdftotext"), pdf_file, options, {QStringLiteral("-")});
}
