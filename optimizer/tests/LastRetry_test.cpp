// Copies still unplaced once the passes that rebuild, free and open sheets
// are done: they are offered the room those passes left, so that no copy is
// reported short of inventory while a sheet has a free region that holds it.

#include "LayoutGrouping.h"
#include "PassFixture.h"
#include "RegionFit.h"
#include "RunPasses.h"
#include "StyleVariants.h"

#include <nestcore/SkipReason.h>

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <array>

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

} // namespace
} // namespace optimization::testing
