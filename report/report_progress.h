#pragma once
// Shows the report engine's progress through the dialog seam: a progress window while the records
// are produced and while pages are printed or written, whose cancel button cancels the engine.
// The engine itself opens no window.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "dialogs/dialog_service.h"

class QWidget;
class Report_Engine;

class Report_Progress : public QObject {
public:
    // parent gives the window the progress belongs to, asked each time a progress begins;
    // expected_records the number of records the next production will post (0: not known).
    Report_Progress(Report_Engine& engine, std::function<QWidget*()> parent,
                    std::function<long long()> expected_records);
    ~Report_Progress() override;

    // A series of reports (an area report per component) shows one progress window over all of
    // them: steps reports (or passes over reports) in all, with Series_Step(i) before the i-th
    // (0-based). The cancel button then cancels the engine and the series: Series_Cancelled.
    void Begin_Series(int steps);
    void Series_Step(int index);
    void End_Series();
    bool Series_Cancelled() const { return Cancelled_Series; }

private:
    void Records(int posted);
    void Layout(int measured, int rows);
    void Pages(int painted, int total);
    void Step(const QString& label, long long done, long long total);

    Report_Engine& Engine;
    std::function<QWidget*()> Parent;
    std::function<long long()> Expected_Records;
    std::unique_ptr<Progress> Shown;
    QString Shown_Label;
    long long Posted = 0;   // records posted by the production under way
    int Series_Steps = 0;   // 0: no series under way
    int Series_Index = 0;
    bool Cancelled_Series = false;
};
