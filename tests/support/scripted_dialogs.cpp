/*
 * Stands in for the user in tests: every box, form or file dialog the program asks for is recorded
 * in Shown, and those that need an answer take it from the front of a queue. Answers must
 * therefore be queued before the code under test asks. A question or file dialog with nothing
 * queued fails the test, while a form is just rejected. Progress is logged apart from Shown, and
 * the scope object puts the service in place and takes it out again.
 */
#include "tests/support/scripted_dialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

std::vector<QString> Scripted_Dialogs::Texts_Of(Shown_Dialog::Kind kind) const
{
    std::vector<QString> texts;
    for (const auto& shown : Shown)
        if (shown.kind == kind)
            texts.push_back(shown.text);
    return texts;
}

QStringList Scripted_Dialogs::Messages() const
{
    QStringList texts;
    for (const auto& text : Texts_Of(Shown_Dialog::Kind::Message))
        texts << text;
    return texts;
}

void Scripted_Dialogs::Message(const QString& text)
{
    Shown.push_back({Shown_Dialog::Kind::Message, text, App_Title()});
}

Answer Scripted_Dialogs::Question(const QString& text, const QString& caption, bool with_cancel)
{
    Shown.push_back({Shown_Dialog::Kind::Question, text, caption, with_cancel});
    if (Answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return with_cancel ? Answer::Cancel : Answer::No;
    }
    const Answer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

Answer Scripted_Dialogs::Question_Default_No(const QString& text, const QString& caption)
{
    const Answer answer = Question(text, caption, false);
    // Question has just added its record at the back, so this marks that same question.
    Shown.back().default_no = true;
    return answer;
}

std::optional<QStringList> Scripted_Dialogs::Open_Files(QWidget*, const QString& filter)
{
    Shown.push_back({Shown_Dialog::Kind::Open_Files, filter, {}});
    // An empty queue is a test failure; a queued nullopt is a prepared answer and passes through
    // without one.
    if (Opens.empty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    auto files = std::move(Opens.front());
    Opens.pop_front();
    return files;
}

std::optional<QString> Scripted_Dialogs::Save_File(QWidget*, const QString& filter)
{
    Shown.push_back({Shown_Dialog::Kind::Save_File, filter, {}});
    if (Saves.empty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    auto file = std::move(Saves.front());
    Saves.pop_front();
    return file;
}

void Scripted_Dialogs::Error_Box(const QString& text)
{
    Shown.push_back({Shown_Dialog::Kind::Error_Box, text, App_Title()});
}

int Scripted_Dialogs::Exec(QDialog& dialog)
{
    Shown.push_back({Shown_Dialog::Kind::Exec, dialog.objectName(), dialog.windowTitle()});
    if (Execs.empty())
        return QDialog::Rejected;
    // Taken off the queue before it runs, so a form opened from within the action gets the next
    // entry.
    auto action = std::move(Execs.front());
    Execs.pop_front();
    return action(dialog);
}

namespace {

// Writes through references into the Scripted_Dialogs, so the steps can still be read after the
// progress is gone, but it must not outlive that object.
class Scripted_Progress final : public Progress {
public:
    Scripted_Progress(std::vector<long long>& steps, long long& total, std::optional<long long> cancel_at)
        : Steps(steps), Total(total), Cancel_At(cancel_at) {}

    bool Step(long long done, long long total) override
    {
        Steps.push_back(done);
        Total = total;
        // With Cancel_At 2, steps 1, 2 and 3 answer true, false, false; >= also catches work that
        // jumps past the number.
        return !(Cancel_At && done >= *Cancel_At);
    }

private:
    std::vector<long long>& Steps;
    long long& Total;
    const std::optional<long long> Cancel_At;
};

}   // namespace

std::unique_ptr<Progress> Scripted_Dialogs::Begin_Progress(QWidget*, const QString& label)
{
    Progress_Labels.push_back(label);
    Progress_Steps.clear();
    Progress_Total = -1;
    std::optional<long long> cancel_at;
    // Each progress begun uses up one entry, and without one it never cancels.
    if (!Cancels.empty()) {
        cancel_at = Cancels.front();
        Cancels.pop_front();
    }
    return std::make_unique<Scripted_Progress>(Progress_Steps, Progress_Total, cancel_at);
}

Scripted_Dialogs_Scope::Scripted_Dialogs_Scope()
{
    auto dialogs = std::make_unique<Scripted_Dialogs>();
    // The raw pointer is taken before the move, which leaves the local unique_ptr empty.
    Dialogs_ = dialogs.get();
    Previous = Install_Dialogs(std::move(dialogs));
}

Scripted_Dialogs_Scope::~Scripted_Dialogs_Scope()
{
    Install_Dialogs(std::move(Previous));
}
