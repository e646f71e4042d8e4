#pragma once
// Stored "yyyy-mm-dd" date texts to and from the date edits of the panel and the project dialog.

#include <QString>
#include <string>

#include "model/s_string.h"

class Optional_Date_Edit;
class QWidget;

// The message for a date text that cannot be read, naming the field by its caption and the text
// read: 检测日期“2023-00-05”不是有效的日期（…）.
QString Invalid_Date_Message(const QWidget* field, const QString& text);

// Shows a stored date text in the edit. A text that is not a date of the form yyyy-mm-dd, or a
// date the edit cannot hold (before 1899-12-30), throws std::runtime_error with the message of
// Invalid_Date_Message and leaves the edit as it was.
void Show_Date_Text(Optional_Date_Edit* edit, const S_String& text);

// The edit's date as "yyyy-mm-dd"; an edit without a date gives "1899-12-30" (day 0).
std::string Date_Edit_Text(const Optional_Date_Edit* edit);
