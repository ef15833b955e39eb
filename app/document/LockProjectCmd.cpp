/*
 * Runs the lock or unlock step. Execute and Undo call the same two helpers with their roles
 * swapped by direction, and Redo repeats Execute. The unlock keeps the locked state, so a later
 * relock restores that state instead of optimizing again.
 */
#include "document/LockProjectCmd.h"

#include "document/CKWLDoc.h"
#include "document/DocumentStrings.h"

#include "model/ModelStrings.h"

namespace {
constexpr std::uint64_t kLockChanges = 0x100241;
}

LockProjectCmd::LockProjectCmd(Direction direction)
    : CommandBase(kLockChanges, 0), m_direction(direction)
{ }

QString LockProjectCmd::GetName() const
{
    return UiText(m_direction == Lock ? kStrLockProject : kStrUnlockProject);
}

CKWLDoc* LockProjectCmd::Document() const
{
    return dynamic_cast<CKWLDoc*>(GetTarget());
}

void LockProjectCmd::LockOrDrop()
{
    CKWLDoc* document = Document();
    if (!document)
        return;
    // Non-null only after this command unlocked a locked project, so the relock gives back the
    // very layouts it had.
    if (m_lockedState.layouts) {
        document->RestoreLock(m_lockedState);
        return;
    }
    if (m_direction == Lock && !document->IsProjectLocked())
        m_unlockedMaterials = document->TakePartMaterials();
    // A failed or cancelled lock marks the command cancelled.
    if (!document->LockProject())
        MarkCancelled();
}

void LockProjectCmd::UnlockKeepingState()
{
    if (CKWLDoc* document = Document()) {
        m_lockedState = document->TakeLockedState();
        document->UnlockProject(m_unlockedMaterials);
        m_lockedState.joins.KeepJoined();
    }
}

void LockProjectCmd::Execute()
{
    if (m_direction == Unlock)
        UnlockKeepingState();
    else
        LockOrDrop();
}

void LockProjectCmd::Undo()
{
    if (m_direction == Lock)
        UnlockKeepingState();
    else
        LockOrDrop();
}
