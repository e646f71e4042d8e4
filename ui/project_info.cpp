// Placeholder: replaced by the real handlers.
#include "ui/main_form.h"

void TMain_Form::Show_Project() {}
void TMain_Form::Store_Project_Info() {}
