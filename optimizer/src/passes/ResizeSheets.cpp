/*
 * Moves sheets onto other stocks to lower their cost or count. ResizeSheets walks the layout set
 * by position and, for each sheet that is not a duplicate, tries the stocks sorted ahead of its
 * own, laying all its copies anew on a fresh sheet of each. The first that takes them all replaces
 * the sheet, and its duplicates follow. EmptySheets takes each sheet without duplicates out of the
 * set in turn and offers it to CombineSheetPair. Both keep the stock trackers' sheet counts and
 * the within-inventory marks in step with the set, and both return false only when stopped by a
 * cancel request.
 */
#include "passes/ResizeSheets.h"

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"
#include "placement/RelayoutSheet.h"
#include "policy/LayoutOrders.h"
#include "records/UsageTrackers.h"
#include "seeding/CombineSheetPair.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"

#include <algorithm>

namespace optimization {

namespace {

// Gives the within-inventory mark to the first sheet of `stock` in the set that lacks it; at most
// one sheet gets it, and none if all already have it.
void HandOnInventoryMark(CLayoutSet& set, const StockProxy* stock)
{
    for (OptTopLevelLayout* layout : set.Layouts()) {
        if (layout->GetStockProxy() == stock && layout->GetWithinInventory() == 0) {
            layout->SetWithinInventory(1);
            return;
        }
    }
}

// A negative delta becomes a large unsigned value whose addition wraps, so it subtracts: 3 +
// uint32(-1) gives 2.
void CountOneSheet(StockUsageTracker& tracker, int delta)
{
    tracker.SetSheetsUsed(tracker.GetSheetsUsed() + static_cast<std::uint32_t>(delta));
}

// A new sheet of `stock` holding every copy of `sheet`, or null.
std::unique_ptr<OptTopLevelLayout> RebuildOn(
    ParallelOptimizer& optimizer, const OptTopLevelLayout& sheet, const StockUsageTracker& stock)
{
    OptimizationJob& job = optimizer.Job();
    const std::int32_t kind = job.RunState().GetPartOrderKind();
    auto fresh = std::make_unique<OptTopLevelLayout>(stock.GetStock(), kind, job.Policy().localOpt);
    // The fresh sheet counts as within inventory only while its stock still has sheets left.
    fresh->SetWithinInventory(stock.HasSheetsLeft() ? 1 : 0);
    fresh->Relay();
    std::vector<const PartProxy*> copies = sheet.GetPlacedCopies();
    // Copies are sorted by the run's part order before placement; if any copy fails to fit, the
    // whole rebuild is dropped and null returned.
    SortPartSequence(copies, kind);
    if (!PlaceAllInto(*fresh, copies, optimizer))
        return nullptr;
    return fresh;
}

// Moves the sheet at `index` to an earlier stock when one takes it.
void ResizeOne(ParallelOptimizer& optimizer, std::size_t index, StockTrackerList& stocks)
{
    OptimizationJob& job = optimizer.Job();
    OptRunState& state = job.RunState();
    CLayoutSet& set = state.Layouts();
    const JobPolicy& policy = job.Policy();
    const ParStockComparer& comparer = *policy.stockComparer;
    OptTopLevelLayout* sheet = set.Layouts()[index];

    // Stocks are sorted before the sheet's own stock is looked up, so only stocks ordered ahead of
    // it are tried; if it is not in the list, `own` is the end and every stock is tried.
    comparer.SortStockTrackers(stocks, true);
    StockUsageTracker& oldStock = *TrackerOf(state.StockTrackers(), sheet->GetStockProxy());
    const auto own = std::find_if(
        stocks.begin(), stocks.end(), [&](const auto& tracker) { return tracker.get() == &oldStock; });
    // When off-cuts come first and the sheet is on an off-cut, only off-cut stocks are tried; with
    // the unit-area flag, dearer stocks per unit area are skipped.
    const bool offCutOnly = comparer.IsOffCutsFirst() && oldStock.IsOffCut();
    const bool costCapped = comparer.GetUnitAreaFlag();
    const double ownUnitCost = oldStock.GetStock()->GetCanvas().GetUnitAreaCost();

    for (auto it = stocks.begin(); it != own; ++it) {
        StockUsageTracker& newStock = **it;
        if (!newStock.IsUsable() || (offCutOnly && !newStock.IsOffCut())
            || (costCapped && newStock.GetStock()->GetCanvas().GetUnitAreaCost() > ownUnitCost))
            continue;
        std::unique_ptr<OptTopLevelLayout> fresh = RebuildOn(optimizer, *sheet, newStock);
        if (!fresh)
            continue;

        const InitialInventory& inventory = oldStock.GetStock()->GetInventory();
        CountOneSheet(oldStock, -1);
        // The old count is lowered first, so `used + 1` is the count before the move. For example,
        // with 4 available and 4 used, 3 + 1 >= 4 sends the sheet to the comparison. A -1 there
        // restores the count and ends the search for this sheet without trying later stocks.
        if (sheet->GetWithinInventory() != 0 && !inventory.unlimited
            && oldStock.GetSheetsUsed() + 1 >= inventory.available) {
            const ParLocalOpt policyCopy(policy.localOpt);
            if (policy.layoutsComparer.CompareSameParts(
                    *sheet, *fresh, policyCopy, comparer, state.StockTrackers())
                == -1) {
                CountOneSheet(oldStock, 1);
                return;
            }
        }
        CountOneSheet(newStock, 1);

        // The sheet's duplicates follow while the new stock has room and the
        // preferences do not hold them on the old stock; the rest stay
        // behind as a group of their own.
        std::vector<std::size_t> duplicates;
        // Duplicates are found by index, so each can be replaced in place in the set.
        for (std::size_t i = 0; i < set.Size(); ++i)
            if (set.Layouts()[i]->GetMaster() == sheet)
                duplicates.push_back(i);
        fresh->SetDuplicateCount(0);
        OptTopLevelLayout* leftMaster = nullptr;
        for (std::size_t i : duplicates) {
            OptTopLevelLayout* duplicate = set.Layouts()[i];
            // Duplicates follow only until one stays behind; from then on every later duplicate
            // joins that first one as its master, even if the new stock could still take it.
            // Usability is checked again after each follower raises the new stock's count.
            if (!leftMaster && newStock.IsUsable() && comparer.ComparePreferences(newStock, oldStock) != 1) {
                std::unique_ptr<OptTopLevelLayout> follower = fresh->Copy();
                follower->SetMaster(fresh.get());
                follower->SetDuplicateCount(0);
                follower->ShareStyleMap(fresh->GetStyleMap());
                follower->SetWithinInventory(duplicate->GetWithinInventory());
                fresh->SetDuplicateCount(fresh->GetDuplicateCount() + 1);
                CountOneSheet(oldStock, -1);
                CountOneSheet(newStock, 1);
                set.Layouts()[i] = follower.release();
                delete duplicate;
            } else if (!leftMaster) {
                leftMaster = duplicate;
                duplicate->SetMaster(nullptr);
                duplicate->SetDuplicateCount(0);
            } else {
                duplicate->SetMaster(leftMaster);
                duplicate->SetDuplicateCount(0);
                duplicate->ShareStyleMap(leftMaster->GetStyleMap());
                leftMaster->SetDuplicateCount(leftMaster->GetDuplicateCount() + 1);
            }
        }

        // The new sheet takes the old one's place (and its layout style).
        fresh->Policy() = sheet->Policy();
        // Read before the sheet is deleted, as the mark is handed on to another sheet of the old
        // stock.
        const bool wasWithin = sheet->GetWithinInventory() != 0;
        const StockProxy* oldProxy = sheet->GetStockProxy();
        set.Layouts()[index] = fresh.release();
        delete sheet;
        if (wasWithin)
            HandOnInventoryMark(set, oldProxy);
        return;
    }
}

} // namespace

bool ResizeSheets(ParallelOptimizer& optimizer, bool stopAtCancel)
{
    OptRunState& state = optimizer.Job().RunState();
    StockTrackerList stocks;
    for (const auto& [stock, tracker] : state.StockTrackers())
        stocks.push_back(tracker);
    // Sheets are replaced in place, so the walk goes by position; duplicates
    // are passed over (they follow their master).
    for (std::size_t i = 0; i < state.Layouts().Size(); ++i) {
        if (stopAtCancel && optimizer.IsCancelRequested())
            return false;
        if (!state.Layouts().Layouts()[i]->IsDuplicate())
            ResizeOne(optimizer, i, stocks);
    }
    return true;
}

bool EmptySheets(ParallelOptimizer& optimizer, bool stopAtCancel)
{
    OptRunState& state = optimizer.Job().RunState();
    auto& layouts = state.Layouts().Layouts();
    bool restart = true;
    // After each successful combination the scan starts again from the first sheet, since the set
    // has changed; it ends once a full pass combines nothing.
    while (restart) {
        restart = false;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            if (stopAtCancel && optimizer.IsCancelRequested())
                return false;
            if (layouts[i]->GetDuplicateCount() != 0)
                continue;
            // The sheet leaves the set for the attempt, so that the set never
            // holds a deleted sheet; it goes back to its place on failure.
            std::unique_ptr<OptTopLevelLayout> sheet(layouts[i]);
            layouts.erase(layouts.begin() + static_cast<std::ptrdiff_t>(i));
            const StockProxy* oldStock = sheet->GetStockProxy();
            const bool wasWithin = sheet->GetWithinInventory() != 0;
            bool combined = false;
            try {
                combined = CombineSheetPair(optimizer, sheet, false);
            } catch (...) {
                // CombineSheetPair takes the pointer by reference and may have released it, so the
                // sheet goes back only if still held. The index is clamped because the set may
                // have shrunk.
                if (sheet)
                    layouts.insert(layouts.begin() + static_cast<std::ptrdiff_t>(std::min(i, layouts.size())),
                        sheet.release());
                throw;
            }
            if (!combined) {
                layouts.insert(layouts.begin() + static_cast<std::ptrdiff_t>(i), sheet.release());
                continue;
            }
            // The combined sheet may now be on another stock, so one sheet's count moves from the
            // old stock's tracker to that stock's tracker, and the sheet goes to the end of the
            // set.
            CountOneSheet(*TrackerOf(state.StockTrackers(), oldStock), -1);
            CountOneSheet(*TrackerOf(state.StockTrackers(), sheet->GetStockProxy()), 1);
            layouts.push_back(sheet.release());
            if (wasWithin)
                HandOnInventoryMark(state.Layouts(), oldStock);
            restart = true;
            break;
        }
    }
    return true;
}

} // namespace optimization
