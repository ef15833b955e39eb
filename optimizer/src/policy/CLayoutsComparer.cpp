/*
 * Ranks two layout sets or two sheets for the optimizer. The comparisons return -1 when the first
 * side wins, 1 when the second wins and 0 for a tie. Each ranking is a chain of tests where the
 * first nonzero answer decides: a waste gate against the stored constraint, then the stock
 * preferences, then the sheet policy and the stock comparer in an order set by the objective. When
 * both sides exceed the waste constraint, the stock comparer goes first whatever the objective. A
 * combination of two sheets is judged the same way: -1 keeps the pair and 1 takes the combination.
 */
#include <nestcore/CLayoutsComparer.h>

#include "geometry/CLayoutSet.h"
#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/ParLocalOpt.h"
#include "policy/ParStockComparer.h"
#include "records/UsageTrackers.h"

#include <nestcore/ProxyOrder.h>

#include <algorithm>

namespace optimization {

namespace {
// -1 when the first sheet passes the waste gate and the second does not.
std::int32_t WasteGate(double wasteA, double wasteB, double constraint)
{
    // A waste equal to the constraint still passes. With a constraint of 0.1, wastes 0.1 and 0.12
    // give -1, because only the second is strictly over.
    const bool overA = wasteA > constraint;
    const bool overB = wasteB > constraint;
    if (overA && !overB)
        return 1;
    if (overB && !overA)
        return -1;
    return 0;
}

bool ExactlyEqual(double a, double b)
{
    // Equality is built from < alone, so no tolerance applies: 0.1 and 0.1000001 count as
    // different.
    return !(a < b) && !(b < a);
}
} // namespace

// Defaults to a waste constraint of 0.1, with stock selection ranked first in objective
// comparisons.
CLayoutsComparer::CLayoutsComparer()
    : m_wasteConstraint(0.1)
    , m_objective(StockSelectionPrimary)
{ }

bool CLayoutsComparer::operator!=(const CLayoutsComparer& other) const
{
    // The constraints are compared exactly, so any change to either, however small, makes two
    // comparers unequal.
    return !ExactlyEqual(m_wasteConstraint, other.m_wasteConstraint) || m_objective != other.m_objective;
}

std::int32_t CLayoutsComparer::ComparePartsSet(
    const CLayoutSet& a, const CLayoutSet& b, bool& sameParts, const std::function<bool()>& cancelled) const
{
    const auto copiesA = a.SortedCopies(cancelled);
    const auto copiesB = b.SortedCopies(cancelled);
    // Equal sorted copy lists mean the same parts with the same counts. In that case
    // CompareGeneral skips the placed-area test.
    sameParts = copiesA == copiesB;
    if (sameParts)
        return 0;
    // std::includes on the sorted lists counts duplicates. Copies {p, p, q} include {p, q}, so the
    // first set holds everything the second does and more, and it wins with -1. Two sets that each
    // hold a part the other lacks tie at 0 and are left to the later tests.
    if (std::includes(copiesA.begin(), copiesA.end(), copiesB.begin(), copiesB.end(), ProxyOrder()))
        return -1;
    if (std::includes(copiesB.begin(), copiesB.end(), copiesA.begin(), copiesA.end(), ProxyOrder()))
        return 1;
    return 0;
}

std::int32_t CLayoutsComparer::ComparePartsArea(const CLayoutSet& a, const CLayoutSet& b) const
{
    // The larger placed area wins.
    return LowerWins(-a.PlacedArea(), -b.PlacedArea());
}

std::int32_t CLayoutsComparer::CompareObjective(const CLayoutSet& a, const CLayoutSet& b,
    const ParLocalOpt& policy, const ParStockComparer& stock, const std::function<bool()>& cancelled) const
{
    // With stock selection primary, the stock comparer decides first and the policy only breaks
    // its ties; otherwise the order is reversed.
    if (IsStockSelectionPrimary()) {
        if (std::int32_t r = stock.CompareSets(a, b))
            return r;
        return policy.CompareSets(a, b, cancelled);
    }
    if (std::int32_t r = policy.CompareSets(a, b, cancelled))
        return r;
    return stock.CompareSets(a, b);
}

std::int32_t CLayoutsComparer::CompareGeneral(const CLayoutSet& a, const CLayoutSet& b,
    const ParLocalOpt& policy, const ParStockComparer& stock, const std::function<bool()>& cancelled) const
{
    // The tests run in this order: parts superset, then placed area (only when the parts differ),
    // then stock preferences, then the objective.
    bool sameParts = false;
    if (std::int32_t r = ComparePartsSet(a, b, sameParts, cancelled))
        return r;
    if (!sameParts) {
        if (std::int32_t r = ComparePartsArea(a, b))
            return r;
    }
    if (std::int32_t r = stock.ComparePreferences(a, b))
        return r;
    return CompareObjective(a, b, policy, stock, cancelled);
}

std::int32_t CLayoutsComparer::CompareObjective(const OptTopLevelLayout& a, const OptTopLevelLayout& b,
    bool stockFirst, const ParLocalOpt& policy, const ParStockComparer& stock,
    const StockTrackerMap& trackers) const
{
    const StockUsageTracker& ta = *TrackerOf(trackers, a.GetStockProxy());
    const StockUsageTracker& tb = *TrackerOf(trackers, b.GetStockProxy());
    auto stockSide = [&]() -> std::int32_t {
        if (std::int32_t r = stock.ComparePreferences(ta, tb))
            return r;
        if (std::int32_t r = stock.CompareSheets(a, b))
            return r;
        return 0;
    };
    auto cheaperStock = [&]() -> std::int32_t {
        // Stock cost breaks a tie only when the wastes are exactly equal, and the cheaper full
        // stock wins. Any difference in waste leaves the tie at 0.
        if (!ExactlyEqual(a.GetWaste(), b.GetWaste()))
            return 0;
        const double costA = a.GetStockProxy()->GetCanvas().GetFullStockCost();
        const double costB = b.GetStockProxy()->GetCanvas().GetFullStockCost();
        if (costA < costB)
            return -1;
        if (costB < costA)
            return 1;
        return 0;
    };
    if (stockFirst) {
        if (std::int32_t r = stockSide())
            return r;
        if (std::int32_t r = policy.CompareSheets(a, b))
            return r;
        return cheaperStock();
    }
    if (std::int32_t r = policy.CompareSheets(a, b))
        return r;
    if (std::int32_t r = stockSide())
        return r;
    return cheaperStock();
}

std::int32_t CLayoutsComparer::CompareGeneral(const OptTopLevelLayout& a, const OptTopLevelLayout& b,
    const ParLocalOpt& policy, const ParStockComparer& stock, const StockTrackerMap& trackers) const
{
    const double wasteA = a.GetWaste();
    const double wasteB = b.GetWaste();
    // The gate comes first: a sheet within the waste constraint beats one over it before any stock
    // or policy test is consulted.
    if (std::int32_t r = WasteGate(wasteA, wasteB, m_wasteConstraint))
        return r;
    const StockUsageTracker& ta = *TrackerOf(trackers, a.GetStockProxy());
    const StockUsageTracker& tb = *TrackerOf(trackers, b.GetStockProxy());
    if (std::int32_t r = stock.ComparePreferences(ta, tb))
        return r;
    // When both sheets exceed the constraint, the stock side is ranked first even if the policy
    // objective is primary.
    const bool bothOver = wasteA > m_wasteConstraint && wasteB > m_wasteConstraint;
    return CompareObjective(a, b, bothOver || IsStockSelectionPrimary(), policy, stock, trackers);
}

std::int32_t CLayoutsComparer::CompareSameParts(const OptTopLevelLayout& a, const OptTopLevelLayout& b,
    const ParLocalOpt& policy, const ParStockComparer& stock, const StockTrackerMap& trackers) const
{
    const double wasteA = a.GetWaste();
    const double wasteB = b.GetWaste();
    if (std::int32_t r = WasteGate(wasteA, wasteB, m_wasteConstraint))
        return r;
    const StockUsageTracker& ta = *TrackerOf(trackers, a.GetStockProxy());
    const StockUsageTracker& tb = *TrackerOf(trackers, b.GetStockProxy());
    // Unlike CompareGeneral, this stock side falls back to comparing the trackers rather than the
    // sheets, and no stock-cost tie-break follows.
    auto stockSide = [&]() -> std::int32_t {
        if (std::int32_t r = stock.ComparePreferences(ta, tb))
            return r;
        return stock.CompareTrackers(ta, tb);
    };
    const bool bothOver = wasteA > m_wasteConstraint && wasteB > m_wasteConstraint;
    if (bothOver || IsStockSelectionPrimary()) {
        if (std::int32_t r = stockSide())
            return r;
        return policy.CompareSameParts(a, b);
    }
    if (std::int32_t r = policy.CompareSameParts(a, b))
        return r;
    return stockSide();
}

std::int32_t CLayoutsComparer::CompareCombineLayouts(const OptTopLevelLayout& a, const OptTopLevelLayout& b,
    const OptTopLevelLayout& combined, const ParLocalOpt& policy, const ParStockComparer& stock,
    const StockTrackerMap& trackers) const
{
    const bool overA = a.GetWaste() > m_wasteConstraint;
    const bool overB = b.GetWaste() > m_wasteConstraint;
    const bool overC = combined.GetWaste() > m_wasteConstraint;
    // The combination wins outright when it brings an over-limit pair within the constraint. For
    // example, with the default constraint, wastes 0.15 and 0.05 combined into 0.08 give 1.
    if ((overA || overB) && !overC)
        return 1;
    const StockUsageTracker& ta = *TrackerOf(trackers, a.GetStockProxy());
    const StockUsageTracker& tb = *TrackerOf(trackers, b.GetStockProxy());
    const StockUsageTracker& tc = *TrackerOf(trackers, combined.GetStockProxy());
    // The stock preferences come before any comparison.
    if (stock.RefusesCombine(ta, tb, tc))
        return -1;
    // The stock comparer goes first when the combination and at least one of the pair exceed the
    // constraint, or when stock selection is primary.
    if ((overC && (overA || overB)) || IsStockSelectionPrimary()) {
        if (std::int32_t r = stock.CompareCombine(a, b, combined))
            return r;
        return policy.CompareCombine(a, b, combined);
    }
    if (std::int32_t r = policy.CompareCombine(a, b, combined))
        return r;
    return stock.CompareCombine(a, b, combined);
}

} // namespace optimization
