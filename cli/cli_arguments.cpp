#include "cli/cli_arguments.h"

#include <QCoreApplication>
#include <QFile>
#include <string>
#include <type_traits>

#include "platform/console.h"

#include "ui/file_names.h"

namespace {

// A file name's text: its bytes decoded (U+FFFD where they are no UTF-8), or the wide name itself.
template <typename Char>
QString Text_Of(const std::basic_string<Char>& native)
{
    if constexpr (std::is_same_v<Char, char>)
        return QFile::decodeName(QByteArray::fromStdString(native));
    else
        return QString::fromStdWString(native);
}

}  // namespace

Cli_Arguments Command_Line_Arguments(int argc, char** argv)
{
    // The file names as the system gave them (platform/console.h), their text for options and
    // messages.
    Cli_Arguments arguments;
    for (std::filesystem::path& name : platform::Program_Arguments(argc, argv)) {
        QString text = Text_Of(name.native());
        arguments.push_back({std::move(text), std::move(name)});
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
