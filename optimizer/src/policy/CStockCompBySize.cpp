/*
 * Least-waste stock comparer. Sorting puts stock trackers in ascending trimmed area, with cost
 * breaking ties, and leaves sheets in their incoming order. Each sort ends with the base class's
 * preference partitions, so preferred stock moves ahead without losing that order. The pairwise
 * comparisons score trackers by trimmed area then full cost, sheets by waste, and layout sets by
 * waste area, each through LowerWins.
 */
#include "geometry/CLayoutSet.h"
#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"
#include "policy/LayoutOrders.h"
#include "policy/ParStockComparer.h"

#include <algorithm>

namespace optimization {

std::unique_ptr<ParStockComparer> CStockCompBySize::Clone() const
{
    // Copies the whole object, preference flags included.
    return std::make_unique<CStockCompBySize>(*this);
}

void CStockCompBySize::SortStockTrackers(StockTrackerList& stocks, bool) const
{
    // The sort is stable, so stocks of equal area and cost keep their list order. The partition
    // has to run after it, or the size sort would undo the preference order.
    std::stable_sort(stocks.begin(), stocks.end(),
        [](const auto& a, const auto& b) { return StockBySize(*a->GetStock(), *b->GetStock()); });
    PartitionByPreferences(stocks);
}

void CStockCompBySize::SortSheets(SheetList& sheets, bool) const
{
    PartitionByPreferences(sheets);
}

std::int32_t CStockCompBySize::CompareTrackers(const StockUsageTracker& a, const StockUsageTracker& b) const
{
    const CanvasDescriptor& ca = a.GetStock()->GetCanvas();
    const CanvasDescriptor& cb = b.GetStock()->GetCanvas();
    if (std::int32_t r = LowerWins(ca.GetTrimmedArea(), cb.GetTrimmedArea()))
        return r;
    return LowerWins(ca.GetFullStockCost(), cb.GetFullStockCost());
}

std::int32_t CStockCompBySize::CompareSheets(const OptTopLevelLayout& a, const OptTopLevelLayout& b) const
{
    return LowerWins(a.GetWaste(), b.GetWaste());
}

std::int32_t CStockCompBySize::CompareSets(const CLayoutSet& a, const CLayoutSet& b) const
{
    return LowerWins(a.WasteArea(), b.WasteArea());
}

} // namespace optimization
