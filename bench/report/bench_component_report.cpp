// A component report of many records rendered to PDF through the default template, against a
// baseline of a PDF with the same number of pages holding only the page frames; and the same
// report through the template with the batch chart, whose chart source evaluates a batch of as
// many checked components of ten areas each. Reports the time and the growth of the peak
// resident memory of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "charts/chart_data.h"
#include "evaluation/strength_engine.h"
#include "model/rebound_project.h"
#include "report/engine/report_engine.h"

namespace {

int Records = 5000;
int Pages_Of_Last_Report = 1;

long Peak_Rss_Kb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString Output_Pdf()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

// Records components, each checked, with ten areas of readings around 36..55 and their strengths.
Rebound_Project& Batch_Project()
{
    static Rebound_Project project;
    if (project.Component_Count() == 0)
        for (int k = 0; k < Records; ++k) {
            R_Component* component = project.Add_Component();
            component->Areas_Number = 0;
            for (int a = 0; a < 10; ++a) {
                component->Add_Area();
                R_Area& area = component->Areas[a];
                for (int r = 0; r < 16; ++r)
                    area.Readings[r] = std::uint8_t(36 + (k * 7 + a * 3 + r) % 20);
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
            if (kind == Chart_Kind::Batch)
                return Batch_Chart_Of(Batch_Project());
            return Component_Chart_Of(Batch_Project().Get_Component(0));
        });
    if (!engine.LoadFromFile(QStringLiteral(CORVANE_SOURCE_DIR "/Report/构件/") + template_name)) {
        state.SkipWithError(qPrintable(engine.Last_Error()));
        return;
    }
    int counter = 0;
    static const char* const project[] = {"工程名称", "工程地址", "委托单位", "施工单位", "设计单位", "监理单位",
                                          "检测单位", "报告编号", "检测编号", "报告日期"};
    engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        const int k = counter++;
        if (k >= Records)
            return;
        auto set = [&](const char* name, const QString& value) {
            engine.Set_Field_Text(engine.FieldByName(QString::fromUtf8(name)), value);
        };
        engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), k + 1);
        set("构件名称", QStringLiteral("三层楼面梁 KL-%1").arg(k + 1));
        set("强度等级", QStringLiteral("C60"));
        set("检测日期", QStringLiteral("2024-05-17"));
        set("测区数", QString::number(10 + k % 40));
        set("强度平均值", QStringLiteral("%1 MPa").arg(60 + (k % 300) / 10.0, 0, 'f', 1));
        set("强度标准差", QStringLiteral("1.27 MPa"));
        set("强度最小值", QStringLiteral("63.0 MPa"));
        set("强度推定值", QStringLiteral("63.2 MPa"));
        set("备注信息", k % 7 == 0 ? QStringLiteral("复测") : QString());
        if (k == 0)
            for (const char* name : project)
                set(name, QStringLiteral("项目字段 %1").arg(QString::fromUtf8(name)));
        end_of_data = false;
    });
    const long before = Peak_Rss_Kb();
    for (auto _ : state) {
        counter = 0;
        if (!engine.Export_Pdf(Output_Pdf()))
            state.SkipWithError(qPrintable(engine.Last_Error()));
    }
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

// The same number of pages, each with only its frame: what any PDF of this size costs.
void Page_Frames_Baseline(benchmark::State& state)
{
    const long before = Peak_Rss_Kb();
    for (auto _ : state) {
        QPdfWriter writer(Output_Pdf());
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        for (int page = 0; page < Pages_Of_Last_Report; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawRect(QRect(700, 700, writer.width() - 1400, writer.height() - 1400));
        }
    }
    state.counters["pages"] = Pages_Of_Last_Report;
    state.counters["peak_rss_growth_kb"] = double(Peak_Rss_Kb() - before);
}

}   // namespace

// The report runs first so the baseline knows its page count.
BENCHMARK(Component_Report)->Unit(benchmark::kMillisecond);
BENCHMARK(Page_Frames_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(Component_Report_With_Batch_Chart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            Records = std::atoi(argv[i] + 10);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
