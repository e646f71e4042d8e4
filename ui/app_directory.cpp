#include "ui/app_directory.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <system_error>

#include "platform/install_layout.h"
#include "report/template_paths.h"
#include "ui/file_names.h"

namespace fs = std::filesystem;

namespace {

// The settings file is written on every start, so a folder without it has never been used.
bool Is_First_Start(const fs::path& app_dir)
{
    std::error_code error;
    return !fs::exists(app_dir / "Setting" / "Config.ini", error);
}

fs::path Current_Dir()
{
    std::error_code error;
    const fs::path dir = fs::current_path(error);
    return error ? fs::path(".") : dir;
}

}  // namespace

bool Copy_Installed_Templates(const fs::path& data_dir, const fs::path& app_dir)
{
    bool all_copied = true;
    for (const Template_Kind kind : {Template_Kind::Component, Template_Kind::Area}) {
        const fs::path source = Template_Folder(data_dir, kind);
        const fs::path target = Template_Folder(app_dir, kind);
        std::error_code error;
        fs::create_directories(target, error);
        for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
            std::error_code copy_error;
            if (it->is_regular_file(copy_error))
                fs::copy_file(it->path(), target / it->path().filename(), fs::copy_options::skip_existing, copy_error);
            all_copied = all_copied && !copy_error;
        }
        all_copied = all_copied && !error;
    }
    return all_copied;
}

fs::path Prepare_App_Dir()
{
    const auto data_dir = platform::Installed_Data_Dir(To_Path(QCoreApplication::applicationDirPath()));
    if (!data_dir)
        return Current_Dir();
    const QString user_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (user_data.isEmpty())   // no home folder to put it in
        return Current_Dir();
    const fs::path app_dir = To_Path(user_data);
    std::error_code error;
    fs::create_directories(app_dir, error);
    if (Is_First_Start(app_dir))
        Copy_Installed_Templates(*data_dir, app_dir);
    return app_dir;
}
