// Placeholder: replaced by the real window.
#include "report/report_print_preview.h"

TReport_Print_Preview::TReport_Print_Preview(QWidget* parent) : QDialog(parent) {}
TReport_Print_Preview::~TReport_Print_Preview() = default;
