#include "passes/ImprovementPass.h"

#include "diagnostics/RegroupChecks.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"
#include "memory/TryOCDMemo.h"
#include "passes/GatherIsolatedCopies.h"
#include "passes/PlaceInAnyStyle.h"
#include "passes/SheetOffers.h"
#include "passes/StyleVariants.h"
#include "passes/ThreadsAllowed.h"
#include "placement/RelayoutSheet.h"
#include "policy/LayoutOrders.h"
#include "speedups/FreeAreaTotal.h"
#include "speedups/KeptReads.h"
#include "speedups/QuietOrder.h"
#include "speedups/RepeatingRegroup.h"
#include "speedups/RoomOnSheets.h"
#include "speedups/SheetNumbers.h"
#include "state/LaterRelease.h"
#include "state/LayoutGrouping.h"
#include "state/ParallelOptimizer.h"

#include <nestcore/IOptProgressDlg.h>

#include <nestcore/StockProxy.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

namespace optimization {

void RefreshSheets(CLayoutSet& set, const ParallelOptimizer& optimizer)
{
    const std::vector<OptTopLevelLayout*>& sheets = set.Layouts();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // A cancelled run reads nothing more of the set: the refresh of a
        // large set, sheet by sheet, would only hold up its answer.
        if (i % kSheetsPerCancelQuery == 0 && optimizer.IsCancelRequested())
            return;
        OptTopLevelLayout* sheet = sheets[i];
        sheet->RebuildLists();
        sheet->Relay();
        ResetRegionEvaluation(*sheet);
        DropStaleVariants(*sheet);
    }
}

void OrderSheetsForPass(std::vector<OptTopLevelLayout*>& sheets, bool duplicatesFirst, SheetMeasure measure,
    bool arrangementFlag, const ParallelOptimizer& optimizer)
{
    PartitionDuplicates(sheets, duplicatesFirst);
    SortSheetsForPass(sheets, measure, arrangementFlag, optimizer);
}

void PartitionDuplicates(std::vector<OptTopLevelLayout*>& sheets, bool duplicatesFirst)
{
    std::partition(sheets.begin(), sheets.end(), [duplicatesFirst](const OptTopLevelLayout* sheet) {
        return sheet->IsDuplicate() == duplicatesFirst;
    });
}

void SortSheetsForPass(std::vector<OptTopLevelLayout*>& sheets, SheetMeasure measure, bool arrangementFlag,
    const ParallelOptimizer& optimizer)
{
    // Each sheet's measure is a sum over all its copies: it is worked out
    // once, not at every comparison.
    std::vector<std::pair<double, OptTopLevelLayout*>> keyed;
    keyed.reserve(sheets.size());
    for (OptTopLevelLayout* sheet : sheets)
        keyed.emplace_back(
            measure == SheetMeasure::PlacedAreaSmallestFirst ? sheet->PlacedArea() : sheet->GetWaste(),
            sheet);
    if (measure == SheetMeasure::PlacedAreaSmallestFirst)
        std::stable_sort(
            keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(
            keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        sheets[i] = keyed[i].second;
    optimizer.Job().Policy().stockComparer->SortSheets(sheets, arrangementFlag);
}

namespace {

SheetMeasure MeasureFor(ImprovementMode mode)
{
    return mode == ImprovementMode::Cleanup ? SheetMeasure::PlacedAreaSmallestFirst
                                            : SheetMeasure::WasteHighestFirst;
}

void OrderForImprovement(ParallelOptimizer& optimizer, ImprovementMode mode)
{
    OrderSheetsForPass(optimizer.Job().RunState().Layouts().Layouts(), true, MeasureFor(mode),
        mode == ImprovementMode::Cleanup, optimizer);
}

// The same order, after a sheet worked on; `quiet` when its copies all
// stayed, so that no sheet's keys changed.
void ReorderForImprovement(ParallelOptimizer& optimizer, ImprovementMode mode, bool quiet, QuietOrder& order,
    RepeatingRegroup& regroup)
{
    auto& sheets = optimizer.Job().RunState().Layouts().Layouts();
    // After a quiet sheet the regrouping just worked out every sheet's
    // master and group by its place: the sheets need not be read for them.
    const RepeatingRegroup::ByPlace read = quiet ? regroup.ReadBy(sheets) : RepeatingRegroup::ByPlace {};
    const bool moved = order.Order(
        sheets, quiet, read.duplicates, read.groups,
        [&](QuietOrder::Sheets& sorted) {
            SortSheetsForPass(sorted, MeasureFor(mode), mode == ImprovementMode::Cleanup, optimizer);
        },
        read.held, read.duplicatesSerial);
    if (moved)
        regroup.GroupsMoved(sheets, order.Ordered());
}

} // namespace

// A copy never stands on two sheets: when the greedy re-lay fails, the old
// tree stays but without the moved copies.
void KeepStayedCopies(OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& stayed,
    const std::vector<const PartProxy*>& moved, ParallelOptimizer& optimizer)
{
    CLayoutSet& set = optimizer.Job().RunState().Layouts();
    TakeOutOfGroup(sheet, set, false);
    sheet.ResetStyleMap();
    std::unique_ptr<OptTopLevelLayout> fresh = sheet.EmptyCopy();
    if (PlaceAllInto(*fresh, stayed, optimizer)) {
        sheet.AssignFrom(*fresh);
    } else {
        for (const PartProxy* part : moved)
            sheet.TakeCopyOut(part);
        sheet.RebuildLists();
        sheet.Relay();
    }
    // Laid anew like a cleared sheet: its marks start over, so Local
    // Optimization takes it up again.
    sheet.SetTriedMark(nullptr);
    sheet.SetDoneMark(0);
}

void RunTargetedImprovement(ParallelOptimizer& optimizer, ImprovementMode mode)
{
    OptRunState& state = optimizer.Job().RunState();
    CLayoutSet& set = state.Layouts();
    auto& layouts = set.Layouts();
    const bool cleanup = mode == ImprovementMode::Cleanup;
    OrderForImprovement(optimizer, mode);

    bool anyMoved = false;
    bool cancelled = false;
    // After a sheet whose copies all stayed, the regrouping and the order
    // may only repeat what they made before.
    RepeatingRegroup regroup;
    // The sheets keep their links as their own, however the walk ends.
    struct LetGoAtEnd
    {
        RepeatingRegroup& regroup;
        CLayoutSet& set;
        ~LetGoAtEnd() { regroup.LetGo(set); }
    } letGo { regroup, set };
    QuietOrder order;
    KeptReads kept(state.FailureMemo());
    for (std::ptrdiff_t i = std::ptrdiff_t(layouts.size()) - 2; i >= 0 && !cancelled; --i) {
        if (i + 1 >= std::ptrdiff_t(layouts.size()))
            continue;
        OptTopLevelLayout* sheet = layouts[std::size_t(i)];
        if (sheet->IsDuplicate())
            continue;
        std::vector<const PartProxy*> parts = sheet->GetPlacedCopies();
        SortPartSequence(parts, state.GetPartOrderKind());
        const std::vector<char>* duplicates = order.DuplicatesOf(layouts);
        SheetOffers offers({ layouts.begin() + i + 1, layouts.end() }, std::size_t(i) + 1,
            duplicates ? duplicates->data() + i + 1 : nullptr, mode, optimizer, kept);

        std::vector<const PartProxy*> stayed;
        std::vector<const PartProxy*> moved;
        for (const PartProxy* part : parts) {
            if (!cancelled && cleanup && optimizer.IsCancelRequested())
                cancelled = true;
            const bool ok = !cancelled && offers.Offer(part);
            (ok ? moved : stayed).push_back(part);
            if (!cancelled && optimizer.IsCancelRequested())
                cancelled = true;
        }
        offers.Finish();
        if (!moved.empty()) {
            anyMoved = true;
            kept.Forget(*sheet);
            KeepStayedCopies(*sheet, stayed, moved, optimizer);
            if (cleanup) {
                sheet->Policy() = optimizer.Job().Policy().localOpt;
                sheet->Policy().SetStyleWord(StandardLayout);
                sheet->FileStyleLayout(StandardLayout, sheet);
            }
            cancelled = cancelled || optimizer.IsCancelRequested();
        }
        if (cancelled)
            break;
        const bool quiet = moved.empty();
        // The sheets whose copies changed: the one worked on and those that
        // took its copies; the regrouping puts their groups right alone.
        std::vector<OptTopLevelLayout*> changed;
        if (const std::vector<OptTopLevelLayout*>* takers = offers.Takers(); !quiet && takers != nullptr) {
            changed = *takers;
            changed.push_back(sheet);
        }
        const bool repeat = regroup.Repeats(set, quiet, changed.empty() ? nullptr : &changed);
        // The check mode works out the long way as well: the set grouped
        // anew in the order it was found, then partitioned and sorted anew.
        TryOCDMemo& memo = state.FailureMemo();
        RegroupChecked(layouts, memo, [&] { regroup.Group(set, repeat); });
        if (optimizer.IsCancelRequested())
            break;
        if (cleanup && !moved.empty() && !sheet->IsDuplicate() && !sheet->HasNoBlock()) {
            RunSpecialLocalSteps(*sheet, optimizer);
            if (optimizer.IsCancelRequested())
                break;
        }
        if (repeat)
            order.Forget();
        // Where the order moved the sheets, as far as it tells.
        const std::vector<std::uint32_t>* move = nullptr;
        OrderChecked(
            layouts, memo,
            [&] {
                regroup.Order(set, repeat, quiet, [&] {
                    ReorderForImprovement(optimizer, mode, quiet, order, regroup);
                    move = order.LastMove();
                });
            },
            [&](std::vector<OptTopLevelLayout*>& sorted) {
                OrderSheetsForPass(sorted, true, MeasureFor(mode), cleanup, optimizer);
            });
        kept.Moved(move);
        if (optimizer.IsCancelRequested())
            break;
    }
    if (!anyMoved)
        return;
    // Whole sheets only: an emptied sheet leaves the set, the counts follow.
    set.RemoveLayoutsWithoutBlock();
    GroupIdenticalSheets(set);
    state.MarkInventory();
    if (mode == ImprovementMode::Third && !optimizer.IsCancelRequested())
        RunLocalOptimization(optimizer);
}

namespace {

// One sheet whose copies are offered to the other sheets.
struct EliminationAttempt
{
    std::size_t index = 0;
    std::vector<const PartProxy*> parts;
    bool offCutOnly = false;
    // The other sheets' copies, with the offered copies placed when `all`.
    CLayoutSet trial { true };
    bool all = false;
    // The special local steps of the trial's sheets that took a copy; most
    // trials are thrown away before anything reads what they would make.
    DeferredStyleSteps steps;
};

// The attempt for the sheet at `index` of the ordered set, or null when the
// sheet is passed over; the set is only read.
std::unique_ptr<EliminationAttempt> PrepareElimination(const CLayoutSet& set, const FreeAreaTotal& free,
    const RoomOnSheets& room, std::size_t index, const ParallelOptimizer& optimizer)
{
    const std::vector<OptTopLevelLayout*>& layouts = set.Layouts();
    OptTopLevelLayout* sheet = layouts[index];
    if (sheet->IsDuplicate())
        return nullptr;
    if (free.OthersHoldLess(set, *sheet, sheet->PlacedArea()))
        return nullptr;
    std::vector<const PartProxy*> parts = sheet->GetPlacedCopies();
    SortPartSequence(parts, optimizer.Job().RunState().GetPartOrderKind());
    const ParStockComparer& comparer = *optimizer.Job().Policy().stockComparer;
    const bool offCutOnly = comparer.IsOffCutsFirst() && sheet->GetStockProxy()->GetInventory().offCut;
    // Placing copies only takes room: a part that no other sheet has the
    // area for now will find none later either, so the attempt would fail;
    // it is not made.
    if (!std::all_of(parts.begin(), parts.end(),
            [&](const PartProxy* part) { return room.SomeOtherLeavesRoomFor(*part, sheet, offCutOnly); }))
        return nullptr;
    auto attempt = std::make_unique<EliminationAttempt>();
    attempt->index = index;
    attempt->parts = std::move(parts);
    attempt->offCutOnly = offCutOnly;
    return attempt;
}

// The cancel question of one attempt of a round: besides the user's cancel,
// an attempt after one that placed every copy can no longer be chosen, so
// whatever it does is stopped at the next cancel point.
class AttemptCancel final : public IOptProgressDlg
{
public:
    AttemptCancel(const ParallelOptimizer& run, const std::atomic<std::size_t>& winner, std::size_t index)
        : m_run(run)
        , m_winner(winner)
        , m_index(index)
    { }
    bool IsCancelRequested() const override
    {
        return m_winner.load(std::memory_order_relaxed) < m_index || m_run.IsCancelRequested();
    }

private:
    const ParallelOptimizer& m_run;
    const std::atomic<std::size_t>& m_winner;
    std::size_t m_index;
};

// Offers every copy of the attempt's sheet to copies of the other sheets;
// the set itself is only read. `winner` holds the lowest index of an attempt
// of the round that placed every copy so far: an attempt after it cannot be
// chosen, so it stops.
// The trial holds light copies of the other sheets, which read the set's
// trees in place: most sheets of an attempt only take a tried mark, and the
// few that take a copy get a tree of their own as they change. Duplicates
// keep their links among the copies, as a whole copy of the set would.
void RunEliminationAttempt(EliminationAttempt& attempt, const CLayoutSet& set, ParallelOptimizer& optimizer,
    std::atomic<std::size_t>& winner, const CLayoutSet::MasterPlaces& masters, bool mayDefer)
{
    if (winner.load(std::memory_order_relaxed) < attempt.index)
        return;
    attempt.steps = DeferredStyleSteps(mayDefer);
    if (!set.LightCopyOthersInto(
            attempt.trial, attempt.index, masters, [&optimizer] { return optimizer.IsCancelRequested(); })) {
        attempt.all = false;
        return;
    }
    attempt.all = true;
    for (const PartProxy* part : attempt.parts) {
        if (winner.load(std::memory_order_relaxed) < attempt.index
            || !PlaceInAnyStyle(part, attempt.trial.Layouts(), attempt.offCutOnly, optimizer, attempt.trial,
                &attempt.steps)) {
            attempt.all = false;
            return;
        }
    }
    std::size_t current = winner.load(std::memory_order_relaxed);
    while (attempt.index < current && !winner.compare_exchange_weak(current, attempt.index))
        ;
}

// How many sheets per thread are read for attempts at a time.
constexpr std::size_t kEliminationReadAhead = 32;

} // namespace

bool RunEliminateLayouts(ParallelOptimizer& optimizer)
{
    OptRunState& state = optimizer.Job().RunState();
    CLayoutSet& set = state.Layouts();
    if (set.Size() < 2)
        return false;
    // The attempts of one round read the set and write only their own
    // copies, so as many run side by side as there are threads, each with a
    // scratch optimizer of its own (the rebuilds of a sheet set the run
    // state's part order for a while). An attempt moves copies between
    // sheets and never reads or counts the trackers, so the scratch holds
    // none. The first attempt in order that
    // places every copy wins, as one after the other would have it; the
    // later ones of its round are dropped.
    const std::size_t batch = static_cast<std::size_t>(ThreadsAllowed());
    const bool mayDefer = MayDeferStyleSteps(state);
    bool eliminated = false;
    bool attempted = false;
    bool restart = true;
    while (restart) {
        restart = false;
        auto& layouts = set.Layouts();
        OrderSheetsForPass(layouts, false, SheetMeasure::PlacedAreaSmallestFirst, true, optimizer);
        // The set's sheets stay as they are until an attempt wins.
        const FreeAreaTotal free(set);
        const RoomOnSheets room(layouts);
        std::size_t i = 0;
        // Attempts read off the set ahead of their round, in order.
        std::deque<std::unique_ptr<EliminationAttempt>> ready;
        while ((i + 1 < layouts.size() || !ready.empty()) && !restart) {
            if (optimizer.IsCancelRequested())
                break;
            std::vector<std::unique_ptr<EliminationAttempt>> round;
            // Which sheets are worth an attempt is read off the set for
            // many sheets at a time, side by side, and the round takes them
            // in order. Most sheets of a large set are passed over, and a
            // reading of as few sheets as a round takes would cost more in
            // handing out than in reading. The set stays as it is until an
            // attempt wins, so what is read ahead holds for the next rounds.
            while (round.size() < batch && (i + 1 < layouts.size() || !ready.empty())) {
                if (!ready.empty()) {
                    round.push_back(std::move(ready.front()));
                    ready.pop_front();
                    continue;
                }
                if (optimizer.IsCancelRequested())
                    break;
                const std::size_t end = std::min(layouts.size() - 1, i + kEliminationReadAhead * batch);
                std::vector<std::unique_ptr<EliminationAttempt>> chunk(end - i);
                tbb::parallel_for(std::size_t(i), end,
                    [&](std::size_t k) { chunk[k - i] = PrepareElimination(set, free, room, k, optimizer); });
                for (std::unique_ptr<EliminationAttempt>& attempt : chunk)
                    if (attempt)
                        ready.push_back(std::move(attempt));
                i = end;
            }
            if (optimizer.IsCancelRequested())
                break;
            std::atomic<std::size_t> winner { std::numeric_limits<std::size_t>::max() };
            const CLayoutSet::MasterPlaces masters = set.PlacesOfMasters();
            attempted = attempted || !round.empty();
            if (round.size() == 1) {
                RunEliminationAttempt(*round.front(), set, optimizer, winner, masters, mayDefer);
            } else if (round.size() > 1) {
                std::vector<std::unique_ptr<AttemptCancel>> cancels;
                std::vector<std::unique_ptr<ParallelOptimizer>> own;
                for (std::size_t k = 0; k < round.size(); ++k) {
                    cancels.push_back(std::make_unique<AttemptCancel>(optimizer, winner, round[k]->index));
                    own.push_back(std::make_unique<ParallelOptimizer>(
                        optimizer.Job().CloneKindOnly(), cancels.back().get()));
                }
                tbb::parallel_for(std::size_t(0), round.size(), [&](std::size_t k) {
                    RunEliminationAttempt(*round[k], set, *own[k], winner, masters, mayDefer);
                });
            }
            // A cancel leaves the set as it is: taking a winner in builds
            // style variants and copies every sheet's tree. The attempts'
            // copies of a large set take a while to free: the release
            // thread frees them.
            if (optimizer.IsCancelRequested()) {
                for (std::unique_ptr<EliminationAttempt>& attempt : round)
                    ReleaseLater(std::move(attempt));
                break;
            }
            for (std::unique_ptr<EliminationAttempt>& attempt : round) {
                if (!attempt->all)
                    continue; // the copies go with its trial set
                // The copies replace the whole set, with every style
                // variant made; the old sheets go with the trial set, so
                // the copies that still read their trees take copies of
                // their own first.
                attempt->steps.BuildAll(attempt->trial.Layouts(), optimizer);
                for (OptTopLevelLayout* sheet : attempt->trial.Layouts())
                    sheet->OwnTree();
                layouts.swap(attempt->trial.Layouts());
                GroupIdenticalSheets(set);
                eliminated = true;
                restart = true;
                break;
            }
        }
    }
    if (eliminated)
        state.MarkInventory();
    return attempted;
}

void RunImprovementDispatcher(ParallelOptimizer& optimizer, ImprovementMode mode, bool afterCleanup)
{
    CLayoutSet& set = optimizer.Job().RunState().Layouts();
    if (set.Size() < 2)
        return;
    const JobPolicy& policy = optimizer.Job().Policy();
    const bool unitArea = policy.stockComparer->GetUnitAreaFlag();
    if (mode == ImprovementMode::EliminateLayouts) {
        // Sheets that CLEANUP's refresh left and that no attempt since read
        // into a trial are as a refresh would leave them again: it walks
        // every tree of the set for nothing.
        if (!RunEliminateLayouts(optimizer) && afterCleanup)
            return;
    } else if (policy.localOpt.GetMode() == 1
        || (policy.layoutsComparer.IsStockSelectionPrimary() && unitArea)) {
        RunTargetedImprovement(optimizer, mode);
    } else {
        GatherIsolatedCopies(optimizer);
    }
    if (mode == ImprovementMode::Third)
        return;
    RefreshSheets(optimizer.Job().RunState().Layouts(), optimizer);
}

} // namespace optimization
