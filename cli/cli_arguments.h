#pragma once
// The arguments of corvane-cli as the process received them. A file name is kept as the bytes
// the shell passed (a GBK name from a Chinese Windows archive opens as it is and an output is
// written under exactly that name); its text is only for matching options and for messages.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

struct Cli_Argument {
    QString Text;                  // for options and messages; U+FFFD where the bytes are no UTF-8
    std::filesystem::path Path;    // the file the argument names, its bytes untouched
};
using Cli_Arguments = std::vector<Cli_Argument>;

// argv[1..argc-1]; on Windows the wide command line's arguments.
Cli_Arguments Command_Line_Arguments(int argc, char** argv);

// For callers inside one process (benchmarks): each text as a file name.
Cli_Arguments Arguments_Of(const QStringList& texts);
