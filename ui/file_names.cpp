/*
 * Reworks file names as text, without touching the disk, and puts the overwrite question on top of
 * the one real disk lookup, which goes through the same path conversion that file access uses.
 */
#include "ui/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <system_error>

#include "dialogs/dialog_service.h"

std::filesystem::path To_Path(const QString& file_name)
{
    // UTF-16 input keeps Chinese names intact on Windows, where a narrow string would be read in
    // the active code page.
    return std::filesystem::path(file_name.toStdU16String());
}

QString Full_File_Name(const QString& file_name)
{
    // An empty name must stay empty, not be resolved against the current directory.
    if (file_name.isEmpty())
        return file_name;
    return QDir::toNativeSeparators(QFileInfo(file_name).absoluteFilePath());
}

QString File_Extension(const QString& file_name)
{
    const qsizetype dot = file_name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // A separator not found counts as -1, so "a.prj" gives ".prj" (1 > -1), while "C:\v1.2\data"
    // gives nothing (5 < 7).
    const qsizetype separator = std::max({file_name.lastIndexOf(QLatin1Char('/')),
                                          file_name.lastIndexOf(QLatin1Char('\\')),
                                          file_name.lastIndexOf(QLatin1Char(':'))});
    return dot > separator ? file_name.mid(dot) : QString();
}

QString With_Project_Extension(const QString& file_name)
{
    static const QString project_extension = QStringLiteral(".prj");
    if (File_Extension(file_name) == project_extension)
        return file_name;
    return file_name + project_extension;
}

bool Is_Existing_File(const QString& file_name)
{
    std::error_code error;
    // With the error_code overload a failed lookup yields false instead of an exception.
    return std::filesystem::is_regular_file(To_Path(file_name), error);
}

bool May_Overwrite(const QStringList& file_names)
{
    // The first existing file ends the loop, so one answer covers the whole list.
    for (const QString& file_name : file_names)
        if (Is_Existing_File(file_name))
            // No is the default: Enter alone never replaces a file.
            return Dialogs().Question_Default_No(QStringLiteral("文件%1已存在，是否覆盖？").arg(file_name),
                                                 QStringLiteral("提示"))
                   == Answer::Yes;
    return true;
}
