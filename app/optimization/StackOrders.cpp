#include "optimization/StackOrders.h"

#include "foundation/CDimension.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/DiagramIndex.h"
#include "optimization/DiagramSortPredicates.h"
#include "optimization/OptimizationTarget.h"

#include <algorithm>
#include <map>

namespace {

// Pinned ones to the front, each group in its own order. Every step of the
// order is stable, so a full tie keeps the order it came in whatever else is
// listed with it: the printouts, which list every material together, give a
// material's diagrams the order its numbering gives them alone, and a sorted
// list sorted again stays as it is.
template <class List>
void PartitionPinnedFirst(List& list)
{
    std::stable_partition(list.begin(), list.end(), [](const auto& item) { return IsPinned(item); });
}

template <class List>
void SortByWasteThenStockSize(List& list)
{
    PartitionPinnedFirst(list);
    std::stable_sort(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return DiagramYieldGreater(a, b); });
    // Longer first, then wider, within the length tolerance; rows of one size
    // are one size. A reopened project's pinned sheet may keep a row of its
    // own (added back to the library) beside the row its new sheets are cut
    // from: ordering by the row would override the waste and pinned order and
    // give the diagrams other labels than they had when saved.
    std::stable_sort(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return DiagramSizeGreater(a, b); });
}

// The thickness a stack is ordered by: its target's, as the letters are.
// A locked project keeps its sheets when a row of their material is made
// thicker, so the row's own thickness would order one target's sheets
// apart and print them out of their labels' order.
CDimension StackThickness(const StackPtr& stack)
{
    if (const OptimizationTargetPtr target = GetDiagramIndex().GetStackTarget(stack))
        if (const auto criteria = target->GetCriteria())
            return criteria->GetThickness();
    return stack->GetStockSpec().GetThickness();
}

} // namespace

void SortStacksForResults(StackList& stacks)
{
    SortByWasteThenStockSize(stacks);
}

void SortStacksFully(StackList& stacks)
{
    SortStacksForResults(stacks);
    // Two materials of one name and thickness (a locked project's copies
    // renamed alike) keep their targets apart, in the order of their letters,
    // rather than mixing their sheets by size and waste.
    const DiagramIndex& index = GetDiagramIndex();
    std::map<const IdenticalDiagramStack*, int> ranks; // looked up only
    for (const StackPtr& stack : stacks)
        ranks[stack.get()] = index.FindTargetRank(index.GetStackTarget(stack).get());
    std::stable_sort(stacks.begin(), stacks.end(),
        [&ranks](const StackPtr& a, const StackPtr& b) { return ranks[a.get()] < ranks[b.get()]; });
    std::stable_sort(stacks.begin(), stacks.end(), [](const StackPtr& a, const StackPtr& b) {
        return CDimension::IsLessCoarse(StackThickness(a), StackThickness(b));
    });
    std::stable_sort(stacks.begin(), stacks.end(), [](const StackPtr& a, const StackPtr& b) {
        return a->GetStockSpec().GetMaterialName() < b->GetStockSpec().GetMaterialName();
    });
}

void ExpandStacks(const StackList& stacks, bool expand, DisplayDiagramList& out)
{
    for (const StackPtr& stack : stacks)
        AppendDisplayDiagrams(stack, expand, out);
}

void AppendDisplayDiagrams(const StackPtr& stack, bool expand, DisplayDiagramList& out)
{
    const int copies = expand ? static_cast<int>(stack->GetCount()) : 1;
    for (int copy = 0; copy < copies; ++copy)
        out.push_back(stack->MakeDisplayDiagram(copy));
}

void KeepStacksOfSameTarget(StackList& stacks, const StackPtr& stack)
{
    const DiagramIndex& index = GetDiagramIndex();
    const OptimizationTargetPtr target = index.GetStackTarget(stack);
    std::erase_if(stacks, [&](const StackPtr& other) { return index.GetStackTarget(other) != target; });
}

bool TargetKindGreater(const std::shared_ptr<OptTargetBase>& a, const std::shared_ptr<OptTargetBase>& b)
{
    return a->GetMaterialKind() > b->GetMaterialKind();
}

bool TargetNameLess(const std::shared_ptr<OptTargetBase>& a, const std::shared_ptr<OptTargetBase>& b)
{
    return a->GetMaterialName() < b->GetMaterialName();
}

bool TargetThicknessLess(const std::shared_ptr<OptTargetBase>& a, const std::shared_ptr<OptTargetBase>& b)
{
    const auto criteriaA = a->GetCriteria();
    const auto criteriaB = b->GetCriteria();
    if (!criteriaA || !criteriaB)
        return false;
    return CDimension::LessWithTolerance(criteriaA->GetThickness(), criteriaB->GetThickness());
}
