/*
 * Keeps one material's bill in step with its targets' results. SetResults replaces a target's
 * entry under the bill's lock, moving that entry's lines out of the bill and the new ones in.
 * Stack edits reach the target's entry through FindResultsOf. Every change recounts the lines but
 * totals them again only when no entry is pending, so the totals keep their last values while a
 * run is unfinished. Domain edits pass through ApplySawSetupStyle and ResetAffectedTargets, and
 * the resets make entries pending again through MarkTargetPending.
 */
#include "optimization/MaterialBOM.h"

#include "foundation/DomainUpdateInfo.h"
#include "model/CSawSetupEx.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"

#include <algorithm>

MaterialBOMBase::MaterialBOMBase()
    : m_totals(std::make_shared<CostPriceDTO>())
{ }

MaterialBOMBase::~MaterialBOMBase() = default;

void IOptimizedMaterialBOM::SetResults(const OptimizationResultsPtr& results)
{
    // Jobs of one run may store results for several thicknesses at once, and each call searches,
    // erases and appends to the same list and line set.
    const std::scoped_lock lock(m_resultsLock);
    const OptimizationTargetPtr& target = results->GetTarget();
    ResultsList& list = GetResultsList();
    const auto earlier = std::find_if(list.begin(), list.end(),
                                      [&target](const OptimizationResultsPtr& entry) { return entry->IsForTarget(target); });
    if (earlier != list.end()) {
        const OptimizedLineItemList oldItems = (*earlier)->GetLineItems();
        RemoveLineItems(oldItems);
        list.erase(earlier);
    }
    // A null target, or one with neither parts nor pinned layouts, is left with no entry: its old
    // entry is gone and these results are dropped.
    if (target && (target->HasParts() || target->HasPinnedLayouts())) {
        list.push_back(results);
        AddLineItems(results->GetLineItems());
    }
    // Totals are recomputed only once every entry is real; until then m_totals keeps the values of
    // the last full total.
    RecountLineItems();
    if (IsFullyOptimized())
        RecomputeTotals();
}

std::shared_ptr<OptimizationResults> IOptimizedMaterialBOM::FindResultsOf(
    const std::shared_ptr<OptTargetBase>& target) const
{
    const ResultsList& list = GetResultsList();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&target](const OptimizationResultsPtr& entry) { return entry->IsForTarget(target); });
    return it != list.end() ? *it : nullptr;
}

std::vector<OptimizedLineItemList> IOptimizedMaterialBOM::LinesUnder(
    const std::vector<OptimizationResultsPtr>& entries) const
{
    // The bill's lines as GetLineItem gives them, which a derived bill may build differently from
    // the entries' own lines.
    OptimizedLineItemList billLines;
    for (unsigned i = 0; i < GetLineItemCount(); ++i)
        billLines.push_back(GetLineItem(i));
    std::vector<const ISGSC*> listed;
    std::vector<OptimizedLineItemList> under;
    for (const OptimizationResultsPtr& entry : entries) {
        OptimizedLineItemList& lines = under.emplace_back();
        // A null entry still gets its empty list, so the output keeps one list per input entry in
        // the same order.
        if (!entry)
            continue;
        for (const OptimizedLineItemPtr& own : entry->GetLineItems()) {
            if (!own)
                continue;
            const ISGSC* row = own->GetSizeCost().get();
            // A row goes only under the first entry that holds it. For example, entries A with
            // rows r1 and r2 and B with rows r2 and r3 give [r1, r2] under A and [r3] under B.
            if (std::find(listed.begin(), listed.end(), row) != listed.end())
                continue;
            listed.push_back(row);
            const auto ofBill = std::find_if(billLines.begin(), billLines.end(),
                [row](const OptimizedLineItemPtr& line) { return line->GetSizeCost().get() == row; });
            // The bill's line for the row, such as a joined one, is preferred; the entry's own
            // line is used when the bill has none for that row.
            lines.push_back(ofBill != billLines.end() ? *ofBill : own);
        }
    }
    return under;
}

void IOptimizedMaterialBOM::AddStackToTarget(const StackPtr& stack, const std::shared_ptr<OptTargetBase>& target)
{
    // When the bill holds no entry for the target, the stack change is dropped.
    if (const auto results = FindResultsOf(target))
        results->AddStack(stack);
}

void IOptimizedMaterialBOM::RemoveStackFromTarget(const StackPtr& stack, const std::shared_ptr<OptTargetBase>& target)
{
    if (const auto results = FindResultsOf(target))
        results->RemoveStack(stack);
}

bool IOptimizedMaterialBOM::IsFullyOptimized() const
{
    const ResultsList& list = GetResultsList();
    // An empty list counts as fully optimized.
    return std::none_of(list.begin(), list.end(), [](const OptimizationResultsPtr& entry) { return entry->IsPending(); });
}

void IOptimizedMaterialBOM::MarkTargetPending(const std::shared_ptr<OptTargetBase>& target)
{
    // Only an OptimizationTarget can be marked; any other target is ignored.
    const auto optimizationTarget = std::dynamic_pointer_cast<OptimizationTarget>(target);
    if (!optimizationTarget)
        return;
    // A pending entry takes the target's place, and while it stands IsFullyOptimized is false, so
    // the totals are not rebuilt.
    SetResults(std::make_shared<OptResultsPending>(optimizationTarget));
}

void IOptimizedMaterialBOM::RecountLineItems()
{
    const unsigned count = GetLineItemCount();
    for (unsigned i = 0; i < count; ++i)
        GetLineItem(i)->Recount();
}

void IOptimizedMaterialBOM::RecomputeTotals()
{
    // The totals are cleared first so that repeated calls do not add onto one another.
    m_totals->Clear();
    const unsigned count = GetLineItemCount();
    for (unsigned i = 0; i < count; ++i)
        *m_totals += *GetLineItem(i)->GetCostDTO();
}

void IOptimizedMaterialBOM::Refresh()
{
    RecountLineItems();
    if (IsFullyOptimized())
        RecomputeTotals();
}

void IOptimizedMaterialBOM::CollectStacks(StackList& out) const
{
    for (const OptimizationResultsPtr& entry : GetResultsList()) {
        const StackList& stacks = entry->GetStacks();
        out.insert(out.end(), stacks.begin(), stacks.end());
    }
}

bool IOptimizedMaterialBOM::HasStackWithFlag0(bool firstCopyOnly) const
{
    const ResultsList& list = GetResultsList();
    return std::any_of(list.begin(), list.end(), [firstCopyOnly](const OptimizationResultsPtr& entry) {
        return entry->HasStackWithFlag0(firstCopyOnly);
    });
}

void IOptimizedMaterialBOM::SetAnnotationFlag(bool value)
{
    for (const OptimizationResultsPtr& entry : GetResultsList())
        entry->SetAnnotationFlag(value);
}

void IOptimizedMaterialBOM::ApplySawSetupStyle(const std::shared_ptr<DomainUpdateInfo>& info)
{
    const std::shared_ptr<CSheetGoodEx> material = GetMaterial();
    // Nothing happens without an update, without a material, or when the edit does not touch this
    // material.
    if (!info || !material || !info->AffectsMaterial(material))
        return;
    const int style = material->GetSawSetup().GetLayoutStyle();
    for (const OptimizationResultsPtr& entry : GetResultsList())
        if (!entry->IsPending())
            entry->ApplyStyleToUnpinned(style);
}

void IOptimizedMaterialBOM::ResetAffectedTargets(const std::shared_ptr<DomainUpdateInfo>& info, PinnedUsage& usage)
{
    BeforeResetTargets(info, usage);
    // ResetTarget marks the target pending, which erases and appends entries in the live list and
    // would invalidate a loop over it.
    const ResultsList entries = GetResultsList(); // the resets replace entries
    for (const OptimizationResultsPtr& entry : entries) {
        const OptimizationTargetPtr& target = entry->GetTarget();
        if (target && info && info->AffectsTarget(target))
            ResetTarget(target, info, usage);
    }
}
