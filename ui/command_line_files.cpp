#include "ui/command_line_files.h"

#include "dialogs/dialog_service.h"
#include "ui/file_names.h"
#include "ui/main_form.h"

Command_Line_Files Sort_Command_Line_Files(const QStringList& arguments)
{
    Command_Line_Files files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (File_Extension(name).compare(QStringLiteral(".prj"), Qt::CaseInsensitive) == 0)
            files.Projects.append(name);
        else
            files.Instrument_Files.append(name);
    }
    return files;
}

void Open_Command_Line_Files(TMain_Form& form, const Command_Line_Files& files)
{
    for (const QString& project : files.Projects)
        Run_Guarded([&form, &project] { form.Open_Named_Project(project); });
    if (!files.Instrument_Files.isEmpty())
        Run_Guarded([&form, &files] { form.Import_Component_Files(files.Instrument_Files); });
}
