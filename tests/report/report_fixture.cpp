/*
 * Builds the inputs of the report tests and reads their output back. Template_Json writes a
 * minimal template, which goes to an engine as bytes, while Test_App_Dir points the shared
 * settings at a temporary directory and can hold template files. Fill_Project supplies fixed
 * values that expected texts in the tests rest on, so changing a number here breaks checks there.
 * For output, Accept_To_Pdf drives a print dialog, and Pdf_Text and Pdf_Pages run pdftotext on the
 * finished file.
 */
#include "tests/report/report_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "report/report_fields.h"
#include "settings/rebound_tester_config.h"
#include "tests/support/host_tool.h"

// Each label or title is the field's own name. At 4 mm a column, forty columns take 160 mm.
QByteArray Template_Json(const QStringList& header_fields, const QStringList& columns, bool omit_empty_rows)
{
    QJsonArray items;
    for (const QString& field : header_fields)
        items.append(QJsonObject{{"label", field}, {"field", field}});
    QJsonArray table_columns;
    for (const QString& field : columns)
        table_columns.append(QJsonObject{{"title", field}, {"field", field}, {"width_mm", 4}});
    QJsonObject root{{"format", "corvane-report"},
                     {"version", 1},
                     {"title", QJsonObject{{"text", QStringLiteral("测试报表")}}},
                     {"table", QJsonObject{{"omit_empty_rows", omit_empty_rows}, {"columns", table_columns}}}};
    // Without header fields the key is left out altogether instead of holding an empty list.
    if (!items.isEmpty())
        root.insert("header", QJsonObject{{"items", items}});
    return QJsonDocument(root).toJson();
}

QByteArray All_Fields_Template()
{
    // A table takes at most 50 columns: the fields past the first forty go into the header.
    const QStringList names = Report_Field_Names();
    // The two slices meet at index 40, so each name is used exactly once.
    return Template_Json(names.mid(40), names.mid(0, 40));
}

Test_App_Dir::Test_App_Dir()
{
    Rebound_Tester_Config& config = Get_Config();
    config.Set_App_Dir(Path());
    config.Reset_Defaults();
    // Cleared after the reset, so that no default header or footer text gets into a test's pages.
    config.Page_Header.clear();
    config.Page_Footer.clear();
}

Test_App_Dir::~Test_App_Dir() = default;

fs::path Test_App_Dir::Path() const
{
    return fs::path(Dir.path().toStdU16String());
}

void Test_App_Dir::Make_Folder(Template_Kind kind) const
{
    fs::create_directories(Folder(kind));
}

fs::path Test_App_Dir::Write(Template_Kind kind, const std::string& utf8_name, const QByteArray& bytes) const
{
    Make_Folder(kind);
    const fs::path file = Folder(kind) / Gbk_To_Path(Utf8_To_Gbk(utf8_name));
    QFile out(QString::fromStdU16String(file.u16string()));
    // The path is returned whether or not the file could be opened; out is closed, and its bytes
    // written, before the caller gets to use it.
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return file;
}

void Fill_Project(Rebound_Project& project, int count, unsigned checked)
{
    project.Project_Name = Gbk("滨江花园三期");
    project.Project_Address = Gbk("杭州市滨江区江南大道 88 号");
    project.Constructor = Gbk("浙江建工集团");
    project.Examine_Unit = Gbk("杭州市建设工程质量检测中心");
    project.Report_Serial = "JC-2024-0158";
    project.Zip_Code = "310051";
    project.Phone_No = "0571-88886666";
    project.Fax_No = "0571-88886667";
    for (int i = 0; i < count; ++i) {
        R_Component* c = project.Add_Component();
        c->Component_Name = Gbk("构件") + std::to_string(i + 1);
        c->Strength_Grade = 2;   // C70
        // The index is appended as a single digit, so the dates are valid for up to ten
        // components.
        c->Component_Date = "2024-05-1" + std::to_string(i);
        c->Produced_Date = "2024-03-01";
        c->Tester = Gbk("张伟");
        c->Certificate_Serial = "SG-0021";
        c->Examine_Basis = "JGJ/T 294-2013";
        c->Device_Type = "QM310";
        c->Device_num = "A1002";
        c->Bak_Info = Gbk("二层梁");
        while (c->Areas_Number < 3)
            c->Add_Area();
        for (unsigned a = 0; a < c->Areas_Number; ++a) {
            for (int r = 0; r < 16; ++r)
                c->Areas[a].Readings[r] = static_cast<std::uint8_t>(41 + r);
            // Averages run 48.5, 49.5, 50.5 and strengths 79.25, 80.25, 81.25, which agrees with
            // the mean, minimum and deviation set below.
            c->Areas[a].Rebound_Avg = 48.5f + static_cast<float>(a);
            c->Areas[a].Strength = 79.25f + static_cast<float>(a);
        }
        c->Strength_Avg = 80.25f;
        c->Strength_Min = 79.25f;
        c->Strength_Sd = 1.0f;
        c->Strength_E = 78.61f;
        // The test i < 32 comes first because shifting a 32-bit value by 32 or more is undefined.
        c->Set_Checked(i < 32 && ((checked >> i) & 1U));   // components past the mask's bits stay unchecked
    }
}

int Accept_To_Pdf(QDialog& dialog, const QString& file, QString* proposed)
{
    dialog.show();
    // The PDF entry is taken to be the last one in the list.
    if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
        printers->setCurrentIndex(printers->count() - 1);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    // Read before the given file replaces the text; without such a field, proposed stays as it
    // was.
    if (proposed && name)
        *proposed = name->text();
    if (!file.isEmpty()) {
        // The cast to a reference throws if the dialog is not a QPrintDialog, but it is made only
        // when a file is given.
        dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(file);
        if (name)
            name->setText(file);
    }
    dialog.accept();
    return dialog.result();
}

bool Print_Dialog_Proposes_A_File()
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    // Recognised by the file name field alone; the dialog is never shown.
    return dialog.findChild<QLineEdit*>(QStringLiteral("filename")) != nullptr;
}

QString Pdf_Text(const QString& path)
{
    return Pdftotext(path);
}

QString Pdf_Page::Text() const
{
    QString text;
    // Blanks are lost, so "80.2 MPa" on paper has to be looked up as "80.2MPa".
    for (const Pdf_Word& word : Words)
        text += word.Text;
    return text;
}

std::vector<Pdf_Page> Pdf_Pages(const QString& path)
{
    std::vector<Pdf_Page> pages;
    // Groups 1 and 2 are the page size; 3, 4, 5 and 6 are a word's left, top, bottom and text.
    static const QRegularExpression token(QStringLiteral(
        R"re(<page width="([^"]*)" height="([^"]*)">|<word xMin="([^"]*)" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re"));
    const QString html = Pdftotext(path, {QStringLiteral("-bbox")});
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Group 1 is empty for a word, which then joins the page opened last. Its entities are
        // decoded with &amp; last, so that "&amp;lt;" becomes "&lt;" and not "<".
        if (!match.captured(1).isEmpty())
            pages.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), {}});
        else if (!pages.empty())
            pages.back().Words.push_back({QString(match.captured(6))
                                              .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                                              .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                              .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                                              .replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                                          match.captured(4).toDouble(), match.captured(5).toDouble(),
                                          match.captured(3).toDouble()});
    }
    return pages;
}
