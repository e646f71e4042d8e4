// The evaluation commands: the current component through the strength engine, and the batch of
// all checked components, whose statistics go to the status bar only.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "evaluation/batch_evaluation.h"
#include "evaluation/strength_engine.h"
#include "ui/main_form.h"
#include "ui/undo/project_history.h"

namespace {

const QString No_Valid_Areas = QStringLiteral("没有有效的测区数据，或者测试数据少于2条！");

}  // namespace

void TMain_Form::Caculate_ActExecute(QObject*)
{
    if (Current_Component_Item == nullptr) {
        Dialogs().Message(QStringLiteral("未选择构件"));
        return;
    }
    const int position = Current_Component_Position();
    const auto step = History_->Change_Component(position, Step::Caculate);
    R_Component* component = Project_.Get_Component(position);
    if (component == nullptr) {
        Dialogs().Message(No_Valid_Areas);
        return;
    }

    // From_Dev_Record also brings in the work record's own name, dates and instrument texts,
    // which To_Dev_Record does not fill; the component's texts are put back afterwards.
    const S_String name = component->Component_Name;
    const S_String component_date = component->Component_Date;
    const S_String produced_date = component->Produced_Date;
    const S_String device_type = component->Device_Type;
    const S_String device_num = component->Device_num;

    component->To_Dev_Record(Eval_Record);
    Eval_Area_Count = Eval_Record.Areas_Number;
    Eval_Areas = Eval_Record.Areas;
    if (const auto message = Evaluate_Component()) {
        Dialogs().Message(From_Gbk(*message));
        return;
    }
    component->From_Dev_Record(Eval_Record);
    component->Component_Date = component_date;
    component->Produced_Date = produced_date;
    component->Device_Type = device_type;
    component->Device_num = device_num;
    component->Component_Name = name;

    Show_Project();
    if (QTreeWidgetItem* row = Component_List->topLevelItem(position))
        Component_List->setCurrentItem(row);
}

void TMain_Form::Group_Caculate_BtnClick(QObject*)
{
    if (!Group_Caculate_Btn->isChecked()) {
        Group_Strength_Avg->clear();
        Group_Strength_Min->clear();
        Group_Strength_E->clear();
        Group_Strength_Sd->clear();
        return;
    }

    // Every area of the checked components, in list order, with the strengths they carry; the
    // first checked component, cloned, is the work copy and holds the batch results.
    Batch_Selection batch = Select_Batch(Project_);
    if (!batch.Carrier) {
        Dialogs().Message(No_Valid_Areas);
        return;
    }
    if (batch.Areas.size() < 5
        && Dialogs().Question(QStringLiteral("测区数不足5个, 是否计算？"), QStringLiteral("提示"), false)
               != Answer::Yes)
        return;

    const Batch_Result result = Evaluate_Batch(batch);
    if (result.Message) {
        Dialogs().Message(From_Gbk(*result.Message));
        return;
    }
    const Batch_Texts texts = Format_Batch(result);
    if (texts.Avg)
        Group_Strength_Avg->setText(QString::fromStdString(*texts.Avg));
    Group_Strength_Sd->setText(QString::fromStdString(texts.Sd));
    Group_Strength_E->setText(QString::fromStdString(texts.E));
    Group_Strength_Min->setText(QString::fromStdString(texts.Min));
}
