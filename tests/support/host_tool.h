#pragma once
// Reads a file back with one of the build machine's own tools (pdftotext, pdfinfo, unzip, python3):
// the Windows tests run them through Wine, so each is given the file's Unix name
// (tests/support/test_environment.h).
#include <QFile>
#include <QString>
#include <QStringList>

#include "tests/support/test_environment.h"

// The tool's standard output for `options`, then the file, then `after` (for pdftotext, "-" to
// print the text); empty when there is no such file.
inline QString Host_Tool_Output(const QString& tool, const QString& file, const QStringList& options = {},
                                const QStringList& after = {})
{
    if (!QFile::exists(file))
        return {};
    const auto quoted = [](const QString& word) {
        QString text = word;
        return QStringLiteral("'") + text.replace(QStringLiteral("'"), QStringLiteral("'\\''")) + QStringLiteral("'");
    };
    QStringList words{quoted(tool)};
    for (const QString& option : options)
        words << quoted(option);
    words << quoted(QString::fromStdString(Path_For_Host_Tool(std::filesystem::path(file.toStdU16String()))));
    for (const QString& word : after)
        words << quoted(word);
    return QString::fromStdString(Run_Host_Shell("PATH=/usr/bin:/bin:$PATH " + words.join(QLatin1Char(' ')).toStdString()));
}

// pdftotext's text of the PDF (with `options` such as -layout, -bbox or -f/-l).
inline QString Pdftotext(const QString& pdf_file, const QStringList& options = {})
{
    return Host_Tool_Output(QStringLiteral("pdftotext"), pdf_file, options, {QStringLiteral("-")});
}
