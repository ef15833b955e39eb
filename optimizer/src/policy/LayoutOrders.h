#pragma once
// The orders by which the run sorts stock, parts, regions and sheets. Each
// predicate is a strict weak order on exact values (counts or exact
// doubles), so it is safe for std::sort, std::stable_sort and map keys.

#include "geometry/CFreeRectangle.h"
#include "records/StockUsageTracker.h"

#include <nestcore/PartUsageTracker.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace optimization {

class OptTopLevelLayout;

// Stock.
bool StockBySize(const StockProxy& a, const StockProxy& b);
bool StockBySizeLargestFirst(const StockProxy& a, const StockProxy& b);
bool StockByFullCost(const StockProxy& a, const StockProxy& b);
bool StockByUnitAreaCost(const StockProxy& a, const StockProxy& b);
bool StockWidestFirst(const StockProxy& a, const StockProxy& b);
bool StockLongestFirst(const StockProxy& a, const StockProxy& b);

// Parts (larger first).
enum PartOrderKind : std::int32_t {
    OrderLargestFirst = 0,
    OrderIterative = 1,
    OrderWidestFirst = 2,
    OrderLongestFirst = 3,
};
bool PartBySize(const PartProxy& a, const PartProxy& b, bool firstFlag, bool secondFlag);
bool PartByWidth(const PartProxy& a, const PartProxy& b);
bool PartByLength(const PartProxy& a, const PartProxy& b);
// The predicate of the part order kind (false for every pair of an unknown kind).
bool PartByKind(const PartProxy& a, const PartProxy& b, std::int32_t kind);
// The key PartByKind compares: two parts tie in the kind's order (neither
// comes before the other) exactly when their keys are equal.
std::uint64_t PartKindKey(const PartProxy& part, std::int32_t kind);
// Sorts by part number (stable), then stably by the part order kind.
void SortPartSequence(std::vector<std::shared_ptr<PartUsageTracker>>& parts, std::int32_t kind);
void SortPartSequence(std::vector<const PartProxy*>& parts, std::int32_t kind);

// Regions: larger area first.
bool RegionByArea(const CFreeRectangle& a, const CFreeRectangle& b);

// Stock usable for a new sheet.
bool IsStockUsable(const StockUsageTracker& stock, bool strict);
// Every part on the sheet still has as many unplaced copies as the sheet holds.
bool IsSheetStillPossible(const OptTopLevelLayout& sheet, const PartUsageMap& trackers);

// Sheets.
bool SheetByWaste(const OptTopLevelLayout* a, const OptTopLevelLayout* b, bool emptyFirst = false);
// Sorts stably by SheetByWaste, each sheet's waste worked out once (a sum
// over all its copies) rather than at every comparison.
void SortSheetsByWaste(std::vector<OptTopLevelLayout*>& sheets);

// Sorts (key, item) pairs stably by key, smallest first (keys compared by
// <, none NaN). Pairs that come as a few stretches each with no key above the
// one before it (as the improvement passes order their sheets, by waste
// highest first, each stock's sheets apart) need no sort: each stretch is
// its runs of equal keys taken in reverse, each as it stands, and the
// stretches are merged in turn, the earlier one first among equal keys.
// `scratch` is any vector, left as it happens to end.
template <typename Item>
void StableSortByKey(
    std::vector<std::pair<double, Item>>& keyed, std::vector<std::pair<double, Item>>& scratch)
{
    // Past this many stretches, merging them in turn costs more than a sort.
    constexpr std::size_t kMostStretches = 8;
    const auto below = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::size_t stretches = keyed.empty() ? 0 : 1;
    for (std::size_t i = 0; i < keyed.size() && stretches <= kMostStretches; ++i) {
        if (std::isnan(keyed[i].first))
            stretches = kMostStretches + 1;
        else if (i > 0 && keyed[i - 1].first < keyed[i].first)
            ++stretches;
    }
    if (stretches > kMostStretches) {
        std::stable_sort(keyed.begin(), keyed.end(), below);
        return;
    }
    scratch.clear();
    scratch.reserve(keyed.size());
    std::size_t merged = 0;
    for (std::size_t from = 0; from < keyed.size();) {
        std::size_t to = from + 1;
        while (to < keyed.size() && !(keyed[to - 1].first < keyed[to].first))
            ++to;
        for (std::size_t end = to; end > from;) {
            std::size_t begin = end - 1;
            // A run: keys the sort takes as tied (neither below the other).
            while (begin > from && !(keyed[end - 1].first < keyed[begin - 1].first))
                --begin;
            scratch.insert(
                scratch.end(), keyed.begin() + std::ptrdiff_t(begin), keyed.begin() + std::ptrdiff_t(end));
            end = begin;
        }
        if (merged > 0)
            std::inplace_merge(
                scratch.begin(), scratch.begin() + std::ptrdiff_t(merged), scratch.end(), below);
        merged = scratch.size();
        from = to;
    }
    keyed.swap(scratch);
}

bool SheetByWasteHighestFirst(const OptTopLevelLayout* a, const OptTopLevelLayout* b);
// Full stock cost over placed area; 2147483647 for an empty sheet.
double CostPerPlacedArea(const OptTopLevelLayout& sheet);
bool SheetByCostPerPlacedAreaHighestFirst(const OptTopLevelLayout* a, const OptTopLevelLayout* b);

} // namespace optimization
