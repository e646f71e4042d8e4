// A component report of many records rendered to PDF through the default template, against a
// baseline of a PDF with the same number of pages holding only the page frames. Reports the time
// and the growth of the peak resident memory of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstring>
#include <memory>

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

void Component_Report(benchmark::State& state)
{
    Report_Engine engine;
    if (!engine.LoadFromFile(QStringLiteral(CORVANE_SOURCE_DIR "/Report/构件/默认模版"))) {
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
    Pages_Of_Last_Report = engine.Page_Count();
    state.counters["records"] = Records;
    state.counters["pages"] = Pages_Of_Last_Report;
    state.counters["peak_rss_growth_kb"] = double(Peak_Rss_Kb() - before);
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
