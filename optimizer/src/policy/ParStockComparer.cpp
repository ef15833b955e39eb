/*
 * Base behaviour shared by the stock comparers: the off-cut and inventory preferences as pairwise
 * comparisons of trackers and of layout sets, and the check that forbids combining sheets onto
 * less preferred stock. It also provides the stable partitions that subclasses run after their own
 * sorts. MakeStockComparer picks the subclass from a numeric kind.
 */
#include "policy/ParStockComparer.h"

#include "geometry/CLayoutSet.h"
#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"

#include <algorithm>

namespace optimization {

ParStockComparer::~ParStockComparer() = default;

std::int32_t ParStockComparer::ComparePreferences(
    const StockUsageTracker& a, const StockUsageTracker& b) const
{
    // Off-cuts are tested first, so they outrank inventory: when a is an off-cut and b is not, the
    // answer is -1 whatever their sheets left.
    if (m_offCutsFirst && a.IsOffCut() != b.IsOffCut())
        return a.IsOffCut() ? -1 : 1;
    if (m_inventoryFirst && a.HasSheetsLeft() != b.HasSheetsLeft())
        return a.HasSheetsLeft() ? -1 : 1;
    return 0;
}

bool ParStockComparer::RefusesCombine(
    const StockUsageTracker& a, const StockUsageTracker& b, const StockUsageTracker& combined) const
{
    // Refused when an input is on preferred stock but the combined stock is not; with both flags
    // off, nothing is refused.
    if (m_offCutsFirst && (a.IsOffCut() || b.IsOffCut()) && !combined.IsOffCut())
        return true;
    if (m_inventoryFirst && (a.HasSheetsLeft() || b.HasSheetsLeft()) && !combined.HasSheetsLeft())
        return true;
    return false;
}

std::int32_t ParStockComparer::ComparePreferences(const CLayoutSet& a, const CLayoutSet& b) const
{
    // More placed area on the preferred sheets wins.
    if (m_offCutsFirst) {
        // Areas are negated so that LowerWins favours the larger placed area.
        if (std::int32_t r = LowerWins(-a.PlacedAreaOnOffCuts(), -b.PlacedAreaOnOffCuts()))
            return r;
    }
    if (m_inventoryFirst) {
        if (std::int32_t r = LowerWins(-a.PlacedAreaWithinInventory(), -b.PlacedAreaWithinInventory()))
            return r;
    }
    return 0;
}

void ParStockComparer::PartitionByPreferences(StockTrackerList& stocks) const
{
    // The later partition dominates. Take off-cut A with none left, B with sheets left and off-cut
    // C with sheets left: the inventory pass gives B, C, A, and the off-cut pass gives C, A, B.
    if (m_inventoryFirst)
        std::stable_partition(stocks.begin(), stocks.end(), [](const auto& t) { return t->HasSheetsLeft(); });
    if (m_offCutsFirst)
        std::stable_partition(stocks.begin(), stocks.end(), [](const auto& t) { return t->IsOffCut(); });
}

void ParStockComparer::PartitionByPreferences(SheetList& sheets) const
{
    if (m_inventoryFirst)
        std::stable_partition(sheets.begin(), sheets.end(),
            [](const OptTopLevelLayout* s) { return s->GetWithinInventory() != 0; });
    if (m_offCutsFirst)
        std::stable_partition(sheets.begin(), sheets.end(),
            [](const OptTopLevelLayout* s) { return s->GetStockProxy()->GetInventory().offCut; });
}

std::unique_ptr<ParStockComparer> MakeStockComparer(std::int32_t kind, bool offCutsFirst, bool inventoryFirst)
{
    // Only kind 0 gives the size comparer. Every other value, negative ones included, gives the
    // cost comparer, in unit-area mode only for 2.
    if (kind == 0)
        return std::make_unique<CStockCompBySize>(offCutsFirst, inventoryFirst);
    return std::make_unique<CStockCompByCost>(offCutsFirst, inventoryFirst, kind == 2);
}

} // namespace optimization
