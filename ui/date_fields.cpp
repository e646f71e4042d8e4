#include "ui/date_fields.h"

#include <stdexcept>

#include "codec/gbk_qt.h"
#include "model/date_text.h"
#include "ui/optional_date_edit.h"

void Show_Date_Text(Optional_Date_Edit* edit, const S_String& text)
{
    const std::optional<Civil_Date> date = Parse_Date_Text(text);
    // Day 0 is the edit's "no date"; an earlier day would be clamped to it and then stored back
    // as 1899-12-30, so it is refused like any other unreadable date.
    const long day = date ? Day_Number(*date) : -1;
    if (day < 0) {
        const QString message = QStringLiteral("'%1' is not a valid date").arg(From_Gbk(text));
        throw std::runtime_error(message.toStdString());
    }
    edit->Set_Day_Number(day);
}

std::string Date_Edit_Text(const Optional_Date_Edit* edit)
{
    return Format_Date_Text(Date_From_Day_Number(edit->Day_Number()));
}
