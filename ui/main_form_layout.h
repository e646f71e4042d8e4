#pragma once
// The central area of the main window: the scrolling panel strip above, and below it the
// component list beside the areas grid, separated by splitters.

class TMain_Form;

// Initial sizes of the main window's regions, in pixels.
inline constexpr int Client_Width = 992;
inline constexpr int Client_Height = 646;
inline constexpr int Tool_Bar_Height = 35;
inline constexpr int Panel_Strip_Height = 134;
inline constexpr int Component_List_Width = 257;
inline constexpr int Status_Bar_Height = 57;

// Places the regions the Build_ functions created; a region that is missing is left out.
void Build_Central_Layout(TMain_Form& form);
