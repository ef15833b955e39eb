/*
 * Ranks stocks, sheets and layout sets by cost, where the lower value wins and -1 means the first
 * side wins. With the unit-area option set, a sheet's cost is its stock's unit-area cost times its
 * placed area; otherwise it is the cost per placed area. Waste, or for trackers the trimmed area,
 * breaks ties in cost. The sorting methods order their lists with stable sorts on these keys and
 * then partition them by stock preferences.
 */
#include "geometry/CLayoutSet.h"
#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"
#include "policy/LayoutOrders.h"
#include "policy/ParStockComparer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace optimization {

std::unique_ptr<ParStockComparer> CStockCompByCost::Clone() const
{
    return std::make_unique<CStockCompByCost>(*this);
}

double CStockCompByCost::SheetCost(const OptTopLevelLayout& sheet) const
{
    // Without the unit-area option, the cost per placed area is used directly.
    if (!m_unitArea)
        return CostPerPlacedArea(sheet);
    const double placed = sheet.PlacedArea();
    // A sheet with no placed area costs nothing under this measure.
    if (placed <= kAreaEpsilon)
        return 0.0;
    // Example of the cap below: with placed area 4 and a unit cost of max/2, max/2 ≥ max/4, so the
    // result is capped at max instead of overflowing to infinity.
    const double unit = sheet.GetStockProxy()->GetCanvas().GetUnitAreaCost();
    // Keep an unusable stock's sentinel finite.
    if (unit >= std::numeric_limits<double>::max() / placed)
        return std::numeric_limits<double>::max();
    return unit * placed;
}

void CStockCompByCost::SortStockTrackers(StockTrackerList& stocks, bool flag) const
{
    // Two stable passes are made: full cost first, then unit-area cost, so stocks with equal
    // unit-area cost stay in full-cost order. When flag is set and the option is off, only full
    // cost orders them.
    std::stable_sort(stocks.begin(), stocks.end(),
        [](const auto& a, const auto& b) { return StockByFullCost(*a->GetStock(), *b->GetStock()); });
    if (m_unitArea || !flag) {
        std::stable_sort(stocks.begin(), stocks.end(),
            [](const auto& a, const auto& b) { return StockByUnitAreaCost(*a->GetStock(), *b->GetStock()); });
    }
    PartitionByPreferences(stocks);
}

void CStockCompByCost::SortSheets(SheetList& sheets, bool flag) const
{
    // When flag is set and the unit-area option is off, the sheets keep their input order ahead of
    // the preference partition.
    if (m_unitArea || !flag) {
        // Exact keys: the cost value, then the waste. Each is worked out
        // once per sheet rather than at every comparison.
        struct Keyed
        {
            double cost;
            double waste;
            OptTopLevelLayout* sheet;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(sheets.size());
        for (OptTopLevelLayout* sheet : sheets)
            keyed.push_back(Keyed { SheetCost(*sheet), sheet->GetWaste(), sheet });
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            // Costs that differ decide the order; otherwise the lower waste comes first, and fully
            // equal keys keep their input order under the stable sort.
            if (a.cost < b.cost || b.cost < a.cost)
                return a.cost < b.cost;
            return a.waste < b.waste;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            sheets[i] = keyed[i].sheet;
    }
    PartitionByPreferences(sheets);
}

std::int32_t CStockCompByCost::CompareCombine(
    const OptTopLevelLayout& a, const OptTopLevelLayout& b, const OptTopLevelLayout& combined) const
{
    auto value = [this](const OptTopLevelLayout& sheet) {
        return m_unitArea ? SheetCost(sheet) : sheet.GetStockProxy()->GetCanvas().GetFullStockCost();
    };
    // The cheaper side wins: -1 keeps the pair, 1 takes the combination.
    return LowerWins(value(a) + value(b), value(combined));
}

std::int32_t CStockCompByCost::CompareTrackers(const StockUsageTracker& a, const StockUsageTracker& b) const
{
    const CanvasDescriptor& ca = a.GetStock()->GetCanvas();
    const CanvasDescriptor& cb = b.GetStock()->GetCanvas();
    const std::int32_t byCost = m_unitArea ? LowerWins(ca.GetUnitAreaCost(), cb.GetUnitAreaCost())
                                           : LowerWins(ca.GetFullStockCost(), cb.GetFullStockCost());
    if (byCost)
        return byCost;
    // When the costs are equal, the stock with the smaller trimmed area wins.
    return LowerWins(ca.GetTrimmedArea(), cb.GetTrimmedArea());
}

std::int32_t CStockCompByCost::CompareSheets(const OptTopLevelLayout& a, const OptTopLevelLayout& b) const
{
    if (std::int32_t r = LowerWins(SheetCost(a), SheetCost(b)))
        return r;
    return LowerWins(a.GetWaste(), b.GetWaste());
}

std::int32_t CStockCompByCost::CompareSets(const CLayoutSet& a, const CLayoutSet& b) const
{
    // Sets compare the summed CostOfPlacedArea under the unit-area option and CostPerPlacedArea
    // otherwise, then the lower waste area.
    const std::int32_t byCost = m_unitArea ? LowerWins(a.CostOfPlacedArea(), b.CostOfPlacedArea())
                                           : LowerWins(a.CostPerPlacedArea(), b.CostPerPlacedArea());
    if (byCost)
        return byCost;
    return LowerWins(a.WasteArea(), b.WasteArea());
}

} // namespace optimization
