// Project and component commands: new, open, save, import from instrument files, closing, and the
// commands that add or remove a component or a test area.
#include <QFileInfo>
#include <QLineEdit>
#include <cstdint>

#include "dialogs/dialog_service.h"
#include "model/instrument_import.h"
#include "model/project_messages.h"
#include "settings/rebound_tester_config.h"
#include "ui/file_names.h"
#include "ui/main_form.h"
#include "ui/project_file_checks.h"
#include "ui/recovery/recovery_file.h"
#include "ui/undo/project_history.h"

namespace {

const QString Question_Caption = QStringLiteral("提示");

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void TMain_Form::New_Project_ActExecute(QObject*)
{
    const Answer answer = Dialogs().Question(QStringLiteral("是否保存当前工程？"), Question_Caption, true);
    if (answer != Answer::Yes && answer != Answer::No)
        return;
    // The user asked to keep the work: when no file was written, the project stays as it is.
    if (answer == Answer::Yes && !Saved_Or_Nothing_To_Save())
        return;
    Clear_Project();
}

void TMain_Form::Clear_Project()
{
    History_->Clear_Components();   // the header stays
    Clear_Batch_Results();
    Show_Project();
    Clear_Component_Panel();
}

void TMain_Form::Open_ActExecute(QObject*)
{
    const auto files = Dialogs().Open_Files(this, Project_Filter);
    if (!files || files->isEmpty())
        return;
    Open_Named_Project(files->front());   // only the first of several is loaded
}

bool TMain_Form::Open_Named_Project(const QString& file_name)
{
    const auto step = History_->Append_Components(Step::Open);
    // Stamped before it is read: a change made while it loads counts as someone else's.
    const std::optional<File_Stamp> stamp = Stamp_Of(To_Path(file_name));
    // The recovery at start-up loads through Open_Project_File too, but leaves the folder alone.
    if (!Open_Project_File(file_name))
        return false;
    Known_Files_.Remember(Full_File_Name(file_name), stamp);
    Project_Folder_ = QFileInfo(Full_File_Name(file_name)).absolutePath();
    return true;
}

bool TMain_Form::Open_Project_File(const QString& file_name)
{
    // Load appends to the project. A file that fails part way would leave its header texts and a
    // partly read component in the project without any row showing them, and the next save would
    // write them out; so a failed load is undone and the project stays as it was.
    // A cancelled load is undone the same way, without a message.
    const unsigned count_before = Project_.Component_Count();
    Header_Texts header_before = Copy_Header(Project_);
    bool cancelled = false;
    {
        const std::unique_ptr<Progress> progress = Dialogs().Begin_Progress(this, QStringLiteral("正在打开工程文件……"));
        const auto step = [&](std::uint64_t read, std::uint64_t count) {
            cancelled = !progress->Step(static_cast<long long>(read), static_cast<long long>(count));
            return !cancelled;
        };
        if (Project_.Load(To_Path(file_name), step)) {
            Clear_Batch_Results();   // figures of the project before are no figures of this one
            Show_Project();
            return true;
        }
    }
    while (Project_.Component_Count() > count_before)
        Project_.Remove_Component(static_cast<int>(Project_.Component_Count()) - 1);
    Swap_Header(Project_, header_before);
    if (!cancelled)
        Dialogs().Message(Utf8(Project_Load_Failure_Text(Full_File_Name(file_name).toStdString())));
    return false;
}

void TMain_Form::Save_ActExecute(QObject*)
{
    Save_Project();
}

TMain_Form::Save_Result TMain_Form::Save_Project()
{
    if (Project_.Component_Count() == 0) {
        Dialogs().Message(Utf8(No_Data_To_Save_Text));
        return Save_Result::Nothing_To_Save;
    }
    for (;;) {
        const auto chosen = Dialogs().Save_File(this, Project_Filter);
        if (!chosen || chosen->isEmpty())
            return Save_Result::Not_Written;
        Store_Project_Info();

        const QString file_name = Full_File_Name(With_Project_Extension(*chosen));
        switch (May_Replace_Project_File(file_name)) {
        case Save_Target::Refused:
            return Save_Result::Not_Written;
        case Save_Target::Choose_Again:
            continue;
        case Save_Target::Go_On:
            break;
        }
        // A failed save leaves the old file as it was (safe_write).
        if (!Project_.Save(To_Path(file_name))) {
            Dialogs().Message(Utf8(Project_Save_Failure_Text(file_name.toStdString())));
            return Save_Result::Not_Written;
        }
        Known_Files_.Remember(file_name, Stamp_Of(To_Path(file_name)));
        Recovery_->Discard();   // the work is in the file now
        Project_Folder_ = QFileInfo(file_name).absolutePath();
        return Save_Result::Written;
    }
}

// The questions before the save replaces a file, the safe answer first: a Yes (the default
// button) never overwrites another program's work.
TMain_Form::Save_Target TMain_Form::May_Replace_Project_File(const QString& file_name)
{
    if (Is_Program_File(file_name, Get_Config().Get_Setting_Dir())) {
        Dialogs().Message(QStringLiteral("文件[%1]是本程序自己管理的文件（恢复文件或设置文件），会被程序改写或删除，"
                                         "不能用来保存工程。请另选文件名保存。")
                              .arg(file_name));
        return Save_Target::Refused;
    }
    if (Is_Read_Only_File(file_name)) {
        const Answer answer = Dialogs().Question(
            QStringLiteral("工程文件[%1]是只读文件，不能覆盖。\n是否另存为其他文件名？").arg(file_name), Question_Caption,
            false);
        return answer == Answer::Yes ? Save_Target::Choose_Again : Save_Target::Refused;
    }
    if (Known_Files_.Changed_Since(file_name)) {
        const Answer answer = Dialogs().Question(
            QStringLiteral("工程文件[%1]已被其他程序修改：在本程序打开或上次保存它之后，又有人保存了它。"
                           "覆盖它会丢失对方保存的内容。\n"
                           "是否另存为其他文件名？选择“是”另存为其他文件名，选择“否”仍然覆盖，选择“取消”不保存。")
                .arg(file_name),
            Question_Caption, true);
        if (answer == Answer::Yes)
            return Save_Target::Choose_Again;
        return answer == Answer::No ? Save_Target::Go_On : Save_Target::Refused;
    }
    return May_Overwrite({file_name}) ? Save_Target::Go_On : Save_Target::Refused;
}

bool TMain_Form::Saved_Or_Nothing_To_Save()
{
    // An error that escapes the save is shown by the guard and counts as no file written.
    Save_Result result = Save_Result::Not_Written;
    Run_Guarded([this, &result] { result = Save_Project(); });
    return result != Save_Result::Not_Written;
}

void TMain_Form::Import_Data_From_Dev_ActExecute(QObject*)
{
    const auto files = Dialogs().Open_Files(this, Component_Filter);
    if (!files)
        return;
    Import_Component_Files(*files);
}

void TMain_Form::Import_Component_Files(const QStringList& files)
{
    const auto step = History_->Append_Components(Step::Import);   // all the files, one step
    // Cancelling keeps the components imported so far and shows them.
    const std::unique_ptr<Progress> progress = Dialogs().Begin_Progress(this, QStringLiteral("正在导入构件文件……"));
    long long imported = 0;
    for (const QString& file_name : files) {
        if (!progress->Step(imported++, files.size()))
            break;
        const Import_Status status = Import_Instrument_File(Project_, To_Path(file_name));
        if (status == Import_Status::Imported)
            continue;
        Dialogs().Message(Utf8(Import_Failure_Text(status, Full_File_Name(file_name).toStdString())));
        if (status == Import_Status::Create_Failed)
            return;   // views stay as they are
    }
    Show_Project();
}

bool TMain_Form::FormClose()
{
    // After a Yes the window closes only once the work is safe: saved, or nothing to save.
    if (Dialogs().Question(QStringLiteral("退出前是否保存当前工程？"), Question_Caption, false) == Answer::Yes &&
        !Saved_Or_Nothing_To_Save())
        return false;
    Recovery_->Discard();   // saved, nothing to save, or given up by the user
    Closing = true;
    return true;
}

void TMain_Form::Create_Component_ActExecute(QObject*)
{
    const auto step = History_->Append_Components(Step::Create_Component);
    if (Project_.Add_Component() != nullptr)
        Show_Project();
}

void TMain_Form::Remove_Component_ActExecute(QObject*)
{
    if (Current_Component_Item == nullptr)
        return;
    Store_Project_Info();   // what was typed into the project information survives the refresh
    const int position = Current_Component_Position();
    if (History_->Remove_Component(position))
        Show_Project();
    else
        Dialogs().Message(QStringLiteral("构件[%1]删除失败").arg(position + 1));
}

void TMain_Form::Create_Area_ActExecute(QObject*)
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Create_Area);
    if (Current_Component_Item == nullptr)
        return;
    Store_Project_Info();
    R_Component* component = Current_Component();
    if (component == nullptr)
        return;
    if (!component->Add_Area()) {
        Dialogs().Message(QStringLiteral("测区添加失败！测区不能多于%1个").arg(Max_Areas));
        return;
    }
    Show_Component_Areas(component);
    // Keep the panel's area count in step with the grid.
    if (Areas_Number != nullptr)
        Areas_Number->setText(QString::number(component->Area_Count()));
}

void TMain_Form::Remove_Area_ActExecute(QObject*)
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Remove_Area);
    if (Current_Component_Item == nullptr)
        return;
    Store_Project_Info();
    R_Component* component = Current_Component();
    if (component == nullptr) {
        Show_Project();
        return;
    }
    const QString refusal = QStringLiteral("测区删除失败！测区不能少于1个");
    // The first area goes, whatever cell of the grid is selected.
    if (component->Area_Count() == 1 || !component->Remove_Area(0)) {
        Dialogs().Message(refusal);
        return;
    }
    Show_Project();
}
