#pragma once
// The report settings dialog: which file of each template folder the print commands use, and
// which report they produce. Its choices live in the settings object and its file.

#include <QDialog>
#include <filesystem>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TReport_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Setting_Form(QWidget* parent = nullptr);
    ~TReport_Setting_Form() override;

    // Fills both template lists from the template folders, takes their selections into the
    // settings, loads the other controls from the settings and saves them. Returns the result
    // of the save, which the caller does not need.
    bool Prepare_Report_Settings();

    // Lists the plain files of one folder into a list and selects the entry equal (byte for
    // byte) to the stored name, else the first one with a message. A missing or empty folder
    // leaves the list as it was, with a message.
    void Fill_Template_List(QComboBox* list, const std::filesystem::path& folder, const std::string& stored_name);

    // The confirm button: the dialog's values into the settings, save, close.
    void sButton2Click();

    QGroupBox* Template_Group = nullptr;      // "模板设置"
    QComboBox* Area_Template_Cb = nullptr;
    QComboBox* Component_Template_Cb = nullptr;
    QGroupBox* Print_Group = nullptr;         // "打印设置"
    QComboBox* Default_Print_Template_Cb = nullptr;
    QComboBox* Pdf_Files_Cb = nullptr;        // area reports as PDF: one file, or one per component
    QLabel* Page_Header_Lbl = nullptr;
    QLineEdit* Page_Header_Txt = nullptr;
    QLabel* Page_Footer_Lbl = nullptr;
    QLineEdit* Page_Footer_Txt = nullptr;
    QPushButton* sButton2 = nullptr;

private:
    // The stored bytes of an entry (the GBK name as the settings keep it); empty without a selection.
    static std::string Selected_Name(const QComboBox* list);
    // The GBK bytes for a hidden text edit: the loaded bytes while the text is unchanged, so a
    // header or footer that is not valid GBK passes through the dialog untouched.
    static std::string Text_Bytes(const QLineEdit* edit, const std::string& loaded);

    std::string Loaded_Page_Header;
    std::string Loaded_Page_Footer;
};
