#pragma once
// The base of the layouts window's hand edits (pins, drags, removals). The
// first run does the edit on the sheets the user saw and takes the
// project's optimization state as it stood before and after; undo and redo
// put those back. A later run of the optimizer makes new stacks of the same
// sheets, and the undos of the edits around make them again, so nothing is
// ever looked for: each step returns exactly the state it found or left.

#include "foundation/CommandBase.h"

#include <memory>

class BOMOptMgr;
class OptimizationStateRecord;

class RecordedEditCmdBase : public CommandBase
{
public:
    using CommandBase::CommandBase;

    void Undo() final;
    void Redo() final;
    bool KeepsItsOwnLayouts() const final { return true; }

protected:
    // The first run starts here: the state before is taken. Null, and the
    // command cancelled, when it has no project document.
    std::shared_ptr<BOMOptMgr> BeginFirstRun();
    // ...and ends here: the state after is taken, and the project marked
    // modified (again by every redo) unless told otherwise.
    void EndFirstRun(const BOMOptMgr& manager, bool marksModified = true);

    // What the views are told to show after an undo and after a redo.
    virtual void PointHintAfterUndo() { }
    virtual void PointHintAfterRedo() { }

    // Null when the command has no project document.
    std::shared_ptr<BOMOptMgr> GetManager() const;
    // The first run or a redo came last, or the first run is going on.
    bool IsDoneOrRunning() const { return m_done || GetState() == New; }

private:
    // The records name the objects of the library's load they were taken
    // in; the document moves what they put back to the load of now.
    void PutBack(
        BOMOptMgr& manager, const OptimizationStateRecord& record, const OptimizationStateRecord* left) const;

    bool m_done = false;
    bool m_marksModified = true;
    std::shared_ptr<const OptimizationStateRecord> m_before;
    // Taken at the end of the first run, and again by every undo.
    std::shared_ptr<const OptimizationStateRecord> m_after;
};
