// Placeholder: replaced by the real handlers.
#include "ui/main_form.h"

bool TMain_Form::Bind_Report_Fields(Report_Engine* report) { return false; }
bool TMain_Form::Load_Area_Template() { return false; }
bool TMain_Form::Load_Component_Template() { return false; }
void TMain_Form::Print_ActExecute(QObject* Sender) {}
void TMain_Form::Print_Preview_ActExecute(QObject* Sender) {}
void TMain_Form::Fill_Project_Fields() {}
void TMain_Form::Fill_Component_Fields(const R_Component* component, int record_number) {}
void TMain_Form::Fill_Area_Fields(const R_Component* component, int area_number) {}
