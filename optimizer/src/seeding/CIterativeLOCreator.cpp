/*
 * Drives the iterative seed loop. Each round opens one empty sheet per usable stock, then fills
 * and improves every trial against the same uncounted copies. A pairwise comparison picks the
 * winner, and only that sheet is counted. The loop ends when no stock is usable, when no trial
 * took any part, or on a cancel seen after a split or a commit.
 */
#include "seeding/CIterativeLOCreator.h"

#include "geometry/OptTopLevelLayout.h"
#include "placement/Placement.h"
#include "placement/TryOCD.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"

#include <vector>

namespace optimization {

void CIterativeLOCreator::Create()
{
    Prepare();
    for (;;) {
        std::vector<std::unique_ptr<OptTopLevelLayout>> trials;
        for (const auto& stock : m_stocks)
            if (stock->IsUsable())
                trials.push_back(OpenSheet(*stock));
        if (trials.empty())
            return;

        // Nothing is counted yet, so every trial is filled from the same copies.
        for (auto& trial : trials) {
            FillSheet(*trial, m_optimizer, &m_refusals);
            TryOCD(*trial, TryOCDContext { &m_optimizer, nullptr });
        }

        const JobPolicy& policy = m_job.Policy();
        const ParLocalOpt policyCopy(policy.localOpt);
        std::unique_ptr<OptTopLevelLayout> best;
        for (auto& trial : trials) {
            if (trial->HasNoBlock())
                continue;
            if (!best
                || policy.layoutsComparer.CompareGeneral(
                       *best, *trial, policyCopy, *policy.stockComparer, m_state.StockTrackers())
                    == 1)
                best = std::move(trial);
        }
        // Clearing deletes every losing trial; the winner's slot in the vector is already empty
        // after the move.
        trials.clear();
        if (!best)
            return;

        CountCopies(*best);
        if (WantsCheaperCombination()) {
            bool tookLast = false;
            if (SplitIntoCheaper(best, tookLast)) {
                if (IsCancelRequested())
                    return;
                // A split has already appended and counted its own sheets and removed best, so the
                // next round starts with a fresh set of trials.
                continue;
            }
        }
        if (!CommitSheet(std::move(best), nullptr))
            return;
    }
}

} // namespace optimization
