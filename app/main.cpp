// Start-up: the application, the application directory, the forms in their fixed order, the
// files named on the command line, the event loop, and shutdown with the main window released
// last.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "dialogs/dialog_service.h"
#include "settings/rebound_tester_config.h"
#include "ui/app_directory.h"
#include "ui/app_style.h"
#include "ui/application_windows.h"
#include "ui/command_line_files.h"
#include "ui/main_form.h"
#include "ui/toolkit_translations.h"

int main(int argc, char** argv)
{
    std::unique_ptr<QApplication> application;
    try {
        application = std::make_unique<QApplication>(argc, argv);
        // Resources (Setting/, Report/) lie under the current directory, or under the per-user
        // data folder when installed (ui/app_directory.h). Chosen before the title becomes the
        // application's name, as the data folder is named after the executable.
        Get_Config().Set_App_Dir(Prepare_App_Dir());
        // The name only: a display name would be appended to every window's own caption.
        QApplication::setApplicationName(App_Title());
        // Ties the windows to the installed desktop entry (its icon and name in the task bar).
        QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.corvane"));
        Apply_App_Style(*application);
        Load_Toolkit_Translations(*application);

        // The main window and the secondary forms; released in their fixed order at the end.
        auto windows = std::make_unique<Application_Windows>();
        windows->Main_Form().show();
        // Unsaved work a run that did not end normally left behind is offered over the window,
        // before the files named on the command line are added to the project.
        Run_Guarded([&windows] { windows->Main_Form().Offer_Recovery(); });
        Open_Command_Line_Files(windows->Main_Form(), Sort_Command_Line_Files(QApplication::arguments()));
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
