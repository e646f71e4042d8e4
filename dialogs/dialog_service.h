#pragma once
// Every message box, question, file dialog, modal form and the error box goes through this seam.
// The program installs the Qt implementation; tests install a scripted one (tests/support) that
// records each text and caption and hands out prepared answers, so no test blocks on a modal box.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

enum class Answer { Yes, No, Cancel };

// A long piece of work under way. Step reports how far it has got, done of total steps (total 0:
// not known), and answers false once the user has cancelled; the work then stops where it is.
// Releasing the object closes its window.
class Progress {
public:
    virtual ~Progress() = default;
    virtual bool Step(long long done, long long total) = 0;
};

class Dialog_Service {
public:
    virtual ~Dialog_Service() = default;

    // Plain message box with an OK button, captioned with the application title.
    virtual void Message(const QString& text) = 0;
    // Question box without icon; with_cancel gives Yes/No/Cancel (closing counts as Cancel).
    virtual Answer Question(const QString& text, const QString& caption, bool with_cancel) = 0;
    // A Yes/No question whose default button (the one Enter presses) is No: asked before a file
    // is overwritten. By default the same as Question.
    virtual Answer Question_Default_No(const QString& text, const QString& caption);
    // Open dialog (multi-selection); none on Cancel, else every chosen full path, in dialog order.
    // filter uses the "desc|pattern|desc|pattern" form.
    virtual std::optional<QStringList> Open_Files(QWidget* parent, const QString& filter) = 0;
    // Save dialog without overwrite prompt or default extension; none on Cancel.
    virtual std::optional<QString> Save_File(QWidget* parent, const QString& filter) = 0;
    // The error box for an exception that escaped a command, captioned with the application title.
    virtual void Error_Box(const QString& text) = 0;
    // Runs a modal form (QDialog::exec for the real program); returns the dialog's result.
    virtual int Exec(QDialog& dialog) = 0;
    // Progress of a long piece of work. The Qt implementation shows a window with a cancel button
    // only once the work lasts about half a second, so short work shows nothing; by default (a
    // service without windows) the work runs to its end unseen.
    virtual std::unique_ptr<Progress> Begin_Progress(QWidget* parent, const QString& label);
};

Dialog_Service& Dialogs();
// Installs a service (tests); returns the one it replaces. Null restores the Qt implementation.
std::unique_ptr<Dialog_Service> Install_Dialogs(std::unique_ptr<Dialog_Service> service);

// "工程文件(*.prj)|*.prj|所有文件(*.*)|*.*" -> "工程文件(*.prj);;所有文件(*.*)"
QString To_Qt_Filter(const QString& pipe_filter);

// The application title, caption of every message and error box.
QString App_Title();   // "QM310 数显回弹仪"

// Runs a command handler; an exception that escapes it is shown in the error box and the program
// goes on. Every action and control handler is connected through this.
void Run_Guarded(const std::function<void()>& handler);
template <typename F>
auto Guarded(F handler)
{
    return [handler](auto&&...) { Run_Guarded(handler); };
}

// The debug output channel (the grid's conversion trace). Tests can capture it.
#if defined(__GNUC__)
#define CORVANE_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define CORVANE_PRINTF_FORMAT
#endif
void Trace(const char* format, ...) CORVANE_PRINTF_FORMAT;
using Trace_Sink = std::function<void(const QString& line)>;
Trace_Sink Install_Trace_Sink(Trace_Sink sink);   // empty sink restores qDebug output
