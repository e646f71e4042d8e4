#pragma once
// File-name helpers of the project, import and export commands: the path type the model opens,
// the full name shown in messages, the extension rule of the save command, the existence test and
// the question before a file is replaced.

#include <QString>
#include <QStringList>
#include <filesystem>

// A path for std::filesystem and the file streams, converted from Unicode on every platform.
std::filesystem::path To_Path(const QString& file_name);

// The absolute name of a file, with the platform's separators, as every message names a file.
QString Full_File_Name(const QString& file_name);

// The text from the last "." when that "." comes after the last "/", "\" and ":" (the "."
// included); empty otherwise.
QString File_Extension(const QString& file_name);

// The save command's name rule: ".prj" is appended unless the extension is exactly ".prj"
// (case-sensitive, so "a.PRJ" becomes "a.PRJ.prj").
QString With_Project_Extension(const QString& file_name);

// True only for an existing file (a directory does not count); never throws.
bool Is_Existing_File(const QString& file_name);

// Before files are replaced: asks "文件…已存在，是否覆盖？" once, naming the first of the files
// that exists. True to go on (none exists, or the answer is Yes).
bool May_Overwrite(const QStringList& file_names);
