// The Qt implementation of the dialog seam, the error guard of every handler and the trace channel.
#include "dialogs/dialog_service.h"
#include "dialogs/file_dialog_memory.h"
#include "dialogs/file_dialog_texts.h"
#include "dialogs/progress_window.h"

#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtDebug>
#include <cstdarg>
#include <cstdio>
#include <exception>

namespace {

// The window a box belongs to, which owns it and which it stays above: the modal form open, else
// the active window, else the program's main window; never none while the main window exists
// (a box without an owner may open behind the main window, out of sight). A progress window owns
// no box: the box goes to the window the progress belongs to.
QWidget* Owner_Of(QWidget* window)
{
    while (window != nullptr && Is_Progress_Window(window))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

QWidget* Box_Parent()
{
    if (QWidget* modal = Owner_Of(QApplication::activeModalWidget()))
        return modal;
    if (QWidget* active = Owner_Of(QApplication::activeWindow()))
        return active;
    QWidget* hidden_main = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) == nullptr)
            continue;
        if (window->isVisible())
            return window;
        hidden_main = hidden_main ? hidden_main : window;
    }
    return hidden_main;
}

QWidget* Box_Parent(QWidget* asked)
{
    return asked ? asked->window() : Box_Parent();
}

// A question box that only a button answers when it has no Cancel: Escape and the window's
// close button do nothing then, so neither can be taken for a No.
class Question_Box final : public QMessageBox {
public:
    Question_Box(const QString& caption, const QString& text, bool with_cancel)
        : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, Box_Parent()),
          Answer_Only(!with_cancel)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (Answer_Only && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (Answer_Only && clickedButton() == nullptr) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    const bool Answer_Only;
};

class Qt_Dialogs final : public Dialog_Service {
public:
    void Message(const QString& text) override
    {
        const Progress_Windows_Held held;
        QMessageBox box(QMessageBox::NoIcon, App_Title(), text, QMessageBox::Ok, Box_Parent());
        box.exec();
    }

    Answer Question(const QString& text, const QString& caption, bool with_cancel) override
    {
        return Ask(text, caption, with_cancel, false);
    }

    Answer Question_Default_No(const QString& text, const QString& caption) override
    {
        return Ask(text, caption, false, true);
    }

    std::optional<QStringList> Open_Files(QWidget* parent, const QString& filter) override
    {
        const Progress_Windows_Held held;
        QFileDialog dialog(Box_Parent(parent));
        Give_Chinese_File_Columns(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilter(To_Qt_Filter(filter));
        Propose(dialog, Opened.Propose(filter));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return std::nullopt;
        Opened.Remember(filter, files.first());
        return files;
    }

    std::optional<QString> Save_File(QWidget* parent, const QString& filter) override
    {
        const Progress_Windows_Held held;
        QFileDialog dialog(Box_Parent(parent));
        Give_Chinese_File_Columns(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilter(To_Qt_Filter(filter));
        Propose(dialog, Saved.Propose(filter));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return std::nullopt;
        Saved.Remember(filter, files.first());
        return files.first();
    }

    void Error_Box(const QString& text) override
    {
        const Progress_Windows_Held held;
        QMessageBox box(QMessageBox::Critical, App_Title(), text, QMessageBox::Ok, Box_Parent());
        box.exec();
    }

    int Exec(QDialog& dialog) override
    {
        // A modal form is no box: work started inside it (the preview producing its pages) shows
        // its progress over it.
        return dialog.exec();
    }

    std::unique_ptr<Progress> Begin_Progress(QWidget* parent, const QString& label) override
    {
        return Make_Progress_Window(Box_Parent(parent), label);
    }

private:
    Answer Ask(const QString& text, const QString& caption, bool with_cancel, bool default_no)
    {
        const Progress_Windows_Held held;
        Question_Box box(caption, text, with_cancel);
        QAbstractButton* yes = box.addButton(QMessageBox::Yes);
        QAbstractButton* no = box.addButton(QMessageBox::No);
        QAbstractButton* cancel = with_cancel ? box.addButton(QMessageBox::Cancel) : nullptr;
        box.setDefaultButton(static_cast<QPushButton*>(default_no ? no : yes));
        // Closing a Yes/No/Cancel box (Escape or its close button) answers Cancel; a Yes/No box
        // can only be answered (Question_Box).
        if (cancel)
            box.setEscapeButton(cancel);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked == yes)
            return Answer::Yes;
        if (clicked == no)
            return Answer::No;
        return Answer::Cancel;
    }

    static void Propose(QFileDialog& dialog, const File_Dialog_Memory::Proposal& proposal)
    {
        if (!proposal.Folder.isEmpty())
            dialog.setDirectory(proposal.Folder);
        if (!proposal.File.isEmpty())
            dialog.selectFile(proposal.File);
    }

    // Each file dialog opens on the file last chosen for its kind of file, so repeated opens and
    // saves start where the previous one of that kind ended.
    File_Dialog_Memory Opened;
    File_Dialog_Memory Saved;
};

// Progress nobody sees: the work always goes on.
class Unseen_Progress final : public Progress {
public:
    bool Step(long long, long long) override { return true; }
};

std::unique_ptr<Dialog_Service>& Installed()
{
    static std::unique_ptr<Dialog_Service> service = std::make_unique<Qt_Dialogs>();
    return service;
}

Trace_Sink& Installed_Sink()
{
    static Trace_Sink sink;
    return sink;
}

}  // namespace

Answer Dialog_Service::Question_Default_No(const QString& text, const QString& caption)
{
    return Question(text, caption, false);
}

std::unique_ptr<Progress> Dialog_Service::Begin_Progress(QWidget*, const QString&)
{
    return std::make_unique<Unseen_Progress>();
}

Dialog_Service& Dialogs()
{
    return *Installed();
}

std::unique_ptr<Dialog_Service> Install_Dialogs(std::unique_ptr<Dialog_Service> service)
{
    if (!service)
        service = std::make_unique<Qt_Dialogs>();
    std::swap(service, Installed());
    return service;
}

QString To_Qt_Filter(const QString& pipe_filter)
{
    const QStringList parts = pipe_filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses of a description; add them when missing.
        if (pattern.isEmpty() || description.contains(QLatin1Char('(')))
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(description, QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString App_Title()
{
    return QStringLiteral("QM310 数显回弹仪");
}

void Run_Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Dialogs().Error_Box(QString::fromUtf8(error.what()));
    } catch (...) {
        Dialogs().Error_Box(QString());
    }
}

void Trace(const char* format, ...)
{
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    const QString line = QString::fromUtf8(buffer);
    if (Installed_Sink())
        Installed_Sink()(line);
    else
        qDebug().noquote() << line;
}

Trace_Sink Install_Trace_Sink(Trace_Sink sink)
{
    std::swap(sink, Installed_Sink());
    return sink;
}
