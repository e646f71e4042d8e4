// The evaluation commands: the current component through the strength engine, and the batch of
// all checked components, whose statistics go to the status bar only. The runs themselves are in
// evaluation/evaluation_runs.h; these handlers add the window's messages and question.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "evaluation/evaluation_runs.h"
#include "ui/main_form.h"

namespace {

QString No_Valid_Areas() { return QString::fromUtf8(No_Valid_Areas_Text.data(), No_Valid_Areas_Text.size()); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TMain_Form::Caculate_ActExecute(QObject*)
{
    if (Current_Component_Item == nullptr) {
        Dialogs().Message(QStringLiteral("未选择构件"));
        return;
    }
    const int position = Current_Component_Position();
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

    Batch_Input batch = Collect_Batch(Project_);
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
    const Batch_Figures& texts = result.Figures;
    if (texts.Avg)
        Group_Strength_Avg->setText(Text(*texts.Avg));
    Group_Strength_Sd->setText(Text(texts.Sd));
    Group_Strength_E->setText(Text(texts.E));
    Group_Strength_Min->setText(Text(texts.Min));
}
