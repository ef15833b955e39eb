#pragma once
// The base of every command that edits one diagram. A stack of identical
// sheets stands for several sheets; an edit of one of them must leave the
// others alone, so the edited copy is split off into a stack of its own
// before the edit (unless identical sheets are shown as one) and merged back
// when the edit is undone.
//
// A command outlives the results it was made on: undoing the edits before it
// and redoing them runs the optimizer again, which makes new stacks of the
// same sheets. So each run of the command first finds its sheet as it stands
// in the results of that moment (by what is cut on it, the sheet's stable
// identity), and works on that one; a sheet that is gone makes the step go
// from the history rather than act on a stack the results no longer hold.

#include "foundation/CommandBase.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/SheetCut.h"

#include <cstdint>
#include <memory>
#include <optional>

class BOMOptMgr;

class SpawningDiagramCmdBase : public CommandBase
{
public:
    // The stack of the diagram shown and the index of the copy the user sees.
    SpawningDiagramCmdBase(StackPtr stack, int copyIndex);
    ~SpawningDiagramCmdBase() override;

    // Runs Execute again, from the state the undo left.
    void Redo() override { Execute(); }

    // The split-off stack while the command is done and split, else the stack.
    StackPtr GetEditedStack() const { return m_spawnedStack ? m_spawnedStack : m_stack; }
    const StackPtr& GetStack() const { return m_stack; }
    const StackPtr& GetSpawnedStack() const { return m_spawnedStack; }
    int GetCopyIndex() const { return m_copyIndex; }

protected:
    // Splits the shown copy off when its stack holds several copies and the
    // identical sheets are shown one by one.
    virtual void SpawnIfStacked();
    // The split of every run: the first decides by SpawnIfStacked, a redo
    // splits off as many copies as the first did, whatever the identical
    // sheets' showing is now, so that it edits the sheets the command did.
    void SpawnForRun();
    // Splits count copies off the stack and lists the new stack in the results.
    void SpawnCopies(std::uint32_t count);
    // Undoes SpawnCopies: the copies go back to the stack they came from as it
    // stands now; where that is gone, they stay a stack of their own.
    void MergeSpawnedBack();

    // Before Execute and Undo do anything: the shown stack, or the edited
    // one, becomes the results' own stack of that sheet. False (and the
    // command marked gone) when the results hold that sheet no more, unless
    // the operation sends the target back to the optimizer (orKept, see
    // BOMOptMgr::FindCurrentStack).
    bool TakeCurrentStack(const BOMOptMgr& manager, bool orKept = false);
    // leftPinned: the pinned state the command left the edited stack in.
    bool TakeCurrentEditedStack(BOMOptMgr& manager, bool orKept = false, int leftPinned = -1);
    // The layouts window shows the edited copy after the command...
    void PointHintAtEditedDiagram();
    // ...and the copy the user saw after an undo.
    void PointHintAtShownCopy();

    // The edited stack's drawn part whose placement equals the record's: the
    // part itself before a split, its copy on the split-off diagram after
    // one. Looked up in the Manual Edit layout when the diagram has one, else
    // in the layout shown; null when the sheet shows no such part (a run or
    // an undone layout change made the sheet's parts anew elsewhere).
    DrawnPartPtr FindEditedPart(const DrawnPart& record) const;
    // Gives the edited diagram its Manual Edit layout when it has none yet: a
    // copy of the layout shown (of the lowest layout when that is missing).
    void EnsureManualGeometry() const;

    // What the pin commands do to the shown copy: run splits it off when
    // needed, applies the manager's operation to the edited stack, marks the
    // project modified and shows the edited copy; revert applies the reverse
    // operation, merges the split back and shows the copy the user saw.
    // reoptimizes: the operation sends the target back to the optimizer in
    // an unlocked project.
    using StackOperation = void (BOMOptMgr::*)(const StackPtr&);
    void RunOnEditedStack(StackOperation operation, bool reoptimizes = false);
    // leftPinned: the pinned state the operation left the edited stack in;
    // a sheet found in the other state makes the step go from the history.
    void RevertOnEditedStack(StackOperation operation, bool leftPinned, bool reoptimizes = false);

    // The stack of the sheet now, with the shown copy within its copies.
    void RebaseOn(const StackPtr& stack);
    // At the end of every Execute that edited the sheet: what it shows then,
    // by which the undo finds it.
    void NoteLeftSheet();

    // Null when the command has no project document (then Execute does nothing).
    std::shared_ptr<BOMOptMgr> GetManager() const;

private:
    StackPtr m_stack;
    std::int32_t m_copyIndex;
    StackPtr m_spawnedStack;
    std::uint32_t m_firstSpawn = 0; // the copies the first run split off
    // What the sheet showed before the first Execute, and after the last;
    // the stack objects change with the undos of the commands around.
    std::optional<SheetCut> m_seen;
    std::optional<SheetCut> m_left;
};
