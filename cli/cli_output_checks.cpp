#include "cli/cli_output_checks.h"

#include <system_error>

#include "ui/file_names.h"

QString Output_Problem(const Cli_Argument& output, const QString& extension, const Cli_Arguments& inputs)
{
    if (!extension.isEmpty() && File_Extension(output.Text).compare(extension, Qt::CaseInsensitive) != 0)
        return QStringLiteral("输出文件[%1]的扩展名须为 %2").arg(output.Text, extension);
    for (const Cli_Argument& input : inputs) {
        std::error_code error;
        // False, with an error, when either file does not exist: then nothing would be replaced.
        if (std::filesystem::equivalent(output.Path, input.Path, error) && !error)
            return QStringLiteral("输出文件[%1]就是输入文件[%2]，不会覆盖它").arg(output.Text, input.Text);
    }
    return {};
}
