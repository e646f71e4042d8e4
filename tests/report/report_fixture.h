#pragma once
// Shared pieces of the report tests: a throw-away application directory with the two template
// folders, templates written as bytes, and a small project built in code.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class QDialog;

#include "codec/gbk_codec.h"
#include "model/rebound_project.h"
#include "report/template_paths.h"

namespace fs = std::filesystem;

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline std::string Gbk(const char* utf8) { return Utf8_To_Gbk(utf8); }

// A JSON template whose header shows header_fields and whose table has a column per field.
QByteArray Template_Json(const QStringList& header_fields, const QStringList& columns, bool omit_empty_rows = false);
// Every field name: the first forty as table columns, the rest as header items.
QByteArray All_Fields_Template();

// A fresh application directory, made the settings' application directory for the test's life.
class Test_App_Dir {
public:
    Test_App_Dir();
    ~Test_App_Dir();
    fs::path Path() const;
    fs::path Folder(Template_Kind kind) const { return Template_Folder(Path(), kind); }
    // Writes bytes to a file (UTF-8 name) in a template folder, creating the folder.
    fs::path Write(Template_Kind kind, const std::string& utf8_name, const QByteArray& bytes) const;
    void Make_Folder(Template_Kind kind) const;

private:
    QTemporaryDir Dir;
};

// Accepts a print dialog as a user would: the "Print to File (PDF)" entry, the file name the
// dialog proposes (stored in proposed) or the given file, then OK, which hands the dialog's
// choices to the printer. Returns the dialog's result.
int Accept_To_Pdf(QDialog& dialog, const QString& file = {}, QString* proposed = nullptr);

// Whether the print dialog is Qt's own, which offers printing to a PDF file and proposes its name;
// the native Windows one leaves that to a PDF printer, which asks for the file itself.
bool Print_Dialog_Proposes_A_File();

// The text of a PDF as pdftotext gives it.
QString Pdf_Text(const QString& path);

// The pages of a PDF, their size and their words with the words' tops and bottoms, in points
// from the top, as pdftotext -bbox gives them.
struct Pdf_Word {
    QString Text;
    double Top, Bottom;
    double Left = 0;
};
struct Pdf_Page {
    double Width = 0, Height = 0;
    std::vector<Pdf_Word> Words;
    QString Text() const;   // the words joined without blanks
};
std::vector<Pdf_Page> Pdf_Pages(const QString& path);

// A project with its header filled and `count` components named 构件1.., each with three areas
// and results; `checked` tells which are checked (bit i for component i).
void Fill_Project(Rebound_Project& project, int count, unsigned checked);
