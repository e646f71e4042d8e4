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
    connect(&engine, &Report_Engine::Pages_Changed, this, [this] { Shown.reset(); });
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
    if (painted >= total)
        Shown.reset();
}

void Report_Progress::Step(const QString& label, long long done, long long total)
{
    if (!Shown || Shown_Label != label) {
        Shown.reset();
        Shown = Dialogs().Begin_Progress(Parent ? Parent() : nullptr, label);
        Shown_Label = label;
    }
    if (!Shown->Step(done, total)) {
        Shown.reset();
        Engine.Cancel();
    }
}
