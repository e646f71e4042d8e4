#pragma once
// The about dialog: banner, product name and version, a contact block and OK.

#include <QDialog>

class QPushButton;

class TAbout_Form : public QDialog {
    Q_OBJECT
public:
    explicit TAbout_Form(QWidget* parent = nullptr);
    ~TAbout_Form() override;

    QPushButton* sButton1 = nullptr;   // "确定", the default button
    void sButton1Click();
};
