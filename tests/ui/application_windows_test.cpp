// The program's windows as start-up makes them: the forms nothing shows before their command are
// built on their first use, once, as children of the main window, and work from then on.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "report/report_print_preview.h"
#include "report/report_setting_form.h"
#include "settings/rebound_tester_config.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/about_form.h"
#include "ui/application_windows.h"
#include "ui/main_form.h"
#include "ui/permission_setting_form.h"
#include "ui/project_info_form.h"

namespace {

TEST(Application_Windows_Test, Forms_Not_Needed_At_Start_Up_Are_Built_On_First_Use)
{
    QTemporaryDir app_dir;
    Get_Config().Set_App_Dir(std::filesystem::path(app_dir.path().toStdU16String()));
    Scripted_Dialogs_Scope dialogs;
    Application_Windows windows;
    TMain_Form& main = windows.Main_Form();
    const auto child = [&main](const char* name) { return main.findChild<QWidget*>(QString::fromLatin1(name)); };

    // The report settings form is filled when the window is shown, so it is there at once.
    EXPECT_NE(child("Report_Setting_Form"), nullptr);
    const char* const lazy[] = {"About_Form", "Report_Print_Preview", "Project_Info_Form", "Permission_Setting_Form"};
    for (const char* name : lazy)
        EXPECT_EQ(child(name), nullptr) << name;

    const Application_Forms& forms = main.Forms();
    const QWidget* const made[] = {forms.About_Form, forms.Report_Print_Preview, forms.Project_Info_Form,
                                   forms.Permission_Setting_Form};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(made[i], nullptr) << lazy[i];
        EXPECT_EQ(child(lazy[i]), made[i]) << lazy[i];   // a child of the main window
    }
    EXPECT_EQ(static_cast<QWidget*>(main.Forms().About_Form), made[0]);   // built once

    // The project information command shows the form the window fills.
    main.Project_Info_ActExecute(nullptr);
    ASSERT_EQ(dialogs->Shown.size(), 1u);
    EXPECT_EQ(dialogs->Shown[0].caption, QStringLiteral("工程信息"));
}

}  // namespace
