// Start-up: --help and --version answered without a window, the application, the application directory, the forms in their fixed order, the
// files named on the command line, the event loop, and shutdown with the main window released
// last.
#include <QApplication>
#include <QIcon>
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

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0"
#endif

namespace {

// The name of the installed desktop entry and of the icon in the icon theme.
const QString App_Id = QStringLiteral("org.corvane.corvane");

// Answers --help and --version on standard output; false for a run. Before the QApplication,
// which needs a display.
bool Answer_Command_Line_Request(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    switch (Read_Command_Line_Request(arguments)) {
    case Command_Line_Request::Help:
        std::fputs(Usage_Text().toUtf8().constData(), stdout);
        return true;
    case Command_Line_Request::Version:
        std::printf("Corvane %s\n", CORVANE_VERSION);
        return true;
    case Command_Line_Request::Run:
        break;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (Answer_Command_Line_Request(argc, argv))
        return 0;
    std::unique_ptr<QApplication> application;
    try {
        application = std::make_unique<QApplication>(argc, argv);
        // Resources (Setting/, Report/) lie under the current directory, or under the per-user
        // data folder when installed (ui/app_directory.h). Chosen while the application's name
        // is still the executable's, as the data folder is named after it.
        Get_Config().Set_App_Dir(Prepare_App_Dir());
        // Ties the windows to the installed desktop entry (its icon and name in the task bar);
        // the icon theme's icon, or the same picture built in when run from the build tree.
        QGuiApplication::setDesktopFileName(App_Id);
        QApplication::setWindowIcon(QIcon::fromTheme(App_Id, QIcon(QStringLiteral(":/icons/%1.svg").arg(App_Id))));
        Apply_App_Style(*application);
        Load_Toolkit_Translations(*application);

        // The main window and the secondary forms; released in their fixed order at the end.
        auto windows = std::make_unique<Application_Windows>();
        windows->Main_Form().show();
        // The window class (X11's WM_CLASS) is taken from the application's name once, when the
        // first window is made: "Corvane", the executable's name, as the desktop entry's
        // StartupWMClass says. Only then the title becomes the name; the name only, as a display
        // name would be appended to every window's own caption.
        QApplication::setApplicationName(App_Title());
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
