#pragma once
// A Dialog_Service for tests: records every box, question and file dialog shown, and answers from
// prepared queues. An unexpected question or file dialog fails the running test instead of
// blocking. Install it with Scripted_Dialogs_Scope for the duration of a test.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/dialog_service.h"

struct Shown_Dialog {
    enum class Kind { Message, Question, Open_Files, Save_File, Error_Box, Exec } kind;
    QString text;       // message or question text; the filter for file dialogs; objectName for Exec
    QString caption;    // question caption (messages and error boxes use the application title)
    bool with_cancel = false;
    bool default_no = false;   // a question whose default button is No
};

class Scripted_Dialogs : public Dialog_Service {
public:
    // Prepared answers, consumed in order.
    void Answer_Next(Answer answer) { Answers.push_back(answer); }
    void Open_Next(std::optional<QStringList> files) { Opens.push_back(std::move(files)); }
    void Save_Next(std::optional<QString> file) { Saves.push_back(std::move(file)); }
    // What Exec does with the next modal form (default: returns QDialog::Rejected at once).
    void Exec_Next(std::function<int(QDialog&)> action) { Execs.push_back(std::move(action)); }
    // The next progress is cancelled by the user once the work reports done steps (default:
    // never cancelled).
    void Cancel_Progress_At(long long done) { Cancels.push_back(done); }

    // Progress is no dialog a test answers and is kept apart from Shown: the label of every
    // progress begun, in order; every step reported to the one begun last, and the total of its
    // last step (-1 before the first).
    std::vector<QString> Progress_Labels;
    std::vector<long long> Progress_Steps;
    long long Progress_Total = -1;

    std::vector<Shown_Dialog> Shown;
    std::vector<QString> Texts_Of(Shown_Dialog::Kind kind) const;
    QStringList Messages() const;   // texts of plain message boxes, in order

    void Message(const QString& text) override;
    Answer Question(const QString& text, const QString& caption, bool with_cancel) override;
    Answer Question_Default_No(const QString& text, const QString& caption) override;
    std::optional<QStringList> Open_Files(QWidget* parent, const QString& filter) override;
    std::optional<QString> Save_File(QWidget* parent, const QString& filter) override;
    void Error_Box(const QString& text) override;
    int Exec(QDialog& dialog) override;
    std::unique_ptr<Progress> Begin_Progress(QWidget* parent, const QString& label) override;

private:
    std::deque<Answer> Answers;
    std::deque<std::optional<QStringList>> Opens;
    std::deque<std::optional<QString>> Saves;
    std::deque<std::function<int(QDialog&)>> Execs;
    std::deque<long long> Cancels;
};

// Installs a Scripted_Dialogs for its lifetime and restores the previous service afterwards.
class Scripted_Dialogs_Scope {
public:
    Scripted_Dialogs_Scope();
    ~Scripted_Dialogs_Scope();
    Scripted_Dialogs& operator*() { return *Dialogs_; }
    Scripted_Dialogs* operator->() { return Dialogs_; }

private:
    Scripted_Dialogs* Dialogs_;
    std::unique_ptr<Dialog_Service> Previous;
};

// Installs the program's Qt dialogs for its lifetime, whatever was installed before, for tests of
// the real boxes (answered from a timer, never left to block).
class Qt_Dialogs_Scope {
public:
    Qt_Dialogs_Scope() : Previous(Install_Dialogs(nullptr)) {}
    ~Qt_Dialogs_Scope() { Install_Dialogs(std::move(Previous)); }

private:
    std::unique_ptr<Dialog_Service> Previous;
};
