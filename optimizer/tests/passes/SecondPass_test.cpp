// The Second Pass: all copies placed again into emptied copies of the sheets.

#include "passes/SecondPass.h"
#include "policy/ParStockComparer.h"
#include "speedups/SheetWalk.h"
#include "state/RunPasses.h"
#include "support/CancelWork.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

namespace optimization::testing {
namespace {

class SecondPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto args = Args({ stock }, { half, small }, Rules());
        args.localOptMode = 1;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        // Two sheets, each a quarter full: one sheet holds them all.
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
        ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
    }

    CancelAfter dialog;
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50, Limited(5));
    std::shared_ptr<PartProxy> half = Part(1, 24, 48, 2);
    std::shared_ptr<PartProxy> small = Part(2, 12, 12, 2);
    std::unique_ptr<ParallelOptimizer> optimizer;
};

TEST_F(SecondPassTest, AdoptsTheRefilledSetWhenItIsBetter)
{
    RunSecondPass(*optimizer);
    EXPECT_EQ(SetProblems(*optimizer), "");
    const OptRunState& state = optimizer->Job().RunState();
    ASSERT_EQ(state.Layouts().Size(), 1u) << Snapshot(*optimizer);
    EXPECT_EQ(state.Layouts().Layouts()[0]->GetWithinInventory(), 1);
    EXPECT_EQ(state.StockTrackers().begin()->second->GetSheetsUsed(), 1u);
}

TEST_F(SecondPassTest, ReplaceAllPartsPlacesTheCountedCopies)
{
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        auto trial = optimizer->MakeDetachedCopy();
        ASSERT_TRUE(ReplaceAllParts(*trial, mode));
        // The stock counts follow the set when the pass adopts the trial.
        trial->Job().RunState().MarkInventory();
        EXPECT_EQ(SetProblems(*trial), "");
        // Sheet by sheet the fullest sheet takes everything; the pooled search
        // may spread the copies over both sheets.
        EXPECT_LE(trial->Job().RunState().Layouts().Size(), mode == 1 ? 1u : 2u);
    }
}

TEST_F(SecondPassTest, CancelLeavesTheRunningSetUnchanged)
{
    for (long queries : { 0L, 1L, 2L, 3L }) {
        SCOPED_TRACE(queries);
        SetUp();
        const std::string before = Snapshot(*optimizer);
        const long asked = dialog.Queries();
        dialog.Arm(queries);
        RunSecondPass(*optimizer);
        if (dialog.Queries() - asked > queries) {
            EXPECT_EQ(Snapshot(*optimizer), before);
        }
        EXPECT_EQ(SetProblems(*optimizer), "");
        dialog.Arm(std::numeric_limits<long>::max());
    }
}

// Widths 5+3+2 and 4+3+3 fill two 10-wide sheets exactly, but laid again in
// the run's order (5, 4, 3, 3, 3, 2) the 2 finds no room in either sheet,
// whether the sheets are searched one by one or pooled.
TEST(SecondPassNoTrial, BothTrialsFailingLeaveTheSetAsItWas)
{
    auto stock = Stock(10, 48, 50, Limited(2));
    auto p5 = Part(1, 5, 48, 1);
    auto p4 = Part(2, 4, 48, 1);
    auto p3 = Part(3, 3, 48, 3);
    auto p2 = Part(4, 2, 48, 1);
    CancelAfter dialog;
    auto args = Args({ stock }, { p5, p4, p3, p2 }, Rules());
    args.localOptMode = 1;
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    ASSERT_TRUE(optimizer);
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { p5.get(), p3.get(), p2.get() }));
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { p4.get(), p3.get(), p3.get() }));
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(ReplaceAllParts(*optimizer->MakeDetachedCopy(), mode));
    }
    const std::string before = Snapshot(*optimizer);
    RunSecondPass(*optimizer);
    EXPECT_EQ(Snapshot(*optimizer), before);
    EXPECT_EQ(SetProblems(*optimizer), "");
    EXPECT_EQ(optimizer->Job().RunState().StockTrackers().begin()->second->GetSheetsUsed(), 2u);
}

// Sixteen sheets of a stock that holds one copy, each with a copy of its own
// part; a cheaper stock that also holds one comes first in the stock order,
// and one twice as long costs less than two of it: each trial lays the
// sixteen copies again, moves every sheet and then combines them in pairs.
std::unique_ptr<ParallelOptimizer> OneCopyASheet(IOptProgressDlg& dialog)
{
    auto large = Stock(25, 49, 40);
    auto small = Stock(21, 41, 10);
    auto twice = Stock(21, 82, 15);
    std::vector<std::shared_ptr<PartProxy>> parts;
    for (int i = 0; i < 16; ++i)
        parts.push_back(Part(i + 1, 20, 24 + i, 1));
    auto args = Args({ large, small, twice }, parts, Rules());
    args.localOptMode = 1;
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    for (const auto& part : parts)
        EXPECT_TRUE(AddSheet(*optimizer, large.get(), { part.get() }));
    return optimizer;
}

// One sheet holding 120 copies: each trial lays them all again.
std::unique_ptr<ParallelOptimizer> ManyCopiesOnASheet(IOptProgressDlg& dialog)
{
    auto stock = Stock(48, 96, 40);
    auto part = Part(1, 4, 8, 120);
    auto args = Args({ stock }, { part }, Rules());
    args.localOptMode = 1;
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    EXPECT_TRUE(AddSheet(*optimizer, stock.get(), Copies(part, 120)));
    return optimizer;
}

// The work of the whole pass, uncancelled, in allocations.
std::uint64_t PassWork(std::unique_ptr<ParallelOptimizer> (*make)(IOptProgressDlg&), long* queries = nullptr)
{
    CountingCancel counter;
    auto optimizer = make(counter);
    counter.Arm();
    const std::uint64_t before = kwl::testing::AllocationsOfThisThread();
    RunSecondPass(*optimizer);
    if (queries)
        *queries = counter.Queries();
    return kwl::testing::AllocationsOfThisThread() - before;
}

// The pass as the run calls it, cancelled at each of its questions in turn:
// after the first "cancelled" answer it builds next to nothing (a hundredth
// of its work is less than one sheet moved), whether the question came from
// a trial's refill, from a trial's moves and combinations of its sheets, or
// from the pass itself; a trial that went on would lay copies or build
// sheets anew. A cancel that stands when the pass begins costs no copy of
// the set for the trials. The running set is as it was, or, for a cancel
// while the pass frees what it is done with, as the pass leaves it.
TEST(SecondPassCancel, BuildsNothingMoreAfterTheAnswer)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        long total = 0;
        const std::uint64_t work = PassWork(OneCopyASheet, &total);
        ASSERT_GT(total, 48) << "the trials must move the sheets";
        CountingCancel never;
        auto uncancelled = OneCopyASheet(never);
        RunSecondPass(*uncancelled);
        const std::string after = Snapshot(*uncancelled);
        bool adopted = false;
        for (long queries = 0; queries < total; ++queries) {
            SCOPED_TRACE("cancel after " + std::to_string(queries));
            CountingCancel dialog;
            auto optimizer = OneCopyASheet(dialog);
            const std::string before = Snapshot(*optimizer);
            ASSERT_NE(before, after);
            dialog.Arm(queries);
            RunSecondPass(*optimizer);
            EXPECT_LE(queries == 0 ? dialog.Built() : dialog.SinceCancelled(), work / 100) << work;
            // Once adopted, a later cancel finds the trial adopted too.
            adopted = adopted || Snapshot(*optimizer) == after;
            EXPECT_EQ(Snapshot(*optimizer), adopted ? after : before);
            EXPECT_EQ(SetProblems(*optimizer), "");
        }
        EXPECT_TRUE(adopted);
    });
}

// The trials' refills ask between two copies: the pass never builds more
// than a twentieth of its work without a question (one trial's refill is
// about half of it).
TEST(SecondPassCancel, AsksBetweenTheCopiesItLays)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        const std::uint64_t work = PassWork(ManyCopiesOnASheet);
        CountingCancel dialog;
        auto optimizer = ManyCopiesOnASheet(dialog);
        dialog.Arm();
        RunSecondPass(*optimizer);
        EXPECT_LE(dialog.LongestStretch(), work / 20) << work;
    });
}

// Four hundred sheets of one copy each: the trials' copies of the set are
// made sheet by sheet before a refill begins. A sheet holds two copies of
// the default length, one of a length over 24.5: then the trials lay the
// sheets out as they are, and the pass keeps the running set.
std::unique_ptr<ParallelOptimizer> FourHundredSheets(IOptProgressDlg& dialog, double partLength = 24)
{
    auto stock = Stock(25, 49, 40);
    auto part = Part(1, 20, partLength, 400);
    auto args = Args({ stock }, { part }, Rules());
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    for (int i = 0; i < 400; ++i)
        EXPECT_TRUE(AddSheet(*optimizer, stock.get(), { part.get() }));
    return optimizer;
}

// The trials' copies of a large set ask between blocks of sheets: the pass
// never builds as much as both copies without a question (before, both were
// made before the first).
TEST(SecondPassCancel, AsksWhileItCopiesTheSet)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        CountingCancel dialog;
        auto optimizer = FourHundredSheets(dialog);
        const std::uint64_t before = kwl::testing::AllocationsOfThisThread();
        const std::unique_ptr<ParallelOptimizer> copy = optimizer->MakeDetachedCopy();
        const std::uint64_t oneCopy = kwl::testing::AllocationsOfThisThread() - before;
        dialog.Arm();
        RunSecondPass(*optimizer);
        EXPECT_LT(dialog.LongestStretch(), 2 * oneCopy) << oneCopy;
    });
}
// The pass frees the trials it is done with (one that failed, the one not
// taken, the running set it replaced) a block of sheets at a time, with a
// question between two blocks: it never frees as much as two copies of the
// set without a question (before, both trials went at once after the last;
// the longest stretch left is the end of a refill, about one copy).
TEST(SecondPassCancel, AsksWhileItFreesWhatItIsDoneWith)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        CountingCancel dialog;
        auto optimizer = FourHundredSheets(dialog, 30);
        std::uint64_t oneCopy = 0;
        {
            std::unique_ptr<ParallelOptimizer> copy = optimizer->MakeDetachedCopy();
            const std::uint64_t before = kwl::testing::FreesOfThisThread();
            copy.reset();
            oneCopy = kwl::testing::FreesOfThisThread() - before;
        }
        const std::string before = Snapshot(*optimizer);
        dialog.Arm();
        RunSecondPass(*optimizer);
        ASSERT_EQ(Snapshot(*optimizer), before);
        // The run's cancel point after the pass.
        optimizer->IsCancelRequested();
        EXPECT_LT(dialog.LongestFreeStretch(), 2 * oneCopy) << oneCopy;
    });
}

class RefillCancel : public ::testing::TestWithParam<int>
{
};

// A refill stopped by a cancel is thrown away with its trial: the indexes it
// kept over the sheets are left to go with the trial, after the answer,
// rather than freed before it (they were most of what the unwinding of a
// large trial's refill did between the cancel and the answer).
TEST_P(RefillCancel, LeavesItsIndexesUnfreedForTheTrial)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        const int mode = GetParam();
        CountingCancel dialog;
        auto optimizer = FourHundredSheets(dialog, 30);
        dialog.Arm();
        ASSERT_TRUE(ReplaceAllParts(*optimizer->MakeDetachedCopy(), mode));
        const long total = dialog.Queries();
        ASSERT_GT(total, 100);
        std::unique_ptr<ParallelOptimizer> trial = optimizer->MakeDetachedCopy();
        RefillLeftovers left;
        dialog.Arm(total / 2);
        EXPECT_FALSE(ReplaceAllParts(*trial, mode, &left));
        // Next to nothing: the index over 400 sheets alone is over a
        // thousand blocks.
        EXPECT_LE(dialog.FreedSinceCancelled(), 20u);
        const std::uint64_t before = kwl::testing::FreesOfThisThread();
        left.clear();
        EXPECT_GT(kwl::testing::FreesOfThisThread() - before, 400u);
    });
}

// Before its first copy a refill reads every sheet: the groups of identical
// sheets and its index of them (and the pooled refill, once a part asks for
// more copies than the first few sheets answer, orders them all). Each of
// these asks every few dozen sheets: the refill never builds a quarter of
// what one reading of the 400 sheets builds without a question (before, the
// first question came after the reading and the first copy).
TEST_P(RefillCancel, AsksWhileItReadsTheSheets)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        const int mode = GetParam();
        CountingCancel dialog;
        auto optimizer = FourHundredSheets(dialog, 30);
        std::unique_ptr<ParallelOptimizer> trial = optimizer->MakeDetachedCopy();
        const std::uint64_t before = kwl::testing::AllocationsOfThisThread();
        {
            SheetWalk reading(trial->Job().RunState().Layouts().Layouts(), RegionFilter {});
        }
        const std::uint64_t oneReading = kwl::testing::AllocationsOfThisThread() - before;
        dialog.Arm();
        ASSERT_TRUE(ReplaceAllParts(*trial, mode));
        EXPECT_LT(dialog.LongestStretch(), oneReading / 4) << oneReading;
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, RefillCancel, ::testing::Values(0, 1),
    [](const ::testing::TestParamInfo<int>& row) { return row.param == 0 ? "Pooled" : "BySheet"; });

// A stock comparer that raises the cancel when the pass compares two sets
// for the n-th time (its step comes before the policy's measures of the
// sets).
template <class Dialog> class CancelInComparison : public CStockCompBySize
{
public:
    CancelInComparison(Dialog& dialog, int n)
        : CStockCompBySize(false, false)
        , m_dialog(dialog)
        , m_n(n)
    { }
    std::int32_t CompareSets(const CLayoutSet& a, const CLayoutSet& b) const override
    {
        if (++m_calls == m_n)
            m_dialog.Arm(0);
        return CStockCompBySize::CompareSets(a, b);
    }
    int Calls() const { return m_calls; }

private:
    Dialog& m_dialog;
    int m_n;
    mutable int m_calls = 0;
};

class SecondPassComparisons : public ::testing::TestWithParam<int>
{
};

// A cancel raised while the pass compares the trials' sets (the first
// comparison) or the chosen set with the running one (the second) is
// answered before the next comparison and before the running set changes;
// uncancelled, the same pass takes a trial.
TEST_P(SecondPassComparisons, ACancelMeanwhileIsAnsweredBeforeTheNextStep)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        CancelAfter dialog;
        auto optimizer = OneCopyASheet(dialog);
        auto comparer = std::make_unique<CancelInComparison<CancelAfter>>(dialog, GetParam());
        const CancelInComparison<CancelAfter>& counted = *comparer;
        optimizer->Job().SetStockComparer(std::move(comparer));
        const std::string before = Snapshot(*optimizer);
        RunSecondPass(*optimizer);
        EXPECT_EQ(counted.Calls(), GetParam());
        EXPECT_EQ(Snapshot(*optimizer), before);
        EXPECT_EQ(SetProblems(*optimizer), "");

        CancelAfter never;
        auto uncancelled = OneCopyASheet(never);
        uncancelled->Job().SetStockComparer(std::make_unique<CancelInComparison<CancelAfter>>(never, 0));
        RunSecondPass(*uncancelled);
        EXPECT_NE(Snapshot(*uncancelled), before);
    });
}

// Four hundred sheets that the trials lay out as they are: each comparison
// reads every measure of both sets. A cancel raised inside one is answered
// within it: from then to the pass's answer it builds less than a quarter of
// what one measure of one set builds (a comparison read to its end builds
// several times that).
TEST_P(SecondPassComparisons, ACancelInsideIsAnsweredBeforeTheSetsAreRead)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        CountingCancel dialog;
        auto optimizer = FourHundredSheets(dialog, 30);
        const CLayoutSet& running = optimizer->Job().RunState().Layouts();
        const std::uint64_t before = kwl::testing::AllocationsOfThisThread();
        running.AlignedPartEdges();
        const std::uint64_t oneMeasure = kwl::testing::AllocationsOfThisThread() - before;
        ASSERT_GE(oneMeasure, 400u);
        auto comparer = std::make_unique<CancelInComparison<CountingCancel>>(dialog, GetParam());
        const CancelInComparison<CountingCancel>& counted = *comparer;
        optimizer->Job().SetStockComparer(std::move(comparer));
        const std::string unchanged = Snapshot(*optimizer);
        RunSecondPass(*optimizer);
        EXPECT_EQ(counted.Calls(), GetParam());
        EXPECT_LT(dialog.Built(), oneMeasure / 4) << oneMeasure;
        EXPECT_EQ(Snapshot(*optimizer), unchanged);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Pass, SecondPassComparisons, ::testing::Values(1, 2), [](const ::testing::TestParamInfo<int>& row) {
        return row.param == 1 ? "TrialAgainstTrial" : "TrialAgainstRunningSet";
    });

} // namespace
} // namespace optimization::testing
