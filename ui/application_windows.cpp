#include "ui/application_windows.h"

#include "report/report_print_preview.h"
#include "report/report_setting_form.h"
#include "report/select_print_template_form.h"
#include "ui/about_form.h"
#include "ui/main_form.h"
#include "ui/permission_setting_form.h"
#include "ui/project_info_form.h"

namespace {

// A maker for a form held in owner: built into it, as a child of the main window, on first use.
template <class Form, class... Arguments>
std::function<Form*()> Made_On_First_Use(std::unique_ptr<Form>& owner, Arguments*... arguments)
{
    return [&owner, arguments...] {
        owner = std::make_unique<Form>(arguments...);
        return owner.get();
    };
}

}  // namespace

Application_Windows::Application_Windows()
    : Main_Form_(std::make_unique<TMain_Form>()),
      Select_Print_Template_Form(std::make_unique<TSelect_Print_Template_Form>(Main_Form_.get())),
      Report_Setting_Form(std::make_unique<TReport_Setting_Form>(Main_Form_.get()))
{
    // The report settings form is needed when the window is shown (its template lists are filled
    // then); nothing of the others is seen before their command, so they are built on first use.
    TMain_Form* main = Main_Form_.get();
    Main_Form_->Attach_Forms({Made_On_First_Use(About_Form, main), Made_On_First_Use(Report_Print_Preview, main),
                              Made_On_First_Use(Project_Info_Form, main, main),
                              Made_On_First_Use(Permission_Setting_Form, main), Report_Setting_Form.get()});
}

Application_Windows::~Application_Windows() = default;
