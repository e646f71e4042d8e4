#pragma once
// The report settings dialog: template choices for both folders and the print choice.

#include <QDialog>

class TReport_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Setting_Form(QWidget* parent = nullptr);
    ~TReport_Setting_Form() override;

    // Fills both template lists from the template folders, takes their selections into the
    // settings, loads the other controls from the settings and saves them.
    bool Prepare_Report_Settings();
};
