// The project header to the project information dialog and back, and the general refresh.
#include <QLineEdit>
#include <QTreeWidget>

#include "codec/gbk_qt.h"
#include "ui/date_fields.h"
#include "ui/main_form.h"
#include "ui/optional_date_edit.h"
#include "ui/project_info_form.h"
#include "ui/undo/project_history.h"

QTreeWidgetItem* TMain_Form::Make_Component_Row(int position, const R_Component& component)
{
    // The list's delegate centres the name and date columns, so the rows carry no alignment.
    auto* row = new QTreeWidgetItem(QStringList{QString::number(position + 1), From_Gbk(component.Component_Name),
                                                From_Gbk(component.Component_Date)});
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setCheckState(0, component.Is_Checked() ? Qt::Checked : Qt::Unchecked);
    return row;
}

void TMain_Form::Show_Project()
{
    // The fields, in header order. A date that does not read ends the refresh at that field:
    // the fields after it and the list keep their contents, and the error box shows the text.
    if (TProject_Info_Form* form = Forms_.Project_Info_Form) {
        for (const TProject_Info_Form::Field& field : form->Fields()) {
            const S_String& text = Project_.*field.Header_Text;
            if (field.Text) {
                field.Text->setText(From_Gbk(text));
                continue;
            }
            Show_Date_Text(field.Date, text);
        }
    }

    if (!Component_List)
        return;
    Component_List->setUpdatesEnabled(false);
    Component_List->clear();
    Current_Component_Item = nullptr;
    QList<QTreeWidgetItem*> rows;
    const unsigned count = Project_.Component_Count();
    rows.reserve(static_cast<qsizetype>(count));
    for (unsigned position = 0; position < count; ++position)
        if (const R_Component* component = Project_.Get_Component(static_cast<int>(position)))
            rows.append(Make_Component_Row(static_cast<int>(position), *component));
    Component_List->addTopLevelItems(rows);
    Component_List->setUpdatesEnabled(true);

    // Selecting the first row runs Component_ListSelectItem, which makes it current.
    if (!rows.isEmpty())
        Component_List->setCurrentItem(rows.first());
    // Rows built outside the list report no change, so the counter is brought up to date here,
    // after every rebuild of the list.
    Update_Bat_Hint();
}

void TMain_Form::Store_Project_Info()
{
    TProject_Info_Form* form = Forms_.Project_Info_Form;
    if (!form)
        return;
    const auto step = History_->Change_Header(Step::Project_Info);
    // Texts 16 and 17 have no field and are left alone. An empty date writes "1899-12-30".
    for (const TProject_Info_Form::Field& field : form->Fields()) {
        S_String& text = Project_.*field.Header_Text;
        if (!field.Text)
            text = Date_Edit_Text(field.Date);
        else if (field.Text->text() != From_Gbk(text))
            text = To_Gbk(field.Text->text());   // unchanged texts keep their stored bytes
    }
}
