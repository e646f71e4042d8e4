#pragma once
// The commands of corvane-cli. Each takes the arguments after its name and answers the exit
// status: 0 done, 1 a failure (its message on standard error, in the window's words), 2 a usage
// error. They run inside a QApplication (the report engine paints with Qt) but show no window.

#include <QStringList>

int Run_Import(const QStringList& arguments);
int Run_Evaluate(const QStringList& arguments);
int Run_Batch(const QStringList& arguments);
int Run_Report(const QStringList& arguments);
int Run_Export(const QStringList& arguments);

// The help text: every command with an example.
QString Help_Text();
