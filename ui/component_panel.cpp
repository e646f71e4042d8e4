// The component list (one row per component, with its check box) and the component panel above
// the grid, which shows the current component and writes every edit straight into it.
#include "ui/main_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "evaluation/strength_display.h"
#include "model/strength_grade.h"
#include "ui/date_fields.h"
#include "ui/optional_date_edit.h"
#include "ui/text_fields.h"
#include "ui/undo/project_history.h"

namespace {

enum List_Column { Number_Column = 0, Name_Column = 1, Date_Column = 2 };

// Draws the list's grid lines and centres the name and date columns, whoever built the rows.
class Component_List_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != Number_Column)
            option->displayAlignment = Qt::AlignCenter;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

// Space toggles the check box of the current row, whichever column of it has the focus.
class Space_Toggles_Check : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* list = qobject_cast<QTreeWidget*>(watched);
        if (!list || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QTreeWidgetItem* item = list->currentItem();
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier || !item)
            return false;
        item->setCheckState(Number_Column, item->checkState(Number_Column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
};

// Wide enough for a check box and a five-digit number: what a row of that size asks for, and
// what the caption asks for.
int Number_Column_Width(QTreeWidget& list)
{
    auto* probe = new QTreeWidgetItem(QStringList{QStringLiteral("99999")});
    probe->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    probe->setCheckState(Number_Column, Qt::Checked);
    list.addTopLevelItem(probe);
    const int width = std::max(static_cast<QAbstractItemView&>(list).sizeHintForColumn(Number_Column), list.header()->sectionSizeHint(Number_Column));
    delete probe;
    return std::max(width, 50);
}

// A text field of the component takes the control's text. A field whose bytes already show as
// this text is left alone, so that filling the panel never rewrites stored bytes that do not
// survive a round trip through Unicode.
void Write_Text(S_String& field, const QString& text)
{
    if (From_Gbk(field) != text)
        field = To_Gbk(text);
}

QString Result_Text(float value, int decimals)
{
    return QString::fromStdString(Format_Result(value, decimals));
}

}  // namespace

// --- Building -----------------------------------------------------------------------------------

void TMain_Form::Build_Component_List()
{
    Component_List = new QTreeWidget(this);
    Component_List->setObjectName(QStringLiteral("Component_List"));
    Component_List->setColumnCount(3);
    Component_List->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("构件名称"), QStringLiteral("日期")});
    QTreeWidgetItem* header = Component_List->headerItem();
    header->setTextAlignment(Number_Column, Qt::AlignLeft | Qt::AlignVCenter);
    header->setTextAlignment(Name_Column, Qt::AlignCenter);
    header->setTextAlignment(Date_Column, Qt::AlignCenter);
    Component_List->setColumnWidth(Name_Column, 100);
    Component_List->setColumnWidth(Date_Column, 100);
    Component_List->header()->setStretchLastSection(false);
    Component_List->setRootIsDecorated(false);
    Component_List->setItemsExpandable(false);
    Component_List->setUniformRowHeights(true);
    Component_List->setSelectionMode(QAbstractItemView::SingleSelection);
    Component_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    Component_List->setAllColumnsShowFocus(true);
    Component_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Component_List->setItemDelegate(new Component_List_Delegate(Component_List));
    Component_List->setColumnWidth(Number_Column, Number_Column_Width(*Component_List));
    Component_List->installEventFilter(new Space_Toggles_Check(Component_List));

    // The selection stays visible when the list loses the focus.
    QPalette palette = Component_List->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    Component_List->setPalette(palette);

    connect(Component_List, &QTreeWidget::itemSelectionChanged, this,
            Guarded([this] { Component_ListSelectItem(); }));
    connect(Component_List, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { Run_Guarded([this, item] { Component_ListChange(item); }); });
}

void TMain_Form::Build_Component_Panel()
{
    Component_Panel = new QWidget(this);
    Component_Panel->setObjectName(QStringLiteral("Component_Panel"));

    constexpr int Control_Width = 110;
    auto* layout = new QGridLayout(Component_Panel);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(6);

    // Each control sits in the column after its label; line 4 holds only the remark, which
    // spans three controls.
    std::vector<QWidget*> visual_order;
    auto place = [&](int line, int pair, const char* label, QWidget* control, int span = 1) {
        visual_order.push_back(control);
        auto* caption = new QLabel(QString::fromUtf8(label), Component_Panel);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(control);
        layout->addWidget(caption, line, pair * 2);
        control->setFixedWidth(Control_Width * span);
        layout->addWidget(control, line, pair * 2 + 1, 1, span * 2 - 1, Qt::AlignLeft);
    };
    auto edit = [&](QLineEdit*& field, const char* name, bool read_only) {
        field = new QLineEdit(Component_Panel);
        field->setObjectName(QString::fromUtf8(name));
        field->setReadOnly(read_only);
        if (read_only)
            field->setFocusPolicy(Qt::ClickFocus);   // a result is read, not visited by Tab
        Allow_Any_Length(field);
        return field;
    };
    auto date_edit = [&](Optional_Date_Edit*& field, const char* name) {
        field = new Optional_Date_Edit(Component_Panel);
        field->setObjectName(QString::fromUtf8(name));
        return field;
    };

    Strength_Grade_Cb = new QComboBox(Component_Panel);
    Strength_Grade_Cb->setObjectName(QStringLiteral("Strength_Grade_Cb"));
    for (std::string_view grade : Strength_Grade_Names)
        Strength_Grade_Cb->addItem(From_Gbk(grade));
    Strength_Grade_Cb->setCurrentIndex(-1);

    place(0, 0, "构件名称：", edit(Component_Name, "Component_Name", false));
    place(0, 1, "强度等级：", Strength_Grade_Cb);
    place(0, 2, "测区数：", edit(Areas_Number, "Areas_Number", true));
    place(0, 3, "检测日期：", date_edit(Component_Date, "Component_Date"));
    place(0, 4, "生产日期：", date_edit(Produced_Date, "Produced_Date"));
    place(1, 0, "强度平均值：", edit(Strength_Avg, "Strength_Avg", true));
    place(1, 1, "强度最小值：", edit(Strength_Min, "Strength_Min", true));
    place(1, 2, "强度标准差：", edit(Strength_Sd, "Strength_Sd", true));
    place(1, 3, "强度推定值：", edit(Strength_E, "Strength_E", true));
    place(1, 4, "检测依据：", edit(Examine_Basis, "Examine_Basis", false));
    place(2, 0, "仪器型号：", edit(Device_Type, "Device_Type", false));
    place(2, 1, "仪器编号：", edit(Device_num, "Device_num", false));
    place(2, 2, "测试人员：", edit(Tester, "Tester", false));
    place(2, 3, "上岗证号：", edit(Certificate_Serial, "Certificate_Serial", false));
    place(3, 0, "备注：", edit(Bak_Info, "Bak_Info", false), 3);
    layout->setColumnStretch(10, 1);
    layout->setRowStretch(4, 1);
    // Tab follows the panel line by line, left to right, not the order the controls were made in.
    for (std::size_t i = 1; i < visual_order.size(); ++i)
        QWidget::setTabOrder(visual_order[i - 1], visual_order[i]);

    // textChanged, not textEdited: the program's own fills run the handlers too.
    const std::pair<QLineEdit*, void (TMain_Form::*)()> edits[] = {
        {Component_Name, &TMain_Form::Component_NameChange},
        {Examine_Basis, &TMain_Form::Examine_BasisChange},
        {Device_Type, &TMain_Form::Device_TypeChange},
        {Device_num, &TMain_Form::Device_numChange},
        {Tester, &TMain_Form::TesterChange},
        {Certificate_Serial, &TMain_Form::Certificate_SerialChange},
        {Bak_Info, &TMain_Form::Bak_InfoChange},
    };
    for (const auto& [control, handler] : edits)
        connect(control, &QLineEdit::textChanged, this, Guarded([this, handler] { (this->*handler)(); }));
    connect(Strength_Grade_Cb, &QComboBox::currentIndexChanged, this,
            Guarded([this] { Strength_Grade_CbChange(); }));
    connect(Component_Date, &QDateEdit::dateChanged, this, Guarded([this] { Component_DateChange(); }));
    connect(Produced_Date, &QDateEdit::dateChanged, this, Guarded([this] { Produced_DateChange(); }));
}

// --- The list -----------------------------------------------------------------------------------

void TMain_Form::Component_ListSelectItem()
{
    const QList<QTreeWidgetItem*> selected = Component_List->selectedItems();
    if (selected.isEmpty())
        return;   // clicked into empty space: the current item and the panel stay
    Current_Component_Item = selected.first();
    const R_Component* component = Current_Component();
    if (!component)
        return;
    const auto quiet = History_->Quiet();   // filling the panel is not an edit

    // A date edit already showing the date emits no change, yet the stored text is to be
    // normalised to yyyy-mm-dd all the same: run its handler by hand then.
    auto show_date = [this](Optional_Date_Edit* edit, const S_String& text, void (TMain_Form::*handler)()) {
        const QDate before = edit->date();
        Show_Date_Text(edit, text);
        if (edit->date() == before)
            (this->*handler)();
    };

    Component_Name->setText(From_Gbk(component->Component_Name));
    show_date(Component_Date, component->Component_Date, &TMain_Form::Component_DateChange);
    show_date(Produced_Date, component->Produced_Date, &TMain_Form::Produced_DateChange);
    Bak_Info->setText(From_Gbk(component->Bak_Info));
    Areas_Number->setText(QString::number(component->Area_Count()));
    // An index outside the list shows no item; the stored index stays as it is.
    Strength_Grade_Cb->setCurrentIndex(component->Strength_Grade < Strength_Grade_Names.size()
                                           ? static_cast<int>(component->Strength_Grade)
                                           : -1);
    Device_Type->setText(From_Gbk(component->Device_Type));
    Device_num->setText(From_Gbk(component->Device_num));
    Tester->setText(From_Gbk(component->Tester));
    Certificate_Serial->setText(From_Gbk(component->Certificate_Serial));
    Examine_Basis->setText(From_Gbk(component->Examine_Basis));

    Strength_Min->setText(QString::fromStdString(Format_Strength(component->Strength_Min, true)));
    Strength_Avg->setText(Result_Text(component->Strength_Avg, 1));
    Strength_Sd->setText(Result_Text(component->Strength_Sd, 2));
    Strength_E->setText(QString::fromStdString(Format_Strength(component->Strength_E, true)));

    Show_Component_Areas(component);
}

void TMain_Form::Component_ListChange(QTreeWidgetItem* Item)
{
    if (Closing || !Item)
        return;
    const int position = Component_List->indexOfTopLevelItem(Item);
    R_Component* component = Project_.Get_Component(position);
    if (!component || !Current_Component_Item)
        return;
    const bool checked = Item->checkState(Number_Column) == Qt::Checked;
    const auto step = History_->Change_Component(position, checked ? Step::Check : Step::Uncheck);
    component->Set_Checked(checked);
    Update_Bat_Hint();
}

void TMain_Form::Update_Bat_Hint()
{
    if (Bat_Hint_Lbl)
        Bat_Hint_Lbl->setText(QString::asprintf("%d/%d", Project_.Checked_Count(),
                                                static_cast<int>(Project_.Component_Count())));
}

// --- Panel edits --------------------------------------------------------------------------------

void TMain_Form::Component_NameChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Component_Name);
    R_Component* component = Current_Component();
    if (!component)
        return;
    // The list reports writing a row's text as a change even when the text stays the same; Qt
    // reports nothing then, so the notification is run by hand.
    if (Current_Component_Item->text(Name_Column) == Component_Name->text())
        Component_ListChange(Current_Component_Item);
    else
        Current_Component_Item->setText(Name_Column, Component_Name->text());
    Write_Text(component->Component_Name, Component_Name->text());
}

void TMain_Form::Strength_Grade_CbChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Strength_Grade);
    R_Component* component = Current_Component();
    const int index = Strength_Grade_Cb->currentIndex();
    if (component && index >= 0)
        component->Strength_Grade = static_cast<std::uint32_t>(index);
}

void TMain_Form::Component_DateChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Component_Date);
    R_Component* component = Current_Component();
    if (!component)
        return;
    component->Component_Date = Date_Edit_Text(Component_Date);
    Current_Component_Item->setText(Date_Column, From_Gbk(component->Component_Date));
}

void TMain_Form::Produced_DateChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Produced_Date);
    if (R_Component* component = Current_Component())
        component->Produced_Date = Date_Edit_Text(Produced_Date);
}

void TMain_Form::Examine_BasisChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Examine_Basis);
    if (R_Component* component = Current_Component())
        Write_Text(component->Examine_Basis, Examine_Basis->text());
}

void TMain_Form::Device_TypeChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Device_Type);
    if (R_Component* component = Current_Component())
        Write_Text(component->Device_Type, Device_Type->text());
}

void TMain_Form::Device_numChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Device_num);
    if (R_Component* component = Current_Component())
        Write_Text(component->Device_num, Device_num->text());
}

void TMain_Form::TesterChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Tester);
    if (R_Component* component = Current_Component())
        Write_Text(component->Tester, Tester->text());
}

void TMain_Form::Certificate_SerialChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Certificate_Serial);
    if (R_Component* component = Current_Component())
        Write_Text(component->Certificate_Serial, Certificate_Serial->text());
}

void TMain_Form::Bak_InfoChange()
{
    const auto step = History_->Change_Component(Current_Component_Position(), Step::Bak_Info);
    if (R_Component* component = Current_Component())
        Write_Text(component->Bak_Info, Bak_Info->text());
}

// --- Clearing -----------------------------------------------------------------------------------

// Called only while no component is current; otherwise the handlers would write the emptied
// values into it.
void TMain_Form::Clear_Component_Panel()
{
    Component_Name->clear();
    Component_Date->Clear_Date();
    Produced_Date->Clear_Date();
    Bak_Info->clear();
    Areas_Number->clear();
    Strength_Grade_Cb->setCurrentIndex(0);
    Device_Type->clear();
    Device_num->clear();
    Tester->clear();
    Certificate_Serial->clear();
    Examine_Basis->clear();
    for (QLineEdit* result : {Strength_Min, Strength_Avg, Strength_Sd, Strength_E})
        result->setText(QStringLiteral("-.-"));

    const R_Component default_component;
    Show_Component_Areas(&default_component);
}
