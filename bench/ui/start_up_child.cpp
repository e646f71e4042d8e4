// One start-up, for the start-up benchmark: "corvane" starts as the program does (application,
// style, settings, every window) and ends as soon as the main window is mapped; "label" shows a
// bare main window with one Chinese label in the same application style instead; "bare" an
// empty main window. The working folder is the application directory.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QWindow>
#include <cstring>
#include <filesystem>

#include "dialogs/dialog_service.h"
#include "settings/rebound_tester_config.h"
#include "ui/app_style.h"
#include "ui/application_windows.h"
#include "ui/main_form.h"

namespace {

// Ends the event loop at the window's first expose: the moment it is mapped on the screen.
class Exit_When_Exposed : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QCoreApplication::exit(0);
        return false;
    }
};

int Show_Until_Mapped(QWidget& window)
{
    Exit_When_Exposed filter;
    window.winId();   // the native window exists before it is shown
    window.windowHandle()->installEventFilter(&filter);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "corvane";
    Get_Config().Set_App_Dir(std::filesystem::current_path());
    QApplication application(argc, argv);
    QApplication::setApplicationName(App_Title());
    if (std::strcmp(mode, "bare") != 0)
        Apply_App_Style(application);
    if (std::strcmp(mode, "corvane") == 0) {
        Application_Windows windows;
        return Show_Until_Mapped(windows.Main_Form());
    }
    QMainWindow window;
    if (std::strcmp(mode, "label") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("数显回弹仪")));
    return Show_Until_Mapped(window);
}
