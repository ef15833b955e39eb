#include "passes/SecondPass.h"

#include "diagnostics/RefillChecks.h"
#include "geometry/FreeRectangleSearch.h"
#include "geometry/OptTopLevelLayout.h"
#include "memory/TryOCDMemo.h"
#include "passes/ResizeSheets.h"
#include "passes/SideBySide.h"
#include "passes/ThreadsAllowed.h"
#include "placement/Placement.h"
#include "speedups/PooledRegionIndex.h"
#include "speedups/SheetWalk.h"
#include "speedups/SheetsByWaste.h"
#include "state/LaterRelease.h"
#include "state/LayoutGrouping.h"
#include "state/ParallelOptimizer.h"
#include "state/RunPasses.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace optimization {

namespace {

// Puts an index of a cancelled refill where the caller wants it, else lets
// it go here.
template <typename T> void LeaveAtCancel(std::unique_ptr<T>& index, RefillLeftovers* left)
{
    if (left)
        left->push_back(std::shared_ptr<T>(std::move(index)));
}

// The pooled refill (search mode 0) with its regions indexed; where the
// index cannot keep the preference's order it hands over to the plain
// search at once. Answers whether every copy went in; `placed` counts the
// copies it placed.
bool RefillPooled(
    ParallelOptimizer& trial, PlacementRequest request, std::size_t& placedCopies, RefillLeftovers* left)
{
    OptRunState& state = trial.Job().RunState();
    CLayoutSet& set = state.Layouts();
    RegionFilter filter;
    filter.skipExcluded = trial.Job().Policy().localOpt.GetOption();
    const std::function<bool()> cancelled = [&trial] { return trial.IsCancelRequested(); };
    auto owned = std::make_unique<PooledRegionIndex>(set.Layouts(), filter, cancelled);
    PooledRegionIndex& index = *owned;
    const auto stop = [&] {
        LeaveAtCancel(owned, left);
        return false;
    };
    if (index.Stopped())
        return stop();
    const bool check = state.FailureMemo().CheckMode();
    OptTopLevelLayout* heir = nullptr;
    request.heir = &heir;
    for (const auto& tracker : state.PartSequence()) {
        request.part = tracker->GetPartProxy();
        const std::uint32_t copies = tracker->GetPlacedCopiesCount();
        if (copies == 0)
            continue;
        if (!index.UsePart(request.part, cancelled))
            return stop();
        for (std::uint32_t i = 0; i < copies; ++i) {
            if (!index.Sound())
                return true;
            CFreeRectangle* region = index.Best(cancelled);
            if (index.Stopped())
                return stop();
            if (check)
                CheckPooledAnswer(set.Layouts(), *request.part, filter, region);
            if (region == nullptr)
                return false;
            // The region is the index's own copy, which the placement may
            // read while the index changes: it goes in from a copy.
            CFreeRectangle chosen = *region;
            OptTopLevelLayout& taker = PlaceInRegion(request, chosen);
            ++placedCopies;
            if (trial.IsCancelRequested())
                return stop();
            index.Changed(&taker, heir);
        }
    }
    return true;
}

// The refill sheet by sheet (search mode 1): each copy goes to the first
// sheet in the placement's order that takes it (see SheetWalk).
bool RefillBySheet(ParallelOptimizer& trial, PlacementRequest request, RefillLeftovers* left)
{
    OptRunState& state = trial.Job().RunState();
    RegionFilter filter;
    filter.skipExcluded = trial.Job().Policy().localOpt.GetOption();
    const std::vector<OptTopLevelLayout*>& sheets = state.Layouts().Layouts();
    const std::function<bool()> cancelled = [&trial] { return trial.IsCancelRequested(); };
    auto owned = std::make_unique<SheetWalk>(sheets, filter, cancelled);
    SheetWalk& walk = *owned;
    const auto stop = [&] {
        LeaveAtCancel(owned, left);
        return false;
    };
    if (walk.Stopped())
        return stop();
    const bool check = state.FailureMemo().CheckMode();
    OptTopLevelLayout* heir = nullptr;
    request.heir = &heir;
    for (const auto& tracker : state.PartSequence()) {
        request.part = tracker->GetPartProxy();
        const std::uint32_t copies = tracker->GetPlacedCopiesCount();
        if (copies == 0)
            continue;
        walk.UsePart(request.part);
        for (std::uint32_t i = 0; i < copies; ++i) {
            std::optional<WalkCheck> walkCheck;
            if (check)
                walkCheck.emplace(walk, sheets, *request.part, filter);
            CFreeRectangle* region = walk.Next(cancelled);
            if (walk.Stopped())
                return stop();
            if (walkCheck)
                walkCheck->Answered(region);
            if (region == nullptr)
                return false;
            CFreeRectangle chosen = *region;
            heir = nullptr;
            OptTopLevelLayout& taker = PlaceInRegion(request, chosen);
            if (trial.IsCancelRequested())
                return stop();
            walk.Changed(&taker, heir);
        }
    }
    return true;
}

} // namespace

bool ReplaceAllParts(ParallelOptimizer& trial, int searchMode, RefillLeftovers* leftAtCancel)
{
    OptRunState& state = trial.Job().RunState();
    CLayoutSet& set = state.Layouts();
    PlacementRequest request;
    request.searchExistingSheets = searchMode == 1;
    request.regroupSet = &set;
    request.regroup = true;
    request.noTryOCD = true;
    request.optimizer = &trial;
    // The placement reads the sheets in its order, which follows the one
    // sheet each copy changes; the refill places copies only, so the set
    // keeps its sheets.
    OptTopLevelLayout* taker = nullptr;
    request.taker = &taker;
    // Its links settle when it is freed: after the refill's own index.
    auto groups = std::make_unique<SheetGroupIndex>(set);
    request.groups = groups.get();
    // A cancelled trial is thrown away: what its refill built goes with it,
    // after the answer, rather than being freed before.
    const auto stop = [&](bool cancelled) {
        if (cancelled)
            LeaveAtCancel(groups, leftAtCancel);
        return false;
    };
    // The groups are read before the first copy goes in rather than as it
    // goes in, asking meanwhile: the sheets are empty copies yet, read alike
    // either way.
    if (!groups->StartUnlessCancelled([&trial] { return trial.IsCancelRequested(); }))
        return stop(true);
    // A refill stopped by a cancel has left its own index there.
    const std::size_t leftBefore = leftAtCancel ? leftAtCancel->size() : 0;
    const auto refillCancelled = [&] { return leftAtCancel && leftAtCancel->size() > leftBefore; };
    // Copies the pooled refill placed before it handed over are passed.
    std::size_t skip = 0;
    if (searchMode == 0 && !RefillPooled(trial, request, skip, leftAtCancel))
        return stop(refillCancelled());
    if (searchMode == 1) {
        if (!RefillBySheet(trial, request, leftAtCancel))
            return stop(refillCancelled());
        groups->Settle();
        set.RemoveLayoutsWithoutBlock();
        return true;
    }
    // Taken after the indexed refill, which leaves the sheets' places in the
    // set as they were, so the order is the one kept copy by copy.
    SheetsByWaste order(set.Layouts());
    request.sheetsInWasteOrder = true;
    for (const auto& tracker : state.PartSequence()) {
        request.part = tracker->GetPartProxy();
        for (std::uint32_t i = 0; i < tracker->GetPlacedCopiesCount(); ++i) {
            if (skip > 0) {
                --skip;
                continue;
            }
            request.sheets = order.Sheets();
            const bool placed = PlacePart(request);
            const bool cancelled = trial.IsCancelRequested();
            if (cancelled || !placed)
                return stop(cancelled);
            order.Changed(taker);
        }
    }
    groups->Settle();
    set.RemoveLayoutsWithoutBlock();
    return true;
}

namespace {

// One trial: a detached copy refilled, then its sheets moved and combined.
// A cancelled trial is thrown away, so its refreshes stop at a cancel too.
bool RunTrial(ParallelOptimizer& trial, int searchMode, RefillLeftovers& left)
{
    if (!ReplaceAllParts(trial, searchMode, &left) || trial.IsCancelRequested())
        return false;
    return ResizeSheets(trial, true) && EmptySheets(trial, true);
}

// A trial with what its cancelled refill left: the refill's indexes write
// into the trial's sheets when they go, so they go first.
struct TrialWithLeftovers
{
    std::unique_ptr<ParallelOptimizer> trial;
    RefillLeftovers left;
    ~TrialWithLeftovers()
    {
        for (std::shared_ptr<void>& index : left)
            index.reset();
    }
};

// The trials that a cancel finds go to the release thread: a large trial's
// sheets take many times as long to free as to stop its refill.
void LetGo(std::unique_ptr<ParallelOptimizer>& trial, RefillLeftovers& left)
{
    if (!trial && left.empty())
        return;
    try {
        auto both = std::make_unique<TrialWithLeftovers>();
        both->trial = std::move(trial);
        both->left = std::move(left);
        left.clear();
        ReleaseLater(std::move(both));
    } catch (...) {
        // No room to bundle them: freed here, in their order.
        for (std::shared_ptr<void>& index : left)
            index.reset();
        trial.reset();
    }
}

void LetGo(std::unique_ptr<ParallelOptimizer>& first, RefillLeftovers& firstLeft,
    std::unique_ptr<ParallelOptimizer>& second, RefillLeftovers& secondLeft)
{
    LetGo(first, firstLeft);
    LetGo(second, secondLeft);
}

// A trial done with is freed here, its sheets a block at a time, so that a
// cancel meanwhile is answered at once: what is left of it then goes to the
// release thread.
void LetGoAsking(
    std::unique_ptr<ParallelOptimizer>& trial, RefillLeftovers& left, const ParallelOptimizer& optimizer)
{
    if (!trial)
        return;
    if (!left.empty()) {
        LetGo(trial, left);
        return;
    }
    if (trial->Job().RunState().FreeSheetsUnlessCancelled([&] { return optimizer.IsCancelRequested(); })
        && !optimizer.IsCancelRequested())
        trial.reset();
    else
        ReleaseLater(std::move(trial));
}

} // namespace

void RunSecondPass(ParallelOptimizer& optimizer)
{
    // The two trials work on their own detached copies, so with more than
    // one thread they run side by side.
    if (optimizer.IsCancelRequested())
        return;
    // The copies of a large set take a while: they stop at a cancel too.
    std::unique_ptr<ParallelOptimizer> bySheet = optimizer.MakeDetachedCopyUnlessCancelled();
    if (!bySheet)
        return;
    std::unique_ptr<ParallelOptimizer> pooled = optimizer.MakeDetachedCopyUnlessCancelled();
    // Filled only by a cancel, which hands them over with their trials.
    RefillLeftovers bySheetLeft;
    RefillLeftovers pooledLeft;
    if (!pooled) {
        LetGo(bySheet, bySheetLeft, pooled, pooledLeft);
        return;
    }
    bool bySheetDone = false;
    bool pooledDone = false;
    if (ThreadsAllowed() > 1) {
        RunSideBySide([&] { pooledDone = RunTrial(*pooled, 0, pooledLeft); },
            [&] { bySheetDone = RunTrial(*bySheet, 1, bySheetLeft); });
        if (optimizer.IsCancelRequested()) {
            LetGo(bySheet, bySheetLeft, pooled, pooledLeft);
            return;
        }
    } else {
        bySheetDone = RunTrial(*bySheet, 1, bySheetLeft);
        if (optimizer.IsCancelRequested()) {
            LetGo(bySheet, bySheetLeft, pooled, pooledLeft);
            return;
        }
        pooledDone = RunTrial(*pooled, 0, pooledLeft);
    }
    if (optimizer.IsCancelRequested()) {
        LetGo(bySheet, bySheetLeft, pooled, pooledLeft);
        return;
    }
    if (!bySheetDone)
        LetGoAsking(bySheet, bySheetLeft, optimizer);
    if (!pooledDone)
        LetGoAsking(pooled, pooledLeft, optimizer);

    // Each comparison of two large sets reads every copy of both, asking
    // inside: a cancel is answered within it, and the running set is left
    // as it was.
    ParallelOptimizer* chosen = nullptr;
    if (bySheet && pooled) {
        const std::optional<std::int32_t> bySheetBetter = optimizer.CompareSetsUnlessCancelled(
            pooled->Job().RunState().Layouts(), bySheet->Job().RunState().Layouts());
        if (!bySheetBetter) {
            LetGo(bySheet, bySheetLeft, pooled, pooledLeft);
            return;
        }
        chosen = *bySheetBetter == 1 ? bySheet.get() : pooled.get();
    } else {
        chosen = bySheet ? bySheet.get() : pooled.get();
    }
    if (chosen) {
        const std::optional<std::int32_t> chosenBetter = optimizer.CompareSetsUnlessCancelled(
            optimizer.Job().RunState().Layouts(), chosen->Job().RunState().Layouts());
        if (!chosenBetter) {
            LetGo(bySheet, bySheetLeft, pooled, pooledLeft);
            return;
        }
        if (*chosenBetter == 1 && !optimizer.IsCancelRequested()) {
            chosen->Job().RunState().MarkInventory();
            optimizer.AdoptJobOf(*chosen);
        }
    }
    LetGoAsking(bySheet, bySheetLeft, optimizer);
    LetGoAsking(pooled, pooledLeft, optimizer);
}

} // namespace optimization
