#include "cli/cli_arguments.h"

#include <QCoreApplication>
#include <QFile>
#include <string>

#include "ui/file_names.h"

Cli_Arguments Command_Line_Arguments(int argc, char** argv)
{
    // The toolkit is handed the program's name alone, so it takes none of the arguments for its
    // own options. Where it still reports the whole command line (Windows, from the wide command
    // line) that text names files exactly; elsewhere the bytes do.
    const QStringList wide = QCoreApplication::arguments();
    Cli_Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string bytes(argv[i]);
        const QString text = QFile::decodeName(argv[i]);
        if (wide.size() == argc && QFile::encodeName(wide[i]) == QByteArray::fromStdString(bytes))
            arguments.push_back({wide[i], To_Path(wide[i])});
        else if (QFile::encodeName(text) == QByteArray::fromStdString(bytes))
            arguments.push_back({text, To_Path(text)});
        else
            arguments.push_back({text, std::filesystem::path(bytes)});
    }
    return arguments;
}

Cli_Arguments Arguments_Of(const QStringList& texts)
{
    Cli_Arguments arguments;
    for (const QString& text : texts)
        arguments.push_back({text, To_Path(text)});
    return arguments;
}
