#pragma once
// The base of every command that edits one diagram. A stack of identical
// sheets stands for several sheets; an edit of one of them must leave the
// others alone, so the edited copy is split off into a stack of its own
// before the edit (unless identical sheets are shown as one). Undo and redo
// put back the state the edit found and left (see RecordedEditCmdBase),
// the split included.

#include "optimization/IdenticalDiagramStack.h"
#include "optimization/manual/RecordedEditCmdBase.h"

#include <cstdint>
#include <memory>

class SpawningDiagramCmdBase : public RecordedEditCmdBase
{
public:
    // The stack of the diagram shown and the index of the copy the user sees.
    SpawningDiagramCmdBase(StackPtr stack, int copyIndex);
    ~SpawningDiagramCmdBase() override;

    // The split-off stack while the command is done and split, else the stack.
    StackPtr GetEditedStack() const
    {
        const StackPtr& spawned = GetSpawnedStack();
        return spawned ? spawned : m_stack;
    }
    const StackPtr& GetStack() const { return m_stack; }
    const StackPtr& GetSpawnedStack() const;
    int GetCopyIndex() const { return m_copyIndex; }

protected:
    // Splits the shown copy off when its stack holds several copies and the
    // identical sheets are shown one by one.
    virtual void SpawnIfStacked();
    // Splits count copies off the stack and lists the new stack in the results.
    void SpawnCopies(std::uint32_t count);

    // The edited stack's drawn part whose placement equals the record's: the
    // part itself before a split, its copy on the split-off diagram after
    // one. Looked up in the Manual Edit layout when the diagram has one, else
    // in the layout shown; null when the sheet shows no such part.
    DrawnPartPtr FindEditedPart(const DrawnPart& record) const;
    // Gives the edited diagram its Manual Edit layout when it has none yet: a
    // copy of the layout shown (of the lowest layout when that is missing).
    void EnsureManualGeometry() const;

    // What the pin commands do to the shown copy: split it off when needed,
    // apply the manager's operation to the edited stack and show the edited
    // copy.
    using StackOperation = void (BOMOptMgr::*)(const StackPtr&);
    void RunOnEditedStack(StackOperation operation);

    // The layouts window shows the edited copy after the command and its
    // redo, and the copy the user saw after an undo.
    void PointHintAfterRedo() override;
    void PointHintAfterUndo() override;

private:
    StackPtr m_stack;
    std::int32_t m_copyIndex;
    StackPtr m_spawnedStack; // in the results while the command is done
};
