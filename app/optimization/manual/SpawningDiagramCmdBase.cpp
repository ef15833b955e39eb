#include "optimization/manual/SpawningDiagramCmdBase.h"

#include "foundation/UpdateMasks.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/manual/ManualEditDocument.h"

#include <algorithm>

SpawningDiagramCmdBase::SpawningDiagramCmdBase(StackPtr stack, int copyIndex)
    : CommandBase(UpdateMask::Change0001, 0)
    , m_stack(std::move(stack))
    , m_copyIndex(copyIndex)
{ }

SpawningDiagramCmdBase::~SpawningDiagramCmdBase() = default;

std::shared_ptr<BOMOptMgr> SpawningDiagramCmdBase::GetManager() const
{
    return GetOptimizationMgr(*this);
}

void SpawningDiagramCmdBase::SpawnIfStacked()
{
    if (IsHidingLayoutDupes())
        return;
    if (m_stack->HasSeveralCopies())
        SpawnCopies(1);
}

void SpawningDiagramCmdBase::SpawnForRun()
{
    if (GetState() == New) {
        SpawnIfStacked();
        m_firstSpawn = m_spawnedStack ? m_spawnedStack->GetCount() : 0;
        return;
    }
    if (m_firstSpawn != 0 && m_stack->GetCount() > m_firstSpawn)
        SpawnCopies(m_firstSpawn);
}

void SpawningDiagramCmdBase::SpawnCopies(std::uint32_t count)
{
    m_spawnedStack = m_stack->Split(m_copyIndex, count);
    if (const auto manager = GetManager())
        manager->AddStackToResults(m_spawnedStack);
}

void SpawningDiagramCmdBase::MergeSpawnedBack()
{
    if (!m_spawnedStack)
        return;
    const auto manager = GetManager();
    const SheetCut* seen = m_seen ? &*m_seen : nullptr;
    const StackPtr into
        = manager ? manager->FindCurrentStackBesides(m_stack, m_spawnedStack, -1, seen) : m_stack;
    // Copies merge only into sheets in their own pinned state: the pinned
    // usage and the placed counts follow a stack's state as a whole.
    if (into && into->IsPinned() == m_spawnedStack->IsPinned()) {
        into->MergeFrom(*m_spawnedStack, m_copyIndex);
        if (manager)
            manager->RemoveStackFromResults(m_spawnedStack);
        m_stack = into;
    }
    m_spawnedStack.reset();
}

bool SpawningDiagramCmdBase::TakeCurrentStack(const BOMOptMgr& manager, bool orKept)
{
    if (!m_seen)
        m_seen = CutOf(*m_stack);
    const StackPtr current = manager.FindCurrentStack(m_stack, orKept, -1, &*m_seen);
    if (!current) {
        MarkGone();
        return false;
    }
    if (current != m_stack)
        RebaseOn(current);
    return true;
}

bool SpawningDiagramCmdBase::TakeCurrentEditedStack(BOMOptMgr& manager, bool orKept, int leftPinned)
{
    const StackPtr edited = GetEditedStack();
    const StackPtr current
        = manager.FindCurrentStack(edited, orKept, leftPinned, m_left ? &*m_left : nullptr);
    if (!current) {
        MarkGone();
        return false;
    }
    // Cut again by a run: what the command split off is a stack of the
    // results now, and the undo works on that stack alone, on as many
    // sheets as the command edited; copies it had split off then go back
    // into the stack they came from as that stands now.
    // A stack in the other pinned state is not what the command left: it is
    // left whole.
    if (current != edited) {
        const bool wanted = leftPinned >= 0 ? leftPinned != 0 : m_left ? m_left->pinned : edited->IsPinned();
        if (current->IsPinned() != wanted) {
            m_spawnedStack.reset();
            RebaseOn(current);
        } else {
            const StackPtr taken
                = manager.SplitOffCopies(current, m_left ? m_left->count : edited->GetCount());
            if (m_spawnedStack && taken != m_stack) {
                m_spawnedStack = taken;
            } else {
                m_spawnedStack.reset();
                RebaseOn(taken);
            }
        }
    }
    return true;
}

void SpawningDiagramCmdBase::NoteLeftSheet()
{
    m_left = CutOf(*GetEditedStack());
}

void SpawningDiagramCmdBase::RebaseOn(const StackPtr& stack)
{
    m_stack = stack;
    m_copyIndex = std::min(m_copyIndex, static_cast<std::int32_t>(stack->GetCount()) - 1);
}

void SpawningDiagramCmdBase::RunOnEditedStack(StackOperation operation, bool reoptimizes)
{
    const auto manager = GetManager();
    if (!manager) {
        MarkCancelled();
        return;
    }
    if (!TakeCurrentStack(*manager, reoptimizes))
        return;
    SpawnForRun();
    ((*manager).*operation)(GetEditedStack());
    NoteLeftSheet();
    MarkProjectModified(*this);
    PointHintAtEditedDiagram();
}

void SpawningDiagramCmdBase::RevertOnEditedStack(StackOperation operation, bool leftPinned, bool reoptimizes)
{
    if (const auto manager = GetManager()) {
        if (!TakeCurrentEditedStack(*manager, reoptimizes, leftPinned ? 1 : 0))
            return;
        // The sheet as it stands no longer shows what the command did (a run
        // made it again in the other state): there is nothing to undo.
        if (GetEditedStack()->IsPinned() != leftPinned) {
            MarkGone();
            return;
        }
        ((*manager).*operation)(GetEditedStack());
    }
    MergeSpawnedBack();
    PointHintAtShownCopy();
}

DrawnPartPtr SpawningDiagramCmdBase::FindEditedPart(const DrawnPart& record) const
{
    const StackPtr edited = GetEditedStack();
    const int style = edited->HasGeometry(GeometryStyles::ManualEdit) ? GeometryStyles::ManualEdit
                                                                      : edited->GetCurrentGeoStyle();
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
    if (edited->HasGeometry(edited->GetCurrentGeoStyle()))
        diagram->PrepareManualGeometry(edited->GetCurrentGeoStyle());
    else if (!geometries->empty())
        diagram->PrepareManualGeometry(geometries->begin()->first);
    else
        diagram->SetGeometryParts(GeometryStyles::ManualEdit, {});
}

void SpawningDiagramCmdBase::PointHintAtEditedDiagram()
{
    if (m_spawnedStack)
        GetUpdateHint().SetDiagramToShow(std::make_shared<DisplayDiagram>(m_spawnedStack, 0));
    else
        PointHintAtShownCopy();
}

void SpawningDiagramCmdBase::PointHintAtShownCopy()
{
    GetUpdateHint().SetDiagramToShow(std::make_shared<DisplayDiagram>(m_stack, m_copyIndex));
}
