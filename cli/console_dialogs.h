#pragma once
// The dialog seam of the command-line tool: every message the shared operations would show in a
// box goes to standard error, and is counted as a failure. No question is ever put to a user.

#include "dialogs/dialog_service.h"

class Console_Dialogs : public Dialog_Service {
public:
    int Messages_Shown = 0;

    void Message(const QString& text) override;
    Answer Question(const QString& text, const QString& caption, bool with_cancel) override;   // No
    std::optional<QStringList> Open_Files(QWidget* parent, const QString& filter) override;      // none
    std::optional<QString> Save_File(QWidget* parent, const QString& filter) override;           // none
    void Error_Box(const QString& text) override;
    int Exec(QDialog& dialog) override;   // rejected, nothing shown
};

// A line of UTF-8 text on standard error.
void Print_Error(const QString& text);
// UTF-8 text on standard output. A failed write (a closed pipe, a full disk) is remembered, not
// fatal: the command goes on and writes its files.
void Print_Output(const QString& text);
// After the last output: flushes standard output and answers the error number of the first write
// that failed, 0 when everything reached it.
int Standard_Output_Error();
