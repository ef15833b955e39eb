/*
 * Runs the sequence walk over m_stocks, with m_position as its cursor. Each stock gets sheets
 * opened, filled and counted until it is unusable or a sheet takes nothing. Each such sheet may
 * then be moved on, swapped for a later stock's sheet, split, or committed. The order changes only
 * in Reposition, reached from the commit hook or after a split that took a stock's last sheet; it
 * reorders through Prepare and ApplyPreferences and sets m_position or m_restart. The ordered
 * subclasses change only the sort key and when sheets move.
 */
#include "seeding/CSequenceLOCreator.h"

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"
#include "placement/Placement.h"
#include "placement/RelayoutSheet.h"
#include "policy/LayoutOrders.h"
#include "records/UsageTrackers.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"

#include <algorithm>

namespace optimization {

namespace {

// Stable, so stocks that the key finds equal keep their current relative order, which on a
// Reposition is the previous walk order.
template <typename Less> void StableSortStocks(StockTrackerList& stocks, Less less)
{
    std::stable_sort(stocks.begin(), stocks.end(),
        [&](const std::shared_ptr<StockUsageTracker>& a, const std::shared_ptr<StockUsageTracker>& b) {
            return less(*a->GetStock(), *b->GetStock());
        });
}

} // namespace

void CSequenceLOCreator::Create()
{
    Prepare();
    ApplyPreferences();
    m_position = 0;
    m_restart = false;
    const double wasteConstraint = m_job.Policy().layoutsComparer.GetWasteConstraint();
    const LastSheetHook reposition = [this](const StockProxy* stock) { Reposition(stock); };

    while (m_position < m_stocks.size()) {
        // This is a shared_ptr copy, not a reference, because Reposition reorders m_stocks while
        // this stock is still being filled.
        const std::shared_ptr<StockUsageTracker> current = m_stocks[m_position];
        while (current->IsUsable()) {
            std::unique_ptr<OptTopLevelLayout> sheet = OpenSheet(*current);
            FillSheet(*sheet, m_optimizer, &m_refusals);
            // Counted before any move, so that ReplaceSheet and TryLaterStocks can take these
            // copies back and count the replacement instead.
            CountCopies(*sheet);
            if (sheet->HasNoBlock())
                break; // this stock takes nothing more: on to the next

            if (MovesSheetsToLaterStocks())
                MoveToLaterStocks(sheet, *current);
            if (sheet->GetWaste() > wasteConstraint) {
                // The search is strict when AnyUnplaced finds nothing left on the part trackers;
                // then any copy that fails to go onto a later stock's sheet rules that stock out.
                const bool strict = !AnyUnplaced(m_state.PartTrackers());
                if (std::unique_ptr<OptTopLevelLayout> better = TryLaterStocks(*sheet, strict))
                    sheet = std::move(better);
            }

            bool split = false;
            if (WantsCheaperCombination()) {
                const StockProxy* stock = sheet->GetStockProxy();
                bool tookLast = false;
                split = SplitIntoCheaper(sheet, tookLast);
                if (split) {
                    if (tookLast)
                        Reposition(stock);
                    if (IsCancelRequested())
                        return;
                }
            }
            if (!split && !CommitSheet(std::move(sheet), reposition))
                return;
            // Reposition, called from the commit hook, may have asked for a restart; the current
            // stock's loop then ends at once.
            if (m_restart)
                break;
        }
        if (m_restart) {
            m_restart = false;
            m_position = 0;
            continue;
        }
        // After a Reposition with an anchor, m_position holds the anchor's new index. For example,
        // the walk [A,B,C] is at B and B takes its last sheet, giving the new order [A,C,B]: the
        // anchor A puts the position at 0, and once B's loop ends the walk goes on with C at 1.
        ++m_position;
    }
}

void CSequenceLOCreator::ApplyPreferences()
{
    const ParStockComparer& comparer = *m_job.Policy().stockComparer;
    if (comparer.IsInventoryFirst())
        std::stable_partition(m_stocks.begin(), m_stocks.end(),
            [](const std::shared_ptr<StockUsageTracker>& s) { return s->HasSheetsLeft(); });
    if (comparer.IsOffCutsFirst())
        std::stable_partition(m_stocks.begin(), m_stocks.end(),
            [](const std::shared_ptr<StockUsageTracker>& s) { return s->IsOffCut(); });
}

std::size_t CSequenceLOCreator::IndexOf(const StockProxy* stock) const
{
    for (std::size_t i = 0; i < m_stocks.size(); ++i)
        if (m_stocks[i]->GetStock() == stock)
            return i;
    return m_stocks.size();
}

void CSequenceLOCreator::MoveToLaterStocks(
    std::unique_ptr<OptTopLevelLayout>& sheet, const StockUsageTracker& current)
{
    for (std::size_t i = IndexOf(current.GetStock()) + 1; i < m_stocks.size(); ++i) {
        const StockUsageTracker& later = *m_stocks[i];
        // The first later stock for which CompareStocks(current, later) gives -1 ends the search.
        // The comparison always uses the walk's stock, even after the sheet has moved.
        if (CompareStocks(current, later) == -1)
            return;
        if (!later.IsUsable())
            continue;
        std::unique_ptr<OptTopLevelLayout> trial = OpenSheet(later);
        // The copies are taken from the sheet as it now is, so after a move the next stock must
        // hold every copy of the moved sheet, including those that FillSheet added.
        std::vector<const PartProxy*> copies = sheet->GetPlacedCopies();
        SortPartSequence(copies, m_state.GetPartOrderKind());
        if (!PlaceAllInto(*trial, copies, m_optimizer))
            continue;
        FillSheet(*trial, m_optimizer, &m_refusals);
        ReplaceSheet(sheet, std::move(trial));
    }
}

std::unique_ptr<OptTopLevelLayout> CSequenceLOCreator::TryLaterStocks(
    const OptTopLevelLayout& sheet, bool strict)
{
    const JobPolicy& policy = m_job.Policy();
    const ParStockComparer& comparer = *policy.stockComparer;
    const double wasteConstraint = policy.layoutsComparer.GetWasteConstraint();

    std::vector<const PartProxy*> toMove = sheet.GetPlacedCopies();
    const OptTopLevelLayout* current = &sheet;
    std::unique_ptr<OptTopLevelLayout> best;
    auto replaceBy = [&](std::unique_ptr<OptTopLevelLayout> trial) {
        // Uncounting the whole current sheet and counting only the trial returns any copy the
        // trial did not take to the unplaced pool. The previous best is deleted only after its
        // copies were taken back.
        UncountCopies(*current);
        CountCopies(*trial);
        best = std::move(trial);
        current = best.get();
    };

    for (std::size_t i = IndexOf(sheet.GetStockProxy()) + 1; i < m_stocks.size(); ++i) {
        const StockUsageTracker& later = *m_stocks[i];
        const StockUsageTracker& own = *TrackerOf(m_state.StockTrackers(), current->GetStockProxy());
        if (!later.IsUsable())
            continue;
        if (comparer.IsOffCutsFirst() && own.IsOffCut() && !later.IsOffCut())
            continue;
        if (comparer.GetUnitAreaFlag()
            && later.GetStock()->GetCanvas().GetUnitAreaCost()
                > own.GetStock()->GetCanvas().GetUnitAreaCost())
            continue;

        std::unique_ptr<OptTopLevelLayout> trial = OpenSheet(later);
        CLayoutSet alone;
        alone.Add(trial.get());
        PlacementRequest request;
        request.searchExistingSheets = true;
        request.sheets = { trial.get() };
        request.regroupSet = &alone;
        request.regroup = true;
        request.optimizer = &m_optimizer;

        bool abandon = false;
        bool endSearch = false;
        bool first = true;
        const PartProxy* previous = nullptr;
        bool previousFailed = false;
        for (const PartProxy* part : toMove) {
            if (previousFailed && part == previous)
                continue; // the copy before it, of the same part, failed
            request.part = part;
            const bool placed = PlacePart(request);
            if (!placed && strict) {
                abandon = true;
                break;
            }
            // When not strict, a failure on the very first copy stops the whole search, not just
            // this stock; later failures only leave that copy off the trial.
            if (!placed && first) {
                endSearch = true;
                break;
            }
            first = false;
            previous = part;
            previousFailed = !placed;
        }
        if (endSearch)
            break;
        if (abandon)
            continue;

        FillSheet(*trial, m_optimizer, &m_refusals);
        if (trial->GetWaste() <= wasteConstraint) {
            replaceBy(std::move(trial));
            break;
        }
        // A tie at 0 on preferences falls to CompareSheets(current, trial). Only a verdict of 1
        // takes the trial, and the search then goes on with the trial's copies.
        std::int32_t verdict = comparer.ComparePreferences(own, later);
        if (verdict == 0)
            verdict = comparer.CompareSheets(*current, *trial);
        if (verdict == 1) {
            replaceBy(std::move(trial));
            toMove = current->GetPlacedCopies();
        }
    }
    return best;
}

void CSequenceLOCreator::Reposition(const StockProxy* stock)
{
    std::shared_ptr<StockUsageTracker> anchor;
    // The anchor is the stock before the current one when the current one is the used-up stock,
    // otherwise the current one; there is none at position 0 or past the end.
    if (m_position > 0 && m_position < m_stocks.size())
        anchor = m_stocks[m_position]->GetStock() == stock ? m_stocks[m_position - 1] : m_stocks[m_position];
    Prepare();
    ApplyPreferences();
    if (anchor) {
        m_position = IndexOf(anchor->GetStock());
        m_restart = false;
    } else {
        m_position = 0;
        m_restart = true;
    }
}

void CLargestFirstSequenceCreator::Prepare()
{
    StableSortStocks(m_stocks, StockBySizeLargestFirst);
}

void CWidestFirstSequenceCreator::Prepare()
{
    StableSortStocks(m_stocks, StockWidestFirst);
}

void CLongestFirstSequenceCreator::Prepare()
{
    StableSortStocks(m_stocks, StockLongestFirst);
}

bool CLargestFirstSequenceCreator::MovesSheetsToLaterStocks() const
{
    // All three ordered creators move sheets only with a by-size comparer; the plain creator never
    // does.
    return m_job.Policy().stockComparer->IsBySize() != 0;
}

bool CWidestFirstSequenceCreator::MovesSheetsToLaterStocks() const
{
    return m_job.Policy().stockComparer->IsBySize() != 0;
}

bool CLongestFirstSequenceCreator::MovesSheetsToLaterStocks() const
{
    return m_job.Policy().stockComparer->IsBySize() != 0;
}

} // namespace optimization
