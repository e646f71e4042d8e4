#pragma once
// Corvane's report engine: loads a JSON report template (docs/template-format.md), produces the
// detail records through a fetch-record handler, lays them out into pages and paints those pages
// for the preview, the printer and PDF through one path (Page_Count, Paint_Page).
//
// Producing the records: the engine sets end_of_data to true, appends an empty record and calls
// the handler; the handler sets fields of that record (Set_Field_Text / Set_Field_Integer) and
// sets end_of_data. While end_of_data is false the record is posted and the engine asks again;
// the record of the call that reports the end is dropped. Values set in a call belong to that
// call's record only. The header block and the page header band show, for each field, its value
// in the first posted record that has one (also when that record's detail row is omitted as
// empty), so report-wide values set in the first record alone show on every page.

#include <QObject>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "charts/chart_data.h"
#include "report/engine/report_pdf_writer.h"

class QPainter;
class QRectF;
class QPagedPaintDevice;
class QPrinter;

// A handle to one field name of a report. Handles are owned by the engine and live as long as it
// does; a later load reuses the handle of a name again. A handle of a name that the loaded
// template does not reference is inert: setting it does nothing.
class Report_Field {
public:
    const QString& Name() const { return Name_; }

private:
    friend class Report_Engine;
    explicit Report_Field(QString name) : Name_(std::move(name)) {}
    QString Name_;
    int Slot = -1;   // column in the record table of the loaded template, -1 when not referenced
};

struct Report_Template;   // the parsed definition (report/engine/report_template.h)
struct Report_Layout;     // the laid-out pages (report/engine/report_layout.h)

class Report_Engine : public QObject {
    Q_OBJECT
public:
    using Fetch_Record_Handler = std::function<void(bool& end_of_data)>;

    // Whether an output call runs the fetch handler again or uses the records produced last.
    enum class Records { Fetch, Keep };

    explicit Report_Engine(QObject* parent = nullptr);
    ~Report_Engine() override;

    // Makes the template file at path the report definition. On failure returns false,
    // Last_Error() names the file and the fault (line and column for a syntax error), and the
    // previous definition, its handles and its produced pages stay as they were.
    bool LoadFromFile(const QString& path);
    // The same from bytes in memory; source_name stands for the file in messages.
    bool Load_From_Bytes(const QByteArray& bytes, const QString& source_name);
    QString Last_Error() const { return Last_Error_; }
    // The fault of the last failed load without the file's name, for a message that names it.
    QString Load_Fault() const { return Load_Fault_; }
    bool Has_Template() const;
    // The loaded template's title; its file name when it has none; empty without a template.
    QString Report_Title() const;
    QString Template_Path() const { return Template_Path_; }

    // Any field name the loaded template references (header block or detail column); null when
    // the template has no such field or no template is loaded.
    Report_Field* FieldByName(const QString& name);
    // The referenced field names of the loaded template, in template order, without repeats.
    QStringList Field_Names() const;

    // Set a field of the record being fetched. Ignored for a null or inert handle and outside a
    // fetch call.
    void Set_Field_Text(Report_Field* field, const QString& text);
    void Set_Field_Integer(Report_Field* field, int value);

    void Set_Fetch_Record_Handler(Fetch_Record_Handler handler) { Fetch_Handler = std::move(handler); }

    // What the template's chart elements show: asked once for each kind the template uses, right
    // after the records are produced, so the charts belong to the same moment as the records.
    using Chart_Source = std::function<Chart_Data(Chart_Kind kind)>;
    void Set_Chart_Source(Chart_Source source) { Chart_Source_ = std::move(source); }

    // Runs the fetch protocol now and lays the records out into pages. Returns the number of
    // records posted. Without a handler the report has no records; without a template, no pages.
    int Produce_Records();
    bool Has_Produced() const { return Produced; }
    int Record_Count() const;
    // The value of a field in a posted record ("" when unset or out of range); for tests and tools.
    QString Record_Value(int record, const QString& field_name) const;

    // The pages of the records produced last. Page_Count is at least 1 once produced with a
    // template (an empty report is one page with the header and the table header).
    int Page_Count() const;
    QPageLayout Page_Layout() const;    // paper, orientation; margins are painted by the engine
    QSizeF Page_Size_Mm() const;        // the full paper size, oriented
    // Paints page (0-based) scaled into target, given in the painter's coordinates; the aspect
    // ratio of the page is kept and the page is centred in target.
    void Paint_Page(QPainter& painter, int page, const QRectF& target) const;
    // Paints page onto the whole of a paged device whose page is this report's paper (full page,
    // no device margins), as set up by Set_Up_Device.
    void Paint_Page(QPainter& painter, int page) const;
    // Numbers the pages of this report as pages pages_before + 1, … of a sequence of total_pages
    // (the footer's {page} and {pages}), for a report that is one part of a series; total_pages 0
    // (the default) numbers the report's own pages from 1. Kept until changed; a new production
    // does not reset it.
    void Set_Page_Numbering(int pages_before, int total_pages);
    int Pages_Before() const { return Numbering_Before; }
    int Numbered_Total() const { return Numbering_Total; }

    // Gives a printer or PDF writer this report's paper size and orientation with zero margins.
    void Set_Up_Device(QPagedPaintDevice& device) const;

    // Characters of the records produced last that no installed font can draw, in order of first
    // appearance: they are shown as Missing_Glyph_Mark instead of vanishing from the page.
    const std::vector<char32_t>& Missing_Characters() const { return Missing; }
    static constexpr char16_t Missing_Glyph_Mark = u'〓';

    // Whether the pages of the records produced last fit the paper: false when not even one row
    // fits on an empty page (Last_Error says so, naming the template); there are no pages then.
    bool Fits() const;
    // Where the footer begins on every page, in mm from the top; nothing else is painted below.
    double Footer_Top_Mm() const;

    // Field names the program fills: a template that names any other field is refused on
    // loading. Empty (the default): any name is taken.
    void Set_Known_Fields(const QStringList& names) { Known_Fields = names; }
    // The document information of the PDFs this report is written to.
    void Set_Pdf_Metadata(Pdf_Metadata metadata) { Metadata = std::move(metadata); }
    const Pdf_Metadata& Pdf_Information() const { return Metadata; }
    // The folder the print dialog proposes for a PDF file (empty: the dialog's own choice).
    void Set_Pdf_Folder(const QString& folder) { Pdf_Folder = folder; }

    // Gives printer this report's paper and shows the print dialog (through the dialog seam).
    // series: the choices are for several reports in turn, so no page range is offered. False
    // when cancelled. A paper other than the template's picked in the dialog is not used (the
    // pages are laid out for the template's); a message says so.
    bool Choose_Printer(QPrinter& printer, QWidget* parent, bool series = false);
    // Makes printer the printer of that name with this report's paper, as Choose_Printer does
    // but without the dialog. False when no printer has that name (Last_Error tells).
    bool Use_Named_Printer(QPrinter& printer, const QString& printer_name);
    // Prints onto a printer as the print dialog left it (its page range honoured), as one job.
    // Fetch first runs the fetch protocol. False when the pages do not fit or the printer fails
    // (Last_Error tells). A printer that prints to a PDF file writes it whole through the safe
    // save once every page is painted: a cancelled or failed print leaves the old file as it was.
    bool Print_To(QPrinter& printer, Records records = Records::Fetch);
    // Choose_Printer, then Print_To. Returns true when printed; false when cancelled (Last_Error
    // empty), no template is loaded, the pages do not fit or the printer fails (Last_Error tells).
    bool Print(QWidget* parent, Records records = Records::Fetch);
    // Stops the production of records or the painting of pages under way; meant for a handler of
    // the progress signals. Production then ends without records or pages (Produce_Records
    // returns 0), a print is aborted and a PDF being written is not written; Was_Cancelled tells,
    // until the next production or output starts.
    void Cancel() { Cancel_Requested = true; }
    bool Was_Cancelled() const { return Cancel_Requested; }

signals:
    // Progress while producing records: the number posted so far (every 256 records and at the
    // end). The engine opens no progress window of its own.
    void Records_Progress(int posted);
    // Progress while the records are laid out into pages: rows measured of the rows to lay out
    // (every 256 rows).
    void Layout_Progress(int measured, int rows);
    // Progress while printing or writing a PDF: pages painted so far of the pages to paint
    // (after each page).
    void Pages_Progress(int painted, int total);
    // The pages have been laid out anew (after Produce_Records).
    void Pages_Changed();

private:
    Report_Field* Intern(const QString& name);
    // A template, the pages of the records (produced now for Fetch) and that they fit; false
    // with Last_Error otherwise.
    bool Ready_Pages(Records records);
    // The report's paper, full page and document name on printer; returns the document name.
    QString Prepare_Printer(QPrinter& printer) const;
    void Bind_Slots();
    bool Refuse_Template(const QString& source_name, const QString& fault);   // false
    bool Paint_All(QPagedPaintDevice& device, int first, int last);

    std::vector<std::unique_ptr<Report_Field>> Fields;   // every name ever referenced
    std::unique_ptr<Report_Template> Template;
    std::unique_ptr<Report_Layout> Layout;
    std::vector<std::vector<QString>> Record_Table;      // posted records, one value per slot
    std::vector<Chart_Data> Charts;                      // by Chart_Kind, taken with the records
    Chart_Source Chart_Source_;
    std::vector<QString> Current_Record;                 // the record being fetched
    bool In_Fetch = false;
    bool Produced = false;
    bool Cancel_Requested = false;
    Fetch_Record_Handler Fetch_Handler;
    QString Last_Error_;
    QString Load_Fault_;
    QString Template_Path_;
    QStringList Known_Fields;
    QString Pdf_Folder;
    bool Print_To_Pdf_File(const QString& path, int first, int last);
    void Replace_Missing_Glyphs();
    std::vector<char32_t> Missing;
    void Keep_Template_Paper(QPrinter& printer) const;
    Pdf_Metadata Metadata;
    int Numbering_Before = 0;
    int Numbering_Total = 0;
};

// The engine's preview control: shows the pages of a Report_Engine with page navigation, zoom and
// a print button. Start() produces the records and shows the pages; starting again before Stop()
// keeps the pages of the first run (the fetch handler has already reported its end by then).
class Report_Preview_Control : public QWidget {
    Q_OBJECT
public:
    explicit Report_Preview_Control(Report_Engine* engine, QWidget* parent = nullptr);
    ~Report_Preview_Control() override;

    void Start();
    void Stop();
    bool Is_Started() const { return Started; }

    int Current_Page() const { return Page; }   // 0-based
    void Show_Page(int page);
    // Zoom as a factor of the page's natural size at the screen's resolution; 0 = fit width.
    void Set_Zoom(double factor);
    double Zoom() const { return Zoom_Factor; }

protected:
    void resizeEvent(QResizeEvent* event) override;   // keeps "fit width" fitting

private:
    void Update_Controls();
    struct Parts;
    std::unique_ptr<Parts> Ui;
    Report_Engine* Engine;
    bool Started = false;
    int Page = 0;
    double Zoom_Factor = 0;
};
