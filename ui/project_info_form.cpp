// The project information dialog: two group boxes of header fields and OK / Cancel.
#include "ui/project_info_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "dialogs/dialog_service.h"
#include "ui/main_form.h"
#include "ui/optional_date_edit.h"
#include "ui/text_fields.h"

namespace {

// The parent owns the new field, so the form's pointers to these widgets are never deleted by
// hand.
QLineEdit* Text_Field(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    Allow_Any_Length(edit);
    return edit;
}

Optional_Date_Edit* Date_Field(QWidget* parent, const char* name)
{
    auto* edit = new Optional_Date_Edit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

// Places a caption and its field as a pair. Each logical column takes two grid columns: column 0
// uses grid columns 0 and 1, column 1 uses 2 and 3. The grid must already be installed on its
// group box, because the label takes its parent from there.
void Add_Row(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(field);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column * 2);
    grid->addWidget(field, row, column * 2 + 1);
}

}  // namespace

// Builds the dialog once, in an order that matters: the fields first, then their places in the
// grids, then the table that ties them to the header, and the button connections last. No header
// text is read here; the fields stay empty until the dialog is shown.
TProject_Info_Form::TProject_Info_Form(TMain_Form* main_form, QWidget* parent) : QDialog(parent), Main_Form(main_form)
{
    setObjectName(QStringLiteral("Project_Info_Form"));
    setWindowTitle(QStringLiteral("工程信息"));
    setFixedSize(554, 498);

    auto* project_group = new QGroupBox(QStringLiteral("工程信息"), this);
    project_group->setObjectName(QStringLiteral("Project_Group"));
    auto* project_grid = new QGridLayout(project_group);
    project_grid->setHorizontalSpacing(8);
    project_grid->setVerticalSpacing(10);
    // Qt's default tab order follows the order of creation. The fields are therefore created row
    // by row, left then right: name, address, constructor, construction date and so on. Moving a
    // line here changes where the Tab key goes, even if the grid looks the same.
    Project_Name = Text_Field(project_group, "Project_Name");
    Project_Address = Text_Field(project_group, "Project_Address");
    Constructor = Text_Field(project_group, "Constructor");
    Construction_Date = Date_Field(project_group, "Construction_Date");
    Agent_Unit = Text_Field(project_group, "Agent_Unit");
    Agent_Date = Date_Field(project_group, "Agent_Date");
    Design_Unit = Text_Field(project_group, "Design_Unit");
    Report_Date = Date_Field(project_group, "Report_Date");
    Supervision_Unit = Text_Field(project_group, "Supervision_Unit");
    Report_Serial = Text_Field(project_group, "Report_Serial");
    Monitor = Text_Field(project_group, "Monitor");
    Examine_Serial = Text_Field(project_group, "Examine_Serial");
    Concrete_Producer = Text_Field(project_group, "Concrete_Producer");

    // The rows are added column by column, which affects only the placing; the tab order was
    // settled when the fields were created.
    Add_Row(project_grid, 0, 0, QStringLiteral("工程名称："), Project_Name);
    Add_Row(project_grid, 1, 0, QStringLiteral("施工单位："), Constructor);
    Add_Row(project_grid, 2, 0, QStringLiteral("委托单位："), Agent_Unit);
    Add_Row(project_grid, 3, 0, QStringLiteral("设计单位："), Design_Unit);
    Add_Row(project_grid, 4, 0, QStringLiteral("监理单位："), Supervision_Unit);
    Add_Row(project_grid, 5, 0, QStringLiteral("监督单位："), Monitor);
    Add_Row(project_grid, 6, 0, QStringLiteral("混凝土\n生产单位"), Concrete_Producer);
    Add_Row(project_grid, 0, 1, QStringLiteral("工程地址："), Project_Address);
    Add_Row(project_grid, 1, 1, QStringLiteral("施工日期："), Construction_Date);
    Add_Row(project_grid, 2, 1, QStringLiteral("委托日期："), Agent_Date);
    Add_Row(project_grid, 3, 1, QStringLiteral("报告日期："), Report_Date);
    Add_Row(project_grid, 4, 1, QStringLiteral("报告编号："), Report_Serial);
    Add_Row(project_grid, 5, 1, QStringLiteral("检测编号："), Examine_Serial);
    // Grid columns 1 and 3 hold the fields, so these take the spare width equally and the captions
    // keep their natural width.
    project_grid->setColumnStretch(1, 1);
    project_grid->setColumnStretch(3, 1);

    auto* unit_group = new QGroupBox(QStringLiteral("检测单位信息"), this);
    unit_group->setObjectName(QStringLiteral("Unit_Group"));
    auto* unit_grid = new QGridLayout(unit_group);
    unit_grid->setHorizontalSpacing(8);
    unit_grid->setVerticalSpacing(10);
    // Created in reading order as well, so Tab continues from the project group through this one,
    // row by row.
    Examine_Unit = Text_Field(unit_group, "Examine_Unit");
    Examine_Unit_Address = Text_Field(unit_group, "Examine_Unit_Address");
    Unit_Certification_Serial = Text_Field(unit_group, "Unit_Certification_Serial");
    Zip_Code = Text_Field(unit_group, "Zip_Code");
    Phone_No = Text_Field(unit_group, "Phone_No");
    Fax_No = Text_Field(unit_group, "Fax_No");
    Add_Row(unit_grid, 0, 0, QStringLiteral("检测单位："), Examine_Unit);
    Add_Row(unit_grid, 0, 1, QStringLiteral("单位地址："), Examine_Unit_Address);
    Add_Row(unit_grid, 1, 0, QStringLiteral("资质证号："), Unit_Certification_Serial);
    Add_Row(unit_grid, 1, 1, QStringLiteral("邮编："), Zip_Code);
    Add_Row(unit_grid, 2, 0, QStringLiteral("电话："), Phone_No);
    Add_Row(unit_grid, 2, 1, QStringLiteral("传真："), Fax_No);
    unit_grid->setColumnStretch(1, 1);
    unit_grid->setColumnStretch(3, 1);

    sButton2 = new QPushButton(QStringLiteral("确  定"), this);
    sButton2->setObjectName(QStringLiteral("sButton2"));
    // Enter in a text field presses this button.
    sButton2->setDefault(true);
    sButton1 = new QPushButton(QStringLiteral("取  消"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    // A push button in a dialog is auto-default unless told otherwise, and would become the
    // default on receiving the focus. With this off, the confirming button stays the default
    // throughout.
    sButton1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sButton2);
    buttons->addWidget(sButton1);

    auto* layout = new QVBoxLayout(this);
    // The groups share the height 7 to 3, roughly in line with their seven and three rows.
    layout->addWidget(project_group, 7);
    layout->addWidget(unit_group, 3);
    layout->addLayout(buttons);

    // Show_Project and Store_Project_Info both walk this table, so a field missing from it would
    // appear in the dialog but be neither filled nor stored. Each entry holds a pointer to a
    // header member and one widget; the other pointer is null, and a null Text is what marks a
    // date. The order matters too: a date that does not read ends the refresh, leaving the entries
    // after it unfilled. The widgets must exist by now, since their pointers are copied.
    Fields_ = {
        {&Rebound_Project::Project_Name, Project_Name, nullptr},
        {&Rebound_Project::Project_Address, Project_Address, nullptr},
        {&Rebound_Project::Constructor, Constructor, nullptr},
        {&Rebound_Project::Construction_Date, nullptr, Construction_Date},
        {&Rebound_Project::Agent_Unit, Agent_Unit, nullptr},
        {&Rebound_Project::Agent_Date, nullptr, Agent_Date},
        {&Rebound_Project::Design_Unit, Design_Unit, nullptr},
        {&Rebound_Project::Report_Date, nullptr, Report_Date},
        {&Rebound_Project::Supervision_Unit, Supervision_Unit, nullptr},
        {&Rebound_Project::Report_Serial, Report_Serial, nullptr},
        {&Rebound_Project::Monitor, Monitor, nullptr},
        {&Rebound_Project::Examine_Serial, Examine_Serial, nullptr},
        {&Rebound_Project::Concrete_Producer, Concrete_Producer, nullptr},
        {&Rebound_Project::Examine_Unit, Examine_Unit, nullptr},
        {&Rebound_Project::Examine_Unit_Address, Examine_Unit_Address, nullptr},
        {&Rebound_Project::Unit_Certification_Serial, Unit_Certification_Serial, nullptr},
        {&Rebound_Project::Zip_Code, Zip_Code, nullptr},
        {&Rebound_Project::Phone_No, Phone_No, nullptr},
        {&Rebound_Project::Fax_No, Fax_No, nullptr},
    };

    connect(sButton2, &QPushButton::clicked, this, Guarded([this] { sButton2Click(); }));
    connect(sButton1, &QPushButton::clicked, this, Guarded([this] { sButton1Click(); }));
}

TProject_Info_Form::~TProject_Info_Form() = default;

// Show_Project also rebuilds the main window's component list, so showing this dialog makes the
// first component row current again.
void TProject_Info_Form::FormShow()
{
    if (Main_Form)
        Main_Form->Show_Project();
}

void TProject_Info_Form::sButton2Click()
{
    // The header is written before the dialog closes. If storing throws, accept() is not reached
    // and the dialog stays open with what was typed.
    if (Main_Form)
        Main_Form->Store_Project_Info();
    accept();
}

void TProject_Info_Form::sButton1Click()
{
    // A header date that does not read stops here, before closing, like any failed command.
    if (Main_Form)
        Main_Form->Show_Project();
    // Escape reaches QDialog::reject() directly, without this method. Typed texts then remain in
    // the fields, but not in the header, until the next showing refills them.
    reject();
}

void TProject_Info_Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Refilling then would wipe out what the user has typed, so only a show made by
    // the program loads the header.
    if (!event->spontaneous())
        Run_Guarded([this] { FormShow(); });
}
