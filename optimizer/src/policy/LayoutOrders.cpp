/*
 * Predicates and keys for ordering stock, parts, free regions and sheets, plus two feasibility
 * checks. Part orders compare integer count keys from SizeKey, WidthKey and LengthKey, larger
 * first. ByKind maps a part order kind onto those predicates and serves PartByKind and both
 * SortPartSequence overloads, while PartKindKey packs the same keys into one word. Sheet orders
 * use waste, emptiness or cost per placed area.
 */
#include "policy/LayoutOrders.h"

#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"
#include "records/UsageTrackers.h"

#include <nestcore/PartProxy.h>
#include <nestcore/StockProxy.h>

#include <algorithm>
#include <map>
#include <utility>

namespace optimization {

namespace {

std::int32_t Counts(const OptDim& d)
{
    return d.ToEncodedInt();
}

// The keys are chosen with the 2-count tolerance (a width and a length
// within 2 counts count as equal) and then compared exactly, so that the
// orders stay strict weak orders.

// The smaller of width and length: the width only when it is smaller by
// more than 2 counts, else the length.
std::int32_t SmallerSide(const PartDescriptor& d)
{
    // Chooses the side by OptDim's own <, then returns its counts. Equal sides give the length,
    // which has the same counts.
    return d.width < d.length ? Counts(d.width) : Counts(d.length);
}

// Major and minor dimension of a part for the size order, in counts.
std::pair<std::int32_t, std::int32_t> SizeKey(const PartProxy& part, bool firstFlag, bool secondFlag)
{
    const PartDescriptor& d = part.GetDescriptor();
    const std::int32_t w = Counts(d.width);
    const std::int32_t l = Counts(d.length);
    // Free orientation, or both flags set, keys on (larger side, smaller side): width 10 and
    // length 4 give (w, l), so a 10 by 4 part comes before a 10 by 3 one.
    if (d.orientation == OrientationFree || (firstFlag && secondFlag))
        return d.length < d.width ? std::make_pair(w, l) : std::make_pair(l, w);
    // A fixed-orientation part keys on one side: the length, or the width when firstFlag alone is
    // set. The zero minor makes such parts tie on that side alone.
    if (!firstFlag)
        return { l, 0 };
    return { w, 0 };
}

std::int32_t WidthKey(const PartProxy& part)
{
    const PartDescriptor& d = part.GetDescriptor();
    return d.orientation == OrientationFree ? SmallerSide(d) : Counts(d.width);
}

std::int32_t LengthKey(const PartProxy& part)
{
    const PartDescriptor& d = part.GetDescriptor();
    return d.orientation == OrientationFree ? SmallerSide(d) : Counts(d.length);
}

bool ByKind(const PartProxy& a, const PartProxy& b, std::int32_t kind)
{
    // OrderLargestFirst passes no flags, so fixed parts key on length alone; OrderIterative passes
    // both, so every part keys on both sides. An unknown kind answers false for every pair, which
    // leaves a stable sort's input order.
    switch (kind) {
    case OrderLargestFirst:
        return PartBySize(a, b, false, false);
    case OrderIterative:
        return PartBySize(a, b, true, true);
    case OrderWidestFirst:
        return PartByWidth(a, b);
    case OrderLongestFirst:
        return PartByLength(a, b);
    default:
        return false;
    }
}

} // namespace

bool StockBySize(const StockProxy& a, const StockProxy& b)
{
    const CanvasDescriptor& ca = a.GetCanvas();
    const CanvasDescriptor& cb = b.GetCanvas();
    // Falls to cost only when neither area is below the other, which for doubles includes NaN.
    // Smaller area comes first, then the cheaper stock.
    if (ca.GetTrimmedArea() < cb.GetTrimmedArea() || cb.GetTrimmedArea() < ca.GetTrimmedArea())
        return ca.GetTrimmedArea() < cb.GetTrimmedArea();
    return ca.GetFullStockCost() < cb.GetFullStockCost();
}

bool StockBySizeLargestFirst(const StockProxy& a, const StockProxy& b)
{
    const CanvasDescriptor& ca = a.GetCanvas();
    const CanvasDescriptor& cb = b.GetCanvas();
    // Same tie-break as StockBySize, but larger area first; equal areas still put the cheaper
    // stock first.
    if (ca.GetTrimmedArea() < cb.GetTrimmedArea() || cb.GetTrimmedArea() < ca.GetTrimmedArea())
        return ca.GetTrimmedArea() > cb.GetTrimmedArea();
    return ca.GetFullStockCost() < cb.GetFullStockCost();
}

bool StockByFullCost(const StockProxy& a, const StockProxy& b)
{
    return a.GetCanvas().GetFullStockCost() < b.GetCanvas().GetFullStockCost();
}

bool StockByUnitAreaCost(const StockProxy& a, const StockProxy& b)
{
    return a.GetCanvas().GetUnitAreaCost() < b.GetCanvas().GetUnitAreaCost();
}

bool StockWidestFirst(const StockProxy& a, const StockProxy& b)
{
    return Counts(a.GetCanvas().GetTrimmedWidth()) > Counts(b.GetCanvas().GetTrimmedWidth());
}

bool StockLongestFirst(const StockProxy& a, const StockProxy& b)
{
    return Counts(a.GetCanvas().GetTrimmedLength()) > Counts(b.GetCanvas().GetTrimmedLength());
}

bool PartBySize(const PartProxy& a, const PartProxy& b, bool firstFlag, bool secondFlag)
{
    // The pair's > compares the major side first and the minor side only on a tie.
    return SizeKey(a, firstFlag, secondFlag) > SizeKey(b, firstFlag, secondFlag);
}

bool PartByWidth(const PartProxy& a, const PartProxy& b)
{
    return WidthKey(a) > WidthKey(b);
}

bool PartByLength(const PartProxy& a, const PartProxy& b)
{
    return LengthKey(a) > LengthKey(b);
}

bool PartByKind(const PartProxy& a, const PartProxy& b, std::int32_t kind)
{
    return ByKind(a, b, kind);
}

std::uint64_t PartKindKey(const PartProxy& part, std::int32_t kind)
{
    // The high value goes in the upper 32 bits and the low value in the lower: (3, 5) gives 3·2^32
    // + 5. The mapping is one-to-one, so equal words mean equal pairs. Negative counts wrap under
    // the unsigned cast, so only equality, not numeric order, mirrors the pair order.
    auto word = [](std::int32_t high, std::int32_t low) {
        return (std::uint64_t(std::uint32_t(high)) << 32) | std::uint32_t(low);
    };
    switch (kind) {
    case OrderLargestFirst: {
        const auto key = SizeKey(part, false, false);
        return word(key.first, key.second);
    }
    case OrderIterative: {
        const auto key = SizeKey(part, true, true);
        return word(key.first, key.second);
    }
    case OrderWidestFirst:
        return word(WidthKey(part), 0);
    case OrderLongestFirst:
        return word(LengthKey(part), 0);
    default:
        return 0; // no part comes before another
    }
}

void SortPartSequence(std::vector<std::shared_ptr<PartUsageTracker>>& parts, std::int32_t kind)
{
    // The part-number sort must come first. The kind sort is stable, so parts tied in the kind's
    // order stay in part-number order, and equal part numbers keep their incoming order.
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return a->GetPartProxy()->GetDescriptor().partNumber < b->GetPartProxy()->GetDescriptor().partNumber;
    });
    std::stable_sort(parts.begin(), parts.end(), [kind](const auto& a, const auto& b) {
        return ByKind(*a->GetPartProxy(), *b->GetPartProxy(), kind);
    });
}

void SortPartSequence(std::vector<const PartProxy*>& parts, std::int32_t kind)
{
    std::stable_sort(parts.begin(), parts.end(), [](const PartProxy* a, const PartProxy* b) {
        return a->GetDescriptor().partNumber < b->GetDescriptor().partNumber;
    });
    std::stable_sort(parts.begin(), parts.end(),
        [kind](const PartProxy* a, const PartProxy* b) { return ByKind(*a, *b, kind); });
}

bool RegionByArea(const CFreeRectangle& a, const CFreeRectangle& b)
{
    return a.Area() > b.Area();
}

bool IsStockUsable(const StockUsageTracker& stock, bool strict)
{
    const InitialInventory& inv = stock.GetStock()->GetInventory();
    if (inv.unlimited)
        return true;
    // Stock that is neither unlimited nor usable beyond its count stops once its sheets used reach
    // the available count.
    if (!inv.usableBeyondCount && stock.GetSheetsUsed() >= inv.available)
        return false;
    // Strict mode also stops stock at exactly its count, even when it is usable beyond it:
    // available 3 and used 3 gives false, while used 4 passes. Available 0 never stops here.
    if (strict && inv.available != 0 && stock.GetSheetsUsed() == inv.available)
        return false;
    return true;
}

bool IsSheetStillPossible(const OptTopLevelLayout& sheet, const PartUsageMap& trackers)
{
    // Copies are tallied per part first, so each part is checked once against its whole count on
    // the sheet: a sheet holding part P twice fails when P's tracker has one unplaced copy.
    std::map<const PartProxy*, std::int64_t, ProxyOrder> held;
    for (const PartProxy* part : sheet.GetPlacedCopies())
        ++held[part];
    for (const auto& [part, count] : held) {
        if (TrackerOf(trackers, part)->GetUnplacedCopiesCount() < count)
            return false;
    }
    return true;
}

bool SheetByWaste(const OptTopLevelLayout* a, const OptTopLevelLayout* b, bool emptyFirst)
{
    // With emptyFirst, a sheet with no block comes before one with blocks, whatever their waste;
    // otherwise lower waste comes first.
    if (emptyFirst && a->HasNoBlock() != b->HasNoBlock())
        return a->HasNoBlock();
    return a->GetWaste() < b->GetWaste();
}

void SortSheetsByWaste(std::vector<OptTopLevelLayout*>& sheets)
{
    // A placement into one sheet alone asks too: nothing to put in order.
    if (sheets.size() < 2)
        return;
    // Pairs each sheet with its waste once and sorts stably by that key, ascending. The sheets are
    // then written back in the new order; the scratch vector is local.
    std::vector<std::pair<double, OptTopLevelLayout*>> keyed;
    keyed.reserve(sheets.size());
    for (OptTopLevelLayout* sheet : sheets)
        keyed.emplace_back(sheet->GetWaste(), sheet);
    std::vector<std::pair<double, OptTopLevelLayout*>> scratch;
    StableSortByKey(keyed, scratch);
    for (std::size_t i = 0; i < keyed.size(); ++i)
        sheets[i] = keyed[i].second;
}

bool SheetByWasteHighestFirst(const OptTopLevelLayout* a, const OptTopLevelLayout* b)
{
    return a->GetWaste() > b->GetWaste();
}

double CostPerPlacedArea(const OptTopLevelLayout& sheet)
{
    const double placed = sheet.PlacedArea();
    // No copies, or placed area at or below kAreaEpsilon, gives kEmptySheetCost instead of
    // dividing by zero or by a tiny area.
    if (sheet.GetPlacedCopies().empty() || placed <= kAreaEpsilon)
        return kEmptySheetCost;
    // Example: full cost 50 over placed area 200 gives 0.25.
    return sheet.GetStockProxy()->GetCanvas().GetFullStockCost() / placed;
}

bool SheetByCostPerPlacedAreaHighestFirst(const OptTopLevelLayout* a, const OptTopLevelLayout* b)
{
    return CostPerPlacedArea(*a) > CostPerPlacedArea(*b);
}

} // namespace optimization
