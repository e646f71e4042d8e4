// Start-up: the application directory, the application, the forms in their fixed order, the
// event loop, and shutdown with the main window released last.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "dialogs/dialog_service.h"
#include "settings/rebound_tester_config.h"
#include "ui/app_style.h"
#include "ui/application_windows.h"
#include "ui/main_form.h"
#include "ui/toolkit_translations.h"

int main(int argc, char** argv)
{
    std::unique_ptr<QApplication> application;
    try {
        // Resources (Setting/, Report/) lie under the current directory, not the executable's.
        std::error_code error;
        const std::filesystem::path app_dir = std::filesystem::current_path(error);
        Get_Config().Set_App_Dir(error ? std::filesystem::path(".") : app_dir);

        application = std::make_unique<QApplication>(argc, argv);
        // The name only: a display name would be appended to every window's own caption.
        QApplication::setApplicationName(App_Title());
        Apply_App_Style(*application);
        Load_Toolkit_Translations(*application);

        // The main window and the secondary forms; released in their fixed order at the end.
        auto windows = std::make_unique<Application_Windows>();
        windows->Main_Form().show();
        // Unsaved work a run that did not end normally left behind is offered over the window.
        Run_Guarded([&windows] { windows->Main_Form().Offer_Recovery(); });
        QApplication::exec();
        windows.reset();
    } catch (const std::exception& error) {
        if (application)
            Dialogs().Error_Box(QString::fromUtf8(error.what()));
        else
            std::fprintf(stderr, "%s\n", error.what());
    } catch (...) {
        if (application)
            Dialogs().Error_Box(QString());
    }
    return 0;
}
