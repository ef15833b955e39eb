// The improvement dispatcher: the Third Pass, CLEANUP and ELIMINATE LAYOUTS.

#include "memory/TryOCDMemo.h"
#include "passes/ImprovementPass.h"
#include "passes/StyleVariants.h"
#include "support/MemoryMode.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace optimization::testing {
namespace {

class ImprovementPassTest : public ::testing::Test
{
protected:
    void SetUpRun(std::int32_t localMode, std::int32_t comparer = 0)
    {
        auto args = Args({ stock }, { big, half, small, ten }, Rules());
        args.localOptMode = localMode;
        args.stockComparerKind = comparer;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
    }

    CancelAfter dialog;
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50);
    std::shared_ptr<PartProxy> big = Part(1, 40, 90, 2);
    std::shared_ptr<PartProxy> half = Part(2, 24, 48, 4);
    std::shared_ptr<PartProxy> small = Part(3, 12, 12, 6);
    std::shared_ptr<PartProxy> ten = Part(4, 10, 10, 1);
    std::unique_ptr<ParallelOptimizer> optimizer;
};

// When the copies that stayed cannot be laid anew on an empty sheet (the
// greedy re-lay may fail where the old tree held them; here the list of
// stayed copies is more than a sheet holds), the sheet keeps its tree without
// the moved copy, rather than the whole old tree with the moved copy on two
// sheets.
TEST_F(ImprovementPassTest, StayedCopiesThatDoNotFitAnEmptySheetLoseOnlyTheMovedCopies)
{
    SetUpRun(1);
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), { half.get(), half.get(), small.get() });
    ASSERT_NE(sheet, nullptr);
    const std::vector<const PartProxy*> stayed = Copies(half, 5);
    KeepStayedCopies(*sheet, stayed, { small.get() }, *optimizer);
    std::vector<const PartProxy*> left;
    for (const PlacedPart* placed : sheet->GetPlacedParts())
        left.push_back(placed->GetPartProxy());
    EXPECT_EQ(left, Copies(half, 2));
    EXPECT_EQ(sheet->GetPlacedCopies().size(), 2u);
}

TEST_F(ImprovementPassTest, SingleSheetIsLeftAloneByEveryMode)
{
    for (ImprovementMode mode :
        { ImprovementMode::Third, ImprovementMode::Cleanup, ImprovementMode::EliminateLayouts }) {
        SCOPED_TRACE(int(mode));
        SetUpRun(1);
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
        const std::string before = Snapshot(*optimizer);
        RunImprovementDispatcher(*optimizer, mode);
        EXPECT_EQ(Snapshot(*optimizer), before);
    }
}

// Two half-empty sheets: the targeted improvement and the elimination end
// with one sheet holding every copy.
// +------+------+      +------+------+
// | half |      |  +   | half |      |   ->  one sheet with both halves
// +------+------+      +------+------+
TEST_F(ImprovementPassTest, EmptiesASheetIntoAnother)
{
    struct Case
    {
        const char* name;
        std::int32_t localMode;
        ImprovementMode mode;
    } cases[] = { { "third targeted", 1, ImprovementMode::Third },
        { "cleanup targeted", 1, ImprovementMode::Cleanup },
        { "eliminate", 0, ImprovementMode::EliminateLayouts } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpRun(c.localMode);
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
        RunImprovementDispatcher(*optimizer, c.mode);
        EXPECT_EQ(SetProblems(*optimizer), "");
        EXPECT_EQ(optimizer->Job().RunState().Layouts().Size(), 1u) << Snapshot(*optimizer);
    }
}

// A sheet that gave some copies away and kept others is laid anew, and the
// Local Optimization that ends the Third Pass takes it up again even though
// it had been dealt with before (its own part order becomes the run's when
// it is re-laid). Three halves leave room for a fourth:
// +----+----+      +----+----+
// |half|half|      |half|    |
// +----+----+  +   +----+----+  ->  the half moves, the small copy stays
// |half|    |      |smal|    |
// +----+----+      +----+----+
TEST_F(ImprovementPassTest, ThirdPassReopensASheetThatGaveCopiesAway)
{
    SetUpRun(1);
    OptTopLevelLayout* full = AddSheet(*optimizer, stock.get(), { half.get(), half.get(), half.get() });
    OptTopLevelLayout* giver = AddSheet(*optimizer, stock.get(), { half.get(), small.get() });
    ASSERT_TRUE(full && giver);
    full->SetDoneMark(1);
    giver->SetDoneMark(1);
    giver->SetPartOrderKind(3);
    ASSERT_EQ(optimizer->Job().RunState().GetPartOrderKind(), 0);
    RunImprovementDispatcher(*optimizer, ImprovementMode::Third);
    EXPECT_EQ(SetProblems(*optimizer), "");
    ASSERT_EQ(optimizer->Job().RunState().Layouts().Size(), 2u) << Snapshot(*optimizer);
    EXPECT_EQ(std::count(full->GetPlacedCopies().begin(), full->GetPlacedCopies().end(), half.get()), 4);
    EXPECT_EQ(giver->GetPlacedCopies(), std::vector<const PartProxy*> { small.get() });
    EXPECT_EQ(optimizer->Job().RunState().GetPartOrderKind(), 3);
}

TEST_F(ImprovementPassTest, EliminateSkipsASheetThatCannotFitInTheOthersFreeArea)
{
    SetUpRun(0);
    OptTopLevelLayout* a = AddSheet(*optimizer, stock.get(), { big.get() });
    OptTopLevelLayout* b = AddSheet(*optimizer, stock.get(), { big.get() });
    ASSERT_TRUE(a && b);
    const std::string before = Snapshot(*optimizer);
    RunImprovementDispatcher(*optimizer, ImprovementMode::EliminateLayouts);
    EXPECT_EQ(Snapshot(*optimizer), before);
    // No placement was even tried: a failed try would mark the sheets.
    EXPECT_EQ(a->GetTriedMark(), nullptr);
    EXPECT_EQ(b->GetTriedMark(), nullptr);
}

// The finishing refresh after CLEANUP and ELIMINATE LAYOUTS: a sheet that
// changed keeps no layout style that still shows its old parts (the program
// would offer it as the same sheet in another style). So does ELIMINATE
// LAYOUTS without CLEANUP before it, where it empties no sheet (a full sheet
// beside this one).
TEST_F(ImprovementPassTest, FinishingRefreshDropsStylesOfOldParts)
{
    for (bool byEliminate : { false, true }) {
        SCOPED_TRACE(byEliminate ? "eliminate" : "refresh");
        SetUpRun(1);
        OptTopLevelLayout* sheet
            = AddSheet(*optimizer, stock.get(), { half.get(), small.get(), small.get() });
        ASSERT_TRUE(sheet);
        if (byEliminate) {
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { big.get() }));
        }
        RunSpecialLocalSteps(*sheet, *optimizer);
        ASSERT_TRUE(sheet->TakeCopyOut(small.get()));
        sheet->RebuildLists();
        sheet->Relay();
        auto stale = [&] {
            int n = 0;
            for (const auto& [style, variant] : *sheet->GetStyleMap())
                n += variant && !variant->SamePartsAs(*sheet);
            return n;
        };
        ASSERT_GT(stale(), 0);
        if (byEliminate)
            RunImprovementDispatcher(*optimizer, ImprovementMode::EliminateLayouts);
        else
            RefreshSheets(optimizer->Job().RunState().Layouts(), *optimizer);
        EXPECT_EQ(stale(), 0);
        EXPECT_EQ(sheet->GetPlacedParts().size(), 2u);
    }
}

// A cancel stops the finishing refresh where it stands: a large set's
// refresh walks every sheet, and a cancelled run reads none of them, so the
// passes that end with it answer a cancel without it. Each sheet here keeps
// variants of its old parts until a refresh drops them.
TEST_F(ImprovementPassTest, ACancelStopsTheFinishingRefresh)
{
    struct Case
    {
        const char* name;
        std::function<void(ParallelOptimizer&)> run;
        long armed; // questions answered "go on"
        int refreshed; // sheets the refresh reaches
    };
    const auto refresh = [](ParallelOptimizer& o) { RefreshSheets(o.Job().RunState().Layouts(), o); };
    const Case cases[] = { { "the refresh, uncancelled", refresh, 100, 4 },
        { "the refresh, cancelled", refresh, 0, 0 },
        { "the special pass, cancelled", RunSpecialLocalPass, 0, 0 },
        { "CLEANUP, cancelled",
            [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::Cleanup); }, 0, 0 },
        { "ELIMINATE LAYOUTS, cancelled",
            [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::EliminateLayouts); }, 0,
            0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpRun(1);
        // Four sheets of different copies (none a duplicate of another),
        // each then without its last copy.
        const std::vector<std::vector<const PartProxy*>> copies
            = { { half.get(), small.get() }, { half.get(), small.get(), small.get() },
                  { half.get(), small.get(), small.get(), small.get() }, { half.get(), ten.get() } };
        std::vector<OptTopLevelLayout*> sheets;
        for (const auto& list : copies) {
            sheets.push_back(AddSheet(*optimizer, stock.get(), list));
            ASSERT_TRUE(sheets.back());
        }
        const auto stale = [](const OptTopLevelLayout& sheet) {
            int n = 0;
            for (const auto& [style, variant] : *sheet.GetStyleMap())
                n += variant && !variant->SamePartsAs(sheet);
            return n;
        };
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            RunSpecialLocalSteps(*sheets[i], *optimizer);
            ASSERT_TRUE(sheets[i]->TakeCopyOut(copies[i].back()));
            sheets[i]->RebuildLists();
            sheets[i]->Relay();
            ASSERT_GT(stale(*sheets[i]), 0) << i;
        }
        dialog.Arm(c.armed);
        c.run(*optimizer);
        dialog.Arm(std::numeric_limits<long>::max());
        EXPECT_EQ(std::count_if(sheets.begin(), sheets.end(),
                      [&](const OptTopLevelLayout* sheet) { return stale(*sheet) == 0; }),
            c.refreshed);
    }
}

// What the finishing refresh rebuilds of each sheet, besides what Snapshot
// shows: the list of copies in its order, the regions with what was last
// evaluated in them, the style variants kept and the tree.
std::string RefreshedState(const ParallelOptimizer& optimizer)
{
    std::string text = Snapshot(optimizer);
    for (const OptTopLevelLayout* sheet : optimizer.Job().RunState().Layouts().Layouts()) {
        text += "copies:";
        for (const PartProxy* part : sheet->GetPlacedCopies())
            text += " " + std::to_string(part->GetDescriptor().partNumber);
        text += "\nregions:";
        for (const CFreeRectangle& r : sheet->GetRegions())
            text += " " + std::to_string(r.x) + "," + std::to_string(r.y) + ","
                + std::to_string(r.width.ToEncodedInt()) + "x" + std::to_string(r.length.ToEncodedInt()) + "/"
                + std::to_string(int(r.side)) + "/" + std::to_string(r.excluded) + "/"
                + std::to_string(r.value) + "/" + std::to_string(r.flags) + "/"
                + std::to_string(r.stripEvaluated);
        int variants = 0;
        for (const auto& [style, variant] : *sheet->GetStyleMap())
            variants += variant != nullptr;
        const MemoKey tree = TreeHash(*sheet);
        text += "\nvariants " + std::to_string(variants) + " tree " + std::to_string(tree.a) + ":"
            + std::to_string(tree.b) + "\n";
    }
    return text;
}

// After CLEANUP, whose refresh ends it, ELIMINATE LAYOUTS leaves the sheets
// as a refresh of its own would, whether it skips that refresh (no attempt
// was made: two full sheets) or not (an attempt empties a sheet). Without
// CLEANUP before it, it refreshes (FinishingRefreshDropsStylesOfOldParts).
TEST_F(ImprovementPassTest, EliminateAfterCleanupLeavesTheSheetsAsARefreshWould)
{
    const struct
    {
        const char* name;
        std::vector<std::vector<const PartProxy*>> sheets;
    } cases[] = { { "no attempt", { { big.get() }, { big.get() } } },
        { "an attempt", { { half.get(), small.get() }, { half.get(), small.get() } } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string states[2];
        for (bool afterCleanup : { false, true }) {
            SetUpRun(1);
            for (const auto& copies : c.sheets)
                ASSERT_TRUE(AddSheet(*optimizer, stock.get(), copies));
            RunImprovementDispatcher(*optimizer, ImprovementMode::Cleanup);
            RunImprovementDispatcher(*optimizer, ImprovementMode::EliminateLayouts, afterCleanup);
            EXPECT_EQ(SetProblems(*optimizer), "");
            states[afterCleanup] = RefreshedState(*optimizer);
        }
        EXPECT_EQ(states[true], states[false]);
    }
}

// A sheet the Third Pass offers a part to, whose regions all lie too narrow
// or too short for it and whose rebuild with it the memory knows to fail, is
// refused without a search: a second pass over the same sheets answers the
// offer so (unless the memory is off, or checked, which searches all the
// same), probes as often as the first and leaves the sheets as it did.
// +--------+---+         +--------+---+
// |  half  |sm |         |        |   |
// +--------+---+   ->    |  big   |   |  the small copy is offered; no
// |  half  |sm |         |        |   |  region of the big sheet holds it
// +--------+---+         +--------+---+
TEST_F(ImprovementPassTest, ThirdPassRefusesAKnownFailureUnsearched)
{
    const struct
    {
        MemoryMode::Mode memory;
        std::uint64_t unsearched; // in the second round
    } cases[] = { { MemoryMode::On, 1 }, { MemoryMode::Off, 0 }, { MemoryMode::Check, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.memory));
        const MemoryMode mode(c.memory);
        SetUpRun(1);
        OptTopLevelLayout* giver
            = AddSheet(*optimizer, stock.get(), { half.get(), half.get(), small.get(), small.get() });
        OptTopLevelLayout* full = AddSheet(*optimizer, stock.get(), { big.get() });
        ASSERT_TRUE(giver && full);
        const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
        const std::string before = Snapshot(*optimizer);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            giver->SetTriedMark(nullptr);
            full->SetTriedMark(nullptr);
            RunImprovementDispatcher(*optimizer, ImprovementMode::Third);
            EXPECT_EQ(Snapshot(*optimizer), before);
            EXPECT_EQ(full->GetTriedMark(), small.get());
            EXPECT_EQ(memo.Counted(MemoCount::ForcedProbes), round + 1u);
            EXPECT_EQ(memo.Counted(MemoCount::RefusedUnsearched), round == 0 ? 0u : c.unsearched);
        }
    }
}

// A sheet that took a copy is read anew where the next sheet worked on
// lists it, and its refusal is still found with its reads. The long copy
// goes to the taker's strip (the other copy of the giver is too wide for
// it); then the wide copy, with the area left on the taker but too wide for
// what is left of its strip, is turned away by it and goes to the giver.
// The same in every mode of the memory.
//   wide             giver            taker
// +--------+       +-----+--+       +--------+--+
// |  wide  |       |stays|lo|       |  tall  |  |  long -> taker's strip,
// +--------+       +-----+ng|       |        |  |  wide -> giver
// |        |       |     +--+       |        |  |
// +--------+       +--------+       +--------+--+
TEST_F(ImprovementPassTest, ThirdPassFindsTheRefusalOfASheetReadAnewAfterItTookACopy)
{
    const auto wide = Part(5, 30, 19, 1);
    const auto tall = Part(6, 30, 96, 1);
    const auto longOne = Part(7, 12, 80, 1);
    const auto stays = Part(8, 24, 30, 1);
    std::string first;
    for (MemoryMode::Mode memory : { MemoryMode::On, MemoryMode::Off, MemoryMode::Check }) {
        SCOPED_TRACE(int(memory));
        const MemoryMode mode(memory);
        auto args = Args({ stock }, { big, half, small, ten, wide, tall, longOne, stays }, Rules());
        args.localOptMode = 1;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { wide.get() }));
        OptTopLevelLayout* giver = AddSheet(*optimizer, stock.get(), { stays.get(), longOne.get() });
        OptTopLevelLayout* taker = AddSheet(*optimizer, stock.get(), { tall.get() });
        ASSERT_TRUE(giver && taker);
        RunImprovementDispatcher(*optimizer, ImprovementMode::Third);
        EXPECT_EQ(SetProblems(*optimizer), "");
        const auto holds = [](const OptTopLevelLayout* sheet, const PartProxy* part) {
            const std::vector<const PartProxy*>& copies = sheet->GetPlacedCopies();
            return std::find(copies.begin(), copies.end(), part) != copies.end();
        };
        ASSERT_EQ(optimizer->Job().RunState().Layouts().Size(), 2u) << Snapshot(*optimizer);
        EXPECT_TRUE(holds(taker, tall.get()) && holds(taker, longOne.get())) << Snapshot(*optimizer);
        EXPECT_TRUE(holds(giver, stays.get()) && holds(giver, wide.get())) << Snapshot(*optimizer);
        if (first.empty())
            first = Snapshot(*optimizer);
        EXPECT_EQ(Snapshot(*optimizer), first);
    }
}

// CLEANUP offers two copies to a sheet that has the area for each but no
// room: what is read of the sheet's variants before the memory is asked is
// read once, not once for each copy.
TEST_F(ImprovementPassTest, CleanupReadsASheetsVariantsOnceForManyCopies)
{
    const MemoryMode mode(MemoryMode::On);
    SetUpRun(1);
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), half.get(), small.get(), ten.get() }));
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { big.get() }));
    const std::string before = Snapshot(*optimizer);
    RunImprovementDispatcher(*optimizer, ImprovementMode::Cleanup);
    EXPECT_EQ(Snapshot(*optimizer), before);
    const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
    EXPECT_GE(memo.Counted(MemoCount::StyleProbes), 2u);
    EXPECT_EQ(memo.Counted(MemoCount::StylesRead), 1u);
}

// Three lines alike (the same size and copies, other numbers) are offered
// in turn to a sheet that has the area for each but no room: the first is
// searched, the memory turns the second away, and the third is turned away
// by what was kept of that answer with the sheet, with no key worked out.
// The Third Pass keeps the refusal as the memory answers the second, so its
// offer of the third no longer reads the sheet, which left the likeness's
// list of sheets that may still take it (the counting asks it all the same,
// and counts it as passed over so); CLEANUP keeps it from its placement's
// answer, which the third reads.
// Neither with the memory off nor in its check mode is anything kept; the
// sheets stay as they were in every case.
// +--------+---+         +--------+---+
// |  half  |sm |         |        |   |
// +--------+---+   ->    |  big   |   |
// |  half  |sm |         |        |   |
// +--------+---+         +--------+---+
TEST_F(ImprovementPassTest, PartsAlikeAreTurnedAwayByWhatIsKeptWithTheSheet)
{
    const auto alike = Part(5, 12, 12, 6);
    const auto alsoAlike = Part(6, 12, 12, 6);
    const struct
    {
        ImprovementMode pass;
        MemoryMode::Mode memory;
        std::uint64_t kept;
        std::uint64_t listed;
    } cases[] = { { ImprovementMode::Third, MemoryMode::On, 1, 1 },
        { ImprovementMode::Third, MemoryMode::Off, 0, 0 }, { ImprovementMode::Third, MemoryMode::Check, 0, 0 },
        { ImprovementMode::Cleanup, MemoryMode::On, 1, 0 }, { ImprovementMode::Cleanup, MemoryMode::Off, 0, 0 },
        { ImprovementMode::Cleanup, MemoryMode::Check, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pass " << int(c.pass) << ", memory " << int(c.memory));
        const MemoryMode mode(c.memory);
        auto args = Args({ stock }, { big, half, small, ten, alike, alsoAlike }, Rules());
        args.localOptMode = 1;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        ASSERT_TRUE(AddSheet(
            *optimizer, stock.get(), { half.get(), half.get(), small.get(), alike.get(), alsoAlike.get() }));
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { big.get() }));
        const std::string before = Snapshot(*optimizer);
        RunImprovementDispatcher(*optimizer, c.pass);
        EXPECT_EQ(Snapshot(*optimizer), before);
        const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
        EXPECT_EQ(memo.Counted(MemoCount::KeptRefusals), c.kept);
        EXPECT_EQ(memo.Counted(MemoCount::PassedByLists), c.listed);
    }
}

// The copies of one line, each on a sheet of its own with a filler that
// makes the sheets differ, are offered in turn to a full sheet that has the
// area for each but no room: the first copy is searched, the memory turns
// the second away, the third is turned away by what was kept with the
// sheet, and the fourth passes the sheet over unread, the sheet having left
// the list of sheets that may still take the line. So it is whether the
// line's part ties in the part order only with parts alike it or also with
// a part unalike it (the same size, another count of copies), whose ties
// before it on a sheet its number decides. The full sheet keeps its copy.
//   givers (each moves its copy on)        full
// +------+  +------+  +------+  +------+  +------+-+
// | X f1 |  | X f2 |  | X f3 |  | X f4 |  | big  | |
// +------+  +------+  +------+  +------+  +------+-+
TEST_F(ImprovementPassTest, CleanupPassesOverASheetThatRefusedALineUnread)
{
    const MemoryMode mode(MemoryMode::On);
    const auto line = Part(5, 20, 30, 6);
    const auto tie = Part(6, 20, 30, 1);
    std::vector<std::shared_ptr<PartProxy>> fillers;
    for (int k = 0; k < 6; ++k)
        fillers.push_back(Part(7 + k, 10, 10 + k, 1));
    for (bool tied : { false, true }) {
        SCOPED_TRACE(tied ? "with an unalike tie" : "with ties alike only");
        std::vector<std::shared_ptr<PartProxy>> parts { big, line };
        parts.insert(parts.end(), fillers.begin(), fillers.end());
        if (tied)
            parts.push_back(tie);
        auto args = Args({ stock }, parts, Rules());
        args.localOptMode = 1;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        for (const auto& filler : fillers)
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { line.get(), filler.get() }));
        OptTopLevelLayout* full = AddSheet(*optimizer, stock.get(), { big.get() });
        ASSERT_TRUE(full);
        RunImprovementDispatcher(*optimizer, ImprovementMode::Cleanup);
        EXPECT_EQ(SetProblems(*optimizer), "");
        EXPECT_EQ(full->GetPlacedCopies(), std::vector<const PartProxy*> { big.get() }) << Snapshot(*optimizer);
        const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
        EXPECT_GE(memo.Counted(MemoCount::KeptRefusals), 1u) << Snapshot(*optimizer);
        EXPECT_GE(memo.Counted(MemoCount::PassedByLists), 1u) << Snapshot(*optimizer);
    }
}

// CLEANUP keeps what it read of a sheet's variants while no copy moves onto
// or off it; a regrouping that joins the sheet to an identical one has it
// share that sheet's map, and then it is read anew from the shared map, not
// from the one it had. Here the joiner's own map holds only a variant of
// copies it no longer has, so it first offers no variant and turns the
// leader's halves away; once grouped, the small copy offered next goes to it,
// the first of the two by waste (ties in the order of the set).
//   giver          leader          joiner
// +--------+     +----+----+     +----+----+
// | small  |     |half|half|     |half|half|   the small copy -> joiner
// |        |     |    |    |     |    |    |
// +--------+     +----+----+     +----+----+
TEST_F(ImprovementPassTest, CleanupReadsAKeptSheetAnewFromTheMapItComesToShare)
{
    SetUpRun(1, 2); // by cost of the placed area: the duplicate sorts among the others
    OptTopLevelLayout* giver = AddSheet(*optimizer, stock.get(), { small.get() });
    OptTopLevelLayout* leader = AddSheet(*optimizer, stock.get(), { half.get(), half.get() });
    OptTopLevelLayout* joiner = AddSheet(*optimizer, stock.get(), { half.get(), half.get() });
    ASSERT_TRUE(giver && leader && joiner);
    auto old = NewSheet(*optimizer, stock.get());
    ASSERT_TRUE(PlaceAllInto(*old, { ten.get() }, *optimizer));
    joiner->FileStyleLayout(StandardLayout, old.get());
    RunImprovementDispatcher(*optimizer, ImprovementMode::Cleanup);
    EXPECT_EQ(SetProblems(*optimizer), "");
    const auto holds = [&](const OptTopLevelLayout* sheet) {
        const std::vector<const PartProxy*>& copies = sheet->GetPlacedCopies();
        return std::count(copies.begin(), copies.end(), small.get());
    };
    EXPECT_EQ(holds(joiner), 1) << Snapshot(*optimizer);
    EXPECT_EQ(holds(leader), 0);
}

// A sheet that takes a copy in CLEANUP is read anew before the next copy is
// offered: here the strip beside the big copy takes the narrow copy, and the
// area left then is too little for the square one, which the sheet's room
// turns away without a probe (the room read before the narrow copy came
// would hand the sheet on). The probes are those of the narrow copy alone.
//   giver          taker
// +--------+     +------+-+
// | narrow |     |      |n|  the narrow copy -> the strip
// | square |     | big  |a|  the square one: no area left
// +--------+     +------+-+
TEST_F(ImprovementPassTest, CleanupReadsASheetAnewOnceItTookACopy)
{
    const MemoryMode mode(MemoryMode::On);
    const auto narrow = Part(5, 7, 80, 1);
    const auto square = Part(6, 20, 25, 1);
    std::uint64_t probes[2] = {};
    for (bool withSquare : { false, true }) {
        SCOPED_TRACE(withSquare ? "with the square copy" : "the narrow copy alone");
        auto args = Args({ stock }, { big, narrow, square }, Rules());
        args.localOptMode = 1;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        std::vector<const PartProxy*> given { narrow.get() };
        if (withSquare)
            given.push_back(square.get());
        OptTopLevelLayout* giver = AddSheet(*optimizer, stock.get(), given);
        OptTopLevelLayout* taker = AddSheet(*optimizer, stock.get(), { big.get() });
        ASSERT_TRUE(giver && taker);
        RunImprovementDispatcher(*optimizer, ImprovementMode::Cleanup);
        EXPECT_EQ(SetProblems(*optimizer), "");
        const std::vector<const PartProxy*>& copies = taker->GetPlacedCopies();
        ASSERT_EQ(std::count(copies.begin(), copies.end(), narrow.get()), 1) << Snapshot(*optimizer);
        EXPECT_EQ(std::count(copies.begin(), copies.end(), square.get()), 0);
        probes[withSquare] = optimizer->Job().RunState().FailureMemo().Counted(MemoCount::StyleProbes);
    }
    EXPECT_EQ(probes[1], probes[0]);
}

TEST_F(ImprovementPassTest, CancelLeavesEveryModeConsistent)
{
    for (ImprovementMode mode :
        { ImprovementMode::Third, ImprovementMode::Cleanup, ImprovementMode::EliminateLayouts }) {
        for (long queries : { 0L, 1L, 2L, 3L, 5L, 8L, 13L }) {
            SCOPED_TRACE(std::to_string(int(mode)) + " after " + std::to_string(queries));
            SetUpRun(1);
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get(), small.get() }));
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
            dialog.Arm(queries);
            RunImprovementDispatcher(*optimizer, mode);
            EXPECT_EQ(SetProblems(*optimizer), "");
            dialog.Arm(std::numeric_limits<long>::max());
        }
    }
}

} // namespace
} // namespace optimization::testing
