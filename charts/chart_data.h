#pragma once
// What the two strength charts show, taken from the model by the rules of the displays: the
// component chart shows an area's stored strength as the grid does and the component's mean and
// estimate as the panel does; the batch chart runs the batch evaluation of the status bar and
// shows its texts. The renderer (charts/chart_renderer.h) draws these and nothing else.

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "evaluation/strength_display.h"

class R_Component;
class Rebound_Project;

enum class Chart_Kind { Component, Batch };

// Whose rule the chart's figures follow: the window's (the component panel and the batch display,
// with the rounding offset) or a report's (the stored value as it is), so that a chart painted in
// a report gives every figure the value the report's table gives it.
enum class Figure_Rule { Window, Report };

struct Area_Bar {
    float Strength = 0;                  // the stored 换算强度
    bool Computed = true;                // false: stored 0, not evaluated; no bar, "-.-"
    Strength_Range Range = Strength_Range::Within;   // outside: drawn as a marker, not a bar
    float Whisker_Low = 0, Whisker_High = 0;   // strengths of the lowest and highest kept reading
};

struct Component_Chart_Data {
    bool Has_Component = false;          // false: "未选择构件"
    QString Name;
    std::vector<Area_Bar> Bars;          // one per area in use
    std::optional<float> Mean;           // drawn when the panel shows a number
    QString Mean_Text;
    std::optional<float> Estimate;
    QString Estimate_Text;
};

// The batch histogram has bins of Histogram_Bin_Mpa from Histogram_Low_Mpa up to the upper limit;
// strengths outside the limits are counted in two bins of their own.
inline constexpr double Histogram_Low_Mpa = 60.0;
inline constexpr double Histogram_Bin_Mpa = 2.0;
inline constexpr int Histogram_Bins = 15;   // 60..90 MPa

struct Batch_Chart_Data {
    int Component_Count = 0;             // checked components
    int Area_Count = 0;
    std::vector<int> Bins = std::vector<int>(Histogram_Bins, 0);
    int Below_Count = 0, Above_Count = 0;
    int Not_Computed_Count = 0;          // areas whose strength was never computed (stored 0)
    std::optional<float> Mean;           // drawn when the batch display shows a number
    std::optional<float> Estimate;
    QString Mean_Text, Sd_Text, Min_Text, Estimate_Text;
    QString Message;                     // not empty: nothing to plot, this is said instead
};

using Chart_Data = std::variant<Component_Chart_Data, Batch_Chart_Data>;

// The component chart of a component; null gives the chart of no component.
Component_Chart_Data Component_Chart_Of(const R_Component* component, Figure_Rule rule = Figure_Rule::Window);
// The batch chart of the project's checked components. Runs the strength engine (not re-entrant).
Batch_Chart_Data Batch_Chart_Of(const Rebound_Project& project, Figure_Rule rule = Figure_Rule::Window);
// The bin of an in-range strength.
int Histogram_Bin_Of(float strength);
