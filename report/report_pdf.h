#pragma once
// PDF output of reports through the safe save: the pages of one or more produced reports painted
// into one PDF in memory (each report starting on a new page, on its own paper), then written with
// safe_write::Write_File so a failure never leaves a file cut off. Also the file names of an area
// report series.

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <memory>

class QPainter;
class QPdfWriter;
class R_Component;
class Report_Engine;

class Pdf_Document {
public:
    Pdf_Document();
    ~Pdf_Document();
    Pdf_Document(const Pdf_Document&) = delete;
    Pdf_Document& operator=(const Pdf_Document&) = delete;

    // Produces the report's records (the fetch protocol, as printing runs it) and appends every
    // page. False when the report has no template or the writer fails.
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
    int Pages = 0;
    bool Failed = false;
};

// The file of one component's report in an area report series: beside the chosen file, its base
// name plus the component's 1-based position and name, e.g. "报告.pdf" -> "报告-3-梁1.pdf". The
// position keeps the names of a series apart; characters that no file name may hold become "_".
std::filesystem::path Series_Pdf_Path(const std::filesystem::path& chosen, int position, const R_Component& component);

// The message for a PDF file that could not be written.
QString Pdf_Failure_Text(const QString& full_name);
