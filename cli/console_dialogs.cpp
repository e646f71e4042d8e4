/*
 * Sends dialog texts to standard error and answers questions, file choices and forms at once with
 * a refusal, so shared operations never wait for input. Separately, a file-wide variable keeps the
 * first standard output failure; the final flush can still set it, so it is read after the last
 * write.
 */
#include "cli/console_dialogs.h"

#include <QDialog>
#include <cerrno>
#include <cstdio>

namespace {

int First_Output_Error = 0;

void Note_Output_Failure()
{
    // C does not require stdio to set errno, so EIO stands in for 0, which would read as success.
    if (First_Output_Error == 0)
        First_Output_Error = errno != 0 ? errno : EIO;
}

}  // namespace

void Print_Error(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void Print_Output(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) != static_cast<std::size_t>(bytes.size()))
        Note_Output_Failure();
}

int Standard_Output_Error()
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        Note_Output_Failure();
    return First_Output_Error;
}

void Console_Dialogs::Message(const QString& text)
{
    ++Messages_Shown;
    Print_Error(text);
}

Answer Console_Dialogs::Question(const QString& text, const QString&, bool)
{
    ++Messages_Shown;
    Print_Error(text);
    return Answer::No;
}

std::optional<QStringList> Console_Dialogs::Open_Files(QWidget*, const QString&)
{
    return std::nullopt;
}

std::optional<QString> Console_Dialogs::Save_File(QWidget*, const QString&)
{
    return std::nullopt;
}

void Console_Dialogs::Error_Box(const QString& text)
{
    ++Messages_Shown;
    Print_Error(text.isEmpty() ? QStringLiteral("未知错误") : text);
}

int Console_Dialogs::Exec(QDialog&)
{
    return QDialog::Rejected;
}
