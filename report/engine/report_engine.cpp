#include "report/engine/report_engine.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "dialogs/dialog_service.h"
#include "report/engine/report_layout.h"
#include "report/engine/report_template.h"

Report_Engine::Report_Engine(QObject* parent) : QObject(parent) {}

Report_Engine::~Report_Engine() = default;

bool Report_Engine::LoadFromFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return Refuse_Template(path, QStringLiteral("文件不存在"));
    if (info.size() > Template_Max_Bytes)
        return Refuse_Template(path, QStringLiteral("文件过大（%1 字节，模版最多 %2 字节）")
                                         .arg(info.size()).arg(Template_Max_Bytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse_Template(path, QStringLiteral("无法打开（%1）").arg(file.errorString()));
    // Read one byte past the limit so a file that grew after the check is still refused.
    return Load_From_Bytes(file.read(Template_Max_Bytes + 1), path);
}

bool Report_Engine::Refuse_Template(const QString& source_name, const QString& fault)
{
    Last_Error_ = Template_Fault_Message(source_name, fault);
    Load_Fault_ = fault;
    return false;
}

bool Report_Engine::Load_From_Bytes(const QByteArray& bytes, const QString& source_name)
{
    Template_Result result = Parse_Report_Template(bytes, source_name, Known_Fields);
    if (!result.Definition)
        return Refuse_Template(source_name, result.Fault);
    // A page that cannot hold even one row would drop every record: refuse such a template now.
    if (const Report_Layout empty(*result.Definition, {}, {}); !empty.Fits())
        return Refuse_Template(source_name, empty.Fit_Error());
    // The pages refer to the old definition: drop them before replacing it.
    Layout.reset();
    Record_Table.clear();
    Produced = false;
    Template = std::make_unique<Report_Template>(std::move(*result.Definition));
    Template_Path_ = source_name;
    Last_Error_.clear();
    Load_Fault_.clear();
    Bind_Slots();
    return true;
}

bool Report_Engine::Has_Template() const { return Template != nullptr; }

QString Report_Engine::Report_Title() const
{
    if (!Template)
        return {};
    return Template->Title.isEmpty() ? QFileInfo(Template_Path_).fileName() : Template->Title;
}

Report_Field* Report_Engine::Intern(const QString& name)
{
    for (const auto& field : Fields)
        if (field->Name_ == name)
            return field.get();
    Fields.push_back(std::unique_ptr<Report_Field>(new Report_Field(name)));
    return Fields.back().get();
}

void Report_Engine::Bind_Slots()
{
    for (const auto& field : Fields)
        field->Slot = -1;
    const QStringList names = Template->Field_Names();
    for (int slot = 0; slot < names.size(); ++slot)
        Intern(names[slot])->Slot = slot;
}

Report_Field* Report_Engine::FieldByName(const QString& name)
{
    for (const auto& field : Fields)
        if (field->Slot >= 0 && field->Name_ == name)
            return field.get();
    return nullptr;
}

QStringList Report_Engine::Field_Names() const { return Template ? Template->Field_Names() : QStringList(); }

void Report_Engine::Set_Field_Text(Report_Field* field, const QString& text)
{
    if (!field || !In_Fetch || field->Slot < 0 || field->Slot >= int(Current_Record.size()))
        return;
    Current_Record[field->Slot] = text;
}

void Report_Engine::Set_Field_Integer(Report_Field* field, int value)
{
    Set_Field_Text(field, QString::number(value));
}

int Report_Engine::Produce_Records()
{
    Layout.reset();
    Record_Table.clear();
    Produced = false;
    Cancel_Requested = false;
    Last_Error_.clear();
    const int slot_count = Template ? int(Template->Field_Names().size()) : 0;
    if (Fetch_Handler) {
        // A handler that never reports the end would make the report grow without bound; a
        // million records is far beyond any real report.
        constexpr int Record_Limit = 1'000'000;
        struct Fetch_Scope {
            bool& Flag;
            explicit Fetch_Scope(bool& flag) : Flag(flag) { Flag = true; }
            ~Fetch_Scope() { Flag = false; }
        } scope(In_Fetch);
        while (int(Record_Table.size()) < Record_Limit) {
            bool end_of_data = true;
            Current_Record.assign(slot_count, QString());
            Fetch_Handler(end_of_data);
            if (end_of_data)
                break;
            Record_Table.push_back(std::move(Current_Record));
            if (Record_Table.size() % 256 == 0) {
                emit Records_Progress(int(Record_Table.size()));
                if (Cancel_Requested)
                    break;
            }
        }
        Current_Record.clear();
    }
    if (!Cancel_Requested)
        emit Records_Progress(int(Record_Table.size()));
    Replace_Missing_Glyphs();
    Charts = {Component_Chart_Data{}, Batch_Chart_Data{}};
    std::get<Batch_Chart_Data>(Charts[1]).Message = QStringLiteral("无测区数据");
    for (Chart_Kind kind : {Chart_Kind::Component, Chart_Kind::Batch})
        if (Template && Chart_Source_ && Template->Uses_Chart(kind) && !Cancel_Requested)
            Charts[int(kind)] = Chart_Source_(kind);
    if (Template && !Cancel_Requested) {
        Layout = std::make_unique<Report_Layout>(*Template, Record_Table, Charts, [this](int measured, int rows) {
            emit Layout_Progress(measured, rows);
            return !Cancel_Requested;
        });
        if (!Cancel_Requested && !Layout->Fits())
            Last_Error_ = QStringLiteral("报表模版 \"%1\"：%2").arg(Template_Path_, Layout->Fit_Error());
    }
    if (Cancel_Requested) {
        Layout.reset();
        Record_Table.clear();
        emit Pages_Changed();
        return 0;
    }
    Produced = true;
    emit Pages_Changed();
    return int(Record_Table.size());
}

void Report_Engine::Replace_Missing_Glyphs()
{
    Missing.clear();
    if (!Template || Cancel_Requested)
        return;
    // The font falls back through every installed face, so what it cannot draw no face can.
    const QFontMetricsF metrics(Report_Font(Template->Body_Font, *Template));
    QHash<char32_t, bool> drawable;
    auto can_draw = [&](char32_t c) {
        auto known = drawable.constFind(c);
        if (known == drawable.constEnd())
            known = drawable.insert(c, c < 0x20 || metrics.inFontUcs4(c));
        return *known;
    };
    for (auto& record : Record_Table) {
        for (QString& value : record) {
            // Most values are drawn as they are: look first, rebuild only a value that needs it.
            bool whole = true;
            for (qsizetype i = 0; i < value.size() && whole; ++i) {
                char32_t c = value[i].unicode();
                if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
                    c = QChar::surrogateToUcs4(value[i], value[++i]);
                whole = can_draw(c);
            }
            if (whole)
                continue;
            QString shown;
            for (const char32_t c : value.toUcs4()) {
                if (can_draw(c)) {
                    shown += QString::fromUcs4(&c, 1);
                    continue;
                }
                shown += QChar(Missing_Glyph_Mark);
                if (std::find(Missing.begin(), Missing.end(), c) == Missing.end())
                    Missing.push_back(c);
            }
            value = shown;
        }
    }
}

int Report_Engine::Record_Count() const { return int(Record_Table.size()); }

QString Report_Engine::Record_Value(int record, const QString& field_name) const
{
    if (!Template || record < 0 || record >= int(Record_Table.size()))
        return {};
    const int slot = int(Template->Field_Names().indexOf(field_name));
    if (slot < 0 || slot >= int(Record_Table[record].size()))
        return {};
    return Record_Table[record][slot];
}

int Report_Engine::Page_Count() const { return Layout ? Layout->Page_Count() : 0; }

QPageLayout Report_Engine::Page_Layout() const
{
    if (!Template)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return QPageLayout(Template->Paper, Template->Orientation, QMarginsF());
}

QSizeF Report_Engine::Page_Size_Mm() const
{
    return Page_Layout().fullRect(QPageLayout::Millimeter).size();
}

void Report_Engine::Paint_Page(QPainter& painter, int page, const QRectF& target) const
{
    if (!Layout || page < 0 || page >= Layout->Page_Count() || target.isEmpty())
        return;
    const double scale = std::min(target.width() / Layout->Page_Width(), target.height() / Layout->Page_Height());
    painter.save();
    painter.translate(target.left() + (target.width() - Layout->Page_Width() * scale) / 2,
                      target.top() + (target.height() - Layout->Page_Height() * scale) / 2);
    painter.scale(scale, scale);
    Layout->Paint(painter, page, Numbering_Before, Numbering_Total);
    painter.restore();
}

void Report_Engine::Paint_Page(QPainter& painter, int page) const
{
    QPaintDevice* device = painter.device();
    if (!device)
        return;
    Paint_Page(painter, page, QRectF(0, 0, device->width(), device->height()));
}

void Report_Engine::Set_Page_Numbering(int pages_before, int total_pages)
{
    Numbering_Before = std::max(0, pages_before);
    Numbering_Total = std::max(0, total_pages);
}

void Report_Engine::Set_Up_Device(QPagedPaintDevice& device) const
{
    device.setPageLayout(Page_Layout());
}

// Paints the pages first to last onto a paged device set up for the report, reporting progress
// after each; false when the device fails or the painting was cancelled.
bool Report_Engine::Paint_All(QPagedPaintDevice& device, int first, int last)
{
    Cancel_Requested = false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int total = last - first + 1;
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage())
            return false;
        Paint_Page(painter, page);
        emit Pages_Progress(page - first + 1, total);
        if (Cancel_Requested)
            return false;
    }
    return painter.end();
}

bool Report_Engine::Fits() const { return Layout && Layout->Fits(); }

double Report_Engine::Footer_Top_Mm() const { return Layout ? Layout->Footer_Top() / Layout_Units_Per_Mm : 0; }

bool Report_Engine::Ready_Pages(Records records)
{
    if (!Template) {
        Last_Error_ = QStringLiteral("没有载入报表模版");
        return false;
    }
    if (records == Records::Fetch || !Produced)
        Produce_Records();
    return Fits();
}

QString Report_Engine::Prepare_Printer(QPrinter& printer) const
{
    printer.setFullPage(true);
    Set_Up_Device(printer);
    const QString title = Report_Title();
    printer.setDocName(title);
    return title;
}

bool Report_Engine::Choose_Printer(QPrinter& printer, QWidget* parent, bool series)
{
    const QString title = Prepare_Printer(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("Report_Print_Dialog"));
    if (series) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    } else if (Page_Count() > 0) {
        printer.setFromTo(1, Page_Count());
        dialog.setMinMax(1, Page_Count());
    }
    // Qt's dialog proposes <home>/<document>.pdf for a PDF file and has no setting for another
    // folder; its file name field is filled in directly. Without that field (another platform's
    // dialog) the dialog's own proposal stays.
    if (!Pdf_Folder.isEmpty() && printer.outputFileName().isEmpty())
        if (auto* file_name = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file_name->setText(QDir(Pdf_Folder).filePath(QString(title).replace(QLatin1Char('/'), QLatin1Char('_')) +
                                                         QStringLiteral(".pdf")));
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    Keep_Template_Paper(printer);
    return true;
}

// The report is laid out for its template's paper, so that paper is what it is printed on. Qt's
// dialog cannot show a custom paper size and hands back Letter for it; any other paper picked
// in the dialog is not used either, and the user is told so.
void Report_Engine::Keep_Template_Paper(QPrinter& printer) const
{
    if (!Template)
        return;
    const QPageLayout chosen = printer.pageLayout();
    if (chosen.pageSize().isEquivalentTo(Template->Paper) && chosen.orientation() == Template->Orientation)
        return;
    const bool dialog_fallback = Template->Paper.id() == QPageSize::Custom && chosen.pageSize().id() == QPageSize::Letter &&
                                 chosen.orientation() == Template->Orientation;
    Set_Up_Device(printer);
    if (dialog_fallback)
        return;
    auto name = [](const QPageSize& size, QPageLayout::Orientation orientation) {
        QSizeF mm = size.size(QPageSize::Millimeter);
        if (orientation == QPageLayout::Landscape)
            mm.transpose();
        return QStringLiteral("%1 mm × %2 mm").arg(mm.width(), 0, 'f', 0).arg(mm.height(), 0, 'f', 0);
    };
    Dialogs().Message(QStringLiteral("报表按模版规定的纸张（%1）输出，打印对话框中选择的纸张（%2）未被采用。")
                          .arg(name(Template->Paper, Template->Orientation), name(chosen.pageSize(), chosen.orientation())));
}

bool Report_Engine::Use_Named_Printer(QPrinter& printer, const QString& printer_name)
{
    // An unknown name would make QPrinter fall back to another printer or to a file.
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer_name);
    if (info.isNull()) {
        Last_Error_ = QStringLiteral("打印失败：没有名为 \"%1\" 的打印机").arg(printer_name);
        return false;
    }
    printer.setPrinterName(info.printerName());
    Prepare_Printer(printer);
    return true;
}

bool Report_Engine::Print_To(QPrinter& printer, Records records)
{
    if (!Ready_Pages(records))
        return false;
    // The dialog offers only the standard paper sizes and falls back to Letter for any other;
    // the report is laid out for its own paper, so a custom size is given back.
    if (Template->Paper.id() == QPageSize::Custom && !printer.pageLayout().pageSize().isEquivalentTo(Template->Paper))
        Set_Up_Device(printer);
    int first = 0, last = Page_Count() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() - 1, first, last);
    }
    if (!printer.outputFileName().isEmpty())
        return Print_To_Pdf_File(printer.outputFileName(), first, last);
    if (!Paint_All(printer, first, last)) {
        if (Cancel_Requested) {
            printer.abort();
            return false;
        }
        Last_Error_ = printer.outputFileName().isEmpty()
                          ? QStringLiteral("打印失败：打印机 \"%1\" 无法输出").arg(printer.printerName())
                          : QStringLiteral("打印失败：无法写入文件 \"%1\"").arg(printer.outputFileName());
        return false;
    }
    return true;
}

// The print dialog's PDF file: painted in memory and put in place only when complete.
bool Report_Engine::Print_To_Pdf_File(const QString& path, int first, int last)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const std::unique_ptr<QPdfWriter> writer = Make_Report_Pdf_Writer(buffer, Metadata);
        Set_Up_Device(*writer);
        if (!Paint_All(*writer, first, last)) {
            if (!Cancel_Requested)
                Last_Error_ = QStringLiteral("打印失败：无法写入文件 \"%1\"").arg(path);
            return false;
        }
    }
    if (!Save_Pdf_File(path, With_Pdf_Subject(bytes, Metadata.Subject))) {
        Last_Error_ = QStringLiteral("打印失败：无法写入文件 \"%1\"").arg(path);
        return false;
    }
    return true;
}

bool Report_Engine::Print(QWidget* parent, Records records)
{
    if (!Ready_Pages(records))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!Choose_Printer(printer, parent)) {
        Last_Error_.clear();
        return false;
    }
    return Print_To(printer, Records::Keep);
}
