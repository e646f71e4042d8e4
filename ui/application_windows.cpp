#include "ui/application_windows.h"

#include "report/report_print_preview.h"
#include "report/report_setting_form.h"
#include "report/select_print_template_form.h"
#include "ui/about_form.h"
#include "ui/main_form.h"
#include "ui/permission_setting_form.h"
#include "ui/project_info_form.h"

Application_Windows::Application_Windows()
    : Main_Form_(std::make_unique<TMain_Form>()),
      About_Form(std::make_unique<TAbout_Form>(Main_Form_.get())),
      Report_Print_Preview(std::make_unique<TReport_Print_Preview>(Main_Form_.get())),
      Project_Info_Form(std::make_unique<TProject_Info_Form>(Main_Form_.get(), Main_Form_.get())),
      Permission_Setting_Form(std::make_unique<TPermission_Setting_Form>(Main_Form_.get())),
      Select_Print_Template_Form(std::make_unique<TSelect_Print_Template_Form>(Main_Form_.get())),
      Report_Setting_Form(std::make_unique<TReport_Setting_Form>(Main_Form_.get()))
{
    Main_Form_->Attach_Forms({About_Form.get(), Report_Print_Preview.get(), Project_Info_Form.get(),
                              Permission_Setting_Form.get(), Report_Setting_Form.get()});
}

Application_Windows::~Application_Windows() = default;
