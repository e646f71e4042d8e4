/*
 * Turns a change already made to the project into a step that exchanges its data with the
 * project's, so one Swap() per step class serves both directions. The base class drives it: undo()
 * and redo() swap, recount the held bytes, then have the context show the earlier or later view.
 * Swaps address components by position, so steps have to be undone and redone in strict stack
 * order. A table keyed by step kind supplies the captions and tells which kinds may merge.
 */
#include "ui/undo/project_steps.h"

#include <iterator>

namespace {

struct Step_Name {
    Step Kind;
    const char* Caption;
    bool Runs_Merge;   // a run of changes of the same field is one step
};

// Looked up by Kind, so the order of rows is free apart from the first, which Name_Of falls back
// to. A new Step value needs a row here to get its own caption.
const Step_Name Step_Names[] = {
    {Step::Reading, "输入读数", false},
    {Step::Component_Name, "修改构件名称", true},
    {Step::Strength_Grade, "修改强度等级", true},
    {Step::Component_Date, "修改检测日期", true},
    {Step::Produced_Date, "修改生产日期", true},
    {Step::Examine_Basis, "修改检测依据", true},
    {Step::Device_Type, "修改仪器型号", true},
    {Step::Device_num, "修改仪器编号", true},
    {Step::Tester, "修改测试人员", true},
    {Step::Certificate_Serial, "修改上岗证号", true},
    {Step::Bak_Info, "修改备注", true},
    {Step::Check, "勾选构件", false},
    {Step::Uncheck, "取消勾选构件", false},
    {Step::Project_Info, "修改工程信息", false},
    {Step::Create_Component, "新增构件", false},
    {Step::Remove_Component, "删除构件", false},
    {Step::Create_Area, "新增测区", false},
    {Step::Remove_Area, "删除测区", false},
    {Step::Import, "导入构件", false},
    {Step::Open, "打开工程", false},
    {Step::Caculate, "计算构件", false},
    {Step::New_Project, "新建工程", false},
};

const Step_Name& Name_Of(Step step)
{
    for (const Step_Name& name : Step_Names)
        if (name.Kind == step)
            return name;
    // A kind without a row gets the first row's caption and, as that row has Runs_Merge false,
    // does not merge.
    return Step_Names[0];
}

bool Any_Checked(const std::vector<std::unique_ptr<R_Component>>& components)
{
    for (const auto& component : components)
        if (component && component->Is_Checked())
            return true;
    return false;
}

}  // namespace

QString Step_Caption(Step step)
{
    return QString::fromUtf8(Name_Of(step).Caption);
}

// A real copy, so it can be compared later with the header as it then stands.
Header_Texts Copy_Header(const Rebound_Project& project)
{
    Header_Texts texts;
    for (int i = 0; i < Rebound_Project::Header_Text_Count; ++i)
        texts[i] = project.*Rebound_Project::Header_Texts[i];
    return texts;
}

// Exchanges text by text through the member pointers; a second call with the same array puts both
// sides back.
void Swap_Header(Rebound_Project& project, Header_Texts& texts)
{
    for (int i = 0; i < Rebound_Project::Header_Text_Count; ++i)
        std::swap(project.*Rebound_Project::Header_Texts[i], texts[i]);
}

// --- Project_Step -------------------------------------------------------------------------------

Project_Step::Project_Step(Step_Context& context, Step step, const View_State& before, const View_State& after)
    : QUndoCommand(Step_Caption(step)), Context(context), Kind(step), Before(before), After(after)
{
}

void Project_Step::undo()
{
    // The swap comes first because both later calls depend on it: the count measures what the step
    // now holds, and the view is drawn from the project as it now stands.
    Swap();
    Recount();
    Context.Restore_View(Before, Effect_);
}

void Project_Step::redo()
{
    // Swapping on the push would put the old version back into the project. The bytes are not
    // counted here either: Held stays 0 until Recount() is called.
    if (!Pushed) {
        Pushed = true;
        return;
    }
    Swap();
    Recount();
    Context.Restore_View(After, Effect_);
}

std::size_t Component_Bytes(const R_Component& component)
{
    // Charges the full Max_Areas however many areas are in use. The string objects are already
    // inside sizeof(R_Component), so the loop adds just their separate buffers, with one byte for
    // the terminator.
    std::size_t bytes = sizeof(R_Component) + Max_Areas * sizeof(R_Area);
    for (const S_String* text : {&component.Component_Name, &component.Component_Date, &component.Produced_Date,
                                 &component.Bak_Info, &component.Device_Type, &component.Device_num,
                                 &component.Tester, &component.Certificate_Serial, &component.Examine_Basis})
        if (text->capacity() >= sizeof(std::string))   // shorter texts live inside the string object
            bytes += text->capacity() + 1;
    return bytes;
}

namespace {

std::size_t Header_Bytes(const Header_Texts& header)
{
    std::size_t bytes = sizeof(Header_Texts);
    for (const S_String& text : header)
        if (text.capacity() >= sizeof(std::string))
            bytes += text.capacity() + 1;
    return bytes;
}

}  // namespace

// --- Component_Step -----------------------------------------------------------------------------

Component_Step::Component_Step(Step_Context& context, Step step, const View_State& before,
                               const View_State& after, int position, std::unique_ptr<R_Component> other,
                               int run)
    : Project_Step(context, step, before, after), Position(position), Other(std::move(other)), Run(run)
{
    const R_Component* current = context.Project().Get_Component(position);
    Effect_.Row = position;
    // The project already holds the new version here, so both sides are tested: unchecking a
    // component leaves current unchecked but Other checked, and the batch figures are still stale.
    Effect_.Touches_Checked = (Other && Other->Is_Checked()) || (current && current->Is_Checked());
}

// By Qt's convention -1 means the command is not merged; the mergeable kinds use their enum value,
// so different fields have different ids.
int Component_Step::id() const
{
    return Name_Of(Kind).Runs_Merge ? static_cast<int>(Kind) : -1;
}

bool Component_Step::mergeWith(const QUndoCommand* other)
{
    // The later edit of the same run keeps this step's earlier version and takes its later view.
    const auto* later = dynamic_cast<const Component_Step*>(other);
    if (!later || later->Kind != Kind || later->Position != Position || later->Run != Run)
        return false;
    // With a name edited from A to B to C, this step holds A, the later one B, and the project C.
    // Dropping B is right: undo swaps A in and keeps C for redo.
    After = later->After;
    Effect_.Touches_Checked = Effect_.Touches_Checked || later->Effect_.Touches_Checked;
    return true;
}

std::size_t Component_Step::Count_Held_Bytes() const
{
    return Other ? Component_Bytes(*Other) : 0;
}

void Component_Step::Swap()
{
    Other = Context.Project().Replace_Component(Position, std::move(Other));
}

// --- Tail_Step ----------------------------------------------------------------------------------

Tail_Step::Tail_Step(Step_Context& context, Step step, const View_State& before, const View_State& after,
                     int first, std::vector<std::unique_ptr<R_Component>> other_tail,
                     std::optional<Header_Texts> other_header)
    : Project_Step(context, step, before, after), First(first), Other_Tail(std::move(other_tail)),
      Other_Header(std::move(other_header))
{
    Effect_.Whole_List = true;
    bool checked = Any_Checked(Other_Tail);
    const Rebound_Project& project = context.Project();
    // Other_Tail covers the components outside the project, this loop those inside it from First
    // on. For a header-only change both are empty and the flag stays false.
    for (unsigned i = static_cast<unsigned>(First); !checked && i < project.Component_Count(); ++i)
        checked = project.Get_Component(static_cast<int>(i))->Is_Checked();
    Effect_.Touches_Checked = checked;
}

std::size_t Tail_Step::Count_Held_Bytes() const
{
    // Counts the vector's whole allocation, spare slots included, before the components it points
    // to.
    std::size_t bytes = Other_Tail.capacity() * sizeof(std::unique_ptr<R_Component>);
    for (const auto& component : Other_Tail)
        if (component)
            bytes += Component_Bytes(*component);
    return bytes + (Other_Header ? Header_Bytes(*Other_Header) : 0);
}

void Tail_Step::Swap()
{
    Rebound_Project& project = Context.Project();
    // The current tail has to come out before the held one is appended, or both would be taken
    // together. Importing 3 components into a project of 5 gives First = 5 and an empty
    // Other_Tail: undo takes out positions 5 to 7 and appends nothing, redo takes out nothing and
    // appends the 3.
    std::vector<std::unique_ptr<R_Component>> tail = project.Take_Components_From(First);
    project.Append_Components(std::move(Other_Tail));
    Other_Tail = std::move(tail);
    if (Other_Header)
        Swap_Header(project, *Other_Header);
}

// --- Removal_Step -------------------------------------------------------------------------------

Removal_Step::Removal_Step(Step_Context& context, const View_State& before, const View_State& after,
                           int position, std::unique_ptr<R_Component> removed)
    : Project_Step(context, Step::Remove_Component, before, after), Position(position), Removed(std::move(removed))
{
    Effect_.Whole_List = true;
    Effect_.Touches_Checked = Removed && Removed->Is_Checked();
}

std::size_t Removal_Step::Count_Held_Bytes() const
{
    return Removed ? Component_Bytes(*Removed) : 0;
}

// The direction is read from Removed: if it holds the component, this is an undo and it goes back
// to its old position; if null, this is a redo and it is taken out again.
void Removal_Step::Swap()
{
    Rebound_Project& project = Context.Project();
    if (Removed)
        project.Insert_Component(Position, std::move(Removed));
    else
        Removed = project.Take_Component(Position);
}
