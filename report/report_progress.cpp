#include "report/report_progress.h"

#include "report/engine/report_engine.h"

Report_Progress::Report_Progress(Report_Engine& engine, std::function<QWidget*()> parent,
                                 std::function<long long()> expected_records)
    : QObject(&engine), Engine(engine), Parent(std::move(parent)), Expected_Records(std::move(expected_records))
{
    connect(&engine, &Report_Engine::Records_Progress, this, [this](int posted) { Records(posted); });
    connect(&engine, &Report_Engine::Pages_Progress, this, [this](int painted, int total) { Pages(painted, total); });
    // The records are in (or production was cancelled): the pages are laid out, nothing is left
    // to wait for.
    connect(&engine, &Report_Engine::Pages_Changed, this, [this] { Shown.reset(); });
}

Report_Progress::~Report_Progress() = default;

void Report_Progress::Records(int posted)
{
    Step(QStringLiteral("正在生成报表……"), posted, Expected_Records ? Expected_Records() : 0);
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
