#pragma once
// PDF output of reports through the safe save: the pages of one or more produced reports painted
// into one PDF in memory (each report starting on a new page, on its own paper), then written with
// safe_write::Write_File so a failure never leaves a file cut off.

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <memory>

class QPainter;
class QPdfWriter;
class Report_Engine;

class Pdf_Document {
public:
    Pdf_Document();
    ~Pdf_Document();
    Pdf_Document(const Pdf_Document&) = delete;
    Pdf_Document& operator=(const Pdf_Document&) = delete;

    // Produces the report's records (the fetch protocol, as printing runs it) and appends every
    // page. False when the report has no template, its pages do not fit the paper (the engine's
    // Last_Error says so) or the writer fails.
    bool Add(Report_Engine& report);
    int Page_Count() const { return Pages; }
    // Finishes the document and writes it to file through the safe save. False on failure (the
    // file as it was); a document without pages is not written.
    bool Write(const std::filesystem::path& file);

private:
    QByteArray Bytes;
    QBuffer Buffer;
    std::unique_ptr<QPdfWriter> Writer;
    std::unique_ptr<QPainter> Painter;
    QString Subject;
    int Pages = 0;
    bool Failed = false;
};

// One report as one PDF file: produced, painted and written through the safe save (Pdf_Document).
bool Write_Pdf(Report_Engine& report, const std::filesystem::path& file);

// The message for a PDF file that could not be written.
QString Pdf_Failure_Text(const QString& full_name);
