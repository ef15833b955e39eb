#include "optimization/manual/RecordedEditCmdBase.h"

#include "optimization/BOMOptMgr.h"
#include "optimization/IOptimizationDoc.h"
#include "optimization/OptimizationStateRecord.h"
#include "optimization/manual/ManualEditDocument.h"

std::shared_ptr<BOMOptMgr> RecordedEditCmdBase::GetManager() const
{
    return GetOptimizationMgr(*this);
}

std::shared_ptr<BOMOptMgr> RecordedEditCmdBase::BeginFirstRun()
{
    auto manager = GetManager();
    if (!manager) {
        MarkCancelled();
        return nullptr;
    }
    m_before = OptimizationStateRecord::Take(*manager);
    return manager;
}

void RecordedEditCmdBase::EndFirstRun(const BOMOptMgr& manager, bool marksModified)
{
    m_after = OptimizationStateRecord::Take(manager, m_before.get());
    m_done = true;
    m_marksModified = marksModified;
    if (m_marksModified)
        MarkProjectModified(*this);
}

void RecordedEditCmdBase::PutBack(
    BOMOptMgr& manager, const OptimizationStateRecord& record, const OptimizationStateRecord* left) const
{
    IOptimizationDoc* document = GetOptimizationDoc(*this);
    if (document && document->PutBackOnLibraryOfNow(record, left))
        return;
    record.PutBack(manager, left);
    if (document)
        document->RelinkToCurrentLibrary();
}

void RecordedEditCmdBase::Undo()
{
    const auto manager = GetManager();
    if (!manager || !m_before)
        return;
    // The state the undo finds is the step's as the user last saw it: the
    // sheets a run made after the step (an unpinned sheet's target is
    // optimized again) and the styles shown on them. The next redo puts
    // that back, not the state before the run, whose new sheets show none.
    const auto left = m_after;
    if (m_after)
        m_after = OptimizationStateRecord::Take(*manager, m_after.get());
    PutBack(*manager, *m_before, left.get());
    m_done = false;
    PointHintAfterUndo();
}

void RecordedEditCmdBase::Redo()
{
    const auto manager = GetManager();
    if (!manager || !m_after)
        return;
    // The state the redo finds, with a style the user showed since the
    // undo, is what the next undo returns to; a style shown since stays
    // where the redo's sheet still has it, told from m_before, the state
    // the undo left (a style shown before an earlier redo is in it, and is
    // no longer the user's since). With no style shown it is m_before
    // itself, kept once.
    auto found
        = m_before->StylesStillShown() ? m_before : OptimizationStateRecord::Take(*manager, m_after.get());
    PutBack(*manager, *m_after, m_before.get());
    m_before = std::move(found);
    m_done = true;
    if (m_marksModified)
        MarkProjectModified(*this);
    PointHintAfterRedo();
}
