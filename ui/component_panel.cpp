// Placeholder: replaced by the real handlers.
#include "ui/main_form.h"

void TMain_Form::Component_ListSelectItem() {}
void TMain_Form::Component_ListChange(QTreeWidgetItem* Item) {}
void TMain_Form::Component_NameChange() {}
void TMain_Form::Strength_Grade_CbChange() {}
void TMain_Form::Component_DateChange() {}
void TMain_Form::Produced_DateChange() {}
void TMain_Form::Examine_BasisChange() {}
void TMain_Form::Device_TypeChange() {}
void TMain_Form::Device_numChange() {}
void TMain_Form::TesterChange() {}
void TMain_Form::Certificate_SerialChange() {}
void TMain_Form::Bak_InfoChange() {}
void TMain_Form::Clear_Component_Panel() {}
void TMain_Form::Update_Bat_Hint() {}
void TMain_Form::Build_Component_Panel() {}
void TMain_Form::Build_Component_List() {}
