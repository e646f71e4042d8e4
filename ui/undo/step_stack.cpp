/*
 * Keeps done and undone steps in one deque split by Index: those before it are done, those from it
 * on can be redone. undo() and redo() move Index across one step and run that step, while push()
 * cuts off the redoable tail before merging or appending. Trimming takes steps from the front and
 * lowers Index with each, so the split stays at the same step.
 */
#include "ui/undo/step_stack.h"

#include "ui/undo/project_steps.h"

Step_Stack::Step_Stack(int step_limit, std::size_t byte_limit) : Step_Count_Limit(step_limit), Bytes(byte_limit) {}

// Defined here because unique_ptr needs the complete Project_Step to delete it, and the header
// only declares it.
Step_Stack::~Step_Stack() = default;

void Step_Stack::push(Project_Step* step)
{
    // Owned from the start, so a step merged into the last one is freed on return.
    std::unique_ptr<Project_Step> pushed(step);
    pushed->redo();   // the step's first redo does nothing: the change is made already
    pushed->Recount();
    // With 5 steps and Index 3, two go; back() is then the step done last.
    while (count() > Index)
        Steps.pop_back();
    Project_Step* last = Steps.empty() ? nullptr : Steps.back().get();
    if (last && last->id() != -1 && last->id() == pushed->id() && last->mergeWith(pushed.get())) {
        last->Recount();
        emit indexChanged(Index);
        return;
    }
    Steps.push_back(std::move(pushed));
    ++Index;
    Drop_Oldest_Past_Bounds();
    emit indexChanged(Index);
}

void Step_Stack::undo()
{
    if (!canUndo())
        return;
    Project_Step& step = *Steps[static_cast<std::size_t>(Index - 1)];
    --Index;   // counted as undone even when the window's refresh fails
    step.undo();
    emit indexChanged(Index);
}

void Step_Stack::redo()
{
    if (!canRedo())
        return;
    Project_Step& step = *Steps[static_cast<std::size_t>(Index)];
    ++Index;
    step.redo();
    emit indexChanged(Index);
}

QString Step_Stack::undoText() const
{
    return canUndo() ? Steps[static_cast<std::size_t>(Index - 1)]->text() : QString();
}

QString Step_Stack::redoText() const
{
    return canRedo() ? Steps[static_cast<std::size_t>(Index)]->text() : QString();
}

void Step_Stack::clear()
{
    Steps.clear();
    Index = 0;
    emit indexChanged(Index);
}

std::size_t Step_Stack::Held_Bytes() const
{
    std::size_t bytes = 0;
    for (const auto& step : Steps)
        bytes += step->Held_Bytes();
    return bytes;
}

void Step_Stack::Set_Byte_Limit(std::size_t bytes)
{
    Bytes = bytes;
    Drop_Oldest_Past_Bounds();
}

void Step_Stack::Drop_Oldest_Past_Bounds()
{
    // Summed once, then lowered per dropped step. With 5 steps and Index 2, at most one goes, even
    // if the rest still exceed a bound.
    std::size_t held = Held_Bytes();
    // Only steps already done go: a step that could be redone is newer than the one done last.
    while (count() > 1 && Index > 1 && (count() > Step_Count_Limit || held > Bytes)) {
        held -= Steps.front()->Held_Bytes();
        Steps.pop_front();
        --Index;
    }
}
