/*
 * Turns a component, or the checked components of a project, into plain data that the chart
 * painters draw without touching the model. Each figure is carried twice where needed: as text
 * formatted by the given rule, and as an optional number that is set only when a line may be drawn
 * for it. The batch path selects areas, counts them into bins, and only then evaluates, so a
 * refused evaluation still leaves a histogram with a message.
 */
#include "charts/chart_data.h"

#include <algorithm>
#include <cmath>

#include "codec/gbk_qt.h"
#include "evaluation/batch_evaluation.h"
#include "evaluation/strength_engine.h"
#include "model/rebound_project.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// A null component gives the data as constructed, without bars or texts.
Component_Chart_Data Component_Chart_Of(const R_Component* component, Figure_Rule rule)
{
    const bool offset = rule == Figure_Rule::Window;
    Component_Chart_Data data;
    if (!component)
        return data;
    data.Has_Component = true;
    data.Name = From_Gbk(component->Component_Name);
    for (unsigned i = 0; i < component->Area_Count(); ++i) {
        const R_Area& area = component->Areas[i];
        // The bar's spread comes from the lowest and highest kept readings, each converted to a
        // strength.
        const Kept_Readings kept = Kept_Readings_Range(area.Readings);
        data.Bars.push_back({area.Strength, Is_Computed(area.Strength), Range_Of(area.Strength),
                             Rebound_To_Strength(kept.Lowest), Rebound_To_Strength(kept.Highest)});
    }
    // The panel and the reports show a mean of 0 (not computed, or an area out of range) as "-.-".
    if (Is_Computed(component->Strength_Avg)) {
        data.Mean = component->Strength_Avg;
        data.Mean_Text = Text(offset ? Format_Rounded(component->Strength_Avg, 1) : Format_Fixed(component->Strength_Avg, 1));
    } else {
        data.Mean_Text = QStringLiteral("-.-");
    }
    data.Estimate_Text = Text(Format_Strength(component->Strength_E, offset));
    if (Range_Of(component->Strength_E) == Strength_Range::Within)
        data.Estimate = component->Strength_E;
    return data;
}

// Bins are closed below: 71.5 gives floor(11.5 / 2) = 5. The clamp puts exactly 90.0, which
// computes to 15, into the last bin, 14.
int Histogram_Bin_Of(float strength)
{
    const int bin = int(std::floor((double(strength) - Histogram_Low_Mpa) / Histogram_Bin_Mpa));
    return std::clamp(bin, 0, Histogram_Bins - 1);
}

Batch_Chart_Data Batch_Chart_Of(const Rebound_Project& project, Figure_Rule rule)
{
    Batch_Chart_Data data;
    data.Component_Count = project.Checked_Count();
    Batch_Selection batch = Select_Batch(project);
    data.Area_Count = int(batch.Areas.size());
    // Without a carrier no component is checked, and nothing is left to count or evaluate.
    if (!batch.Carrier) {
        data.Message = QStringLiteral("没有勾选的构件");
        return data;
    }
    for (const _TESTAREA& area : batch.Areas) {
        // Tested before the range, so an area without a result is not counted as a strength.
        if (!Is_Computed(area.Strength)) {
            ++data.Not_Computed_Count;
            continue;
        }
        switch (Range_Of(area.Strength)) {
        case Strength_Range::Below: ++data.Below_Count; break;
        case Strength_Range::Above: ++data.Above_Count; break;
        case Strength_Range::Within: ++data.Bins[Histogram_Bin_Of(area.Strength)]; break;
        }
    }
    const Batch_Result result = Evaluate_Batch(batch);
    if (result.Message) {
        data.Message = From_Gbk(*result.Message);
        return data;
    }
    const Batch_Texts texts = Format_Batch(result, rule == Figure_Rule::Window);
    // Where the display keeps an earlier mean (one area), the chart has none to show.
    data.Mean_Text = texts.Avg ? Text(*texts.Avg) : QStringLiteral("-.-");
    data.Sd_Text = Text(texts.Sd);
    data.Min_Text = Text(texts.Min);
    data.Estimate_Text = Text(texts.E);
    // The number follows the text: where the mean reads "-.-", no line is drawn.
    if (texts.Avg && *texts.Avg != "-.-")
        data.Mean = result.Strength_Avg;
    // The estimate of a single area is shown without limits; the chart marks it only in range.
    if (Range_Of(result.Strength_E) == Strength_Range::Within)
        data.Estimate = result.Strength_E;
    return data;
}
