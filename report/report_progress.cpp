#include "report/report_progress.h"

#include "report/engine/report_engine.h"

#include <algorithm>

namespace {
QString Producing_Label() { return QStringLiteral("正在生成报表……"); }
}   // namespace

Report_Progress::Report_Progress(Report_Engine& engine, std::function<QWidget*()> parent,
                                 std::function<long long()> expected_records)
    : QObject(&engine), Engine(engine), Parent(std::move(parent)), Expected_Records(std::move(expected_records))
{
    connect(&engine, &Report_Engine::Records_Progress, this, [this](int posted) { Records(posted); });
    connect(&engine, &Report_Engine::Layout_Progress, this, [this](int measured, int rows) { Layout(measured, rows); });
    connect(&engine, &Report_Engine::Pages_Progress, this, [this](int painted, int total) { Pages(painted, total); });
    // The records are in (or production was cancelled): the pages are laid out, nothing is left
    // to wait for.
    connect(&engine, &Report_Engine::Pages_Changed, this, [this] {
        if (Series_Steps == 0)
            Shown.reset();
    });
}

void Report_Progress::Begin_Series(int steps)
{
    Shown.reset();
    Series_Steps = std::max(steps, 1);
    Series_Index = 0;
    Cancelled_Series = false;
}

void Report_Progress::Series_Step(int index)
{
    if (Series_Steps == 0)
        return;
    Series_Index = std::clamp(index, 0, Series_Steps - 1);
    Step(Producing_Label(), 0, 1);
}

void Report_Progress::End_Series()
{
    Series_Steps = 0;
    Shown.reset();
}

Report_Progress::~Report_Progress() = default;

// Producing a report is two passes of about equal length over its records, fetching them and
// laying them out; one bar covers both.
void Report_Progress::Records(int posted)
{
    Posted = posted;
    const long long expected = std::max<long long>(Expected_Records ? Expected_Records() : 0, posted);
    Step(Producing_Label(), posted, 2 * expected);
}

void Report_Progress::Layout(int measured, int rows)
{
    Step(Producing_Label(), Posted + measured, Posted + rows);
}

void Report_Progress::Pages(int painted, int total)
{
    Step(QStringLiteral("正在输出报表页面……"), painted, total);
    if (painted >= total && Series_Steps == 0)
        Shown.reset();
}

void Report_Progress::Step(const QString& label_of_report, long long done, long long total)
{
    QString label = label_of_report;
    if (Series_Steps > 0) {
        // One bar over the whole series: each report its equal share, the first half filled while
        // its records are produced, the second while its pages are output.
        constexpr long long Share = 1000;
        const long long half = total > 0 ? std::clamp(done * (Share / 2) / total, 0LL, Share / 2) : 0;
        const long long within = (label_of_report == Producing_Label() ? 0 : Share / 2) + half;
        done = Series_Index * Share + within;
        total = Series_Steps * Share;
        label = QStringLiteral("正在输出报表……");
    }
    if (Cancelled_Series)
        return;
    if (!Shown || Shown_Label != label) {
        Shown.reset();
        Shown = Dialogs().Begin_Progress(Parent ? Parent() : nullptr, label);
        Shown_Label = label;
    }
    if (!Shown->Step(done, total)) {
        Shown.reset();
        Engine.Cancel();
        Cancelled_Series = Series_Steps > 0;
    }
}
