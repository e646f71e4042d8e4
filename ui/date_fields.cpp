#include "ui/date_fields.h"

#include <QLabel>
#include <stdexcept>

#include "codec/gbk_qt.h"
#include "model/date_text.h"
#include "ui/optional_date_edit.h"

namespace {

// The field's caption as its label shows it, without the colon ("检测日期"); else "日期".
QString Field_Caption(const QWidget* field)
{
    if (field != nullptr && field->parentWidget() != nullptr)
        for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == field) {
                QString caption = label->text();
                caption.remove(QLatin1Char('&'));
                while (caption.endsWith(QStringLiteral("：")) || caption.endsWith(QLatin1Char(':')))
                    caption.chop(1);
                if (!caption.trimmed().isEmpty())
                    return caption.trimmed();
            }
    return QStringLiteral("日期");
}

}  // namespace

QString Invalid_Date_Message(const QWidget* field, const QString& text)
{
    return QStringLiteral("%1“%2”不是有效的日期（应为 年-月-日，如 2023-11-05）").arg(Field_Caption(field), text);
}

void Show_Date_Text(Optional_Date_Edit* edit, const S_String& text)
{
    const std::optional<Civil_Date> date = Parse_Date_Text(text);
    // Day 0 is the edit's "no date"; an earlier day would be clamped to it and then stored back
    // as 1899-12-30, so it is refused like any other unreadable date.
    const long day = date ? Day_Number(*date) : -1;
    if (day < 0) {
        const QString message = Invalid_Date_Message(edit, From_Gbk(text));
        throw std::runtime_error(message.toStdString());
    }
    edit->Set_Day_Number(day);
}

std::string Date_Edit_Text(const Optional_Date_Edit* edit)
{
    return Format_Date_Text(Date_From_Day_Number(edit->Day_Number()));
}
