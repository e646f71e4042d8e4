// The evaluation commands: the current component through the strength engine, and the batch of
// all checked components, whose statistics go to the status bar only. The runs themselves are in
// evaluation/component_evaluation.h and evaluation/batch_evaluation.h; these handlers add the
// window's messages and question.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "evaluation/batch_evaluation.h"
#include "evaluation/component_evaluation.h"
#include "ui/main_form.h"
#include "ui/undo/project_history.h"

namespace {

QString No_Valid_Areas() { return QString::fromUtf8(No_Valid_Areas_Text.data(), No_Valid_Areas_Text.size()); }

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
        Dialogs().Message(No_Valid_Areas());
        return;
    }
    if (const auto message = Evaluate_Single_Component(*component)) {
        Dialogs().Message(From_Gbk(*message));
        return;
    }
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
    Batch_Selection batch;
    {
        const std::unique_ptr<Progress> progress = Dialogs().Begin_Progress(this, QStringLiteral("正在按批计算……"));
        batch = Select_Batch(Project_, [&](unsigned done, unsigned count) { return progress->Step(done, count); });
    }
    if (batch.Cancelled) {
        Clear_Batch_Results();   // as if the box had not been ticked
        return;
    }
    if (!batch.Carrier) {
        Dialogs().Message(No_Valid_Areas());
        return;
    }
    if (batch.Areas.size() < Batch_Min_Areas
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

void TMain_Form::Clear_Batch_Results()
{
    Group_Caculate_Btn->setChecked(false);
    Group_Caculate_BtnClick(Group_Caculate_Btn);
}
