// Left-over copies: the First Pass stops opening sheets of a limited stock
// at its count, the Second Pass and RetrySkipped Parts open none, and the
// passes after them may free sheets again (sheets emptied or eliminated).
// Copies still unplaced at the end would then be reported as lacking
// inventory while sheets of their stock are left. So they are offered to new
// sheets of every stock that can still be used, as a creator opens them, and
// the new sheets go through what the other sheets went through: style
// variants, then the passes that free sheets, which may move their copies
// into room elsewhere and drop a sheet. When that freed a sheet while copies
// are still unplaced, they are offered again; each round places at least one
// copy, so the rounds end.

#include "geometry/OptTopLevelLayout.h"
#include "passes/ImprovementPass.h"
#include "passes/StyleVariants.h"
#include "placement/Placement.h"
#include "records/UsageTrackers.h"
#include "seeding/CInitialLayoutsCreator.h"
#include "state/LayoutGrouping.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"
#include "state/RunPasses.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace optimization {

namespace {

// Opens sheets for the unplaced copies on each usable stock, in the stock
// comparer's order, while the stock lasts and its new sheet takes a copy;
// each sheet is committed with its duplicates as the creators commit theirs.
class LeftoverSheetsCreator final : public CInitialLayoutsCreator
{
public:
    using CInitialLayoutsCreator::CInitialLayoutsCreator;

    void Create() override
    {
        Prepare();
        for (const auto& stock : m_stocks) {
            while (stock->IsUsable() && AnyUnplaced(m_state.PartTrackers())) {
                std::unique_ptr<OptTopLevelLayout> sheet = OpenSheet(*stock);
                FillSheet(*sheet, m_optimizer);
                if (IsCancelRequested())
                    return;
                if (sheet->HasNoBlock())
                    break; // this stock takes none of them: on to the next
                CountCopies(*sheet);
                if (!CommitSheet(std::move(sheet), nullptr))
                    return;
            }
        }
    }

    // The sheets this creator added that are still in the set, in set order
    // (a combine attempt may have taken one of them out again).
    std::vector<OptTopLevelLayout*> AddedSheets() const
    {
        std::vector<OptTopLevelLayout*> added;
        for (OptTopLevelLayout* sheet : m_state.Layouts().Layouts())
            if (m_appended.count(sheet) != 0)
                added.push_back(sheet);
        return added;
    }

protected:
    bool AppendAndUse(std::unique_ptr<OptTopLevelLayout> sheet) override
    {
        m_appended.insert(sheet.get());
        return CInitialLayoutsCreator::AppendAndUse(std::move(sheet));
    }

private:
    std::unordered_set<const OptTopLevelLayout*> m_appended;
};

bool AnyUsableStock(const StockTrackerMap& stocks)
{
    return std::any_of(
        stocks.begin(), stocks.end(), [](const auto& entry) { return entry.second->IsUsable(); });
}

// Gives the new sheets what the other sheets got from the passes before:
// the run's part order kind, their style variants and the style they take,
// and the finishing refresh; the inventory marks follow the grown set.
void FinishNewSheets(const std::vector<OptTopLevelLayout*>& added, ParallelOptimizer& optimizer)
{
    OptRunState& state = optimizer.Job().RunState();
    GroupIdenticalSheets(state.Layouts());
    for (OptTopLevelLayout* sheet : added)
        sheet->SetPartOrderKind(state.GetPartOrderKind());
    for (OptTopLevelLayout* sheet : added) {
        if (optimizer.IsCancelRequested())
            break;
        if (!sheet->IsDuplicate())
            RunSpecialLocalSteps(*sheet, optimizer);
    }
    RefreshSheets(state.Layouts(), optimizer);
    state.MarkInventory();
}

} // namespace

void RunLeftoverCopiesPass(ParallelOptimizer& optimizer)
{
    OptRunState& state = optimizer.Job().RunState();
    const JobPolicy& policy = optimizer.Job().Policy();
    const bool stockSelectionPrimary = policy.layoutsComparer.IsStockSelectionPrimary();
    const bool cleanup = stockSelectionPrimary && policy.localOpt.GetMode() == 1;
    const bool eliminate = stockSelectionPrimary && !policy.stockComparer->GetUnitAreaFlag();

    while (AnyUnplaced(state.PartTrackers()) && AnyUsableStock(state.StockTrackers())) {
        std::vector<OptTopLevelLayout*> added;
        {
            LeftoverSheetsCreator creator(optimizer);
            creator.Create();
            added = creator.AddedSheets();
        }
        if (added.empty())
            return;
        if (optimizer.IsCancelRequested())
            return;
        FinishNewSheets(added, optimizer);
        if (optimizer.IsCancelRequested())
            return;
        // The passes that free sheets, under the run's own conditions.
        if (cleanup) {
            RunImprovementDispatcher(optimizer, ImprovementMode::Cleanup);
            if (optimizer.IsCancelRequested())
                return;
        }
        if (eliminate) {
            RunImprovementDispatcher(optimizer, ImprovementMode::EliminateLayouts, cleanup);
            if (optimizer.IsCancelRequested())
                return;
        }
    }
}

} // namespace optimization
