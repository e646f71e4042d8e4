#pragma once
// A date edit that can hold "no date": the minimum date 1899-12-30 (day number 0) is shown empty.
// Backspace or Delete on a fully selected text clears the date. Typing always enters a whole
// date, wherever the cursor stands: the digits typed are collected as they stand ("20231105" or
// "2023-11-05") and taken when the entry ends (Enter, Tab, an arrow key, leaving the field); a
// part of a date or a day the calendar lacks is refused: the field keeps its old date and is
// marked as not accepted until the next accepted entry. Escape drops the entry. The arrow keys
// still step the part of the date under the cursor. Alt+Down and F4 open the calendar, whose
// page for an empty date is today's month. Tab moves on to the next control rather than to the
// next part of the date.

#include <QDateEdit>

class Optional_Date_Edit : public QDateEdit {
    Q_OBJECT
public:
    explicit Optional_Date_Edit(QWidget* parent = nullptr);

    long Day_Number() const;             // 0 when empty
    void Set_Day_Number(long day_number);
    bool Is_Empty() const;
    void Clear_Date();

    bool Entry_Refused() const { return Refused; }   // the last typed entry was not a whole date
    void Open_Calendar();

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void End_Entry(bool take);           // takes the typed date, or refuses it, or drops it
    void Show_Refusal(bool refused, const QString& typed = QString());
    QString Shown_Text() const;          // the text the field shows for its date

    bool Typing = false;                 // a typed entry is being collected
    QString Typed;
    bool Refused = false;
};
