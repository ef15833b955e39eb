// The check mode works out the long way what the shortcuts of the placement
// and the passes spare, and stops the run at the first difference: each
// check is shown here to stop on a wrong answer, with its own words, and to
// let a right one by. Each wrong answer runs in a fresh process of its own.

#include "support/MemoryMode.h"
#include "support/PassFixture.h"
#include "support/RunFixture.h"

#include "diagnostics/RefillChecks.h"
#include "diagnostics/RegroupChecks.h"
#include "geometry/CLayoutSet.h"
#include "memory/SheetRefusals.h"
#include "memory/TryOCDMemo.h"
#include "passes/SecondPass.h"
#include "placement/Placement.h"
#include "policy/LayoutOrders.h"
#include "speedups/SheetWalk.h"
#include "state/LayoutGrouping.h"
#include "state/OptRunState.h"
#include "state/RunPasses.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <ostream>

#include <ErrorOutput.h>
#include <gtest/gtest.h>

using namespace optimization;
using namespace optimization::testing;

namespace {

// Runs `body` in a fresh process in the check mode: it must stop there on a
// shortcut's wrong answer, saying `said`.
void ExpectCheckStops(const std::function<void()>& body, const std::string& said)
{
    const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([&] {
        MemoryMode check(MemoryMode::Check, false);
        body();
        return 0;
    });
    EXPECT_EQ(end.signal, SIGABRT) << "exit code " << end.exitCode;
    EXPECT_NE(end.errors.find("KWL_NEST_CHECK_MEMO"), std::string::npos) << end.errors;
    EXPECT_NE(end.errors.find(said), std::string::npos) << end.errors;
}

// A wrong answer a check must stop on: what makes it, and what the check
// says.
template <typename Fixture> struct Fault
{
    const char* name;
    std::function<void(Fixture&)> make;
    const char* said;

    friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }
};

// A case's test is named by the case.
template <typename Case> std::string NameOf(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// An empty sheet and a part it takes, with a refusal kept for that offer as
// a creator keeps the refusals it met.
struct WronglyRefused
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 10);
    std::shared_ptr<PartProxy> part = Part(1, 7, 30, 1);
    std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ stock }, { part }));
    std::unique_ptr<OptTopLevelLayout> sheet = NewSheet(*optimizer, stock.get());
    SheetRefusals refusals;

    WronglyRefused()
    {
        const OptRunState& state = optimizer->Job().RunState();
        TryOCDMemo& memo = state.FailureMemo();
        const std::int32_t kind = state.GetPartOrderKind();
        const MemoKey content = memo.SheetKey(*sheet, kind, optimizer->Job().Policy().localOpt.GetOption());
        refusals.Remember(
            WithForcedPart(content, *part, UnalikeTiesBefore(*memo.Kept(*sheet).parts, *part, kind)));
    }
    void Fill() { FillSheet(*sheet, *optimizer, &refusals); }
};

TEST(ShortcutChecks, AKeptRefusalOfAnOfferTheSheetTakesStopsTheCheck)
{
    {
        MemoryMode on(MemoryMode::On, false);
        WronglyRefused trusted;
        trusted.Fill();
        EXPECT_TRUE(trusted.sheet->GetPlacedParts().empty()) << "the kept refusal was not asked";
        EXPECT_EQ(trusted.sheet->GetTriedMark(), trusted.part.get());
    }
    ExpectCheckStops(
        [] {
            WronglyRefused checked;
            checked.Fill();
        },
        "KWL_NEST_CHECK_MEMO");
}

// Three sheets of one stock: the first and the last hold the same copies.
struct ThreeSheets
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 10);
    std::shared_ptr<PartProxy> a = Part(1, 20, 30, 2);
    std::shared_ptr<PartProxy> b = Part(2, 10, 12, 1);
    std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ stock }, { a, b }));
    std::vector<std::unique_ptr<OptTopLevelLayout>> owned;
    CLayoutSet set { false };

    ThreeSheets()
    {
        for (const auto& part : { a, b, a }) {
            owned.push_back(NewSheet(*optimizer, stock.get()));
            PlaceCopies(*optimizer, *owned.back(), { part });
            set.Add(owned.back().get());
        }
        GroupIdenticalSheets(set);
    }
    OptTopLevelLayout& Sheet(std::size_t i) { return *owned[i]; }
    std::vector<OptTopLevelLayout*>& Sheets() { return set.Layouts(); }
};

TEST(ShortcutChecks, ARightRegroupingAndOrderPass)
{
    MemoryMode check(MemoryMode::Check);
    ThreeSheets grouped;
    TryOCDMemo& memo = grouped.optimizer->Job().RunState().FailureMemo();
    ASSERT_TRUE(memo.CheckMode());
    ASSERT_EQ(grouped.Sheet(2).GetMaster(), &grouped.Sheet(0));
    CheckGrouping(grouped.Sheets());
    RegroupChecked(grouped.Sheets(), memo, [&] { GroupIdenticalSheets(grouped.set); });
    const auto reversed
        = [](std::vector<OptTopLevelLayout*>& sheets) { std::reverse(sheets.begin(), sheets.end()); };
    OrderChecked(
        grouped.Sheets(), memo, [&] { reversed(grouped.Sheets()); }, reversed);
    EXPECT_EQ(grouped.Sheets().front(), &grouped.Sheet(2));
    EXPECT_EQ(memo.Counted(MemoCount::RegroupsChecked), 1u);
    EXPECT_EQ(memo.Counted(MemoCount::OrdersChecked), 1u);
}

// The checks sit in the wrappers: a pass that regrouped or ordered its set
// past them would go unchecked. In the check mode the Third Pass and CLEANUP
// take each regrouping and order after a sheet through them.
TEST(ShortcutChecks, TheImprovementPassesRegroupAndOrderThroughTheChecks)
{
    for (ImprovementMode mode : { ImprovementMode::Third, ImprovementMode::Cleanup }) {
        SCOPED_TRACE(int(mode));
        MemoryMode check(MemoryMode::Check);
        std::shared_ptr<StockProxy> stock = Stock(48, 96, 10);
        std::shared_ptr<PartProxy> half = Part(1, 24, 48, 3);
        std::shared_ptr<PartProxy> small = Part(2, 12, 12, 3);
        auto args = Args({ stock }, { half, small });
        args.localOptMode = 1;
        std::unique_ptr<ParallelOptimizer> optimizer = Make(args);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
        RunImprovementDispatcher(*optimizer, mode);
        const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
        ASSERT_TRUE(memo.CheckMode());
        EXPECT_GE(memo.Counted(MemoCount::RegroupsChecked), 1u);
        EXPECT_GE(memo.Counted(MemoCount::OrdersChecked), 1u);
    }
}

class RegroupingFaults : public ::testing::TestWithParam<Fault<ThreeSheets>>
{
};

TEST_P(RegroupingFaults, StopTheCheck)
{
    ExpectCheckStops(
        [&make = GetParam().make] {
            ThreeSheets faulty;
            make(faulty);
        },
        GetParam().said);
}

TryOCDMemo& Memo(ThreeSheets& s)
{
    return s.optimizer->Job().RunState().FailureMemo();
}

void Unlink(ThreeSheets& s)
{
    s.Sheet(2).SetMaster(nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShortcutChecks, RegroupingFaults,
    ::testing::Values(Fault<ThreeSheets> { "TheDuplicateLeftAlone",
                          [](ThreeSheets& s) {
                              Unlink(s);
                              CheckGrouping(s.Sheets());
                          },
                          "linked a sheet otherwise than grouping the set anew" },
        Fault<ThreeSheets> { "TheLeaderMiscounts",
            [](ThreeSheets& s) {
                s.Sheet(0).SetDuplicateCount(2);
                CheckGrouping(s.Sheets());
            },
            "counted a group's duplicates otherwise" },
        Fault<ThreeSheets> { "TheLaterSheetLeads",
            [](ThreeSheets& s) {
                s.Sheet(2).SetMaster(nullptr);
                s.Sheet(2).SetDuplicateCount(1);
                s.Sheet(0).SetMaster(&s.Sheet(2));
                s.Sheet(0).SetDuplicateCount(0);
                CheckGrouping(s.Sheets());
            },
            "linked a sheet otherwise than grouping the set anew" },
        Fault<ThreeSheets> { "TheDuplicateKeepsAMapOfItsOwn",
            [](ThreeSheets& s) {
                s.Sheet(2).ResetStyleMap();
                CheckGrouping(s.Sheets());
            },
            "a count or a map of its own" },
        // The pass's steps, each done with its check.
        Fault<ThreeSheets> { "ARegroupingThatMovesTheSheets",
            [](ThreeSheets& s) {
                RegroupChecked(s.Sheets(), Memo(s), [&] { std::swap(s.Sheets()[0], s.Sheets()[1]); });
            },
            "a regrouping moved the set's sheets" },
        Fault<ThreeSheets> { "ARegroupingThatLeavesADuplicateAlone",
            [](ThreeSheets& s) { RegroupChecked(s.Sheets(), Memo(s), [&] { Unlink(s); }); },
            "linked a sheet otherwise than grouping the set anew" },
        Fault<ThreeSheets> { "AnOrderOtherwiseThanSortingAnew",
            [](ThreeSheets& s) {
                OrderChecked(
                    s.Sheets(), Memo(s), [&] { std::swap(s.Sheets()[0], s.Sheets()[1]); },
                    [](std::vector<OptTopLevelLayout*>&) {});
            },
            "the order after a sheet differs from partitioning and sorting the set anew" }),
    NameOf<Fault<ThreeSheets>>);

// Two sheets: a full one and an empty one; the part goes only into the
// empty one.
struct TwoSheets
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 10);
    std::shared_ptr<PartProxy> large = Part(1, 48, 96, 1);
    std::shared_ptr<PartProxy> part = Part(2, 10, 20, 1);
    std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ stock }, { large, part }));
    std::unique_ptr<OptTopLevelLayout> full = NewSheet(*optimizer, stock.get());
    std::unique_ptr<OptTopLevelLayout> empty = NewSheet(*optimizer, stock.get());
    std::vector<OptTopLevelLayout*> sheets { full.get(), empty.get() };

    TwoSheets() { PlaceCopies(*optimizer, *full, { large }); }
};

TEST(ShortcutChecks, ARefillAnsweringAsASearchOfEverySheetPasses)
{
    TwoSheets right;
    CFreeRectangle chosen;
    ASSERT_TRUE(SelectPooledFreeRectangle(right.sheets, *right.part, RegionFilter {}, chosen));
    ASSERT_EQ(chosen.owner->GetTopLevel(), right.empty.get());
    CheckPooledAnswer(right.sheets, *right.part, RegionFilter {}, &chosen);

    SheetWalk walk(right.sheets, RegionFilter {});
    walk.UsePart(right.part.get());
    WalkCheck check(walk, right.sheets, *right.part, RegionFilter {});
    CFreeRectangle* answer = walk.Next();
    ASSERT_NE(answer, nullptr);
    check.Answered(answer);
}

class RefillFaults : public ::testing::TestWithParam<Fault<TwoSheets>>
{
};

TEST_P(RefillFaults, StopTheCheck)
{
    ExpectCheckStops(
        [&make = GetParam().make] {
            TwoSheets faulty;
            make(faulty);
        },
        GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(ShortcutChecks, RefillFaults,
    ::testing::Values(
        Fault<TwoSheets> { "ThePooledIndexFindsNothing",
            [](TwoSheets& s) { CheckPooledAnswer(s.sheets, *s.part, RegionFilter {}, nullptr); },
            "the pooled refill's index chose another region" },
        Fault<TwoSheets> { "TheWalkFindsNothing",
            [](TwoSheets& s) {
                SheetWalk walk(s.sheets, RegionFilter {});
                walk.UsePart(s.part.get());
                WalkCheck(walk, s.sheets, *s.part, RegionFilter {}).Answered(nullptr);
            },
            "the walk over blocks of sheets answered another region" },
        Fault<TwoSheets> { "TheWalkLeavesTheFullSheetUnmarked",
            [](TwoSheets& s) {
                SheetWalk walk(s.sheets, RegionFilter {});
                walk.UsePart(s.part.get());
                const WalkCheck check(walk, s.sheets, *s.part, RegionFilter {});
                CFreeRectangle* answer = walk.Next();
                s.full->SetTriedMark(nullptr);
                check.Answered(answer);
            },
            "left unmarked a sheet that refused the part" }),
    NameOf<Fault<TwoSheets>>);

// The Second Pass's refills ask their checks: a dialog's cancel query, which
// each refill asks after every copy it placed, makes the sheet that did not
// take the first copy a duplicate of the one that did, behind the
// refill's back. The refill's shortcut offers that sheet the next copy, as a
// shortcut gone wrong would; a search of every leading sheet finds no room.
class DuplicateBehindTheRefill : public IOptProgressDlg
{
public:
    std::vector<OptTopLevelLayout*>* sheets = nullptr;

    bool IsCancelRequested() const override
    {
        if (m_done || !sheets || sheets->size() != 2)
            return false;
        OptTopLevelLayout* first = (*sheets)[0];
        OptTopLevelLayout* second = (*sheets)[1];
        if (first->GetPlacedCopies().empty() == second->GetPlacedCopies().empty())
            return false;
        OptTopLevelLayout* taker = first->GetPlacedCopies().empty() ? second : first;
        OptTopLevelLayout* other = taker == first ? second : first;
        other->SetMaster(taker);
        taker->SetDuplicateCount(1);
        m_done = true;
        return false;
    }

private:
    mutable bool m_done = false;
};

struct RefillCall
{
    const char* name;
    int searchMode; // ReplaceAllParts's
    const char* said;

    friend void PrintTo(const RefillCall& call, std::ostream* out) { *out << call.name; }
};

class RefillsAskTheirChecks : public ::testing::TestWithParam<RefillCall>
{
};

TEST_P(RefillsAskTheirChecks, OnEveryCopy)
{
    ExpectCheckStops(
        [mode = GetParam().searchMode] {
            // Two sheets, each holding one copy that leaves no room for another.
            DuplicateBehindTheRefill dialog;
            auto stock = Stock(48, 96, 10);
            auto large = Part(1, 40, 90, 2);
            auto args = Args({ stock }, { large });
            args.progressDlg = &dialog;
            auto optimizer = Make(args);
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { large.get() }));
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { large.get() }));
            auto trial = optimizer->MakeDetachedCopy();
            dialog.sheets = &trial->Job().RunState().Layouts().Layouts();
            ReplaceAllParts(*trial, mode);
        },
        GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(ShortcutChecks, RefillsAskTheirChecks,
    ::testing::Values(RefillCall { "Pooled", 0, "the pooled refill's index chose another region" },
        RefillCall { "SheetBySheet", 1, "the walk over blocks of sheets answered another region" }),
    NameOf<RefillCall>);

} // namespace
