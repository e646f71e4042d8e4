#pragma once
// The permission dialog: a password field and OK. Nothing reads what is typed; the only command
// that shows the dialog is hidden and disabled.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TPermission_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TPermission_Setting_Form(QWidget* parent = nullptr);
    ~TPermission_Setting_Form() override;

    QLineEdit* Password_Edit = nullptr;
    QPushButton* sButton1 = nullptr;   // "确  定"
    void sButton1Click();
};
