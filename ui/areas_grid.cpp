// Placeholder: replaced by the real handlers.
#include "ui/main_form.h"

void TMain_Form::Show_Component_Areas(const R_Component* component) {}
void TMain_Form::Areas_GridSelectCell(int ACol, int ARow, bool& CanSelect) {}
void TMain_Form::Areas_GridSetEditText(int ACol, int ARow, const QString& Value) {}
void TMain_Form::Build_Areas_Grid() {}
