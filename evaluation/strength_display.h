#pragma once
// Display texts of strengths shared by the grid, the component panel and the batch display.

#include <string>

// The strength range of the engine's out-of-range test and of every display and report text.
inline constexpr double Strength_Lower_Limit = 60.1;
inline constexpr double Strength_Upper_Limit = 90.0;

// Where a stored strength lies against the limits: below 60.1 (also NaN), above 90.0, or within.
enum class Strength_Range { Below, Within, Above };
Strength_Range Range_Of(float value);

// A stored result of exactly 0 has not been computed (never evaluated, no areas): a computed
// strength is never 0, since every mean rebound carries the engine's offset. It shows as "-.-".
inline bool Is_Computed(float value) { return value != 0.0f; }
inline constexpr const char* Not_Computed_Text = "-.-";

// "-.-" for a value not computed, "<60.1" below 60.1 (also for NaN), ">90.0" above 90, else "%.1f"
// (after Add_Round_Offset when with_offset). The limits are tested on the value without the offset.
std::string Format_Strength(float value, bool with_offset);

// Fixed-point text with the given number of decimals (0..9), rounded as printf's "%.*f" rounds
// in the "C" locale, and always with a point: printf itself follows the numeric locale, which
// the GUI toolkit takes over from the user's environment.
std::string Format_Fixed(long double value, int decimals);

// "%.*f" of a value after Add_Round_Offset, e.g. Format_Rounded(x, 1) for the panel's mean.
std::string Format_Rounded(float value, int decimals);

// A component result as the component panel shows its mean and deviation: "-.-" for exactly 0
// (not computed yet), else Format_Rounded.
std::string Format_Result(float value, int decimals);
