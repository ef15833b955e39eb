/*
 * Keeps the project's list of optimization targets and answers lookups over it. Lookups walk the
 * shared list in order through ForEachTarget, which visits only entries that are
 * OptimizationTarget, and the first match wins. Changes that add or drop targets (creation,
 * removal, reset, restore after load) end by republishing the list to the diagram index, so target
 * letters follow list order. AppendLoadedTarget and a DropAllKeepNumbering reset do not republish.
 * After a reset or a load, the targets' pinned layouts are counted again into the shared
 * PinnedUsage.
 */
#include "optimization/OptTargetsMgr.h"

#include "model/CMilledPart.h"
#include "model/IOptimizableMaterial.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/DiagramIndex.h"
#include "optimization/PinnedUsage.h"

#include <algorithm>

namespace {
// Criteria of any other material kind get no target: creation answers null and removal does
// nothing.
constexpr int kSheetGoodKind = IOptimizableMaterial::kKindSheetGood;
} // namespace

std::shared_ptr<OptTargetCriteria> MakeCriteriaForPart(const CMilledPart& part)
{
    return part.CreateOptimizationTarget();
}

OptimizationTargetPtr MakeOptimizationTarget(std::shared_ptr<OptTargetCriteria> criteria, const PinnedUsage& usage)
{
    return std::make_shared<OptimizationTarget>(std::move(criteria), usage);
}

OptTargetsMgr::OptTargetsMgr()
    : m_targets(std::make_shared<OptTargets>())
{ }

// Entries of other OptTargetBase kinds are skipped, so lookups never answer them.
// CollectPendingTargets and RemoveTarget walk the raw list and do see them.
template <class Visit> void OptTargetsMgr::ForEachTarget(Visit visit) const
{
    for (const auto& base : m_targets->GetTargetList())
        if (auto target = std::dynamic_pointer_cast<OptimizationTarget>(base))
            visit(target);
}

OptimizationTargetPtr OptTargetsMgr::FindOrCreateTargetForPart(const CMilledPart& part, const PinnedUsage& usage)
{
    return FindOrCreateTarget(MakeCriteriaForPart(part), usage);
}

OptimizationTargetPtr OptTargetsMgr::FindOrCreateTarget(const std::shared_ptr<OptTargetCriteria>& criteria,
                                                        const PinnedUsage& usage)
{
    if (!criteria || criteria->GetMaterialKind() != kSheetGoodKind)
        return nullptr;
    OptimizationTargetPtr found;
    // Only the first equal target in list order is used. A later equal one, which
    // JoinTargetsOfEqualCriteria would merge away, is never reached.
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        if (!found && target->CriteriaEquals(criteria))
            found = target;
    });
    if (found)
        return found;
    // A new target goes at the end and is published at once, so it has its letter before the
    // caller uses it.
    OptimizationTargetPtr target = MakeOptimizationTarget(criteria, usage);
    m_targets->GetTargetListForEdit().push_back(target);
    PublishToDiagramIndex();
    return target;
}

OptimizationTargetPtr OptTargetsMgr::FindTargetOfPart(const CMilledPart* part) const
{
    OptimizationTargetPtr found;
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        if (!found && target->ContainsPart(part))
            found = target;
    });
    return found;
}

bool OptTargetsMgr::IsPartInItsTarget(const CMilledPart& part) const
{
    const OptimizationTargetPtr current = FindTargetOfPart(&part);
    const std::shared_ptr<OptTargetCriteria> wanted = MakeCriteriaForPart(part);
    // A part with no target is in place only when it asks for none: it has no criteria, or its
    // criteria are of a kind other than sheet goods.
    if (!current)
        return !wanted || wanted->GetMaterialKind() != kSheetGoodKind;
    return current->CriteriaEquals(wanted);
}

OptimizationTargetPtr OptTargetsMgr::FindTargetForStock(const StockSpec& stock) const
{
    if (stock.matType != 0)
        return nullptr;
    OptimizationTargetPtr found;
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        if (!found && target->MatchesStock(stock))
            found = target;
    });
    return found;
}

OptimizationTargetPtr OptTargetsMgr::FindTargetPinning(const StackPtr& stack) const
{
    OptimizationTargetPtr found;
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        const StackList& pinned = target->GetPinnedLayouts();
        // Stacks are compared as shared pointers, so only that very stack object matches, not an
        // equal copy.
        if (!found && std::find(pinned.begin(), pinned.end(), stack) != pinned.end())
            found = target;
    });
    return found;
}

void OptTargetsMgr::RemoveTarget(const std::shared_ptr<OptTargetBase>& target)
{
    const auto criteria = target ? target->GetCriteria() : nullptr;
    if (!criteria || criteria->GetMaterialKind() != kSheetGoodKind)
        return;
    // Matching is by criteria equality, not identity, so the passed target need not be in the
    // list. Entries without criteria are always kept.
    std::erase_if(m_targets->GetTargetListForEdit(), [&criteria](const std::shared_ptr<OptTargetBase>& other) {
        const auto otherCriteria = other->GetCriteria();
        return otherCriteria && otherCriteria->Equals(criteria);
    });
    PublishToDiagramIndex();
}

void OptTargetsMgr::Reset(int mode, PinnedUsage& usage)
{
    OptTargetList& targets = m_targets->GetTargetListForEdit();
    if (mode == KeepPinned) {
        // Targets without pinned layouts leave before the reset, so only the kept targets are
        // reset against the usage.
        std::erase_if(targets, [](const std::shared_ptr<OptTargetBase>& target) { return !target->HasPinnedLayouts(); });
        ForEachTarget([&usage](const OptimizationTargetPtr& target) { target->ResetForReoptimization(usage, false); });
        // The renewed criteria follow the library read anew, which may hold
        // one material for two the targets had (one kept under a name of its
        // own for its pinned sheets, cutting alike again): a material is cut
        // under one target, which its parts find.
        JoinTargetsOfEqualCriteria();
    } else {
        // Both drop modes clear every target; they differ only in whether the numbering is
        // republished below.
        targets.clear();
    }
    if (mode != DropAllKeepNumbering)
        PublishToDiagramIndex();
}

void OptTargetsMgr::JoinTargetsOfEqualCriteria()
{
    OptTargetList& targets = m_targets->GetTargetListForEdit();
    // Example: for A, B, A2, where A2's criteria equal A's, the pass with first=0 skips B, moves
    // A2's pinned layouts into A and erases A2, leaving A, B.
    for (std::size_t first = 0; first < targets.size(); ++first) {
        const auto kept = std::dynamic_pointer_cast<OptimizationTarget>(targets[first]);
        if (!kept)
            continue;
        for (std::size_t later = first + 1; later < targets.size();) {
            const auto joined = std::dynamic_pointer_cast<OptimizationTarget>(targets[later]);
            if (!joined || !kept->CriteriaEquals(joined->GetCriteria())) {
                ++later;
                continue;
            }
            for (const StackPtr& stack : joined->GetPinnedLayouts())
                kept->AddPinnedLayout(stack);
            // The index does not advance after an erase, because the next entry has moved into
            // this slot.
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(later));
        }
    }
}

void OptTargetsMgr::CollectPendingTargets(std::uint32_t request, OptTargetList& out) const
{
    if ((request & kCollectPendingTargets) == 0)
        return;
    // Walks the raw list, so any target kind that reports itself not optimized is collected, in
    // list order.
    for (const auto& target : m_targets->GetTargetList())
        if (!target->IsOptimized())
            out.push_back(target);
}

void OptTargetsMgr::RestoreAfterLoad(PinnedUsage& usage, bool keepParts)
{
    usage.Clear();
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        // Targets without pinned layouts add nothing to the usage and stay as they were loaded.
        if (target->HasPinnedLayouts())
            target->RestoreAfterLoad(usage, keepParts);
    });
    PublishToDiagramIndex();
}

void OptTargetsMgr::PublishToDiagramIndex() const
{
    GetDiagramIndex().AssignTargetLetters(m_targets->GetTargetList());
}

void OptTargetsMgr::AppendLoadedTarget(const OptimizationTargetPtr& target)
{
    // Does not publish: the diagram index keeps its letters until a later PublishToDiagramIndex,
    // such as the one in RestoreAfterLoad.
    m_targets->GetTargetListForEdit().push_back(target);
}

void OptTargetsMgr::GetPinnedStacksWithPart(const CMilledPart* part, StackList& out) const
{
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        for (const StackPtr& stack : target->GetPinnedLayouts())
            if (StackShowsPart(part, *stack))
                out.push_back(stack);
    });
}

void OptTargetsMgr::GetAllPinnedStacks(StackList& out) const
{
    ForEachTarget([&](const OptimizationTargetPtr& target) {
        const StackList& pinned = target->GetPinnedLayouts();
        // Appends without clearing out, so callers may gather into a list that already holds
        // stacks.
        out.insert(out.end(), pinned.begin(), pinned.end());
    });
}

void OptTargetsMgr::GetPinnedStacksInScope(int scope, StackList& out) const
{
    if (scope == 0)
        GetAllPinnedStacks(out);
}

void OptTargetsMgr::GetPinnedStacksOfMaterial(const IOptimizableMaterial* material, StackList& out) const
{
    StackList all;
    GetAllPinnedStacks(all);
    // Materials are compared by pointer, so a different object that describes the same material
    // matches nothing.
    for (const StackPtr& stack : all)
        if (stack->GetStockSpec().material.get() == material)
            out.push_back(stack);
}
