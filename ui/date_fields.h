#pragma once
// Stored "yyyy-mm-dd" date texts to and from the date edits of the panel and the project dialog.

#include <string>

#include "model/s_string.h"

class Optional_Date_Edit;

// Shows a stored date text in the edit. A text that is not a date of the form yyyy-mm-dd, or a
// date the edit cannot hold (before 1899-12-30), throws std::runtime_error with the message
// "'<text>' is not a valid date" and leaves the edit as it was.
void Show_Date_Text(Optional_Date_Edit* edit, const S_String& text);

// The edit's date as "yyyy-mm-dd"; an edit without a date gives "1899-12-30" (day 0).
std::string Date_Edit_Text(const Optional_Date_Edit* edit);
