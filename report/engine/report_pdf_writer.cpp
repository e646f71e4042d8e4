#include "report/engine/report_pdf_writer.h"

#include <QPdfWriter>
#include <string_view>

#include "safe_write/safe_write.h"

std::unique_ptr<QPdfWriter> Make_Report_Pdf_Writer(QIODevice& device, const Pdf_Metadata& metadata)
{
    auto writer = std::make_unique<QPdfWriter>(&device);
    writer->setResolution(1200);
    writer->setCreator(QStringLiteral("Corvane"));
    writer->setTitle(metadata.Title);
    return writer;
}

bool Save_Pdf_File(const QString& path, const QByteArray& bytes)
{
    return !path.isEmpty() && safe_write::Write_File(std::filesystem::path(path.toStdU16String()),
                                                     std::string_view(bytes.constData(), size_t(bytes.size())));
}

namespace {

// A PDF text string in UTF-16BE with its byte-order mark, as hexadecimal.
QByteArray Pdf_Text(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + ">";
}

// The value of a key of the last trailer, e.g. "/Root" gives "5 0 R".
QByteArray Trailer_Value(const QByteArray& pdf, const QByteArray& key, int trailer)
{
    const int at = pdf.indexOf(key + ' ', trailer);
    if (at < 0)
        return {};
    int end = at + key.size() + 1;
    while (end < pdf.size() && pdf[end] != '/' && pdf[end] != '>' && pdf[end] != '\n')
        ++end;
    return pdf.mid(at + key.size() + 1, end - at - key.size() - 1).trimmed();
}

}  // namespace

QByteArray With_Pdf_Subject(const QByteArray& pdf, const QString& subject)
{
    // An incremental update: a new information dictionary appended with its own cross-reference
    // section, so nothing the writer put out moves.
    const int trailer = pdf.lastIndexOf("trailer");
    const int start = pdf.lastIndexOf("startxref");
    if (subject.isEmpty() || trailer < 0 || start < trailer)
        return pdf;
    const QByteArray root = Trailer_Value(pdf, "/Root", trailer);
    const QByteArray info = Trailer_Value(pdf, "/Info", trailer);
    bool ok = false;
    const int size = Trailer_Value(pdf, "/Size", trailer).toInt(&ok);
    const QByteArray previous = pdf.mid(start + 9).trimmed().split('\n').value(0).trimmed();
    if (!ok || root.isEmpty() || info.isEmpty() || previous.isEmpty())
        return pdf;
    // The old dictionary's entries are kept: they are copied from the object the trailer names.
    const int info_object = pdf.lastIndexOf("\n" + info.split(' ').value(0) + " 0 obj");
    const int open = info_object < 0 ? -1 : pdf.indexOf("<<", info_object);
    const int close = open < 0 ? -1 : pdf.indexOf(">>", open);
    if (close < 0)
        return pdf;
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qsizetype object_at = pdf.size() + update.size();
    update += QByteArray::number(size) + " 0 obj\n<<" + pdf.mid(open + 2, close - open - 2) + "/Subject " +
              Pdf_Text(subject) + "\n>>\nendobj\n";
    const qsizetype xref_at = pdf.size() + update.size();
    update += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(size) + " 1\n" +
              QByteArray::number(object_at).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(size + 1) + " /Root " + root + " /Info " +
              QByteArray::number(size) + " 0 R /Prev " + previous + " >>\nstartxref\n" +
              QByteArray::number(xref_at) + "\n%%EOF\n";
    return pdf + update;
}
