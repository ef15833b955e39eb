/*
 * Builds a run's first layouts. It opens sheets on stocks, keeps the part trackers' placed counts
 * in step with the sheets, and commits each sheet to the run's layout set. After each commit it
 * duplicates the sheet for as long as the stock and the parts allow. Stock trackers are copied
 * from the run state when the creator is built, and Prepare sorts them with the job's stock
 * comparer. Splitting into cheaper sheets later receives that sorted list.
 */
#include "seeding/CInitialLayoutsCreator.h"

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"
#include "policy/LayoutOrders.h"
#include "records/UsageTrackers.h"
#include "seeding/CombineSheetPair.h"
#include "seeding/SplitIntoCheaperSheets.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"

namespace optimization {

CInitialLayoutsCreator::CInitialLayoutsCreator(ParallelOptimizer& optimizer)
    : m_optimizer(optimizer)
    , m_job(optimizer.Job())
    , m_state(optimizer.Job().RunState())
{
    // The trackers arrive in the map's order and only become comparer-sorted once Prepare runs.
    for (const auto& [stock, tracker] : m_state.StockTrackers())
        m_stocks.push_back(tracker);
}

CInitialLayoutsCreator::~CInitialLayoutsCreator() = default;

void CInitialLayoutsCreator::Prepare()
{
    m_job.Policy().stockComparer->SortStockTrackers(m_stocks, false);
}

std::unique_ptr<OptTopLevelLayout> CInitialLayoutsCreator::OpenSheet(const StockUsageTracker& stock) const
{
    auto sheet = std::make_unique<OptTopLevelLayout>(
        stock.GetStock(), m_state.GetPartOrderKind(), m_job.Policy().localOpt);
    // A sheet counts as within inventory only while its stock still has sheets left; MakeDuplicate
    // clears this for duplicates taken past that point.
    sheet->SetWithinInventory(stock.HasSheetsLeft() ? 1 : 0);
    sheet->Relay();
    return sheet;
}

void CInitialLayoutsCreator::CountCopies(const OptTopLevelLayout& sheet)
{
    for (const PartProxy* part : sheet.GetPlacedCopies())
        TrackerOf(m_state.PartTrackers(), part)->IncrementPlacedCount();
}

void CInitialLayoutsCreator::UncountCopies(const OptTopLevelLayout& sheet)
{
    for (const PartProxy* part : sheet.GetPlacedCopies())
        TrackerOf(m_state.PartTrackers(), part)->DecrementPlacedCount();
}

void CInitialLayoutsCreator::ReplaceSheet(
    std::unique_ptr<OptTopLevelLayout>& sheet, std::unique_ptr<OptTopLevelLayout> next)
{
    // The old sheet is uncounted before the new one is counted, and the old sheet is freed by the
    // assignment.
    UncountCopies(*sheet);
    CountCopies(*next);
    sheet = std::move(next);
}

std::unique_ptr<OptTopLevelLayout> CInitialLayoutsCreator::MakeDuplicate(OptTopLevelLayout& sheet)
{
    StockUsageTracker& stock = *TrackerOf(m_state.StockTrackers(), sheet.GetStockProxy());
    const bool strict = m_job.Policy().stockComparer->IsInventoryFirst();
    if (!IsStockUsable(stock, strict) || !IsSheetStillPossible(sheet, m_state.PartTrackers()))
        return nullptr;

    // A duplicate of a duplicate still points at the group's first sheet, so a whole chain shares
    // one master and its style map.
    OptTopLevelLayout* master = sheet.IsDuplicate() ? sheet.GetMaster() : &sheet;
    std::unique_ptr<OptTopLevelLayout> duplicate = sheet.Copy();
    duplicate->SetMaster(master);
    duplicate->SetDuplicateCount(0);
    duplicate->ShareStyleMap(master->GetStyleMap());
    if (!stock.HasSheetsLeft())
        duplicate->SetWithinInventory(0);
    // The duplicate's copies are counted as soon as it exists, so later checks against the part
    // trackers include it.
    CountCopies(*duplicate);
    return duplicate;
}

bool CInitialLayoutsCreator::CombineWhilePossible(std::unique_ptr<OptTopLevelLayout>& sheet)
{
    bool combined = false;
    // Combining may replace the sheet, so pairs are retried until none combines.
    while (CombineSheetPair(m_optimizer, sheet, false))
        combined = true;
    return combined;
}

bool CInitialLayoutsCreator::AppendAndUse(std::unique_ptr<OptTopLevelLayout> sheet)
{
    StockUsageTracker& stock = *TrackerOf(m_state.StockTrackers(), sheet->GetStockProxy());
    // The layout set receives the raw pointer. The caller reads UseOneSheet's result as whether
    // the stock's last sheet was just taken.
    m_state.Layouts().Add(sheet.release());
    return stock.UseOneSheet();
}

bool CInitialLayoutsCreator::CommitSheet(
    std::unique_ptr<OptTopLevelLayout> sheet, const LastSheetHook& onLastSheet)
{
    for (;;) {
        // A duplicate counts in its master's group from here on: the combine
        // attempt takes it out again when it replaces the duplicate, so the
        // master never counts a sheet that was combined away.
        if (OptTopLevelLayout* master = sheet->GetMaster())
            master->SetDuplicateCount(master->GetDuplicateCount() + 1);
        CombineWhilePossible(sheet);

        const StockProxy* stock = sheet->GetStockProxy();
        // This pointer stays usable after the move because the layout set now holds the sheet; the
        // next duplicate is copied from it.
        OptTopLevelLayout* committed = sheet.get();
        if (AppendAndUse(std::move(sheet)) && onLastSheet)
            onLastSheet(stock);
        // On cancel, every sheet committed so far stays in the layout set.
        if (IsCancelRequested())
            return false;
        sheet = MakeDuplicate(*committed);
        if (!sheet)
            return true;
    }
}

bool CInitialLayoutsCreator::WantsCheaperCombination() const
{
    const JobPolicy& policy = m_job.Policy();
    // All three conditions must hold; for example, kind 2 with the unit-area flag set gives false.
    return policy.layoutsComparer.IsStockSelectionPrimary() && policy.stockComparer->GetKind() == 2
        && !policy.stockComparer->GetUnitAreaFlag();
}

bool CInitialLayoutsCreator::SplitIntoCheaper(std::unique_ptr<OptTopLevelLayout>& sheet, bool& tookLast)
{
    tookLast = false;
    CLayoutSet out(true);
    // On failure, the caller's sheet is left as it was.
    if (!SplitIntoCheaperSheets(*sheet, m_stocks, out, m_optimizer))
        return false;
    std::vector<OptTopLevelLayout*> made;
    made.swap(out.Layouts());
    // Own them all before anything can throw.
    std::vector<std::unique_ptr<OptTopLevelLayout>> owned;
    for (OptTopLevelLayout* layout : made)
        owned.emplace_back(layout);
    // The new sheets hold the old sheet's copies, which stay counted.
    for (auto& next : owned) {
        CombineWhilePossible(next);
        // AppendAndUse comes first in the expression, so every new sheet is appended even after
        // tookLast is already true.
        tookLast = AppendAndUse(std::move(next)) || tookLast;
    }
    sheet.reset();
    return true;
}

std::int32_t CInitialLayoutsCreator::CompareStocks(
    const StockUsageTracker& a, const StockUsageTracker& b) const
{
    const ParStockComparer& comparer = *m_job.Policy().stockComparer;
    const std::int32_t preference = comparer.ComparePreferences(a, b);
    // The preference decides first; only a 0 from it falls through to CompareTrackers.
    return preference != 0 ? preference : comparer.CompareTrackers(a, b);
}

bool CInitialLayoutsCreator::IsCancelRequested() const
{
    return m_optimizer.IsCancelRequested();
}

} // namespace optimization
