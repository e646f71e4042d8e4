/*
 * Finds a template in two stages: the configured name is looked up under the application
 * directory, and the default name alone goes on to a search of further folders. The settings are
 * loaded into the shared configuration object first, because the name is read from it. The first
 * hit ends the search; running out of places prints a message and yields an empty optional.
 */
#include "cli/cli_templates.h"

#include <QCoreApplication>
#include <QDir>
#include <system_error>

#include "cli/console_dialogs.h"
#include "codec/gbk_codec.h"
#include "codec/gbk_qt.h"
#include "settings/rebound_tester_config.h"
#include "ui/app_directory.h"
#include "ui/file_names.h"

std::optional<std::filesystem::path> Find_Default_Template(Template_Kind kind)
{
    const std::filesystem::path app_dir = App_Dir_Of_Run();
    std::error_code error;
    // With an error_code, a path that cannot be examined counts as no file instead of throwing;
    // the configuration is then used as it stands.
    if (std::filesystem::is_regular_file(app_dir / "Setting" / "Config.ini", error)) {
        Get_Config().Set_App_Dir(app_dir);   // the Setting folder is there already
        Get_Config().Load();
    }
    const std::string name = kind == Template_Kind::Area ? Get_Config().Get_Area_Template()
                                                         : Get_Config().Get_Component_Template();
    if (auto file = Find_Template_File(Template_Folder(app_dir, kind), name))
        return file;
    const std::string default_name = Utf8_To_Gbk("默认模版");
    // A missing template other than the default stops here, so the report is not quietly made with
    // a different one.
    if (name != default_name) {
        Print_Error((kind == Template_Kind::Area ? QStringLiteral("测区打印模版[%1]不存在，请在[报表设置]中选择其他模版。")
                                                 : QStringLiteral("构件打印模版[%1]不存在，请在[报表设置]中选择其他模版。"))
                        .arg(From_Gbk(name)));
        return std::nullopt;
    }
    const QString program_dir = QCoreApplication::applicationDirPath();
    const std::filesystem::path places[] = {std::filesystem::current_path(error), To_Path(program_dir),
                                            To_Path(QDir(program_dir).filePath(QStringLiteral("../share/corvane")))};
    for (const auto& place : places)
        if (auto file = Find_Template_File(Template_Folder(place, kind), default_name))
            return file;
    Print_Error(kind == Template_Kind::Area ? QStringLiteral("测区打印模版[默认模版]不存在")
                                            : QStringLiteral("构件打印模版[默认模版]不存在"));
    return std::nullopt;
}
