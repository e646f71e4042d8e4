#pragma once
// The evaluation of one component on its own areas, shared by the window's 计算构件 command and
// the command-line tool. (The batch over the checked components is evaluation/batch_evaluation.h.)

#include <optional>
#include <string>
#include <string_view>

class R_Component;

// UTF-8 message for a component that cannot be evaluated or a batch without a checked component.
inline constexpr std::string_view No_Valid_Areas_Text = "没有有效的测区数据，或者测试数据少于2条！";

// Evaluates the component on its own areas and takes the results over. Its name, dates and
// instrument texts stay as they were (the work record would bring in its own). None on success,
// else the engine's GBK message, the component unchanged.
std::optional<std::string> Evaluate_Single_Component(R_Component& component);
