#pragma once
// A date edit that can hold "no date": the minimum date 1899-12-30 (day number 0) is shown empty.
// Backspace or Delete on a fully selected text clears the date. Digits typed after a click go into
// the part of the date under the cursor; the calendar of an empty date opens on today's month.
// Tab moves on to the next control rather than to the next part of the date.

#include <QDateEdit>

class Optional_Date_Edit : public QDateEdit {
    Q_OBJECT
public:
    explicit Optional_Date_Edit(QWidget* parent = nullptr);

    long Day_Number() const;             // 0 when empty
    void Set_Day_Number(long day_number);
    bool Is_Empty() const;
    void Clear_Date();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool Clicked = false;   // no key has been pressed since the last click
};
