#pragma once
// What a program without a window needs of its system: the toolkit platform that works without a
// display, and a console that takes the tool's UTF-8 text as it is.

namespace platform {

// The Qt platform plug-in for a run without a display: "offscreen" on Linux; "windows" on Windows,
// which needs no display there and, unlike offscreen, sees the system's fonts.
const char* Headless_Toolkit_Platform();

// Standard output and error take UTF-8 bytes unchanged (on Windows: the console's UTF-8 code
// page, and no newline translation, so a script reads the same bytes as on Linux).
void Prepare_Console();

}  // namespace platform
