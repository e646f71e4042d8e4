// Placeholder: replaced by the real handlers.
#include "ui/main_form.h"

void TMain_Form::Caculate_ActExecute(QObject* Sender) {}
void TMain_Form::Group_Caculate_BtnClick(QObject* Sender) {}
