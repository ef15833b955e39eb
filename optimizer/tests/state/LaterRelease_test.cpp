// A cancel is answered before what the cancelled work leaves alive is freed:
// a large target's trials, seeds and memories take many times as long to
// free as to stop, so the passes hand them to the release thread, and so
// does the optimizer of a cancelled run when it is deleted. Counted in the
// frees of the answering thread (the pass runs in an arena of one slot, so
// all of its own work is this thread's).

#include "geometry/OptTopLevelLayout.h"
#include "state/LaterRelease.h"
#include "state/LayoutGrouping.h"
#include "state/RunPasses.h"
#include "support/CancelWork.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace optimization::testing {
namespace {

// Limited stock with more copies than it holds under a new project's policy,
// the first cut with the grain: every pass has work to do, and copies are
// left for the last retry to place. With part distribution first the Global
// IsoDim Pass runs too (and CLEANUP and ELIMINATE LAYOUTS do not), on an
// eighth of the job: it takes no more than a hundred copies placed.
std::unique_ptr<ParallelOptimizer> ShortOfStock(IOptProgressDlg& dialog, bool partsFirst = false)
{
    const double k = 0.125;
    const CuttingRules rules = Rules(k, 0.0, FirstCutWithGrain);
    const std::uint32_t n = partsFirst ? 8 : 1;
    auto args = Args({ Stock(48, 120, 55.74, Limited(40 / n), rules, 0.0, 0.5) },
        { Part(1, 33.522, 26.818, 184 / n, OrientationFree, k), Part(2, 82.525, 12.196, 56 / n, OrientationFree, k),
            Part(3, 43.226, 1.955, 256 / n, OrientationFree, k),
            Part(4, 10.255, 18.723, 136 / n, OrientationFree, k) },
        rules);
    args.localOptMode = 1;
    args.modeOption = true;
    args.progressDlg = &dialog;
    if (partsFirst)
        args.primaryObjective = PartDistributionPrimary;
    return Make(args);
}

using Step = std::function<void(ParallelOptimizer&)>;

// The passes as the run takes them (the grouping after the Second Pass with
// it, unless the pass was cancelled).
std::vector<Step> Passes()
{
    return {
        [](ParallelOptimizer& o) { RunFirstPass(o); },
        [](ParallelOptimizer& o) { RunGlobalIsoDimPass(o); },
        [](ParallelOptimizer& o) {
            RunSecondPass(o);
            if (o.IsCancelRequested())
                return; // the run answers here
            OptRunState& state = o.Job().RunState();
            GroupIdenticalSheets(state.Layouts());
            for (OptTopLevelLayout* sheet : state.Layouts().Layouts())
                sheet->SetPartOrderKind(state.GetPartOrderKind());
        },
        [](ParallelOptimizer& o) { RunLocalOptimization(o); },
        [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::Third); },
        [](ParallelOptimizer& o) { RunSpecialLocalPass(o); },
        [](ParallelOptimizer& o) { RunRetrySkippedParts(o); },
        [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::Cleanup); },
        [](ParallelOptimizer& o) { RunImprovementDispatcher(o, ImprovementMode::EliminateLayouts, true); },
        [](ParallelOptimizer& o) { RunLeftoverCopiesPass(o); },
        [](ParallelOptimizer& o) { RunLastRetry(o); },
    };
}

struct CancelledPass
{
    const char* name;
    int pass; // its place in Passes()
    // What it may free between the first "cancelled" and its answer: the
    // frees of a whole job over this (its own locals as it returns, and the
    // copies of the sheets it was trying). Freed there, the trials of the
    // First and the Second Pass came to half a job or more, ELIMINATE
    // LAYOUTS' copies of the other sheets to half a job, the last retry's
    // memory to a tenth.
    std::uint64_t shareOfAJob;
    // What it may build between the first "cancelled" and its answer, the
    // answer's time in processor terms: the frees of a whole job (its size)
    // over this, in allocations. A pass that went on to its next sheet, copy
    // or trial would lay copies and build sheets anew.
    std::uint64_t buildShareOfAJob;
    bool partsFirst = false;
};

// The optimizer with the passes before `pass` run uncancelled.
std::unique_ptr<ParallelOptimizer> ReadyFor(int pass, IOptProgressDlg& dialog, bool partsFirst)
{
    auto optimizer = ShortOfStock(dialog, partsFirst);
    EXPECT_FALSE(optimizer->PreCheck());
    const std::vector<Step> passes = Passes();
    for (int i = 0; i < pass; ++i)
        passes[i](*optimizer);
    return optimizer;
}

// What a whole job takes: the questions of the work and the frees of the
// optimizer deleted after it (the measure of the bounds).
struct WholeJob
{
    long queries = 0;
    std::uint64_t frees = 0;
};

// Runs `work` uncancelled and answers its questions and the job's frees.
template <typename Ready, typename Work> WholeJob Uncancelled(Ready ready, Work work)
{
    CountingCancel counter;
    auto optimizer = ready(counter);
    counter.Arm();
    work(*optimizer);
    WholeJob job;
    const std::uint64_t before = kwl::testing::FreesOfThisThread();
    optimizer.reset();
    job.queries = counter.Queries();
    job.frees = kwl::testing::FreesOfThisThread() - before;
    return job;
}

class CancelledPassFrees : public ::testing::TestWithParam<CancelledPass>
{
};

// Cancelled at questions spread over its work, the pass frees and builds
// next to nothing between the first "cancelled" and its answer.
TEST_P(CancelledPassFrees, NextToNothingBeforeItAnswers)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        const CancelledPass c = GetParam();
        const auto ready = [&](IOptProgressDlg& dialog) { return ReadyFor(c.pass, dialog, c.partsFirst); };
        const WholeJob job = Uncancelled(ready, Passes()[c.pass]);
        const long total = job.queries;
        ASSERT_GT(total, 4) << "the pass must ask while it works";
        const long step = std::max(1L, total / 10);
        for (long queries = 0; queries < total; queries += step) {
            SCOPED_TRACE("cancel after " + std::to_string(queries) + " of " + std::to_string(total));
            CountingCancel dialog;
            auto optimizer = ReadyFor(c.pass, dialog, c.partsFirst);
            dialog.Arm(queries);
            Passes()[c.pass](*optimizer);
            EXPECT_LE(dialog.FreedSinceCancelled(), job.frees / c.shareOfAJob) << job.frees;
            EXPECT_LE(dialog.SinceCancelled(), job.frees / c.buildShareOfAJob) << job.frees;
        }
        WaitForLaterRelease();
    });
}

// Every pass has its row. The bounds stand about twice over what each pass
// does here, a job of forty sheets: CLEANUP frees a third of a job before it
// answers, the pass for copies left over, RetrySkipped Parts and the special
// pass a sixth to a quarter (the lists and orders they hold over the set as
// they return), the others less; ELIMINATE LAYOUTS and the pass for copies
// left over build a fifth of a job (the sheet they were placing copies on,
// put back). The Global IsoDim Pass runs on five sheets; freed there, its
// two trials came to most of a job.
INSTANTIATE_TEST_SUITE_P(Passes, CancelledPassFrees,
    ::testing::Values(CancelledPass { "FirstPass", 0, 5, 30 }, CancelledPass { "GlobalIsoDimPass", 1, 5, 5, true },
        CancelledPass { "SecondPass", 2, 5, 50 }, CancelledPass { "LocalOptimization", 3, 5, 50 },
        CancelledPass { "ThirdPass", 4, 4, 15 }, CancelledPass { "SpecialLocalPass", 5, 3, 8 },
        CancelledPass { "RetrySkippedParts", 6, 3, 20 }, CancelledPass { "Cleanup", 7, 2, 6 },
        CancelledPass { "EliminateLayouts", 8, 3, 3 }, CancelledPass { "LeftoverCopies", 9, 3, 3 },
        CancelledPass { "LastRetry", 10, 20, 15 }),
    [](const ::testing::TestParamInfo<CancelledPass>& row) { return std::string(row.param.name); });

// The optimizer of a run cancelled anywhere is deleted at once: its job goes
// to the release thread too (freed here, it was a whole job).
TEST(CancelledRunFrees, NothingWhenItsOptimizerIsDeleted)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        const auto run = [](ParallelOptimizer& optimizer) { EXPECT_TRUE(optimizer.Run()); };
        const WholeJob job = Uncancelled([](IOptProgressDlg& dialog) { return ShortOfStock(dialog); }, run);
        const long total = job.queries;
        ASSERT_GT(job.frees, 1000u);
        for (long queries = 0; queries < total; queries += total / 10) {
            SCOPED_TRACE("cancel after " + std::to_string(queries) + " of " + std::to_string(total));
            CountingCancel dialog;
            auto optimizer = ShortOfStock(dialog);
            dialog.Arm(queries);
            EXPECT_FALSE(optimizer->Run());
            const std::uint64_t before = kwl::testing::FreesOfThisThread();
            optimizer.reset();
            EXPECT_LE(kwl::testing::FreesOfThisThread() - before, 10u) << job.frees;
        }
        WaitForLaterRelease();
    });
}

} // namespace
} // namespace optimization::testing
