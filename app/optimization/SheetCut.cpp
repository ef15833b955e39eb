/*
 * Captures stacks as SheetCut values and later checks a live stack against one. Material and size
 * are compared either by pointer or by their set pinnable IDs, so copies made by a lock still
 * match. IsCutAs needs geometry, the same layout style, the same stock, and equal parts in the
 * same order.
 */
#include "optimization/SheetCut.h"

#include "model/IOptimizableMaterial.h"
#include "model/IOptimizableSize.h"
#include "optimization/IdenticalDiagramStack.h"

#include <algorithm>

namespace {

template <class Stamped> bool SameStamped(const Stamped* a, const Stamped* b)
{
    if (a == b)
        return true;
    // Two nulls match through the pointer test; otherwise both objects must have an ID set, and an
    // unset ID never matches another object.
    return a && b && a->IsPinnableIDSet() && b->IsPinnableIDSet() && a->GetID().IsEqual(b->GetID());
}

} // namespace

SheetCut CutOf(const IdenticalDiagramStack& stack)
{
    SheetCut cut;
    cut.stock = stack.GetStockSpec();
    cut.style = stack.GetCurrentGeoStyle();
    cut.hasGeometry = stack.HasGeometry(cut.style);
    cut.pinned = stack.IsPinned();
    cut.count = stack.GetCount();
    // A stack without geometry gets no parts, and IsCutAs then refuses the cut.
    if (cut.hasGeometry)
        for (const DrawnPartPtr& part : stack.GetCurrentParts())
            if (part)
                cut.parts.push_back(*part);
    return cut;
}

std::vector<SheetCut> CutsOf(const std::vector<std::shared_ptr<IdenticalDiagramStack>>& stacks)
{
    std::vector<SheetCut> cuts;
    cuts.reserve(stacks.size());
    for (const auto& stack : stacks)
        cuts.push_back(CutOf(*stack));
    return cuts;
}

bool SameStock(const StockSpec& a, const StockSpec& b)
{
    return a.matType == b.matType && SameStamped(a.material.get(), b.material.get())
        && SameStamped(a.size.get(), b.size.get());
}

bool IsCutAs(const IdenticalDiagramStack& stack, const SheetCut& cut)
{
    if (!cut.hasGeometry || stack.GetCurrentGeoStyle() != cut.style || !stack.HasGeometry(cut.style)
        || !SameStock(stack.GetStockSpec(), cut.stock))
        return false;
    const DrawnPartList& parts = stack.GetCurrentParts();
    // The four-iterator std::equal also requires equal lengths, and a null drawn part never
    // matches.
    return std::equal(parts.begin(), parts.end(), cut.parts.begin(), cut.parts.end(),
        [](const DrawnPartPtr& x, const DrawnPart& y) { return x && *x == y; });
}
