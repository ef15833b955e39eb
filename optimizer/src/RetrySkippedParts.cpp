// RetrySkipped Parts: one more try to place the copies still unplaced into
// the sheets that exist, in every layout style the rules allow. No new sheet
// is opened. Parts are taken in the order of the part sequence.
//
// The passes after it rebuild sheets, drop sheets and open new ones for the
// copies left over, and leave room on the sheets that no copy was offered;
// the last retry offers it once they are done, so that no copy is reported
// short of inventory beside a free region that holds it.

#include "ImprovementPass.h"
#include "OptTopLevelLayout.h"
#include "ParallelOptimizer.h"
#include "PlaceInAnyStyle.h"
#include "RetryPruning.h"
#include "RunPasses.h"

namespace optimization {

namespace {

// Offers every unplaced copy to the sheets of the set, part by part in the
// order of the part sequence; a part's work ends at its first copy that no
// sheet takes. With `anyRegion`, a copy that no style takes goes into any
// free region that holds it (PlaceInAnyFreeRegion, which files its vain
// rebuilds there). Answers how many copies
// were placed.
std::size_t RetryUnplacedCopies(ParallelOptimizer& optimizer, FailedRebuilds* anyRegion)
{
    OptRunState& state = optimizer.Job().RunState();
    PartTrackerList pending;
    for (const auto& tracker : state.PartSequence())
        if (tracker->IsAnyCopyUnplaced() && !tracker->IsSkippedPreOpt())
            pending.push_back(tracker);

    std::size_t placedCount = 0;
    for (const auto& tracker : pending) {
        if (optimizer.IsCancelRequested())
            return placedCount;
        while (tracker->GetUnplacedCopiesCount() > 0) {
            // The set may change while a copy is placed (a sheet replaced
            // by its variant), so the list is taken afresh each time.
            const std::vector<OptTopLevelLayout*> sheets = state.Layouts().Layouts();
            // A copy that no sheet's stock holds is not searched for: the
            // sheets are left as the vain search would leave them.
            if (!SomeSheetMayTake(*tracker->GetPartProxy(), sheets)) {
                MarkTriedWith(tracker->GetPartProxy(), sheets);
                break;
            }
            bool placed = PlaceInAnyStyle(tracker->GetPartProxy(), sheets, false, optimizer, state.Layouts());
            if (!placed && anyRegion && !optimizer.IsCancelRequested())
                placed = PlaceInAnyFreeRegion(tracker->GetPartProxy(), state.Layouts().Layouts(), optimizer,
                    state.Layouts(), *anyRegion);
            if (placed) {
                tracker->IncrementPlacedCount();
                ++placedCount;
            }
            if (optimizer.IsCancelRequested())
                return placedCount;
            if (!placed)
                break;
        }
    }
    return placedCount;
}

// The round of the last resort: the first unplaced copy, in the order of
// the part sequence, for which a sheet can be cut again around its copies
// (PlaceByRecut) is placed so, and the round ends there. True when a copy
// was placed.
bool RecutForOneCopy(ParallelOptimizer& optimizer)
{
    OptRunState& state = optimizer.Job().RunState();
    for (const auto& tracker : state.PartSequence()) {
        if (tracker->GetUnplacedCopiesCount() == 0 || tracker->IsSkippedPreOpt())
            continue;
        const std::vector<OptTopLevelLayout*> sheets = state.Layouts().Layouts();
        if (!SomeSheetMayTake(*tracker->GetPartProxy(), sheets))
            continue;
        if (PlaceByRecut(tracker->GetPartProxy(), sheets, optimizer, state.Layouts())) {
            tracker->IncrementPlacedCount();
            return true;
        }
        if (optimizer.IsCancelRequested())
            return false;
    }
    return false;
}

} // namespace

void RunRetrySkippedParts(ParallelOptimizer& optimizer)
{
    RetryUnplacedCopies(optimizer, nullptr);
}

void RunLastRetry(ParallelOptimizer& optimizer)
{
    // A copy left unplaced while a free region of a sheet holds it would be
    // reported short of inventory beside that room; so here the regions that
    // the policy's option leaves out of its searches count too. A sheet that
    // took a copy has new style variants, whose free regions may hold a copy
    // that an earlier part found no room for: the copies are offered again
    // until a round places none.
    //
    // Only then is a sheet cut again around its copies, for one copy at a
    // time: new cuts may take room that the copies of a later part would
    // have had as the sheet was cut, so a copy is re-cut in only when no
    // copy of any part goes in otherwise. The copies on the sheet stay, so
    // the result holds every copy of the run without re-cuts and more. The
    // re-cut sheet has new regions and variants: the copies are offered
    // them again before the next re-cut.
    bool anyPlaced = false;
    FailedRebuilds failed;
    for (;;) {
        while (RetryUnplacedCopies(optimizer, &failed) > 0) {
            anyPlaced = true;
            if (optimizer.IsCancelRequested())
                return;
        }
        if (!RecutForOneCopy(optimizer))
            break;
        anyPlaced = true;
    }
    if (anyPlaced && !optimizer.IsCancelRequested())
        RefreshSheets(optimizer.Job().RunState().Layouts());
}

} // namespace optimization
