// The evaluation commands: the current component through the strength engine, and the batch of
// all checked components, whose statistics go to the status bar only.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "evaluation/strength_display.h"
#include "evaluation/strength_engine.h"
#include "ui/main_form.h"
#include "ui/undo/project_history.h"

namespace {

const QString No_Valid_Areas = QStringLiteral("没有有效的测区数据，或者测试数据少于2条！");

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The batch display of the results held in the batch's carrier component, n areas in all.
struct Batch_Texts {
    std::optional<QString> Avg;   // none: the mean edit keeps its text
    QString Sd, Min, E;
};

Batch_Texts Format_Batch(const R_Component& results, std::size_t n)
{
    Batch_Texts texts;
    const QString none = QStringLiteral("-.-");
    const double estimate = results.Strength_E;
    if (n == 1) {
        // One area: its strength as estimate, without the display limits.
        texts.Sd = none;
        texts.E = Text(Format_Rounded(results.Strength_E, 1));
    } else if (estimate > Strength_Upper_Limit) {
        texts.Avg = none;
        texts.Sd = none;
        texts.E = QStringLiteral(">90.0");
    } else if (!(estimate >= Strength_Lower_Limit)) {   // NaN counts as below, as in Format_Strength
        texts.Avg = none;
        texts.Sd = none;
        texts.E = QStringLiteral("<60.1");
    } else {
        // Unlike the component panel, a mean or deviation of 0 is shown as a number here.
        texts.Avg = Text(Format_Rounded(results.Strength_Avg, 1));
        texts.Sd = Text(Format_Rounded(results.Strength_Sd, 2));
        texts.E = Text(Format_Rounded(results.Strength_E, 1));
    }
    texts.Min = Text(Format_Strength(results.Strength_Min, true));
    return texts;
}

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
    std::vector<_TESTAREA> Batch_Areas;
    std::unique_ptr<R_Component> Batch_Component;
    for (unsigned i = 0; i < Project_.Component_Count(); ++i) {
        const R_Component* component = Project_.Get_Component(static_cast<int>(i));
        if (component == nullptr || !component->Is_Checked())
            continue;
        if (!Batch_Component)
            Batch_Component = component->Clone();
        for (unsigned slot = 0; slot < component->Area_Count(); ++slot) {
            const R_Area& area = component->Areas[slot];
            _TESTAREA entry{};
            std::copy(std::begin(area.Readings), std::end(area.Readings), std::begin(entry.Readings));
            entry.Rebound_Avg = area.Rebound_Avg;
            entry.Strength = area.Strength;
            Batch_Areas.push_back(entry);
        }
    }
    if (!Batch_Component) {
        Dialogs().Message(No_Valid_Areas);
        return;
    }
    if (Batch_Areas.size() < 5
        && Dialogs().Question(QStringLiteral("测区数不足5个, 是否计算？"), QStringLiteral("提示"), false)
               != Answer::Yes)
        return;

    Batch_Component->To_Dev_Record(Eval_Record);
    Eval_Areas = Batch_Areas.empty() ? nullptr : Batch_Areas.data();
    Eval_Area_Count = static_cast<std::uint32_t>(Batch_Areas.size());
    const auto message = Evaluate_Component();
    // Batch_Areas ends with this handler: leave the engine pointing at its own record instead.
    Eval_Areas = Eval_Record.Areas;
    Eval_Area_Count = Eval_Record.Areas_Number;
    if (message) {
        Dialogs().Message(From_Gbk(*message));
        return;
    }

    Batch_Component->From_Dev_Record(Eval_Record);
    const Batch_Texts texts = Format_Batch(*Batch_Component, Batch_Areas.size());
    if (texts.Avg)
        Group_Strength_Avg->setText(*texts.Avg);
    Group_Strength_Sd->setText(texts.Sd);
    Group_Strength_E->setText(texts.E);
    Group_Strength_Min->setText(texts.Min);
}
