#pragma once
// Locks or unlocks the project as one undoable step. A lock whose
// optimization the user cancels did not happen: run as a new step it leaves
// no undo step; run by an undo or redo it leaves the step where it was.
// Whichever way the step goes, the unlock keeps the locked project as it
// stood, and going back to locked puts exactly that back: the frozen layouts
// are the user's, and optimizing again could give others.

#include "document/LockedProjectState.h"
#include "foundation/CommandBase.h"

class CKWLDoc;

class LockProjectCmd : public CommandBase
{
public:
    enum Direction { Lock = 0, Unlock = 1 };

    explicit LockProjectCmd(Direction direction);

    QString GetName() const override;
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }

private:
    CKWLDoc* Document() const;
    // Puts back the lock the step last left, or locks when there is none;
    // a cancel marks the command so that the history sees it.
    void LockOrDrop();
    void UnlockKeepingState();

    Direction m_direction;
    LockedProjectState m_lockedState;
    // The parts' materials before the lock, for its undo.
    PartMaterials m_unlockedMaterials;
};
