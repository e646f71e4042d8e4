#pragma once
// The grade list shared by the panel, the batch controls and the reports; the last entry is empty.

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 7> Strength_Grade_Names = {"C50", "C60", "C70", "C80", "C90", "C100", ""};

// The grade text of an index; an index outside the list gives the empty text.
inline std::string_view Strength_Grade_Text(unsigned index)
{
    return index < Strength_Grade_Names.size() ? Strength_Grade_Names[index] : std::string_view{};
}
