#include "optimization/manual/DiagramEditCommands.h"

#include "foundation/DomainUpdateInfo.h"
#include "foundation/ResourceBase.h"
#include "foundation/UpdateMasks.h"
#include "model/CMilledPart.h"
#include "model/CSkippedPartInfo.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/manual/ManualEditDocument.h"
#include "optimization/manual/ManualEditStrings.h"

#include <algorithm>

namespace {

// Edits that change which copies are placed: the document refreshes its
// bills of materials when it processes the hint.
std::shared_ptr<DomainUpdateInfo> RefreshBOMInfo()
{
    auto info = std::make_shared<ManualUpdateInfo>();
    info->SetFlag12(true);
    return info;
}

// Leaves the diagram only its Manual Edit layout.
void DropOptimizerLayouts(Diagram& diagram)
{
    for (int style = GeometryStyles::Standard; style < GeometryStyles::ManualEdit; ++style)
        if (diagram.HasGeometry(style))
            diagram.RemoveGeometry(style);
}

// Hand edits work on the Manual Edit layout. The edited stack turns to it
// when the edit first runs, not when the command is made: the state taken
// before the edit keeps the style the user had shown, which the undo gives
// back, and copies that are not edited keep theirs.
void ShowManualLayout(IdenticalDiagramStack& stack)
{
    if (stack.HasGeometry(GeometryStyles::ManualEdit))
        stack.SetCurrentGeoStyle(GeometryStyles::ManualEdit);
}

void SubtractDraggedOff(CMilledPart& part, std::uint32_t count)
{
    const std::uint32_t draggedOff = part.GetDraggedOffCopies();
    part.SetDraggedOffCopies(draggedOff - std::min(draggedOff, count));
}

} // namespace

// --- move ----------------------------------------------------------------------

PartMoveCmd::PartMoveCmd(StackPtr stack, int copyIndex, DrawnPartPtr part, DrawnPartPtr newPlacement)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
    , m_part(std::move(part))
    , m_newPlacement(std::move(newPlacement))
    , m_oldRecord(m_part ? *m_part : DrawnPart())
{
    AddDetailFlags(UpdateMask::Detail4000);
}

QString PartMoveCmd::GetName() const
{
    return LoadUIString(kStrMovePart);
}

void PartMoveCmd::Execute()
{
    if (!m_part || !m_newPlacement || !GetManager()) {
        MarkCancelled();
        return;
    }
    // A sheet that no longer shows the part where it was dragged from has
    // nothing to move.
    if (!FindEditedPart(m_oldRecord)) {
        MarkCancelled();
        return;
    }
    const auto manager = BeginFirstRun();
    SpawnIfStacked();
    if (GetSpawnedStack())
        AddDetailFlags(UpdateMask::Detail0002);
    m_editedPart = FindEditedPart(m_oldRecord);
    m_newPlacement->CopyPlacement(*m_editedPart);
    EndFirstRun(*manager);
    PointHintAfterRedo();
}

// --- remove --------------------------------------------------------------------

PartRemoveCmd::PartRemoveCmd(StackPtr stack, int copyIndex, DrawnPartPtr part)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
    , m_part(std::move(part))
    , m_record(m_part ? *m_part : DrawnPart())
{
    AddChangeFlags(UpdateMask::Change800000 | UpdateMask::Change0008);
    AddDetailFlags(UpdateMask::Detail0800 | UpdateMask::Detail4000);
    SetUpdateInfo(RefreshBOMInfo());
}

QString PartRemoveCmd::GetName() const
{
    return LoadUIString(kStrRemovePart);
}

void PartRemoveCmd::Execute()
{
    if (!m_part || !m_part->GetPart() || !GetManager()) {
        MarkCancelled();
        return;
    }
    // The part taken off is the one standing where it stood when it was
    // dragged: on a sheet that shows it elsewhere, or not at all, there is
    // nothing to take off.
    if (!FindEditedPart(m_record)) {
        MarkCancelled();
        return;
    }
    const auto manager = BeginFirstRun();
    SpawnIfStacked();
    EnsureManualGeometry();
    const StackPtr edited = GetEditedStack();
    ShowManualLayout(*edited);
    if (GetSpawnedStack())
        AddDetailFlags(UpdateMask::Detail0002);
    m_editedPart = FindEditedPart(m_record);
    DropOptimizerLayouts(*edited->GetDiagram());
    if (m_editedPart && edited->RemoveDrawnPart(m_editedPart))
        m_record.GetPart()->AddDraggedOffCopies(edited->GetCount());
    manager->RefreshAfterManualEdit(GetUpdateInfo());
    EndFirstRun(*manager);
    PointHintAfterRedo();
}

// --- add -----------------------------------------------------------------------

UnplacedPartDragToDiagramCmd::UnplacedPartDragToDiagramCmd(StackPtr stack, int copyIndex, DrawnPartPtr part)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
    , m_part(std::move(part))
{
    AddChangeFlags(UpdateMask::Change0008);
    AddDetailFlags(UpdateMask::Detail0800 | UpdateMask::Detail4000);
    SetUpdateInfo(RefreshBOMInfo());
}

QString UnplacedPartDragToDiagramCmd::GetName() const
{
    return LoadUIString(kStrAddPartToDiagram);
}

void UnplacedPartDragToDiagramCmd::SpawnIfStacked()
{
    SpawningDiagramCmdBase::SpawnIfStacked();
    if (GetSpawnedStack())
        return;
    // Whatever the preference: the part goes on as many sheets as it has copies left.
    const std::uint32_t unplaced = m_part->GetPart()->GetUnplacedCopies();
    if (unplaced != 0 && GetStack()->GetCount() > unplaced)
        SpawnCopies(unplaced);
}

void UnplacedPartDragToDiagramCmd::Execute()
{
    if (!m_part || !m_part->GetPart()) {
        MarkCancelled();
        return;
    }
    const auto manager = BeginFirstRun();
    if (!manager)
        return;
    CMilledPart& part = *m_part->GetPart();
    SpawnIfStacked();
    if (GetSpawnedStack())
        AddDetailFlags(UpdateMask::Detail0002);
    EnsureManualGeometry();
    const StackPtr edited = GetEditedStack();
    ShowManualLayout(*edited);
    DropOptimizerLayouts(*edited->GetDiagram());
    edited->AddDrawnPart(m_part);
    manager->RefreshAfterManualEdit(GetUpdateInfo());
    SubtractDraggedOff(part, std::min(part.GetDraggedOffCopies(), edited->GetCount()));
    if (!part.HasUnplacedCopies())
        part.SetSkipReason(CSkippedPartInfo::None);
    EndFirstRun(*manager);
    PointHintAfterRedo();
}

// --- remove an empty diagram ------------------------------------------------------

RemoveEmptyDiagramCmd::RemoveEmptyDiagramCmd(StackPtr stack, int copyIndex, OptimizationResultsPtr results)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
    , m_results(std::move(results))
{
    AddChangeFlags(UpdateMask::Change0040 | UpdateMask::Change0008);
    AddDetailFlags(UpdateMask::Detail0001);
    SetUpdateInfo(RefreshBOMInfo());
}

QString RemoveEmptyDiagramCmd::GetName() const
{
    return LoadUIString(kStrRemoveEmptyDiagram);
}

void RemoveEmptyDiagramCmd::Execute()
{
    if (!m_results) {
        MarkCancelled();
        return;
    }
    const auto manager = BeginFirstRun();
    if (!manager)
        return;
    // An unpinned stack loses one copy in place; a pinned one gives up only
    // the shown sheet's pin.
    if (GetStack()->IsPinned())
        SpawnIfStacked();
    const StackPtr edited = GetEditedStack();
    const std::uint32_t removed = IsHidingLayoutDupes() ? edited->GetCount() : 1;
    if (edited->IsPinned())
        manager->UnpinDiagram(edited);
    manager->RemoveEmptyDiagram(edited, removed, m_results);
    // The document learns of the removal from the command's hint alone.
    EndFirstRun(*manager, /*marksModified*/ false);
    PointHintAfterRedo();
}

void RemoveEmptyDiagramCmd::PointHintAfterRedo()
{
    GetUpdateHint().SetDiagramToShow(nullptr);
}
