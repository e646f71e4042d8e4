// The main window shell: construction, the current component, the dialog commands, showing and
// closing.
#include "ui/main_form.h"

#include <QCloseEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTreeWidget>

#include "dialogs/dialog_service.h"
#include "report/report_setting_form.h"
#include "settings/rebound_tester_config.h"
#include "ui/about_form.h"
#include "ui/main_form_layout.h"
#include "ui/permission_setting_form.h"
#include "ui/project_info_form.h"
#include "ui/recovery/recovery_file.h"
#include "ui/recovery/recovery_offer.h"
#include "ui/undo/project_history.h"

TMain_Form::TMain_Form(QWidget* parent)
    : QMainWindow(parent),
      Project_Filter(QStringLiteral("工程文件(*.prj)|*.prj|所有文件(*.*)|*.*")),
      Component_Filter(QStringLiteral("构件文件(*.Q31)|*.Q31|所有文件(*.*)|*.*"))
{
    setObjectName(QStringLiteral("Main_Form"));
    setWindowTitle(QStringLiteral("QM310 数显回弹仪 V1.1b"));
    Build_Actions();
    Build_Menus_And_Tool_Bar();
    Build_Component_Panel();
    Build_Component_List();
    Build_Areas_Grid();
    Build_Status_Bar();
    Build_Central_Layout(*this);
    Build_Region_Keys();

    // Undo and redo come first in the tools menu; every step is also a reason to write the
    // recovery file.
    History_ = std::make_unique<Project_History>(*this);
    History_->Add_To_Menu(*Tools_Menu);
    Tools_Menu->menuAction()->setVisible(true);
    Recovery_ = std::make_unique<Recovery_File>(Project_, Get_Config().Get_Setting_Dir());
    connect(&History_->Stack(), &Step_Stack::indexChanged, Recovery_.get(), [this] { Recovery_->Project_Changed(); });

    // The settings file; a missing file is written with the defaults, the result is not used. A
    // file left alone (too large, unreadable, UTF-16) is reported on the trace channel.
    Get_Config().Load();
    if (!Get_Config().Load_Note().empty())
        Trace("%s", Get_Config().Load_Note().c_str());
}

TMain_Form::~TMain_Form()
{
    // The project is released before the controls (it is a member, the controls are children).
    // No control may reach back into the half-destroyed window while its rows are torn down.
    Closing = true;
    Current_Component_Item = nullptr;
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    Grid_Report_Field = tagGrid_Report_Field{};
}

void TMain_Form::Offer_Recovery()
{
    ::Offer_Recovery(*this);
}

void TMain_Form::Attach_Forms(const Application_Forms& forms)
{
    Forms_ = forms;
}

int TMain_Form::Current_Component_Position() const
{
    if (!Current_Component_Item || !Component_List)
        return -1;
    return Component_List->indexOfTopLevelItem(Current_Component_Item);
}

R_Component* TMain_Form::Current_Component() const
{
    const int position = Current_Component_Position();
    return position < 0 ? nullptr : Project_.Get_Component(position);
}

// --- Dialog commands --------------------------------------------------------------------------

void TMain_Form::Project_Info_ActExecute(QObject*)
{
    if (Forms_.Project_Info_Form)
        Dialogs().Exec(*Forms_.Project_Info_Form);
}

void TMain_Form::Report_Setting_ActExecute(QObject*)
{
    if (Forms_.Report_Setting_Form)
        Dialogs().Exec(*Forms_.Report_Setting_Form);
}

void TMain_Form::Permission_ActExecute(QObject*)
{
    if (Forms_.Permission_Setting_Form)
        Dialogs().Exec(*Forms_.Permission_Setting_Form);
}

void TMain_Form::About_ActExecute(QObject*)
{
    if (Forms_.About_Form)
        Dialogs().Exec(*Forms_.About_Form);
}

void TMain_Form::Exit_ActExecute(QObject*)
{
    close();
}

void TMain_Form::FormShow()
{
    if (Forms_.Report_Setting_Form)
        Forms_.Report_Setting_Form->Prepare_Report_Settings();
}

void TMain_Form::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the window becoming visible counts, not a restore from the taskbar.
    if (!event->spontaneous())
        Run_Guarded([this] { FormShow(); });
}

void TMain_Form::closeEvent(QCloseEvent* event)
{
    // The save question and the Closing flag belong to FormClose; it calls the closing off when
    // the user asked to save and no file was written.
    bool close = true;
    Run_Guarded([this, &close] { close = FormClose(); });
    if (close)
        event->accept();
    else
        event->ignore();
}
