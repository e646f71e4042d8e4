// Start-up: the application directory, the application, the forms in their fixed order, the
// event loop, and shutdown with the main window released last.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "dialogs/dialog_service.h"
#include "report/report_print_preview.h"
#include "report/report_setting_form.h"
#include "report/select_print_template_form.h"
#include "settings/rebound_tester_config.h"
#include "ui/about_form.h"
#include "ui/app_style.h"
#include "ui/main_form.h"
#include "ui/permission_setting_form.h"
#include "ui/project_info_form.h"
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

        // The secondary forms are children of the main window (so they centre on it) but are
        // released explicitly before it, in reverse order of creation.
        auto main_form = std::make_unique<TMain_Form>();
        auto about_form = std::make_unique<TAbout_Form>(main_form.get());
        auto report_print_preview = std::make_unique<TReport_Print_Preview>(main_form.get());
        auto project_info_form = std::make_unique<TProject_Info_Form>(main_form.get(), main_form.get());
        auto permission_setting_form = std::make_unique<TPermission_Setting_Form>(main_form.get());
        auto select_print_template_form = std::make_unique<TSelect_Print_Template_Form>(main_form.get());
        auto report_setting_form = std::make_unique<TReport_Setting_Form>(main_form.get());
        main_form->Attach_Forms({about_form.get(), report_print_preview.get(), project_info_form.get(),
                                 permission_setting_form.get(), report_setting_form.get()});

        main_form->show();
        // Unsaved work a run that did not end normally left behind is offered over the window.
        Run_Guarded([&main_form] { main_form->Offer_Recovery(); });
        QApplication::exec();

        report_setting_form.reset();
        select_print_template_form.reset();
        permission_setting_form.reset();
        project_info_form.reset();
        report_print_preview.reset();
        about_form.reset();
        main_form.reset();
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
