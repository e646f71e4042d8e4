#include "ui/app_directory.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <system_error>

#include "platform/install_layout.h"
#include "report/template_paths.h"
#include "ui/file_names.h"

namespace fs = std::filesystem;

namespace {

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
            const fs::path copy = target / it->path().filename();
            // A template already there is the user's: left as it is. (Asked first, as the Windows
            // C++ library reports skip_existing's skip as an error.)
            if (it->is_regular_file(copy_error) && !fs::exists(copy, copy_error) && !copy_error)
                fs::copy_file(it->path(), copy, fs::copy_options::skip_existing, copy_error);
            all_copied = all_copied && !copy_error;
        }
        all_copied = all_copied && !error;
    }
    return all_copied;
}

namespace {

// The per-user data folder of an installed program; none when not installed or without a home.
std::optional<fs::path> Installed_User_Dir()
{
    if (!platform::Installed_Data_Dir(To_Path(QCoreApplication::applicationDirPath())))
        return std::nullopt;
    const QString user_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (user_data.isEmpty())   // no home folder to put it in
        return std::nullopt;
    return To_Path(user_data);
}

}  // namespace

fs::path App_Dir_Of_Run()
{
    const auto user_dir = Installed_User_Dir();
    return user_dir ? *user_dir : Current_Dir();
}

fs::path Prepare_App_Dir()
{
    const auto user_dir = Installed_User_Dir();
    if (!user_dir)
        return Current_Dir();
    const fs::path app_dir = *user_dir;
    const auto data_dir = platform::Installed_Data_Dir(To_Path(QCoreApplication::applicationDirPath()));
    std::error_code error;
    fs::create_directories(app_dir, error);
    // On every start, not only the first: a package update brings its new templates and a deleted
    // default comes back, while the user's own and edited templates stay as they are.
    Copy_Installed_Templates(*data_dir, app_dir);
    return app_dir;
}
