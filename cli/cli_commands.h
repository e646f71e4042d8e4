#pragma once
// The commands of corvane-cli. Each takes the arguments after its name and answers the exit
// status below; failures and warnings go to standard error in the window's words. They run inside
// a QApplication (the report engine paints with Qt) but show no window.

#include <QString>

#include "cli/cli_arguments.h"

enum Exit_Status : int {
    Exit_Done = 0,
    Exit_Failed = 1,          // nothing written, or not everything asked for
    Exit_Usage = 2,           // the command line is wrong; nothing read or written
    Exit_Warnings = 3,        // done and written, with warnings: a file or component left out, a text cut
    Exit_Output_Failed = 4,   // done and written, but standard output could not be written
};

int Run_Import(const Cli_Arguments& arguments);
int Run_Evaluate(const Cli_Arguments& arguments);
int Run_Batch(const Cli_Arguments& arguments);
int Run_Report(const Cli_Arguments& arguments);
int Run_Export(const Cli_Arguments& arguments);

// The help text: every command with an example, and every exit status.
QString Help_Text();
