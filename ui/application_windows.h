#pragma once
// The program's windows: the main window and the secondary forms. The main window and the forms
// it needs when shown are created at start-up; the others when first used. The forms are children
// of the main window (so they centre on it) but are released explicitly before it, in reverse
// order of declaration; the main window goes last.

#include <memory>

class TAbout_Form;
class TMain_Form;
class TPermission_Setting_Form;
class TProject_Info_Form;
class TReport_Print_Preview;
class TReport_Setting_Form;
class TSelect_Print_Template_Form;

class Application_Windows {
public:
    Application_Windows();
    ~Application_Windows();
    Application_Windows(const Application_Windows&) = delete;
    Application_Windows& operator=(const Application_Windows&) = delete;

    TMain_Form& Main_Form() { return *Main_Form_; }

private:
    // Declared in the forms' fixed order: members are released in the reverse order.
    std::unique_ptr<TMain_Form> Main_Form_;
    std::unique_ptr<TAbout_Form> About_Form;
    std::unique_ptr<TReport_Print_Preview> Report_Print_Preview;
    std::unique_ptr<TProject_Info_Form> Project_Info_Form;
    std::unique_ptr<TPermission_Setting_Form> Permission_Setting_Form;
    std::unique_ptr<TSelect_Print_Template_Form> Select_Print_Template_Form;
    std::unique_ptr<TReport_Setting_Form> Report_Setting_Form;
};
