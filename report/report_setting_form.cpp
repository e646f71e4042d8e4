/*
 * Builds the report settings dialog and moves its values between the controls and the settings
 * object that Get_Config returns. The constructor leaves the template lists empty, so
 * Prepare_Report_Settings has to run before the confirm button is used; sButton2Click then writes
 * the controls back and saves. Template names travel as GBK bytes in each entry's item data, while
 * the visible text is only their decoded form. The loaded header and footer bytes are kept from
 * one method to the other so that unchanged text is stored as it came.
 */
#include "report/report_setting_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "report/template_paths.h"
#include "settings/rebound_tester_config.h"

namespace {

QByteArray Bytes_Of(const std::string& text)
{
    // The explicit size keeps the whole string, even with a NUL byte inside, and the constructor
    // copies, so the result does not depend on the lifetime of text.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TReport_Setting_Form::TReport_Setting_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Report_Setting_Form"));
    setWindowTitle(QStringLiteral("报表设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Template_Group = new QGroupBox(QStringLiteral("模板设置"), this);
    Area_Template_Cb = new QComboBox(Template_Group);
    Area_Template_Cb->setObjectName(QStringLiteral("Area_Template_Cb"));
    Component_Template_Cb = new QComboBox(Template_Group);
    Component_Template_Cb->setObjectName(QStringLiteral("Component_Template_Cb"));
    for (QComboBox* list : {Area_Template_Cb, Component_Template_Cb}) {
        list->setEditable(false);   // pick from the list only
        // Together with the size policy below, this bases the width on 24 characters instead of
        // the longest file name, so a long template name does not widen the dialog.
        list->setMinimumContentsLength(24);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto* template_layout = new QFormLayout(Template_Group);
    template_layout->addRow(QStringLiteral("测区模版："), Area_Template_Cb);
    template_layout->addRow(QStringLiteral("构件模版："), Component_Template_Cb);

    Print_Group = new QGroupBox(QStringLiteral("打印设置"), this);
    Default_Print_Template_Cb = new QComboBox(Print_Group);
    Default_Print_Template_Cb->setObjectName(QStringLiteral("Default_Print_Template_Cb"));
    // The order of the entries is the stored format: sButton2Click saves the index itself, 0 for
    // components only and 1 for areas only. Reordering them would change the meaning of settings
    // already saved.
    Default_Print_Template_Cb->addItem(QStringLiteral("只打印构件"));
    Default_Print_Template_Cb->addItem(QStringLiteral("只打印测区"));
    // Adding the first entry to an empty combo box selects it; -1 takes that selection back, so
    // nothing looks chosen before the settings are loaded.
    Default_Print_Template_Cb->setCurrentIndex(-1);
    Pdf_Files_Cb = new QComboBox(Print_Group);
    Pdf_Files_Cb->setObjectName(QStringLiteral("Pdf_Files_Cb"));
    // Index 1 must remain the entry for one file per component, because loading and confirming
    // both test for it.
    Pdf_Files_Cb->addItem(QStringLiteral("合并为一个文件"));
    Pdf_Files_Cb->addItem(QStringLiteral("每个构件一个文件"));
    Pdf_Files_Cb->setToolTip(QStringLiteral("测区报表导出为 PDF 时（导出 PDF…、corvane-cli report）"));
    Page_Header_Lbl = new QLabel(QStringLiteral("页    眉："), Print_Group);
    Page_Header_Txt = new QLineEdit(Print_Group);
    Page_Header_Txt->setObjectName(QStringLiteral("Page_Header_Txt"));
    Page_Footer_Lbl = new QLabel(QStringLiteral("页    脚："), Print_Group);
    Page_Footer_Txt = new QLineEdit(Print_Group);
    Page_Footer_Txt->setObjectName(QStringLiteral("Page_Footer_Txt"));
    auto* print_layout = new QFormLayout(Print_Group);
    print_layout->addRow(QStringLiteral("默认模版："), Default_Print_Template_Cb);
    print_layout->addRow(QStringLiteral("测区 PDF："), Pdf_Files_Cb);
    print_layout->addRow(Page_Header_Lbl, Page_Header_Txt);
    print_layout->addRow(Page_Footer_Lbl, Page_Footer_Txt);
    // The header and footer texts are kept and saved but reach no report: not shown, not editable.
    for (QWidget* widget : {static_cast<QWidget*>(Page_Header_Lbl), static_cast<QWidget*>(Page_Header_Txt),
                            static_cast<QWidget*>(Page_Footer_Lbl), static_cast<QWidget*>(Page_Footer_Txt)}) {
        widget->setVisible(false);
        widget->setEnabled(false);
    }
    // Takes the whole row out of the layout, found by its field, so no gap remains where the
    // hidden label and edit would be.
    print_layout->setRowVisible(Page_Header_Txt, false);
    print_layout->setRowVisible(Page_Footer_Txt, false);

    sButton2 = new QPushButton(QStringLiteral("确   定"), this);
    sButton2->setObjectName(QStringLiteral("sButton2"));
    sButton2->setDefault(true);
    connect(sButton2, &QPushButton::clicked, this, Guarded([this] { sButton2Click(); }));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Template_Group);
    layout->addWidget(Print_Group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // fixed border
}

TReport_Setting_Form::~TReport_Setting_Form() = default;

std::string TReport_Setting_Form::Selected_Name(const QComboBox* list)
{
    const int index = list->currentIndex();
    // The index is -1 while nothing is selected, as in a list that was never filled; the settings
    // then receive an empty name.
    if (index < 0)
        return {};
    // Reads the bytes kept with the entry instead of encoding the visible text again, so the name
    // stays exactly as the folder listing gave it.
    const QByteArray bytes = list->itemData(index).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string TReport_Setting_Form::Text_Bytes(const QLineEdit* edit, const std::string& loaded)
{
    // Decoding the loaded bytes again repeats the conversion that filled the edit, so equal text
    // means no change; only changed text is encoded anew.
    return edit->text() == From_Gbk(loaded) ? loaded : To_Gbk(edit->text());
}

void TReport_Setting_Form::Fill_Template_List(QComboBox* list, const std::filesystem::path& folder,
                                              const std::string& stored_name)
{
    const std::vector<std::string> names = List_Template_Files(folder);
    if (names.empty()) {
        Dialogs().Message(QStringLiteral("没有发现测区模版文件文件"));
        return;
    }
    // The list is rebuilt on each call, so preparing the dialog again does not double its entries.
    list->clear();
    for (const std::string& name : names)
        list->addItem(From_Gbk(name), Bytes_Of(name));
    // The fallback is chosen first and stays if the loop finds no match. With entries "a" and "b"
    // and the stored name "c", index 0 remains selected and the message appears; an empty stored
    // name ends the same way.
    list->setCurrentIndex(0);
    const QByteArray stored = Bytes_Of(stored_name);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toByteArray() == stored) {
            list->setCurrentIndex(i);
            return;
        }
    }
    Dialogs().Message(QStringLiteral("选用默认的第一个模版。"));
}

bool TReport_Setting_Form::Prepare_Report_Settings()
{
    Rebound_Tester_Config& config = Get_Config();
    Fill_Template_List(Area_Template_Cb, Template_Folder(config.Get_App_Dir(), Template_Kind::Area),
                       config.Area_Template);
    Fill_Template_List(Component_Template_Cb, Template_Folder(config.Get_App_Dir(), Template_Kind::Component),
                       config.Component_Template);
    // Must follow both fills. A fallback chosen there replaces the stored name here and is saved
    // below, even if the user then closes the dialog without confirming.
    config.Area_Template = Selected_Name(Area_Template_Cb);
    config.Component_Template = Selected_Name(Component_Template_Cb);
    // Text_Bytes needs these original bytes on confirming, since the edits hold only decoded text.
    Loaded_Page_Header = config.Page_Header;
    Loaded_Page_Footer = config.Page_Footer;
    Page_Header_Txt->setText(From_Gbk(config.Page_Header));
    Page_Footer_Txt->setText(From_Gbk(config.Page_Footer));
    const int choice = config.Default_Print_Template;
    // A stored value outside the two entries shows as no selection: 5 becomes -1, while 1 selects
    // the second entry.
    Default_Print_Template_Cb->setCurrentIndex(choice == 0 || choice == 1 ? choice : -1);
    Pdf_Files_Cb->setCurrentIndex(config.Get_Pdf_Per_Component() ? 1 : 0);
    return config.Save();
}

void TReport_Setting_Form::sButton2Click()
{
    Rebound_Tester_Config& config = Get_Config();
    config.Area_Template = Selected_Name(Area_Template_Cb);
    config.Component_Template = Selected_Name(Component_Template_Cb);
    config.Page_Header = Text_Bytes(Page_Header_Txt, Loaded_Page_Header);
    config.Page_Footer = Text_Bytes(Page_Footer_Txt, Loaded_Page_Footer);
    // Without a selection this stores -1, which Prepare_Report_Settings shows as no selection
    // again.
    config.Default_Print_Template = Default_Print_Template_Cb->currentIndex();
    // A stored value other than 0 and 1 stays as it is while the choice it stands for stays.
    if ((Pdf_Files_Cb->currentIndex() == 1) != config.Get_Pdf_Per_Component())
        config.Pdf_Files = Pdf_Files_Cb->currentIndex() == 1 ? 1 : 0;
    config.Save();
    accept();
}
