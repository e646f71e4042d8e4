#pragma once
// The undo history of the main window's project, with the commands 撤销 and 重做.
//
// A handler that changes the project records its step with one call: a scope that notes the
// state at its start and pushes a step at its end if the project changed (Change_Component,
// Change_Header, Append_Components), or a call that makes the change itself as a step
// (Remove_Component, Clear_Components). While the program itself fills controls (Quiet), the
// handlers those fills run record nothing.

#include <QObject>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "ui/undo/project_steps.h"
#include "ui/undo/step_stack.h"

class QAction;
class QMenu;
class TMain_Form;

class Project_History : public QObject, private Step_Context {
    Q_OBJECT
public:
    static constexpr int Step_Limit = 1000;
    // The memory the steps may hold together (docs/undo-and-recovery.md): 256 MiB, about
    // 138,000 components moved out of the project. Past it the oldest steps are dropped.
    static constexpr std::size_t Memory_Limit = std::size_t(256) << 20;

    explicit Project_History(TMain_Form& form);
    ~Project_History() override;

    Step_Stack& Stack() { return Stack_; }
    QAction* Undo_Act = nullptr;   // "撤销 <step>", Ctrl+Z
    QAction* Redo_Act = nullptr;   // "重做 <step>", Ctrl+Y and Ctrl+Shift+Z
    void Add_To_Menu(QMenu& menu);

    // A scope around a change; it pushes its step when it ends, if anything changed.
    class Scope {
    public:
        Scope() = default;
        Scope(Scope&&) = delete;
        ~Scope();

    private:
        friend class Project_History;
        std::function<void(Scope&)> Finish;
        std::unique_ptr<R_Component> Held;   // the component as it was when the scope began
    };
    // The component at `position` (nothing is recorded for a position outside the project).
    [[nodiscard]] std::unique_ptr<Scope> Change_Component(int position, Step step);
    // The project header.
    [[nodiscard]] std::unique_ptr<Scope> Change_Header(Step step);
    // Components appended to the project, and the header replaced by an open.
    [[nodiscard]] std::unique_ptr<Scope> Append_Components(Step step);

    // Removes the component at `position` as a step; false when there is none there.
    bool Remove_Component(int position);
    // Removes every component as one step; the header stays.
    void Clear_Components();

    // While one is alive, nothing is recorded: the program is filling the window's controls.
    [[nodiscard]] std::unique_ptr<Scope> Quiet();
    // Ends the current run of edits in one field: the next edit is a step of its own.
    void End_Run() { ++Run; }

    void Undo_ActExecute(QObject* Sender);
    void Redo_ActExecute(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Rebound_Project& Project() override;
    void Restore_View(const View_State& view, const Step_Effect& effect) override;
    void Show_View(const View_State& view, const Step_Effect& effect);
    View_State Current_View() const;
    bool Recording() const;
    void Push(Project_Step* step);
    void Move_Through(bool (Step_Stack::*can)() const, void (Step_Stack::*move)());
    void Update_Actions();

    TMain_Form& Form;
    Step_Stack Stack_{Step_Limit, Memory_Limit};
    std::exception_ptr Restore_Error;   // a refresh that failed inside the stack, raised after it
    int Quiet_Depth = 0;
    int Run = 0;
};
