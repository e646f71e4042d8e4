#pragma once
// Files named on the command line (a double-click in a file manager passes them too): project
// files are opened and any other file is imported as an instrument file, through the same
// operations as the open and import commands, so a file that cannot be read gives the command's
// own message in the window.

#include <QStringList>

class TMain_Form;

struct Command_Line_Files {
    QStringList Projects;           // *.prj, in the order given
    QStringList Instrument_Files;   // everything else, in the order given
};

// What the command line asks of the program before any window is made: the usage text, the
// version, or the run itself. --help, -h and --version anywhere before a "--" are answered; an
// argument after "--" is always a file.
enum class Command_Line_Request { Run, Help, Version };
Command_Line_Request Read_Command_Line_Request(const QStringList& arguments);

// The text --help prints.
QString Usage_Text();

// Sorts every argument after the program's name by its extension (".prj" in any case is a
// project file). The first "--" only ends the options and is no file.
Command_Line_Files Sort_Command_Line_Files(const QStringList& arguments);

// Opens the projects one after the other (each appends, as the open command does), then imports
// the instrument files together. Nothing happens without files. Each step runs guarded.
void Open_Command_Line_Files(TMain_Form& form, const Command_Line_Files& files);
