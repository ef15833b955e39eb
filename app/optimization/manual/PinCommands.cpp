/*
 * Implements the pin commands, each run once between BeginFirstRun and EndFirstRun so that undo
 * and redo put back the recorded states. The two single-diagram commands hand a manager member
 * function to the base's RunOnEditedStack. UnpinDiagramsWithPartCmd gathers the pinned stacks that
 * show its parts, then unpins them. The scope commands record a scope when they are made, settle
 * the stack list on execution, and apply one manager operation to each listed stack whose pinned
 * flag matches the one the command works on.
 */
#include "optimization/manual/PinCommands.h"

#include "foundation/ResourceBase.h"
#include "foundation/UpdateMasks.h"
#include "model/IOptimizableMaterial.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/manual/ManualEditDocument.h"
#include "optimization/manual/ManualEditStrings.h"

#include <algorithm>

// --- one diagram -------------------------------------------------------------

PinDiagramCmd::PinDiagramCmd(StackPtr stack, int copyIndex)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
{
    AddDetailFlags(UpdateMask::Detail0200);
}

QString PinDiagramCmd::GetName() const
{
    return LoadUIString(kStrPinDiagram);
}

void PinDiagramCmd::Execute()
{
    // The manager's PinDiagram is passed as a member pointer, so both single-diagram commands
    // share one run path and differ only in the operation.
    RunOnEditedStack(&BOMOptMgr::PinDiagram);
}

UnpinDiagramCmd::UnpinDiagramCmd(StackPtr stack, int copyIndex)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
{
    AddDetailFlags(UpdateMask::Detail0001);
}

QString UnpinDiagramCmd::GetName() const
{
    return LoadUIString(kStrUnpinDiagram);
}

void UnpinDiagramCmd::Execute()
{
    RunOnEditedStack(&BOMOptMgr::UnpinDiagramAndReoptimize);
}

// --- the diagrams of parts ---------------------------------------------------

UnpinDiagramsWithPartCmd::UnpinDiagramsWithPartCmd(CMilledPart* part)
    : UnpinDiagramsWithPartCmd(std::vector<CMilledPart*> { part })
{ }

UnpinDiagramsWithPartCmd::UnpinDiagramsWithPartCmd(std::vector<CMilledPart*> parts)
    : RecordedEditCmdBase(UpdateMask::Change0001, UpdateMask::Detail0001)
    , m_parts(std::move(parts))
{ }

QString UnpinDiagramsWithPartCmd::GetName() const
{
    return LoadUIString(kStrUnpinDiagram);
}

// The stacks are kept in the order they were found, not by address, so that
// the targets' pinned lists come out alike on every run.
void UnpinDiagramsWithPartCmd::Execute()
{
    const auto manager = BeginFirstRun();
    if (!manager)
        return;
    // Each part's pinned stacks are gathered in turn, and a linear find keeps each stack once: if
    // parts A and B both stand on stack S, S is listed and unpinned once.
    for (CMilledPart* part : m_parts) {
        StackList found;
        manager->GetPinnedStacksWithPart(part, found);
        for (const StackPtr& stack : found)
            if (std::find(m_unpinnedStacks.begin(), m_unpinnedStacks.end(), stack) == m_unpinnedStacks.end())
                m_unpinnedStacks.push_back(stack);
    }
    // The list keeps every stack found, but only those still pinned when reached are unpinned.
    for (const StackPtr& stack : m_unpinnedStacks)
        if (stack->IsPinned())
            manager->UnpinDiagramAndReoptimize(stack);
    EndFirstRun(*manager);
}

// --- scopes ------------------------------------------------------------------

namespace {

// Keeps the non-null stacks whose pinned flag equals the one given, in input order: with pinned
// false, [P, U, null] gives [U].
StackList WithPinnedFlag(const StackList& stacks, bool pinned)
{
    StackList kept;
    std::copy_if(stacks.begin(), stacks.end(), std::back_inserter(kept),
        [pinned](const StackPtr& stack) { return stack && stack->IsPinned() == pinned; });
    return kept;
}

// Only Pin All over the whole project carries Detail0200, the mask PinDiagramCmd uses; the other
// scopes use Detail0001, as every Unpin All constructor does.
std::uint64_t PinAllDetailMask(PinScopeCmdBase::Scope scope)
{
    return scope == PinScopeCmdBase::Project ? UpdateMask::Detail0200 : UpdateMask::Detail0001;
}

} // namespace

PinScopeCmdBase::PinScopeCmdBase(std::uint64_t detailMask, bool pinned)
    : RecordedEditCmdBase(UpdateMask::Change0001, detailMask)
    , m_scope(Project)
    , m_pinned(pinned)
{ }

// Given stacks are filtered here, when the command is made; every other scope fills the list in
// SettleStacks.
PinScopeCmdBase::PinScopeCmdBase(std::uint64_t detailMask, bool pinned, const StackList& stacks)
    : RecordedEditCmdBase(UpdateMask::Change0001, detailMask)
    , m_stacks(WithPinnedFlag(stacks, pinned))
    , m_scope(GivenStacks)
    , m_pinned(pinned)
{ }

PinScopeCmdBase::PinScopeCmdBase(std::uint64_t detailMask, bool pinned, std::uint32_t flag)
    : RecordedEditCmdBase(UpdateMask::Change0001, detailMask)
    , m_scope(ByFlag)
    , m_scopeFlag(flag)
    , m_pinned(pinned)
{ }

PinScopeCmdBase::PinScopeCmdBase(
    std::uint64_t detailMask, bool pinned, std::shared_ptr<IOptimizableMaterial> material)
    : RecordedEditCmdBase(UpdateMask::Change0001, detailMask)
    , m_scope(OfMaterial)
    , m_scopeMaterial(std::move(material))
    , m_pinned(pinned)
{ }

// GivenStacks reaches the default branch and leaves its list alone; a material scope with no
// material leaves the list unfilled. The pinned material query takes a pointer, the unpinned one a
// reference.
void PinScopeCmdBase::SettleStacks(const BOMOptMgr& manager)
{
    const int flag = static_cast<int>(m_scopeFlag);
    switch (m_scope) {
    case Project:
        m_pinned ? manager.GetAllPinnedStacks(m_stacks) : manager.GetAllUnpinnedStacks(m_stacks);
        break;
    case ByFlag:
        m_pinned ? manager.GetPinnedStacksInScope(flag, m_stacks)
                 : manager.GetUnpinnedStacksInScope(flag, m_stacks);
        break;
    case OfMaterial:
        if (!m_scopeMaterial)
            break;
        if (m_pinned)
            manager.GetPinnedStacksOfMaterial(m_scopeMaterial.get(), m_stacks);
        else
            manager.GetUnpinnedStacksOfMaterial(*m_scopeMaterial, m_stacks);
        break;
    default:
        break;
    }
}

// Stacks already in the state wanted are left alone, so that nothing is
// counted twice in the pinned usage or the parts' placed copies.
void PinScopeCmdBase::Run(StackOperation operation)
{
    const auto manager = BeginFirstRun();
    if (!manager)
        return;
    // Settling happens only in the first run: Redo is final in the base and puts back the recorded
    // state instead of calling Execute.
    SettleStacks(*manager);
    for (const StackPtr& stack : m_stacks)
        if (stack->IsPinned() == m_pinned)
            ((*manager).*operation)(stack);
    EndFirstRun(*manager);
}

// False: Pin All works on the stacks that are not pinned.
PinAllDiagramsCmd::PinAllDiagramsCmd()
    : PinScopeCmdBase(PinAllDetailMask(Project), false)
{ }

PinAllDiagramsCmd::PinAllDiagramsCmd(const StackList& stacks)
    : PinScopeCmdBase(PinAllDetailMask(GivenStacks), false, stacks)
{ }

PinAllDiagramsCmd::PinAllDiagramsCmd(std::uint32_t flag)
    : PinScopeCmdBase(PinAllDetailMask(ByFlag), false, flag)
{ }

PinAllDiagramsCmd::PinAllDiagramsCmd(std::shared_ptr<IOptimizableMaterial> material)
    : PinScopeCmdBase(PinAllDetailMask(OfMaterial), false, std::move(material))
{ }

QString PinAllDiagramsCmd::GetName() const
{
    return LoadUIString(kStrPinAllDiagrams);
}

void PinAllDiagramsCmd::Execute()
{
    Run(&BOMOptMgr::PinDiagram);
}

// True: Unpin All works on the pinned stacks, with Detail0001 for every scope.
UnpinAllDiagramsCmd::UnpinAllDiagramsCmd()
    : PinScopeCmdBase(UpdateMask::Detail0001, true)
{ }

UnpinAllDiagramsCmd::UnpinAllDiagramsCmd(const StackList& stacks)
    : PinScopeCmdBase(UpdateMask::Detail0001, true, stacks)
{ }

UnpinAllDiagramsCmd::UnpinAllDiagramsCmd(std::uint32_t flag)
    : PinScopeCmdBase(UpdateMask::Detail0001, true, flag)
{ }

UnpinAllDiagramsCmd::UnpinAllDiagramsCmd(std::shared_ptr<IOptimizableMaterial> material)
    : PinScopeCmdBase(UpdateMask::Detail0001, true, std::move(material))
{ }

QString UnpinAllDiagramsCmd::GetName() const
{
    return LoadUIString(kStrUnpinAllDiagrams);
}

void UnpinAllDiagramsCmd::Execute()
{
    Run(&BOMOptMgr::UnpinDiagramAndReoptimize);
}
