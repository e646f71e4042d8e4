// Placeholder: replaced by the real dialog.
#include "report/report_setting_form.h"

TReport_Setting_Form::TReport_Setting_Form(QWidget* parent) : QDialog(parent) {}
TReport_Setting_Form::~TReport_Setting_Form() = default;
bool TReport_Setting_Form::Prepare_Report_Settings() { return true; }
