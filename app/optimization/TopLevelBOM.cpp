/*
 * The top-level bill reaches its material bills only through ForEachMaterialBOM. That walk reads
 * GetMaterialBOM for each index below GetCount, skips null entries, and stops as soon as the
 * visitor returns false. The other methods either forward a call to each material bill or stop at
 * the first match. SheetGoodsBOM stores only NamedSheetGoodBOM entries, and reads by index outside
 * its range return null.
 */
#include "optimization/TopLevelBOM.h"

#include "optimization/DiagramIndex.h"

#include <algorithm>

namespace {

// Case-sensitive code-unit order: every capital before every small letter.
constexpr auto NameBefore = [](const auto& a, const auto& b) { return a->GetName() < b->GetName(); };

} // namespace

// The visitor returns true to continue and false to stop.
template <class Visit> void IOptimizedTopLevelBOM::ForEachMaterialBOM(Visit visit) const
{
    const int count = static_cast<int>(GetCount());
    for (int i = 0; i < count; ++i)
        if (const MaterialBOMPtr bom = GetMaterialBOM(i))
            if (!visit(bom))
                return;
}

// The first bill whose name equals the target's material name is returned. Otherwise the target
// makes a new bill, which is added and returned; SheetGoodsBOM returns null for a bill that is not
// a NamedSheetGoodBOM.
MaterialBOMPtr IOptimizedTopLevelBOM::GetMaterialBOMForTarget(const OptTargetBase& target)
{
    const QString name = target.GetMaterialName();
    MaterialBOMPtr found;
    ForEachMaterialBOM([&](const MaterialBOMPtr& bom) {
        if (bom->GetName() == name)
            found = bom;
        // Returning false once a match is found stops the walk, so the first match is kept.
        return !found;
    });
    if (found)
        return found;
    const MaterialBOMPtr made = target.CreateMaterialBOM();
    return made ? AddMaterialBOM(made) : nullptr;
}

std::vector<MaterialBOMPtr> IOptimizedTopLevelBOM::GetMaterialBOMsByName() const
{
    std::vector<MaterialBOMPtr> bills;
    ForEachMaterialBOM([&bills](const MaterialBOMPtr& bom) {
        bills.push_back(bom);
        return true;
    });
    // This sorts a copy and leaves the stored order alone; the stable sort keeps bills with equal
    // names in their list order.
    std::stable_sort(bills.begin(), bills.end(), NameBefore);
    return bills;
}

void IOptimizedTopLevelBOM::SetAnnotationFlag(bool value)
{
    ForEachMaterialBOM([value](const MaterialBOMPtr& bom) {
        bom->SetAnnotationFlag(value);
        return true;
    });
}

bool IOptimizedTopLevelBOM::HasStackWithFlag0(bool firstCopyOnly) const
{
    bool found = false;
    ForEachMaterialBOM([&](const MaterialBOMPtr& bom) {
        // The walk stops at the first true result, so an earlier true is never overwritten by a
        // later false.
        found = bom->HasStackWithFlag0(firstCopyOnly);
        return !found;
    });
    return found;
}

void IOptimizedTopLevelBOM::CollectStacks(StackList& out) const
{
    ForEachMaterialBOM([&out](const MaterialBOMPtr& bom) {
        bom->CollectStacks(out);
        return true;
    });
}

void IOptimizedTopLevelBOM::ResetAffectedTargets(const std::shared_ptr<DomainUpdateInfo>& info, PinnedUsage& usage)
{
    ForEachMaterialBOM([&](const MaterialBOMPtr& bom) {
        bom->ResetAffectedTargets(info, usage);
        return true;
    });
}

void IOptimizedTopLevelBOM::ApplySawSetupStyle(const std::shared_ptr<DomainUpdateInfo>& info)
{
    ForEachMaterialBOM([&info](const MaterialBOMPtr& bom) {
        bom->ApplySawSetupStyle(info);
        return true;
    });
}

void IOptimizedTopLevelBOM::RegisterResultsForNumbering()
{
    DiagramIndex& index = GetDiagramIndex();
    // Each results entry of each bill registers its target and stacks with the numbering index, in
    // bill order and then in list order.
    ForEachMaterialBOM([&index](const MaterialBOMPtr& bom) {
        for (const OptimizationResultsPtr& entry : bom->GetResultsList())
            index.AddTargetResults(entry->GetTarget(), entry->GetStacks());
        return true;
    });
}

void SheetGoodsBOM::RemoveMaterialBOM(const MaterialBOMPtr& bom)
{
    // Every entry that is the same object as bom is removed; a bill that is not in the list
    // changes nothing.
    std::erase_if(m_boms, [&bom](const std::shared_ptr<NamedSheetGoodBOM>& element) { return element == bom; });
}

MaterialBOMPtr SheetGoodsBOM::AddMaterialBOM(const MaterialBOMPtr& bom)
{
    // A bill of any other type is neither stored nor returned, and the caller receives null.
    auto named = std::dynamic_pointer_cast<NamedSheetGoodBOM>(bom);
    if (named)
        m_boms.push_back(named);
    return named;
}

void SheetGoodsBOM::SortByName()
{
    // Unlike GetMaterialBOMsByName, this reorders the stored list itself.
    std::stable_sort(m_boms.begin(), m_boms.end(), NameBefore);
}

MaterialBOMPtr SheetGoodsBOM::GetMaterialBOM(int index) const
{
    // An index outside the list gives null, which ForEachMaterialBOM skips.
    if (index < 0 || static_cast<std::size_t>(index) >= m_boms.size())
        return nullptr;
    return m_boms[static_cast<std::size_t>(index)];
}
