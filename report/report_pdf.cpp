#include "report/report_pdf.h"

#include <QPainter>
#include <QPdfWriter>
#include <string>
#include <string_view>

#include "report/engine/report_engine.h"
#include "safe_write/safe_write.h"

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
        Writer = std::make_unique<QPdfWriter>(&Buffer);
        Writer->setResolution(1200);
        Writer->setCreator(QStringLiteral("Corvane"));
        report.Set_Up_Device(*Writer);
        Painter = std::make_unique<QPainter>();
        if (!Painter->begin(Writer.get()))
            Failed = true;
    }
    for (int page = 0; !Failed && page < report.Page_Count(); ++page) {
        if (Pages > 0) {
            // Each report keeps its own paper; the layout is set before the page it applies to.
            Writer->setPageLayout(report.Page_Layout());
            Failed = !Writer->newPage();
        }
        if (!Failed) {
            report.Paint_Page(*Painter, page);
            ++Pages;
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
    Painter.reset();
    Writer.reset();
    Buffer.close();
    return safe_write::Write_File(file, std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
}

QString Pdf_Failure_Text(const QString& full_name)
{
    return QStringLiteral("PDF文件[%1]导出失败！").arg(full_name);
}
