#pragma once
// The steps of the project's undo history. Every step holds only what it changed, moved out of
// the project rather than copied where it can be: a component edit keeps the component as it was,
// an import or a new project keeps the components it added or removed, a header edit the header.
// Undo and redo both swap what the step holds with what the project holds, so a step stays
// valid for as long as the history undoes and redoes in order.

#include <QUndoCommand>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "model/rebound_project.h"

// What a step is called in the undo and redo captions.
enum class Step {
    Reading, Component_Name, Strength_Grade, Component_Date, Produced_Date, Examine_Basis, Device_Type,
    Device_num, Tester, Certificate_Serial, Bak_Info, Check, Uncheck, Project_Info, Create_Component,
    Remove_Component, Create_Area, Remove_Area, Import, Open, Caculate, New_Project,
};
QString Step_Caption(Step step);

using Header_Texts = std::array<S_String, Rebound_Project::Header_Text_Count>;
Header_Texts Copy_Header(const Rebound_Project& project);
void Swap_Header(Rebound_Project& project, Header_Texts& texts);

// Where the window stood: the current component's position and the grid's current cell
// (table row and column), each -1 for none.
struct View_State {
    int Position = -1;
    int Grid_Row = -1;
    int Grid_Column = -1;
};

// How much of the window a step's undo or redo has to show again.
struct Step_Effect {
    bool Whole_List = false;        // components added or removed, or the header changed
    int Row = -1;                   // else the one component's row
    bool Touches_Checked = false;   // a checked component changed: the batch display is stale
};

// The history's side of a step: the project, and the window put back to a view.
class Step_Context {
public:
    virtual ~Step_Context() = default;
    virtual Rebound_Project& Project() = 0;
    virtual void Restore_View(const View_State& view, const Step_Effect& effect) = 0;
};

class Project_Step : public QUndoCommand {
public:
    Project_Step(Step_Context& context, Step step, const View_State& before, const View_State& after);
    void undo() override;
    void redo() override;   // the first call comes from the push, when the change is already made
    const Step_Effect& Effect() const { return Effect_; }

    // The memory the step holds (components and texts moved out of the project), as last counted.
    std::size_t Held_Bytes() const { return Held; }
    void Recount() { Held = Count_Held_Bytes(); }

protected:
    virtual void Swap() = 0;   // puts what the step holds into the project and keeps what was there
    virtual std::size_t Count_Held_Bytes() const = 0;
    Step_Context& Context;
    Step Kind;
    View_State Before;
    View_State After;
    Step_Effect Effect_;

private:
    bool Pushed = false;
    std::size_t Held = 0;
};

// The memory a component takes: the object, its 50 area slots and its texts.
std::size_t Component_Bytes(const R_Component& component);

// One component changed in place: holds the other version of it.
class Component_Step : public Project_Step {
public:
    Component_Step(Step_Context& context, Step step, const View_State& before, const View_State& after,
                   int position, std::unique_ptr<R_Component> other, int run);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Swap() override;
    std::size_t Count_Held_Bytes() const override;

private:
    int Position;
    std::unique_ptr<R_Component> Other;
    int Run;
};

// The components from a position to the end replaced (appended, or all removed), and perhaps
// the header: holds the other tail and the other header.
class Tail_Step : public Project_Step {
public:
    Tail_Step(Step_Context& context, Step step, const View_State& before, const View_State& after, int first,
              std::vector<std::unique_ptr<R_Component>> other_tail, std::optional<Header_Texts> other_header);

protected:
    void Swap() override;
    std::size_t Count_Held_Bytes() const override;

private:
    int First;
    std::vector<std::unique_ptr<R_Component>> Other_Tail;
    std::optional<Header_Texts> Other_Header;
};

// One component removed from its position: holds it while it is out of the project.
class Removal_Step : public Project_Step {
public:
    Removal_Step(Step_Context& context, const View_State& before, const View_State& after, int position,
                 std::unique_ptr<R_Component> removed);

protected:
    void Swap() override;
    std::size_t Count_Held_Bytes() const override;

private:
    int Position;
    std::unique_ptr<R_Component> Removed;   // null while the component is in the project
};
