// Display texts of strengths. The limits are tested on the stored single-precision value widened
// exactly, so 60.0999985 (the float nearest 60.1) shows as "<60.1".

#include "evaluation/strength_display.h"

#include <algorithm>
#include <charconv>

#include "evaluation/strength_engine.h"

Strength_Range Range_Of(float value)
{
    const double wide = value;
    if (!(wide >= Strength_Lower_Limit))
        return Strength_Range::Below;
    if (wide > Strength_Upper_Limit)
        return Strength_Range::Above;
    return Strength_Range::Within;
}

std::string Format_Strength(float value, bool with_offset)
{
    if (!Is_Computed(value))
        return Not_Computed_Text;
    switch (Range_Of(value)) {
    case Strength_Range::Below: return "<60.1";
    case Strength_Range::Above: return ">90.0";
    case Strength_Range::Within: break;
    }
    return with_offset ? Format_Rounded(value, 1) : Format_Fixed(value, 1);
}

std::string Format_Fixed(long double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 9);
    char text[5000];   // the widest long double in fixed-point notation
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

std::string Format_Rounded(float value, int decimals)
{
    return Format_Fixed(Add_Round_Offset(value), decimals);
}

std::string Format_Result(float value, int decimals)
{
    if (!Is_Computed(value))
        return Not_Computed_Text;
    return Format_Rounded(value, decimals);
}
