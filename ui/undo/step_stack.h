#pragma once
// The stack of the project's undo steps: QUndoStack's push, merge, undo and redo, bounded both by
// a number of steps and by the memory the steps hold. QUndoStack can drop its oldest steps only
// by their number, and a single 新建工程 of a large project holds the whole project; so past
// either bound the oldest steps are dropped here. The newest step is always kept, whatever it
// holds, so the last change can still be undone.

#include <QObject>
#include <QString>
#include <cstddef>
#include <deque>
#include <memory>

class Project_Step;

class Step_Stack : public QObject {
    Q_OBJECT
public:
    Step_Stack(int step_limit, std::size_t byte_limit);
    ~Step_Stack() override;

    // Takes the step, whose change is made already: drops what could have been redone, merges
    // it into the step before where both allow (QUndoCommand's id and mergeWith), else appends
    // it; then drops the oldest steps past the bounds.
    void push(Project_Step* step);
    void undo();
    void redo();
    bool canUndo() const { return Index > 0; }
    bool canRedo() const { return Index < count(); }
    QString undoText() const;
    QString redoText() const;
    int count() const { return static_cast<int>(Steps.size()); }
    int index() const { return Index; }   // the steps done
    void clear();

    std::size_t Held_Bytes() const;       // what all the steps hold now
    std::size_t Byte_Limit() const { return Bytes; }
    void Set_Byte_Limit(std::size_t bytes);   // tests: a smaller bound

signals:
    void indexChanged(int index);

private:
    void Drop_Oldest_Past_Bounds();

    std::deque<std::unique_ptr<Project_Step>> Steps;
    int Index = 0;
    const int Step_Count_Limit;
    std::size_t Bytes;
};
