#include "ui/optional_date_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QDate No_Date(1899, 12, 30);
}

Optional_Date_Edit::Optional_Date_Edit(QWidget* parent) : QDateEdit(parent)
{
    setMinimumDate(No_Date);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setDate(No_Date);
}

long Optional_Date_Edit::Day_Number() const
{
    return static_cast<long>(No_Date.daysTo(date()));
}

void Optional_Date_Edit::Set_Day_Number(long day_number)
{
    setDate(No_Date.addDays(day_number));
}

bool Optional_Date_Edit::Is_Empty() const
{
    return date() == No_Date;
}

void Optional_Date_Edit::Clear_Date()
{
    setDate(No_Date);
}

void Optional_Date_Edit::keyPressEvent(QKeyEvent* event)
{
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erase && lineEdit()->selectedText() == lineEdit()->text()) {
        Clear_Date();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
