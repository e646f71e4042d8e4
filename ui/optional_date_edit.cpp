#include "ui/optional_date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

#include "model/date_text.h"

namespace {
const QDate No_Date(1899, 12, 30);

QDate Today()
{
    const QDate today = QDate::fromString(QString::fromStdString(Today_Text()), QStringLiteral("yyyy-MM-dd"));
    return today.isValid() ? today : QDate::currentDate();
}
}

Optional_Date_Edit::Optional_Date_Edit(QWidget* parent) : QDateEdit(parent)
{
    setMinimumDate(No_Date);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setDate(No_Date);
    // A click into the text lands in the field's own line edit, not here.
    lineEdit()->installEventFilter(this);
}

bool Optional_Date_Edit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        Clicked = true;
    return QDateEdit::eventFilter(watched, event);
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
    // The first digit typed after a click, with no part of the date selected, replaces the part
    // under the cursor; an empty date first shows today, with its year ready to be typed over.
    const bool digit = event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9;
    const bool first_after_click = std::exchange(Clicked, false);
    if (digit && first_after_click && !lineEdit()->hasSelectedText() && !isReadOnly()) {
        if (Is_Empty()) {
            setDate(Today());
            setSelectedSection(QDateTimeEdit::YearSection);
        } else {
            setSelectedSection(currentSection());
        }
    }
    QDateEdit::keyPressEvent(event);
}

void Optional_Date_Edit::mousePressEvent(QMouseEvent* event)
{
    QDateEdit::mousePressEvent(event);
    Clicked = true;
    // The calendar of an empty date opens on today's month rather than on December 1899.
    if (Is_Empty() && calendarPopup() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = Today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

bool Optional_Date_Edit::focusNextPrevChild(bool next)
{
    // Tab leaves the field for the next control, as in every other field of the panel; the
    // parts of the date are reached by typing (which moves on by itself) or the arrow keys.
    return QWidget::focusNextPrevChild(next);
}
