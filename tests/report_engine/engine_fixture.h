#pragma once
// Small templates written by the tests, and a temporary folder to hold them.

#include <QByteArray>
#include <QFile>
#include <QPrinter>
#include <QString>
#include <QTemporaryDir>

// A valid template whose table binds the given columns; header binds the given fields.
inline QByteArray Small_Template(const QByteArray& columns = R"({"field": "序号"}, {"field": "构件名称"})",
                                 const QByteArray& header_items = R"({"label": "工程名称", "field": "工程名称"})",
                                 const QByteArray& extra = "")
{
    return R"({"format": "corvane-report", "version": 1, "title": {"text": "报告"},)" + extra +
           R"( "header": {"items": [)" + header_items + R"(]}, "table": {"omit_empty_rows": true, "columns": [)" +
           columns + R"(]}, "footer": {"pattern": "第 {page} 页 共 {pages} 页"}})";
}

inline QString Write_File(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QString Default_Template(const QString& folder)
{
    return QStringLiteral(CORVANE_SOURCE_DIR "/Report/%1/默认模版").arg(folder);
}

// Where the PDF tests write: the folder named by REPORT_ENGINE_OUTPUT (to look at the pages), or
// a temporary folder removed at exit.
inline QString Output_Path(const QString& name)
{
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("REPORT_ENGINE_OUTPUT");
    return (kept.isEmpty() ? temporary.path() : kept) + QLatin1Char('/') + name;
}

// Prints the report to a PDF file as the print dialog's "print to file" does.
template <class Engine>
bool Print_To_Pdf(Engine& engine, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return engine.Print_To(printer);
}
