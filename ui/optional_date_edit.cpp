/*
 * A date field that lets its minimum date stand for "empty" and gathers typed characters in a
 * buffer of its own instead of letting QDateEdit edit part by part. keyPressEvent fills Typed
 * while Typing is set, and End_Entry closes the buffer, parses it and either sets the date or
 * marks the field as refused. Losing focus, a mouse press, Tab and the calendar keys all call
 * End_Entry before going on, so what follows works on a settled date and not on half-typed text.
 */
#include "ui/optional_date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionComboBox>

#include "model/date_text.h"

namespace {
const QDate No_Date(1899, 12, 30);

// Falls back on the system date when Today_Text does not give a valid date in this format.
QDate Today()
{
    const QDate today = QDate::fromString(QString::fromStdString(Today_Text()), QStringLiteral("yyyy-MM-dd"));
    return today.isValid() ? today : QDate::currentDate();
}

// Keys such as the arrows carry no text and fail the length test. Only ASCII digits pass;
// full-width ones do not.
bool Is_Entry_Character(const QString& text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('/') ||
           c == QLatin1Char('.');
}
}

Optional_Date_Edit::Optional_Date_Edit(QWidget* parent) : QDateEdit(parent)
{
    setMinimumDate(No_Date);
    // A single space, because QDateEdit takes an empty special text to mean that there is none.
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setDate(No_Date);
}

long Optional_Date_Edit::Day_Number() const
{
    // Counts days from No_Date: 1900-01-01 is 2 and 2023-11-05 is 45235.
    return static_cast<long>(No_Date.daysTo(date()));
}

// Drops an entry in progress and any refusal mark. Typing is cleared first so that validate goes
// back to the normal rules; Typed may keep old text, since the next entry clears it. The text is
// written explicitly because setting an unchanged date need not replace half-typed characters.
void Optional_Date_Edit::Set_Day_Number(long day_number)
{
    Typing = false;
    Show_Refusal(false);
    setDate(No_Date.addDays(day_number));
    lineEdit()->setText(Shown_Text());
}

bool Optional_Date_Edit::Is_Empty() const
{
    return date() == No_Date;
}

void Optional_Date_Edit::Clear_Date()
{
    Set_Day_Number(0);
}

QString Optional_Date_Edit::Shown_Text() const
{
    return Is_Empty() ? specialValueText() : date().toString(displayFormat());
}

QValidator::State Optional_Date_Edit::validate(QString& input, int& pos) const
{
    // While an entry is collected its text is taken as it stands; it is read when it ends.
    if (Typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void Optional_Date_Edit::End_Entry(bool take)
{
    if (!Typing)
        return;
    // Cleared before setDate, so that validate applies the normal rules again and a nested call
    // returns at once. The text is copied because a refusal still has to quote it.
    Typing = false;
    const QString typed = Typed;
    Typed.clear();
    if (take) {
        const std::optional<Civil_Date> parsed = Parse_Typed_Date(typed.trimmed().toStdString());
        // -1 makes unreadable text fail the same test as a day before 1899-12-30. A date past the
        // maximum is refused too, instead of being left to setDate to limit.
        const long day = parsed ? ::Day_Number(*parsed) : -1;
        const QDate typed_date = No_Date.addDays(day);
        if (day >= 0 && typed_date <= maximumDate()) {
            Show_Refusal(false);
            setDate(typed_date);
        } else {
            Show_Refusal(true, typed);
        }
    }
    // Needed for a taken, a refused and a dropped entry alike: the typed characters give way to
    // the date now held.
    lineEdit()->setText(Shown_Text());
}

void Optional_Date_Edit::Show_Refusal(bool refused, const QString& typed)
{
    // Only "still not refused" is skipped. A second refusal goes on, since the tool tip must quote
    // the new text.
    if (Refused == refused && !refused)
        return;
    Refused = refused;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, refused ? QColor(255, 205, 205) : QPalette().color(QPalette::Base));
    // An empty palette removes the field's own colours, so it inherits its parent's again.
    setPalette(refused ? colours : QPalette());
    setToolTip(refused ? QStringLiteral("未接受“%1”：请输入完整的日期，如 20231105 或 2023-11-05").arg(typed) : QString());
}

// Imitates a click on the arrow, as QDateEdit offers no public call that opens its calendar. The
// press goes through this class's mousePressEvent, so the page for an empty date is chosen there
// as well.
void Optional_Date_Edit::Open_Calendar()
{
    if (isReadOnly())
        return;
    // The calendar opens on a press of the drop-down arrow; the arrow is where the style puts it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
}

void Optional_Date_Edit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Down && event->modifiers() & Qt::AltModifier) || key == Qt::Key_F4) {
        End_Entry(true);
        Open_Calendar();
        event->accept();
        return;
    }
    // With Ctrl or Alt held the key is a shortcut and not part of a date.
    if (!isReadOnly() && Is_Entry_Character(event->text()) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!Typing) {
            Typing = true;
            Typed.clear();
        }
        Typed += event->text();
        lineEdit()->setText(Typed);
        event->accept();
        return;
    }
    if (Typing) {
        if (key == Qt::Key_Backspace) {
            // Removing the last character drops the entry and brings the old date back. A mark
            // from an earlier refusal stays, because dropping does not touch it.
            Typed.chop(1);
            if (Typed.isEmpty())
                End_Entry(false);
            else
                lineEdit()->setText(Typed);
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape) {
            End_Entry(false);
            event->accept();
            return;
        }
        // Enter, Tab, the arrow keys, any other key: the entry ends first.
        End_Entry(true);
        // The base class now acts on the date just taken, so an arrow key steps the new date and
        // not the old one.
        QDateEdit::keyPressEvent(event);
        return;
    }
    const bool erase = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    // With only part of the text selected, the key goes on to QDateEdit.
    if (erase && lineEdit()->selectedText() == lineEdit()->text()) {
        Clear_Date();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void Optional_Date_Edit::focusOutEvent(QFocusEvent* event)
{
    End_Entry(true);
    QDateEdit::focusOutEvent(event);
}

void Optional_Date_Edit::mousePressEvent(QMouseEvent* event)
{
    // Ends the entry before the base class can open the calendar, which then starts from the date
    // just taken.
    End_Entry(true);
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty date opens on today's month rather than on December 1899.
    if (Is_Empty() && calendarPopup() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = Today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

bool Optional_Date_Edit::focusNextPrevChild(bool next)
{
    // Tab leaves the field for the next control, as in every other field of the panel; the
    // parts of the date are stepped with the arrow keys.
    End_Entry(true);
    return QWidget::focusNextPrevChild(next);
}
