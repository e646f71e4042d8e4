// A component report of many records rendered to PDF through the default template, against a
// baseline that draws the same texts (title, header block, table heads, every record's cells,
// page footers) into a PDF of the same page count directly with QPainter, in the same faces and
// sizes, without the engine's layout; and the same report through the template with the batch
// chart, whose chart source evaluates a batch of as
// many checked components of ten areas each. Reports the time and the growth of the peak
// resident memory of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "charts/chart_data.h"
#include "evaluation/strength_engine.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"
#include "report/report_pdf.h"

namespace {

// Component_Report, the baseline and the chart variant run in that order and write the same PDF
// path in turn. In the report runs the engine pulls records one at a time through a fetch handler,
// which fills the template's fields from Record_Texts and Project_Text. The baseline draws those
// same strings itself, spread over the page count the plain report left behind. Records is set in
// main before anything runs, because the batch behind the charts is built once and kept.
int Records = 5000;
// Starts at 1 so the baseline's division stays valid if no report ran before it.
int Pages_Of_Last_Report = 1;

long Peak_Rss_Kb()
{
    // On Linux this is a high-water mark in kilobytes that never falls, so a benchmark shows
    // growth only where it exceeds the peak of those before it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString Output_Pdf()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

// The table columns of the default template, in order, and the texts of record k under them.
const char* const Columns[] = {"序号", "构件名称", "强度等级", "检测日期", "测区数",
                               "强度平均值", "强度标准差", "强度最小值", "强度推定值", "备注信息"};
// They add up to 180 mm, the A4 width of 210 mm less the baseline's two margins of 15 mm.
const double Column_Widths_Mm[] = {10, 26, 15, 20, 12, 19, 19, 19, 19, 21};

QStringList Record_Texts(int k)
{
    // The order must match Columns, as both users pair them by index. The average runs from 60.0
    // to 89.9: k = 123 gives 72.3. The last text is empty except on every seventh record.
    return {QString::number(k + 1),
            QStringLiteral("三层楼面梁 KL-%1").arg(k + 1),
            QStringLiteral("C60"),
            QStringLiteral("2024-05-17"),
            QString::number(10 + k % 40),
            QStringLiteral("%1 MPa").arg(60 + (k % 300) / 10.0, 0, 'f', 1),
            QStringLiteral("1.27 MPa"),
            QStringLiteral("63.0 MPa"),
            QStringLiteral("63.2 MPa"),
            k % 7 == 0 ? QStringLiteral("复测") : QString()};
}

const char* const Project_Fields[] = {"工程名称", "工程地址", "委托单位", "施工单位", "设计单位", "监理单位",
                                      "检测单位", "报告编号", "检测编号", "报告日期"};

QString Project_Text(const char* name) { return QStringLiteral("项目字段 %1").arg(QString::fromUtf8(name)); }

// Records components, each checked, with ten areas of readings around 36..55 and their strengths.
Rebound_Project& Batch_Project()
{
    static Rebound_Project project;
    // Fills the project on the first call only; later calls return the same object.
    if (project.Component_Count() == 0)
        for (int k = 0; k < Records; ++k) {
            R_Component* component = project.Add_Component();
            // Drops the area a new component starts with, so the ten Add_Area calls below make
            // exactly ten.
            component->Areas_Number = 0;
            for (int a = 0; a < 10; ++a) {
                component->Add_Area();
                R_Area& area = component->Areas[a];
                // The values shift with component, area and position: k = 2, a = 1, r = 5 gives 36
                // + 22 % 20 = 38.
                for (int r = 0; r < 16; ++r)
                    area.Readings[r] = std::uint8_t(36 + (k * 7 + a * 3 + r) % 20);
                // The strength routines take their own area type, so the readings are copied in
                // and the average is copied back. The average must be computed before it is read
                // for the strength.
                _TESTAREA work{};
                std::copy(std::begin(area.Readings), std::end(area.Readings), work.Readings);
                Area_Rebound_Avg(work);
                area.Rebound_Avg = work.Rebound_Avg;
                area.Strength = Rebound_To_Strength(work.Rebound_Avg);
            }
            component->Set_Checked(true);
        }
    return project;
}

void Run_Component_Report(benchmark::State& state, const QString& template_name, bool with_chart)
{
    Report_Engine engine;
    if (with_chart)
        engine.Set_Chart_Source([](Chart_Kind kind) -> Chart_Data {
            // The batch chart covers all components; any other kind is drawn from the first one.
            if (kind == Chart_Kind::Batch)
                return Batch_Chart_Of(Batch_Project());
            return Component_Chart_Of(Batch_Project().Get_Component(0));
        });
    if (!engine.LoadFromFile(QStringLiteral(CORVANE_SOURCE_DIR "/Report/构件/") + template_name)) {
        state.SkipWithError(qPrintable(engine.Last_Error()));
        return;
    }
    // Shared by reference with the handler, which counts its calls here.
    int counter = 0;
    engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        const int k = counter++;
        // Returning without clearing end_of_data ends the report; only a delivered record sets it
        // to false.
        if (k >= Records)
            return;
        auto set = [&](const char* name, const QString& value) {
            engine.Set_Field_Text(engine.FieldByName(QString::fromUtf8(name)), value);
        };
        // The running number goes in as an integer, which is why the loop over the texts starts at
        // 1.
        engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), k + 1);
        const QStringList texts = Record_Texts(k);
        for (int c = 1; c < texts.size(); ++c)
            set(Columns[c], texts[c]);
        if (k == 0)
            for (const char* name : Project_Fields)
                set(name, Project_Text(name));
        end_of_data = false;
    });
    // Taken after the template is loaded, so the growth covers the rendering alone.
    const long before = Peak_Rss_Kb();
    for (auto _ : state) {
        // Without this a second pass would start beyond Records and get no data.
        counter = 0;
        if (!Write_Pdf(engine, std::filesystem::path(Output_Pdf().toStdU16String())))
            state.SkipWithError(qPrintable(engine.Last_Error()));
    }
    // The chart run leaves the count alone; the baseline is to match the plain report.
    if (!with_chart)
        Pages_Of_Last_Report = engine.Page_Count();
    state.counters["records"] = Records;
    state.counters["pages"] = Pages_Of_Last_Report;
    state.counters["peak_rss_growth_kb"] = double(Peak_Rss_Kb() - before);
}

void Component_Report(benchmark::State& state) { Run_Component_Report(state, QStringLiteral("默认模版"), false); }

// The same report with the batch histogram of all its components under the header block.
void Component_Report_With_Batch_Chart(benchmark::State& state)
{
    Batch_Project();   // built once, outside the measurement
    Run_Component_Report(state, QStringLiteral("带图表模版"), true);
}

QFont Report_Font(double points, bool bold, double units_per_mm)
{
    QFont font;
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    // Points become millimetres, then device units: 9 points are 3.175 mm, which at 1200 dpi is
    // 150 pixels.
    font.setPixelSize(int(std::lround(points * 25.4 / 72.0 * units_per_mm)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The same texts on the same number of pages, each cell framed and its text drawn in one call.
void Same_Text_Baseline(benchmark::State& state)
{
    const int pages = Pages_Of_Last_Report;
    // Rounded up so that every record finds a place: 5000 records on 180 pages give 5179 / 180 =
    // 28 rows, room for 5040.
    const int rows_per_page = (Records + pages - 1) / pages;
    const long before = Peak_Rss_Kb();
    for (auto _ : state) {
        QPdfWriter writer(Output_Pdf());
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With no margins, width() and height() span the whole sheet, and the offsets below count
        // from the paper's edge.
        writer.setPageMargins(QMarginsF());
        const double mm = writer.resolution() / 25.4;
        const QFont title_font = Report_Font(18, true, mm);
        const QFont body_font = Report_Font(10, false, mm);
        const QFont head_font = Report_Font(9, true, mm);
        const QFont cell_font = Report_Font(9, false, mm);
        const double left = 15 * mm;
        const double width = writer.width() - 30 * mm;
        // The font is sized in pixels, so metrics taken without the writer are still in its units.
        const double line = QFontMetricsF(cell_font).height() + 1.2 * mm;
        // Declared after the writer, so it is destroyed first and finishes the PDF within the
        // timed iteration.
        QPainter painter(&writer);
        QPen pen;
        pen.setWidthF(0.2 * mm);
        int record = 0;
        for (int page = 0; page < pages; ++page) {
            // The writer opens with a page of its own; a call for page 0 would leave a blank sheet
            // in front.
            if (page > 0)
                writer.newPage();
            painter.setPen(pen);
            double y = 15 * mm;
            painter.setFont(title_font);
            painter.drawText(QRectF(left, y, width, 10 * mm), Qt::AlignHCenter, QStringLiteral("回弹法检测混凝土抗压强度报告"));
            y += 12 * mm;
            // On the first page only, just as the fetch handler sets these fields with the first
            // record only.
            if (page == 0) {
                painter.setFont(body_font);
                for (const char* name : Project_Fields) {
                    const QRectF label(left, y, 30 * mm, line), value(left + 30 * mm, y, width - 30 * mm, line);
                    painter.drawRect(label);
                    painter.drawRect(value);
                    painter.drawText(label, Qt::AlignCenter, QString::fromUtf8(name));
                    painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter, Project_Text(name));
                    y += line;
                }
                y += 2.5 * mm;
            }
            painter.setFont(head_font);
            double x = left;
            for (int c = 0; c < 10; ++c) {
                const QRectF cell(x, y, Column_Widths_Mm[c] * mm, line);
                painter.fillRect(cell, QColor(0xEE, 0xEE, 0xEE));
                painter.drawRect(cell);
                painter.drawText(cell, Qt::AlignCenter, QString::fromUtf8(Columns[c]));
                x += cell.width();
            }
            y += line;
            painter.setFont(cell_font);
            // The record index carries on across pages, and the second condition ends the last
            // rows early: with 28 rows a page, 5000 records leave 16 for page 179.
            for (int row = 0; row < rows_per_page && record < Records; ++row, ++record) {
                const QStringList texts = Record_Texts(record);
                x = left;
                for (int c = 0; c < 10; ++c) {
                    const QRectF cell(x, y, Column_Widths_Mm[c] * mm, line);
                    painter.drawRect(cell);
                    painter.drawText(cell, Qt::AlignCenter, texts[c]);
                    x += cell.width();
                }
                y += line;
            }
            painter.setFont(cell_font);
            // Placed from the bottom edge, whatever height the rows took.
            painter.drawText(QRectF(left, writer.height() - 20 * mm, width, 8 * mm), Qt::AlignHCenter,
                             QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
        }
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_growth_kb"] = double(Peak_Rss_Kb() - before);
}

}   // namespace

// The report runs first so the baseline knows its page count.
BENCHMARK(Component_Report)->Unit(benchmark::kMillisecond);
BENCHMARK(Same_Text_Baseline)->Unit(benchmark::kMillisecond);
// Comes last because the batch project it builds stays in memory and would raise the peak the
// other two start from.
BENCHMARK(Component_Report_With_Batch_Chart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // 10 is the length of "--records="; the option stays in argv, where Initialize passes over
    // arguments it does not know.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            Records = std::atoi(argv[i] + 10);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts need a running application, so it is created before any benchmark and outlives them
    // all.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
