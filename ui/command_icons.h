#pragma once
// The main window's image list: 15 command icons (index 0..14), drawn from the pictures in ui/icons.
//   0 open, 1 print, 2 print preview, 3 save, 4 import from instrument, 5 exit,
//   8 remove area, 9 add area, 10 remove component, 11 add component, 12 new project,
//   13 calculate; 6, 7 and 14 are spare.

#include <QIcon>

inline constexpr int Command_Icon_Count = 15;

// The icon at index; a null icon outside 0..14 (a command without an image).
QIcon Command_Icon(int index);
