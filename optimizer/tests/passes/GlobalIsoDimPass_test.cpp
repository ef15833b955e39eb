// The Global IsoDim Pass: when it runs at all, which directions it tries,
// and that an adopted set is sound.

#include "passes/FirstPass.h"
#include "passes/GlobalIsoDimPass.h"
#include "support/PassCheck.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

using namespace optimization;
using namespace optimization::testing;

namespace {

// Seeds the optimizer with the First Pass, then runs the IsoDim pass.
IsoDimTrace SeedAndRun(ParallelOptimizer& optimizer)
{
    // The First Pass runs untraced to build the starting set, so the trace records only the IsoDim
    // pass.
    RunFirstPass(optimizer, nullptr);
    IsoDimTrace trace;
    // Any outcome other than Adopted must leave this same job object running; only an adopted set
    // may replace it.
    const OptimizationJob* before = &optimizer.Job();
    RunGlobalIsoDimPass(optimizer, &trace);
    if (trace.outcome != IsoDimTrace::Adopted) {
        EXPECT_EQ(&optimizer.Job(), before);
    }
    // Whatever the outcome, the resulting set must report no problems, which checks that an
    // adopted set is sound.
    EXPECT_EQ(SetProblems(optimizer), "");
    return trace;
}

// One 48x96 stock with unlimited quantity and four parts whose copies total 4+3+2+2 = 11; the
// direction test checks this sum after the pass.
OptFactoryArgs StripArgs(OptObjective_t objective, FirstCutSpecification firstCut = FirstCutNone)
{
    const CuttingRules rules = Rules(0.125, 0.0, firstCut);
    OptFactoryArgs args = Args({ Stock(48, 96, 60, Unlimited(), rules) },
        { Part(1, 12, 30, 4), Part(2, 12, 22, 3), Part(3, 16, 40, 2), Part(4, 16, 25, 2) }, rules);
    args.primaryObjective = objective;
    args.localOptMode = 1;
    return args;
}

} // namespace

TEST(GlobalIsoDimPass, NothingForStockSelection)
{
    // Under stock selection the pass stops at once with NotPartDistribution, before trying either
    // direction.
    auto optimizer = Make(StripArgs(StockSelectionPrimary));
    const IsoDimTrace trace = SeedAndRun(*optimizer);
    EXPECT_EQ(trace.outcome, IsoDimTrace::NotPartDistribution);
    EXPECT_FALSE(trace.triedRipFirst || trace.triedCrossFirst);
}

struct CopiesCase
{
    std::uint32_t copies;
    bool runs;
};

class GlobalIsoDimPassCopies : public ::testing::TestWithParam<CopiesCase>
{
};

TEST_P(GlobalIsoDimPassCopies, RunsUpToOneHundredPlacedCopies)
{
    // A 4x6 part on a 48x96 sheet leaves 192 copies per sheet, so every requested copy is placed
    // and only the copy count decides whether the pass runs.
    OptFactoryArgs args = Args({ Stock(48, 96, 60) }, { Part(1, 4, 6, GetParam().copies) });
    args.primaryObjective = PartDistributionPrimary;
    auto optimizer = Make(args);
    const IsoDimTrace trace = SeedAndRun(*optimizer);
    EXPECT_EQ(trace.placedCopies, GetParam().copies);
    // A run that passes the copy limit always reaches the rip-first attempt under a free first
    // cut.
    EXPECT_EQ(trace.outcome != IsoDimTrace::TooManyCopies, GetParam().runs);
    EXPECT_EQ(trace.triedRipFirst, GetParam().runs);
}

// The boundary pair: 100 placed copies still run and 101 are refused as TooManyCopies; each case
// is named by its copy count.
INSTANTIATE_TEST_SUITE_P(Limit, GlobalIsoDimPassCopies,
    ::testing::Values(CopiesCase { 100, true }, CopiesCase { 101, false }),
    [](const ::testing::TestParamInfo<CopiesCase>& p) { return std::to_string(p.param.copies); });

struct DirectionCase
{
    const char* name;
    FirstCutSpecification firstCut;
    bool ripFirst;
    bool crossFirst;
};

class GlobalIsoDimPassDirections : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(GlobalIsoDimPassDirections, TriesWhatTheFirstCutAllows)
{
    const DirectionCase& c = GetParam();
    auto optimizer = Make(StripArgs(PartDistributionPrimary, c.firstCut));
    const IsoDimTrace trace = SeedAndRun(*optimizer);
    EXPECT_EQ(trace.triedRipFirst, c.ripFirst);
    EXPECT_EQ(trace.triedCrossFirst, c.crossFirst);
    std::uint32_t placed = 0;
    // The placed copies are summed over every part's tracker, so an adopted set must still hold
    // all 11 copies.
    for (const auto& [part, tracker] : optimizer->GetPartUsage())
        placed += tracker->GetPlacedCopiesCount();
    EXPECT_EQ(placed, 11u);
}

INSTANTIATE_TEST_SUITE_P(FirstCut, GlobalIsoDimPassDirections,
    // A first cut fixed to one direction leaves only the attempt in that
    // direction: with the grain (length-wise) the rip-first attempt, across
    // it the cross-first one.
    ::testing::Values(DirectionCase { "Free", FirstCutNone, true, true },
        DirectionCase { "WithGrain", FirstCutWithGrain, true, false },
        DirectionCase { "AcrossGrain", FirstCutAcrossGrain, false, true }),
    [](const ::testing::TestParamInfo<DirectionCase>& p) { return std::string(p.param.name); });

TEST(GlobalIsoDimPass, CancelLeavesTheRunningJob)
{
    OptFactoryArgs args = StripArgs(PartDistributionPrimary);
    RecordingDialog dialog;
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    RunFirstPass(*optimizer, nullptr);
    const OptimizationJob* before = &optimizer->Job();
    const std::size_t sheets = optimizer->Job().RunState().Layouts().Size();
    // The cancel is requested after the First Pass, so only the IsoDim pass sees it.
    dialog.RequestCancel();
    IsoDimTrace trace;
    RunGlobalIsoDimPass(*optimizer, &trace);
    // A cancelled pass keeps the running job and its sheet count unchanged.
    EXPECT_EQ(trace.outcome, IsoDimTrace::Cancelled);
    EXPECT_EQ(&optimizer->Job(), before);
    EXPECT_EQ(optimizer->Job().RunState().Layouts().Size(), sheets);
}
