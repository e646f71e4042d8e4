#pragma once
// The two evaluation runs of the program, shared by the window's commands and the command-line
// tool: one component on its own areas, and the batch over the checked components of a project.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/dev_record.h"
#include "model/rebound_project.h"

// UTF-8 message for a component that cannot be evaluated or a batch without a checked component.
inline constexpr std::string_view No_Valid_Areas_Text = "没有有效的测区数据，或者测试数据少于2条！";

// Evaluates the component on its own areas and takes the results over. Its name, dates and
// instrument texts stay as they were (the work record would bring in its own). None on success,
// else the engine's GBK message, the component unchanged.
std::optional<std::string> Evaluate_Single_Component(R_Component& component);

// A batch asks before it runs on fewer areas than this.
inline constexpr std::size_t Batch_Min_Areas = 5;

// Every area of the checked components in list order, with the strengths they carry, and a work
// copy of the first checked component that carries the batch results.
struct Batch_Input {
    std::vector<_TESTAREA> Areas;
    std::unique_ptr<R_Component> Carrier;   // null: no checked component
};
Batch_Input Collect_Batch(const Rebound_Project& project);

// The four figures as the batch controls show them. No mean: that edit keeps its text.
struct Batch_Figures {
    std::optional<std::string> Avg;
    std::string Sd, Min, E;
};

// Runs the engine over the collected areas of a batch that has a carrier (check Carrier first:
// no carrier is a programming error and throws). The figures on success, else the engine's GBK
// message.
struct Batch_Result {
    std::optional<std::string> Message;
    Batch_Figures Figures;
};
Batch_Result Evaluate_Batch(Batch_Input& batch);
