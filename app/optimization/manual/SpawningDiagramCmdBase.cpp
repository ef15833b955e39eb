/*
 * Common first-run path for commands that edit one copy of a stack of identical diagrams.
 * RunOnEditedStack opens the run through the manager, splits the copy off if needed, applies the
 * manager's operation to GetEditedStack, closes the run and then points the update hint.
 * m_spawnedStack keeps the split stack across undo and redo, but GetSpawnedStack exposes it only
 * while the command is done or running.
 */
#include "optimization/manual/SpawningDiagramCmdBase.h"

#include "foundation/UpdateMasks.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/manual/ManualEditDocument.h"

// m_spawnedStack starts null, so GetEditedStack yields m_stack until a split happens.
SpawningDiagramCmdBase::SpawningDiagramCmdBase(StackPtr stack, int copyIndex)
    : RecordedEditCmdBase(UpdateMask::Change0001, 0)
    , m_stack(std::move(stack))
    , m_copyIndex(copyIndex)
{ }

SpawningDiagramCmdBase::~SpawningDiagramCmdBase() = default;

const StackPtr& SpawningDiagramCmdBase::GetSpawnedStack() const
{
    // The function-local static gives the returned reference a lasting target. After an undo,
    // m_spawnedStack is still set, but callers see null and fall back to m_stack.
    static const StackPtr none;
    return IsDoneOrRunning() ? m_spawnedStack : none;
}

void SpawningDiagramCmdBase::SpawnIfStacked()
{
    // With identical layouts hidden, the edit applies to the whole stack, so nothing is split.
    if (IsHidingLayoutDupes())
        return;
    if (m_stack->HasSeveralCopies())
        SpawnCopies(1);
}

void SpawningDiagramCmdBase::SpawnCopies(std::uint32_t count)
{
    // Replaces any earlier split stack. With no manager, the split still happens but the new stack
    // is not listed in the results.
    m_spawnedStack = m_stack->Split(m_copyIndex, count);
    if (const auto manager = GetManager())
        manager->AddStackToResults(m_spawnedStack);
}

void SpawningDiagramCmdBase::RunOnEditedStack(StackOperation operation)
{
    const auto manager = BeginFirstRun();
    // With no manager, nothing is split or run.
    if (!manager)
        return;
    // The split must come first: once it exists, GetEditedStack returns it, so the operation
    // leaves the other copies alone.
    SpawnIfStacked();
    ((*manager).*operation)(GetEditedStack());
    EndFirstRun(*manager);
    PointHintAfterRedo();
}

DrawnPartPtr SpawningDiagramCmdBase::FindEditedPart(const DrawnPart& record) const
{
    const StackPtr edited = GetEditedStack();
    const int style = edited->HasGeometry(GeometryStyles::ManualEdit) ? GeometryStyles::ManualEdit
                                                                      : edited->GetCurrentGeoStyle();
    // The layout shown may have no geometry, and the lookup then returns null.
    if (!edited->HasGeometry(style))
        return nullptr;
    return FindDrawnPart(edited->GetDiagram()->GetGeometryParts(style), record);
}

void SpawningDiagramCmdBase::EnsureManualGeometry() const
{
    const StackPtr edited = GetEditedStack();
    if (edited->HasGeometry(GeometryStyles::ManualEdit))
        return;
    const DiagramPtr diagram = edited->GetDiagram();
    const AltGeometriesPtr geometries = diagram->GetAltGeometries();
    // Copies the shown layout if it has geometry, else the first alternate geometry; with none at
    // all, an empty Manual Edit layout is set so the edit has one to write to.
    if (edited->HasGeometry(edited->GetCurrentGeoStyle()))
        diagram->PrepareManualGeometry(edited->GetCurrentGeoStyle());
    else if (!geometries->empty())
        diagram->PrepareManualGeometry(geometries->begin()->first);
    else
        diagram->SetGeometryParts(GeometryStyles::ManualEdit, {});
}

void SpawningDiagramCmdBase::PointHintAfterRedo()
{
    // With no split, the copy shown is still the original one, so the hint matches the one after
    // an undo.
    if (m_spawnedStack)
        GetUpdateHint().SetDiagramToShow(std::make_shared<DisplayDiagram>(m_spawnedStack, 0));
    else
        PointHintAfterUndo();
}

void SpawningDiagramCmdBase::PointHintAfterUndo()
{
    GetUpdateHint().SetDiagramToShow(std::make_shared<DisplayDiagram>(m_stack, m_copyIndex));
}
