// Placeholder: replaced by the real handlers.
#include "ui/main_form.h"

void TMain_Form::New_Project_ActExecute(QObject* Sender) {}
void TMain_Form::Open_ActExecute(QObject* Sender) {}
void TMain_Form::Save_ActExecute(QObject* Sender) {}
void TMain_Form::Import_Data_From_Dev_ActExecute(QObject* Sender) {}
void TMain_Form::FormClose() {}
void TMain_Form::Create_Component_ActExecute(QObject* Sender) {}
void TMain_Form::Remove_Component_ActExecute(QObject* Sender) {}
void TMain_Form::Create_Area_ActExecute(QObject* Sender) {}
void TMain_Form::Remove_Area_ActExecute(QObject* Sender) {}
