#include "ui/undo/project_history.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <string>
#include <utility>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "model/record_codec.h"
#include "ui/main_form.h"

namespace {

std::string Record_Bytes(const R_Component& component)
{
    std::string bytes;
    record_codec::Append_Component(bytes, component);
    return bytes;
}

bool Is_Undo_Or_Redo_Key(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)
           || key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
           || key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace

Project_History::Scope::~Scope()
{
    // A scope ends during stack unwinding too: what the handler changed before it failed is
    // still a step. Nothing may escape a destructor.
    try {
        if (Finish)
            Finish(*this);
    } catch (...) {
    }
}

Project_History::Project_History(TMain_Form& form) : QObject(&form), Form(form)
{
    setObjectName(QStringLiteral("Project_History"));

    Undo_Act = new QAction(&form);
    Undo_Act->setObjectName(QStringLiteral("Undo_Act"));
    Undo_Act->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    Redo_Act = new QAction(&form);
    Redo_Act->setObjectName(QStringLiteral("Redo_Act"));
    Redo_Act->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::Key_Y),
                            QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z)});
    for (QAction* action : {Undo_Act, Redo_Act}) {
        action->setMenuRole(QAction::NoRole);
        action->setShortcutContext(Qt::WindowShortcut);
        form.addAction(action);   // the keys work while the menu is closed
    }
    connect(Undo_Act, &QAction::triggered, this, Guarded([this] { Undo_ActExecute(Undo_Act); }));
    connect(Redo_Act, &QAction::triggered, this, Guarded([this] { Redo_ActExecute(Redo_Act); }));
    connect(&Stack_, &Step_Stack::indexChanged, this, [this] { Update_Actions(); });
    Update_Actions();

    // The line edits of the window have an undo of their own on the same keys; the keys are
    // the project's here. Moving the focus elsewhere ends a run of edits in one field.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { End_Run(); });
}

Project_History::~Project_History() = default;

// Undo and redo come first, whatever the menu holds already, set off from it by a separator.
void Project_History::Add_To_Menu(QMenu& menu)
{
    const QList<QAction*> others = menu.actions();
    QAction* before = others.isEmpty() ? nullptr : others.first();
    menu.insertActions(before, {Undo_Act, Redo_Act});
    if (before && !before->isSeparator())
        menu.insertSeparator(before);
}

void Project_History::Update_Actions()
{
    const auto caption = [](const char* command, const QString& step) {
        const QString text = QString::fromUtf8(command);
        return step.isEmpty() ? text : text + QLatin1Char(' ') + step;
    };
    Undo_Act->setText(caption("撤销", Stack_.undoText()));
    Redo_Act->setText(caption("重做", Stack_.redoText()));
    Undo_Act->setEnabled(Stack_.canUndo());
    Redo_Act->setEnabled(Stack_.canRedo());
}

bool Project_History::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &Form || !Is_Undo_Or_Redo_Key(*static_cast<QKeyEvent*>(event)))
        return false;
    event->ignore();   // not claimed by the widget: the window's shortcut takes the key
    return true;
}

// --- Recording ----------------------------------------------------------------------------------

Rebound_Project& Project_History::Project()
{
    return Form.Project();
}

bool Project_History::Recording() const
{
    return Quiet_Depth == 0 && !Form.Closing;
}

View_State Project_History::Current_View() const
{
    View_State view;
    view.Position = Form.Current_Component_Position();
    if (Form.Areas_Grid) {
        view.Grid_Row = Form.Areas_Grid->currentRow();
        view.Grid_Column = Form.Areas_Grid->currentColumn();
    }
    return view;
}

void Project_History::Push(Project_Step* step)
{
    Stack_.push(step);
}

std::unique_ptr<Project_History::Scope> Project_History::Change_Component(int position, Step step)
{
    auto scope = std::make_unique<Scope>();
    const R_Component* component = Form.Project().Get_Component(position);
    if (!Recording() || !component)
        return scope;
    scope->Held = component->Clone();
    if (!scope->Held)
        return scope;   // no memory for the step: the change goes unrecorded rather than failing
    scope->Finish = [this, position, step, view = Current_View(), run = Run](Scope& self) {
        const R_Component* after = Form.Project().Get_Component(position);
        if (!after || Record_Bytes(*after) == Record_Bytes(*self.Held))
            return;
        Push(new Component_Step(*this, step, view, Current_View(), position, std::move(self.Held), run));
    };
    return scope;
}

// A header change is recorded as an append of no components.
std::unique_ptr<Project_History::Scope> Project_History::Change_Header(Step step)
{
    return Append_Components(step);
}

std::unique_ptr<Project_History::Scope> Project_History::Append_Components(Step step)
{
    auto scope = std::make_unique<Scope>();
    if (!Recording())
        return scope;
    const View_State view = Current_View();
    const unsigned first = Form.Project().Component_Count();
    scope->Finish = [this, step, view, first, before = Copy_Header(Form.Project())](Scope&) {
        const bool header_changed = before != Copy_Header(Form.Project());
        if (Form.Project().Component_Count() <= first && !header_changed)
            return;
        std::optional<Header_Texts> other_header;
        if (header_changed)
            other_header = before;
        // Undone, the step holds the appended components; done, it holds nothing (the empty tail).
        Push(new Tail_Step(*this, step, view, Current_View(), static_cast<int>(first), {}, std::move(other_header)));
    };
    return scope;
}

// After a removal the window shows the first component, as Show_Project leaves it.
bool Project_History::Remove_Component(int position)
{
    const View_State before = Current_View();
    std::unique_ptr<R_Component> removed = Form.Project().Take_Component(position);
    if (!removed)
        return false;
    if (Recording())
        Push(new Removal_Step(*this, before, View_State{0}, position, std::move(removed)));
    return true;
}

void Project_History::Clear_Components()
{
    const View_State before = Current_View();
    std::vector<std::unique_ptr<R_Component>> removed = Form.Project().Take_Components_From(0);
    if (Recording() && !removed.empty())
        Push(new Tail_Step(*this, Step::New_Project, before, View_State{}, 0, std::move(removed), std::nullopt));
}

std::unique_ptr<Project_History::Scope> Project_History::Quiet()
{
    auto scope = std::make_unique<Scope>();
    ++Quiet_Depth;
    scope->Finish = [this](Scope&) { --Quiet_Depth; };
    return scope;
}

// --- Undo and redo ------------------------------------------------------------------------------

void Project_History::Undo_ActExecute(QObject*)
{
    Move_Through(&Step_Stack::canUndo, &Step_Stack::undo);
}

void Project_History::Redo_ActExecute(QObject*)
{
    Move_Through(&Step_Stack::canRedo, &Step_Stack::redo);
}

void Project_History::Move_Through(bool (Step_Stack::*can)() const, void (Step_Stack::*move)())
{
    End_Run();
    if ((Stack_.*can)())
        (Stack_.*move)();
    if (Restore_Error)
        std::rethrow_exception(std::exchange(Restore_Error, nullptr));
}

// Runs inside the stack's undo or redo: an error of the refresh (a header date that does not
// read) is kept and raised once the stack has counted the step as undone or redone.
void Project_History::Restore_View(const View_State& view, const Step_Effect& effect)
{
    try {
        Show_View(view, effect);
    } catch (...) {
        Restore_Error = std::current_exception();
    }
}

void Project_History::Show_View(const View_State& view, const Step_Effect& effect)
{
    const auto quiet = Quiet();
    Rebound_Project& project = Form.Project();
    QTreeWidget* list = Form.Component_List;
    if (effect.Whole_List) {
        Form.Show_Project();
    } else if (QTreeWidgetItem* row = list->topLevelItem(effect.Row)) {
        // Only this component changed: its row shows it again, without the list reporting it.
        if (const R_Component* component = project.Get_Component(effect.Row)) {
            const QSignalBlocker blocker(list);
            row->setCheckState(0, component->Is_Checked() ? Qt::Checked : Qt::Unchecked);
            row->setText(1, From_Gbk(component->Component_Name));
            row->setText(2, From_Gbk(component->Component_Date));
        }
    }

    const int rows = list->topLevelItemCount();
    if (rows == 0) {
        Form.Clear_Component_Panel();
    } else {
        QTreeWidgetItem* row = list->topLevelItem(view.Position >= 0 && view.Position < rows ? view.Position : 0);
        if (row == Form.Current_Component_Item && row->isSelected())
            Form.Component_ListSelectItem();   // already selected: show the component afresh
        else
            list->setCurrentItem(row);
    }
    QTableWidget* grid = Form.Areas_Grid;
    if (view.Grid_Row >= 0 && view.Grid_Row < grid->rowCount() && view.Grid_Column >= 0)
        grid->setCurrentCell(view.Grid_Row, view.Grid_Column);
    Form.Update_Bat_Hint();

    if (effect.Touches_Checked) {
        // The batch figures were computed from data that have changed.
        Form.Group_Caculate_Btn->setChecked(false);
        for (QLineEdit* edit : {Form.Group_Strength_Avg, Form.Group_Strength_Min, Form.Group_Strength_E,
                                Form.Group_Strength_Sd})
            edit->clear();
    }
}
