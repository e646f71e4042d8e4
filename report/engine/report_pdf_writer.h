#pragma once
// The one way report pages become PDF: a writer on a buffer in memory with the report's
// resolution and document information, and the finished bytes put in place through the safe
// save, so an unfinished or cancelled PDF never replaces (or truncates) the file that was there.

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
class QPdfWriter;

// The document information of a PDF: the title (report title and project), the subject and the
// program that made it.
struct Pdf_Metadata {
    QString Title;
    QString Subject;
};

std::unique_ptr<QPdfWriter> Make_Report_Pdf_Writer(QIODevice& device, const Pdf_Metadata& metadata);

// Puts the document information Qt's writer cannot set (the subject) into a finished PDF.
QByteArray With_Pdf_Subject(const QByteArray& pdf, const QString& subject);

// Replaces the file at path with bytes through the safe save; false leaves the old file as it was.
bool Save_Pdf_File(const QString& path, const QByteArray& bytes);
