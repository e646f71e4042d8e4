/*
 * Paints reports into one PDF held in memory and puts it on disk in a single step. The first Add
 * creates the writer and painter and supplies the document's information; later calls append pages
 * to them. Write comes last, as it ends both. A painting error or a cancel sets Failed for good,
 * while a report without a template or one that does not fit is refused without spoiling the pages
 * already added.
 */
#include "report/report_pdf.h"

#include <QPainter>
#include <QPdfWriter>

#include "report/engine/report_engine.h"

Pdf_Document::Pdf_Document() : Buffer(&Bytes)
{
    Buffer.open(QIODevice::WriteOnly);
}

Pdf_Document::~Pdf_Document() = default;

bool Pdf_Document::Add(Report_Engine& report)
{
    if (Failed || !report.Has_Template())
        return false;
    report.Produce_Records();
    if (!report.Fits())   // the engine's Last_Error says why, naming the template
        return false;
    if (!Writer) {
        Writer = Make_Report_Pdf_Writer(Buffer, report.Pdf_Information());
        Subject = report.Pdf_Information().Subject;
        report.Set_Up_Device(*Writer);
        Painter = std::make_unique<QPainter>();
        if (!Painter->begin(Writer.get()))
            Failed = true;
    }
    for (int page = 0; !Failed && page < report.Page_Count(); ++page) {
        // The first page exists once the painter has begun, so two reports of 2 and 3 pages call
        // newPage four times.
        if (Pages > 0) {
            // Each report keeps its own paper; the layout is set before the page it applies to.
            Writer->setPageLayout(report.Page_Layout());
            Failed = !Writer->newPage();
        }
        if (!Failed) {
            report.Paint_Page(*Painter, page);
            ++Pages;
            emit report.Pages_Progress(page + 1, report.Page_Count());
            // Cancelled from the progress window: this document is not to be written.
            if (report.Was_Cancelled())
                Failed = true;
        }
    }
    return !Failed;
}

bool Pdf_Document::Write(const std::filesystem::path& file)
{
    if (Failed || Pages == 0 || !Painter)
        return false;
    if (!Painter->end())
        return false;
    // The painter goes before the writer it paints on, and the writer before its buffer is closed.
    Painter.reset();
    Writer.reset();
    Buffer.close();
    return Save_Pdf_File(QString::fromStdU16String(file.u16string()), With_Pdf_Subject(Bytes, Subject));
}

bool Write_Pdf(Report_Engine& report, const std::filesystem::path& file)
{
    Pdf_Document document;
    return document.Add(report) && document.Write(file);
}

QString Pdf_Failure_Text(const QString& full_name)
{
    return QStringLiteral("PDF文件[%1]导出失败！").arg(full_name);
}
