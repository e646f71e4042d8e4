#include "cli/console_dialogs.h"

#include <QDialog>
#include <cstdio>

void Print_Error(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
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
