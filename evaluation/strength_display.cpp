// Display texts of strengths. The limits are tested on the stored single-precision value widened
// exactly, so 60.0999985 (the float nearest 60.1) shows as "<60.1".

#include "evaluation/strength_display.h"

#include <cstdio>

#include "evaluation/strength_engine.h"

std::string Format_Strength(float value, bool with_offset)
{
    const double wide = value;
    if (!(wide >= Strength_Lower_Limit))
        return "<60.1";
    if (wide > Strength_Upper_Limit)
        return ">90.0";
    char text[32];
    if (with_offset)
        std::snprintf(text, sizeof text, "%.1Lf", Add_Round_Offset(value));
    else
        std::snprintf(text, sizeof text, "%.1f", wide);
    return text;
}

std::string Format_Rounded(float value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    // A NaN or infinity prints as its name; the buffer holds the widest finite float as well.
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, Add_Round_Offset(value));
    return text;
}
