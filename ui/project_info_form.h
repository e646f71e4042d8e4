#pragma once
// The project information dialog: one field per edited header text. It holds no data of its
// own; TMain_Form::Show_Project fills the fields and TMain_Form::Store_Project_Info reads them.

#include <QDialog>
#include <vector>

#include "model/rebound_project.h"

class QLineEdit;
class QPushButton;
class Optional_Date_Edit;
class TMain_Form;

class TProject_Info_Form : public QDialog {
    Q_OBJECT
public:
    // main_form receives Show_Project and Store_Project_Info from the dialog's events.
    explicit TProject_Info_Form(TMain_Form* main_form, QWidget* parent = nullptr);
    ~TProject_Info_Form() override;

    // One header text and the field that edits it; exactly one of Text and Date is set.
    struct Field {
        S_String Rebound_Project::* Header_Text;
        QLineEdit* Text;
        Optional_Date_Edit* Date;
    };
    // Header texts 0..15, 18, 19, 20 in header order (16 and 17 have no field).
    const std::vector<Field>& Fields() const { return Fields_; }

    QLineEdit* Project_Name = nullptr;
    QLineEdit* Project_Address = nullptr;
    QLineEdit* Constructor = nullptr;
    Optional_Date_Edit* Construction_Date = nullptr;
    QLineEdit* Agent_Unit = nullptr;
    Optional_Date_Edit* Agent_Date = nullptr;
    QLineEdit* Design_Unit = nullptr;
    Optional_Date_Edit* Report_Date = nullptr;
    QLineEdit* Supervision_Unit = nullptr;
    QLineEdit* Report_Serial = nullptr;
    QLineEdit* Monitor = nullptr;
    QLineEdit* Examine_Serial = nullptr;
    QLineEdit* Concrete_Producer = nullptr;
    QLineEdit* Examine_Unit = nullptr;
    QLineEdit* Examine_Unit_Address = nullptr;
    QLineEdit* Unit_Certification_Serial = nullptr;
    QLineEdit* Zip_Code = nullptr;
    QLineEdit* Phone_No = nullptr;
    QLineEdit* Fax_No = nullptr;
    QPushButton* sButton2 = nullptr;   // "确  定"
    QPushButton* sButton1 = nullptr;   // "取  消"

    void FormShow();
    void sButton2Click();   // OK: store the fields into the header, close
    void sButton1Click();   // Cancel: refill the fields from the header, close

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMain_Form* Main_Form;
    std::vector<Field> Fields_;
};
