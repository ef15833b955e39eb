// Copies still unplaced once the passes that rebuild, free and open sheets
// are done: they are offered the room those passes left, so that no copy is
// reported short of inventory while a sheet has a free region that holds it.

#include "geometry/RegionFit.h"
#include "passes/StyleVariants.h"
#include "state/LayoutGrouping.h"
#include "state/RunPasses.h"
#include "support/CancelWork.h"
#include "support/MemoryMode.h"
#include "support/PassFixture.h"

#include <nestcore/SkipReason.h>

#include <gtest/gtest.h>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <array>
#include <tuple>

namespace optimization::testing {
namespace {

struct ShortStockCase
{
    const char* name;
    std::array<double, 4> stock; // width, length, cost, end trim
    std::uint32_t sheets;
    std::vector<std::shared_ptr<PartProxy>> parts;
    std::uint64_t atLeastPlaced; // what another policy places on as many sheets
};

// Limited stock, "Can Buy More" off, and more copies than it holds, under
// the policy of a new project (local optimization with its option). Before,
// the first placed 25 copies on its five sheets (45 with local mode 0) and
// left strips of 43.2 x 1.96 beside free room; the second placed 103 (135
// with the option off).
std::vector<ShortStockCase> ShortStockCases()
{
    const double k = 0.125;
    return {
        { "Strips", { 48, 120, 55.74, 0.5 }, 5,
            { Part(1, 33.522, 26.818, 23, OrientationFree, k), Part(2, 82.525, 12.196, 7, OrientationFree, k),
                Part(3, 43.226, 1.955, 32, OrientationFree, k),
                Part(4, 10.255, 18.723, 17, OrientationFree, k) },
            45 },
        { "OneStock", { 48, 120, 23.78, 0.5 }, 10,
            { Part(7, 28.88, 13.7, 80, OrientationFree, k), Part(3, 73, 1.5, 12, OrientationTurnedOnly, k),
                Part(8, 72.37, 1.15, 28, OrientationFree, k), Part(1, 19.5, 36.375, 10, OrientationFree, k),
                Part(5, 60.01, 17.74, 5, OrientationFree, k), Part(2, 43.125, 17.5, 3, OrientationFree, k) },
            127 },
    };
}

OptFactoryArgs CaseArgs(const ShortStockCase& c, IOptProgressDlg* dialog = nullptr)
{
    const CuttingRules rules = Rules(0.125, 0.0, FirstCutWithGrain);
    const auto& s = c.stock;
    auto args = Args({ Stock(s[0], s[1], s[2], Limited(c.sheets), rules, 0.0, s[3]) }, c.parts, rules);
    args.localOptMode = 1;
    args.modeOption = true;
    args.progressDlg = dialog;
    return args;
}

// Parts with copies unplaced that a free region of a sheet holds, in any
// style the first-cut rule admits, as the program reads the sheet (its style
// layouts); the regions the option leaves out of its searches count too.
std::string RoomLeftProblems(const ParallelOptimizer& optimizer)
{
    std::string problems;
    const OptRunState& state = optimizer.Job().RunState();
    for (const auto& tracker : state.PartSequence()) {
        if (!tracker->IsAnyCopyUnplaced())
            continue;
        const PartProxy& part = *tracker->GetPartProxy();
        for (const OptTopLevelLayout* sheet : state.Layouts().Layouts()) {
            const FirstCutSpecification firstCut
                = sheet->GetStockProxy()->GetRules().GetFirstCutSpecification();
            bool holds = false;
            for (GeometryStyle style :
                { StandardLayout, PreferRipCuts, PreferCrossCuts, MaxSideOffCut, MaxBottomOffCut }) {
                if (holds || !IsStyleAdmitted(style, firstCut))
                    continue;
                std::unique_ptr<ITopLevelLayout> copy(sheet->GetStyleLayout(style));
                auto* variant = dynamic_cast<OptTopLevelLayout*>(copy.get());
                if (!variant || !variant->SamePartsAs(*sheet))
                    continue;
                for (CFreeRectangle region : variant->GetRegions())
                    holds = holds || FitPart(region, part);
            }
            if (holds) {
                problems += "part " + std::to_string(part.GetDescriptor().partNumber) + ": "
                    + std::to_string(tracker->GetUnplacedCopiesCount()) + " copies unplaced beside room\n";
                break;
            }
        }
    }
    return problems;
}

std::uint64_t Placed(const ParallelOptimizer& optimizer)
{
    std::uint64_t placed = 0;
    for (const auto& [part, tracker] : optimizer.GetPartUsage())
        placed += tracker->GetPlacedCopiesCount();
    return placed;
}

TEST(LastRetryRun, NoCopyLeftBesideRoomThatHoldsIt)
{
    for (const ShortStockCase& c : ShortStockCases()) {
        SCOPED_TRACE(c.name);
        std::string first;
        for (std::size_t threads : { std::size_t(1), std::size_t(4) }) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
            auto optimizer = Make(CaseArgs(c));
            ASSERT_TRUE(optimizer->Run());
            EXPECT_EQ(SetProblems(*optimizer), "");
            EXPECT_EQ(RoomLeftProblems(*optimizer), "");
            EXPECT_GE(Placed(*optimizer), c.atLeastPlaced);
            if (first.empty())
                first = Snapshot(*optimizer);
            else
                EXPECT_EQ(Snapshot(*optimizer), first);
        }
    }
}

// The run up to the last retry, as Run takes it.
void RunUpToLastRetry(ParallelOptimizer& optimizer)
{
    ASSERT_FALSE(optimizer.PreCheck());
    RunFirstPass(optimizer);
    OptRunState& state = optimizer.Job().RunState();
    // As the run marks the copies the First Pass left over.
    for (const auto& tracker : state.PartSequence())
        tracker->SetAnyUnplacedViableCopiesSkipped(SkipNotEnoughInventory);
    RunGlobalIsoDimPass(optimizer);
    RunSecondPass(optimizer);
    GroupIdenticalSheets(state.Layouts());
    for (OptTopLevelLayout* sheet : state.Layouts().Layouts())
        sheet->SetPartOrderKind(state.GetPartOrderKind());
    RunLocalOptimization(optimizer);
    RunImprovementDispatcher(optimizer, ImprovementMode::Third);
    RunSpecialLocalPass(optimizer);
    RunRetrySkippedParts(optimizer);
    RunImprovementDispatcher(optimizer, ImprovementMode::Cleanup);
    RunImprovementDispatcher(optimizer, ImprovementMode::EliminateLayouts);
    RunLeftoverCopiesPass(optimizer);
}

// A cancel at any query of the pass is answered at once and leaves whole
// sheets with the copies on them counted.
TEST(LastRetry, AnyCancelIsAnsweredAndLeavesAConsistentSet)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const ShortStockCase c = ShortStockCases().front();
    long total = 0;
    std::uint64_t placedBefore = 0;
    {
        CancelAfter counter;
        auto optimizer = Make(CaseArgs(c, &counter));
        RunUpToLastRetry(*optimizer);
        placedBefore = Placed(*optimizer);
        const long before = counter.Queries();
        RunLastRetry(*optimizer);
        total = counter.Queries() - before;
        ASSERT_GT(Placed(*optimizer), placedBefore) << "the case must leave copies for the pass";
    }
    ASSERT_GT(total, 2);
    for (long queries = 0; queries < total; ++queries) {
        SCOPED_TRACE("cancel after " + std::to_string(queries));
        CancelAfter dialog;
        auto optimizer = Make(CaseArgs(c, &dialog));
        RunUpToLastRetry(*optimizer);
        const long before = dialog.Queries();
        dialog.Arm(queries);
        RunLastRetry(*optimizer);
        // Once answered "cancelled", the pass asks again only on its way
        // out: the sheets being tried at that moment end their style, and
        // the callers return.
        EXPECT_LE(dialog.Queries() - before, queries + 20);
        EXPECT_EQ(SetProblems(*optimizer), "");
        EXPECT_GE(Placed(*optimizer), placedBefore);
    }
}

// Random targets of one limited stock ("Can Buy More" off) under several
// policies, transcribed: the first two left a copy that a further round of
// the last retry places when the retry stopped after one round; the others
// left copies beside free regions that hold them when the retry did not
// offer them every free region.
struct RetryTarget
{
    const char* name;
    std::int32_t comparer;
    std::int32_t localMode;
    bool option;
    double kerf;
    FirstCutSpecification firstCut;
    bool grain;
    std::array<double, 4> stock; // width, length, cost, end trim
    std::uint32_t sheets;
    std::vector<std::tuple<std::int32_t, double, double, std::uint32_t, std::int32_t>> parts;
};

std::vector<RetryTarget> RetryTargets()
{
    return {
        // A copy that one round leaves finds room on a sheet that took a
        // copy of a later part in that round.
        { "FourteenPartsWithGrainRule", 2, 1, true, 0.125, FirstCutWithGrain, false, { 30, 60, 77.16, 0.5 },
            6,
            { { 1, 16.153, 9.999, 7, OrientationFree }, { 2, 3.756, 36.64, 1, OrientationFree },
                { 3, 17.14, 21.884, 5, OrientationFree }, { 4, 3.124, 9.929, 8, OrientationFree },
                { 5, 18.645, 14.513, 4, OrientationFree }, { 6, 27.716, 21.945, 3, OrientationFree },
                { 7, 12.853, 21.409, 1, OrientationFree }, { 8, 23.139, 19.357, 2, OrientationFree },
                { 9, 8.46, 29.656, 3, OrientationFree }, { 10, 1.106, 45.129, 6, OrientationFree },
                { 11, 16.694, 42.986, 6, OrientationFree }, { 12, 20.751, 45.961, 1, OrientationFree },
                { 13, 15.147, 35.984, 1, OrientationFree }, { 14, 1.051, 3.172, 10, OrientationFree } } },
        { "StripsUnderGrainLocalMode0", 2, 0, false, 0.118, FirstCutNone, true, { 60, 120, 45.81, 0 }, 13,
            { { 1, 6.538, 20.708, 3, OrientationTurnedOnly }, { 2, 4.085, 31.556, 22, OrientationFree },
                { 3, 37.558, 24.028, 14, OrientationTurnedOnly },
                { 4, 74.021, 34.591, 30, OrientationAsGiven }, { 5, 25.491, 47.672, 21, OrientationAsGiven },
                { 6, 32.547, 96.218, 10, OrientationFree }, { 7, 16.473, 43.968, 18, OrientationFree },
                { 8, 19.551, 31.311, 1, OrientationFree }, { 9, 10.39, 79.902, 27, OrientationFree },
                { 10, 4.057, 68.542, 8, OrientationFree } } },
        // A copy that no style takes in the search of the first retry, but a
        // free region holds (one the option leaves out of its searches).
        { "OneSmallSheet", 2, 1, true, 0.0625, FirstCutNone, false, { 30, 60, 48.5, 0.25 }, 1,
            { { 1, 9.803, 1.634, 9, OrientationFree }, { 2, 13.403, 23.842, 1, OrientationFree },
                { 3, 10.849, 10.3, 23, OrientationFree }, { 4, 9.426, 7.937, 20, OrientationFree },
                { 5, 5.851, 7.978, 34, OrientationFree } } },
        { "ThreePartsWithGrainRule", 0, 1, true, 0.118, FirstCutWithGrain, true, { 48, 96, 88.92, 0.25 }, 7,
            { { 1, 13.946, 35.908, 5, OrientationFree }, { 2, 20.048, 35.989, 23, OrientationAsGiven },
                { 3, 53.408, 18.63, 28, OrientationFree } } },
        { "LongPanelsAcrossGrain", 2, 1, true, 0.0625, FirstCutAcrossGrain, true, { 60, 120, 25.36, 0.5 }, 2,
            { { 1, 81.535, 18.242, 22, OrientationFree }, { 2, 2.155, 29.697, 19, OrientationAsGiven },
                { 3, 55.309, 14.67, 12, OrientationFree }, { 4, 7.823, 17.548, 19, OrientationFree },
                { 5, 39.968, 25.893, 4, OrientationAsGiven } } },
        { "PanelsAndStripsAcrossGrain", 1, 1, true, 0.1875, FirstCutAcrossGrain, false,
            { 49, 97, 60.43, 0.5 }, 8,
            { { 1, 16.724, 45.177, 15, OrientationFree }, { 2, 21.829, 10.759, 18, OrientationFree },
                { 3, 8.361, 17.637, 12, OrientationFree }, { 4, 2.837, 34.705, 8, OrientationFree },
                { 5, 69.432, 16.268, 3, OrientationFree }, { 6, 39.699, 42.281, 4, OrientationFree },
                { 7, 28.448, 19.816, 23, OrientationFree }, { 8, 1.991, 49.251, 24, OrientationFree },
                { 9, 12.898, 18.365, 19, OrientationFree } } },
    };
}

OptFactoryArgs TargetArgs(const RetryTarget& t)
{
    const CuttingRules rules(OptDim::FromInches(t.kerf), t.firstCut, t.grain, OptDim(), StandardLayout);
    std::vector<std::shared_ptr<PartProxy>> parts;
    for (const auto& [number, width, length, copies, orientation] : t.parts)
        parts.push_back(Part(number, width, length, copies, orientation, t.kerf));
    const auto& s = t.stock;
    auto args = Args({ Stock(s[0], s[1], s[2], Limited(t.sheets), rules, 0.0, s[3]) }, parts, rules);
    args.stockComparerKind = t.comparer;
    args.localOptMode = t.localMode;
    args.modeOption = t.option;
    return args;
}

// The last retry ends where nothing more can be placed: no copy is left that
// a free region of a sheet holds, and the retry run once more places none.
TEST(LastRetryRun, LeavesNoCopyThatRoomOrAnotherRoundTakes)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 2);
    for (const RetryTarget& t : RetryTargets()) {
        SCOPED_TRACE(t.name);
        auto optimizer = Make(TargetArgs(t));
        ASSERT_TRUE(optimizer->Run());
        EXPECT_EQ(SetProblems(*optimizer), "");
        EXPECT_EQ(RoomLeftProblems(*optimizer), "");
        const std::uint64_t placed = Placed(*optimizer);
        RunLastRetry(*optimizer);
        EXPECT_EQ(Placed(*optimizer), placed) << "another round of the last retry placed a copy";
    }
}

// `sheets` sheets, each with one large copy, and one copy unplaced of each
// part of `pending` (width, length).
std::unique_ptr<ParallelOptimizer> SheetsOfOneLargeCopy(
    IOptProgressDlg& dialog, std::uint32_t sheets, const std::vector<std::pair<double, double>>& pending)
{
    auto stock = Stock(48, 96, 40);
    auto large = Part(1, 40, 90, sheets);
    std::vector<std::shared_ptr<PartProxy>> parts { large };
    for (const auto& [width, length] : pending)
        parts.push_back(Part(std::int32_t(parts.size() + 1), width, length, 1));
    auto args = Args({ stock }, parts, Rules());
    args.localOptMode = 1;
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    for (std::uint32_t i = 0; i < sheets; ++i)
        EXPECT_TRUE(AddSheet(*optimizer, stock.get(), { large.get() }));
    return optimizer;
}

// Sixty-four sheets, each with one large copy; a part that no sheet takes
// and a small one that one sheet takes, each with a copy unplaced.
std::unique_ptr<ParallelOptimizer> FullSheets(IOptProgressDlg& dialog)
{
    return SheetsOfOneLargeCopy(dialog, 64, { { 30, 30 }, { 7, 7 } });
}

// The pass works out a key of every sheet for a part that no sheet takes:
// on a set of thousands of sheets that takes a while, so it asks for a
// cancel as it goes. Counted in allocations, it never goes
// for an eighth of its work without a question (without the blocks, the
// keys of the sixty-four sheets took a third of it).
TEST(LastRetryCancel, AsksBetweenBlocksOfSheets)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        CountingCancel dialog;
        auto optimizer = FullSheets(dialog);
        dialog.Arm();
        const std::uint64_t before = AllocationsOfThisThread();
        RunLastRetry(*optimizer);
        const std::uint64_t work = AllocationsOfThisThread() - before;
        EXPECT_EQ(Placed(*optimizer), 65u);
        EXPECT_LE(dialog.LongestStretch(), work / 8) << work;
    });
}

// One sheet's read, or its key for a line, may take milliseconds on a set
// of thousands: the pass asks for a cancel between the sheets it reads and
// before each key it works out, so that no question waits there for more
// than one sheet's work. Counted: each sheet added adds at least one
// question to each walk over the set. A line that no stock holds has the
// set read and nothing more; a line that every sheet leaves room for by
// area and refuses has the set read, every sheet's key worked out and every
// sheet tried for a re-cut. (With a question every sixteen sheets in the
// first two, sixty-four sheets more added 4 and 72 questions.)
struct SheetWalkCase
{
    const char* name;
    std::pair<double, double> pending; // width, length
    long walks; // over every sheet
};

class LastRetryWalks : public ::testing::TestWithParam<SheetWalkCase>
{
};

TEST_P(LastRetryWalks, AskBeforeEverySheet)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const SheetWalkCase& c = GetParam();
    const std::uint32_t sheets[2] = { 64, 128 };
    long questions[2] = {};
    for (int k = 0; k < 2; ++k) {
        CancelAfter dialog;
        auto optimizer = SheetsOfOneLargeCopy(dialog, sheets[k], { c.pending });
        const long before = dialog.Queries();
        RunLastRetry(*optimizer);
        questions[k] = dialog.Queries() - before;
        EXPECT_EQ(Placed(*optimizer), sheets[k]) << "no sheet may take the line";
    }
    EXPECT_GE(questions[1] - questions[0], c.walks * long(sheets[1] - sheets[0]))
        << sheets[0] << " sheets: " << questions[0] << " questions; " << sheets[1]
        << " sheets: " << questions[1];
}

INSTANTIATE_TEST_SUITE_P(Lines, LastRetryWalks,
    ::testing::Values(SheetWalkCase { "HeldByNoStock", { 50, 100 }, 1 },
        SheetWalkCase { "RefusedByEverySheet", { 12, 12 }, 3 }),
    [](const ::testing::TestParamInfo<SheetWalkCase>& info) { return std::string(info.param.name); });

// The reading of a set of many sheets asks for a cancel before each sheet
// and is cut short there: a cancel at any query of the pass over the
// sixty-four sheets, in the reading or elsewhere, is answered at once and
// leaves whole sheets with the copies on them counted.
TEST(LastRetryCancel, AnyCancelOverManySheetsLeavesAConsistentSet)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    long total = 0;
    {
        CancelAfter counter;
        auto optimizer = FullSheets(counter);
        const long before = counter.Queries();
        RunLastRetry(*optimizer);
        total = counter.Queries() - before;
        ASSERT_EQ(Placed(*optimizer), 65u);
    }
    ASSERT_GT(total, 4);
    for (long queries = 0; queries < total; ++queries) {
        SCOPED_TRACE("cancel after " + std::to_string(queries));
        CancelAfter dialog;
        auto optimizer = FullSheets(dialog);
        const long before = dialog.Queries();
        dialog.Arm(queries);
        RunLastRetry(*optimizer);
        EXPECT_LE(dialog.Queries() - before, queries + 20);
        EXPECT_EQ(SetProblems(*optimizer), "");
        EXPECT_GE(Placed(*optimizer), 64u);
    }
}

// Lines alike in many likenesses (two lines each) that every strip refuses:
// the places they share among the sheets' copies are given up at a bound,
// and giving them up is work between two cancel questions. Counted in
// frees, none of those stretches frees more than a handful of places (all
// at once, on 240 strips, it freed tens of thousands; on 3,200 sheets that
// took 49 ms); and what is held stays within the bound.
TEST(LastRetryCancel, GivingUpThePlacesOfLinesAlikeIsSpreadBetweenQuestions)
{
    const MemoryMode mode(MemoryMode::On);
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        constexpr std::uint32_t kStrips = 240;
        constexpr std::uint64_t kLikenesses = 100;
        CountingCancel dialog;
        auto stock = Stock(48, 96, 50);
        // A strip leaves the lines room by area but none they fit, so that
        // each line is offered every strip.
        auto strip = Part(1, 16, 96, kStrips, OrientationAsGiven);
        std::vector<std::shared_ptr<PartProxy>> parts { strip };
        for (std::uint64_t i = 0; i < kLikenesses; ++i)
            for (std::int32_t alike = 0; alike < 2; ++alike)
                parts.push_back(
                    Part(std::int32_t(10 + 2 * i) + alike, 40 + 0.05 * double(i), 61, 1, OrientationAsGiven));
        auto args = Args({ stock }, parts);
        args.progressDlg = &dialog;
        auto optimizer = Make(args);
        for (std::uint32_t i = 0; i < kStrips; ++i)
            ASSERT_NE(AddSheet(*optimizer, stock.get(), { strip.get() }), nullptr);
        dialog.Arm();
        RunLastRetry(*optimizer);
        ASSERT_EQ(Placed(*optimizer), kStrips) << "no strip may take a line";

        // 32 places a sheet and a line, besides one a sheet for a line of
        // its own.
        const std::uint64_t bound = 32 * (kStrips + parts.size()) + kStrips;
        ASSERT_GT(kStrips * kLikenesses, bound) << "the case must not fit the bound";
        const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
        ASSERT_GE(memo.Counted(MemoCount::PlacesWorkedOut), kStrips * kLikenesses)
            << "every likeness must be offered every strip";
        EXPECT_LE(memo.Counted(MemoCount::PlacesKeptAtMost), bound);
        EXPECT_LE(dialog.LongestFreeStretch(), 500u);
    });
}
} // namespace
} // namespace optimization::testing
