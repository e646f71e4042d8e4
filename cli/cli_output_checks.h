#pragma once
// What corvane-cli checks before it writes anything: an output is never one of the command's own
// input files (a slip in a script must not replace the project or an instrument file) and has the
// extension of the file it will hold.

#include <QString>

#include "cli/cli_arguments.h"

// The usage error for the output file, empty when it may be written. extension (".prj",
// ".pdf"; any letter case) is what the output must end in, empty for any; inputs are the files
// the command reads, compared by the file they name (also through links), not by their spelling.
QString Output_Problem(const Cli_Argument& output, const QString& extension, const Cli_Arguments& inputs);
