// The check mode works out the long way what the shortcuts of the placement
// and the passes spare, and stops the run at the first difference: each
// check is shown here to stop on a wrong answer and to let a right one by.

#include "support/MemoryMode.h"
#include "support/RunFixture.h"

#include "layout/LayoutGrouping.h"
#include "layout/Placement.h"
#include "policy/CLayoutSet.h"
#include "policy/LayoutOrders.h"
#include "run/OptRunState.h"
#include "speedups/RefillChecks.h"
#include "speedups/SheetRefusals.h"
#include "speedups/SheetWalk.h"
#include "speedups/TryOCDMemo.h"

#include <csignal>
#include <functional>

#include <ErrorOutput.h>
#include <gtest/gtest.h>

using namespace optimization;
using namespace optimization::testing;

namespace {

// Runs `body` in a fresh process in the check mode: it must stop there on a
// shortcut's wrong answer.
void ExpectCheckStops(const std::function<void()>& body)
{
    // Runs the body in a separate process, so an abort from the check ends only the child; the
    // parent reads the child's signal, exit code and error text.
    const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([&] {
        // The check mode is set inside the child, so the parent's mode is untouched; a body that
        // returns 0 means the check let the wrong answer by, and the expectations below fail.
        MemoryMode check(MemoryMode::Check, false);
        body();
        return 0;
    });
    // An exit by code instead of SIGABRT means the check never fired, and the error text must
    // carry the memo check's marker, so an unrelated abort does not pass.
    EXPECT_EQ(end.signal, SIGABRT) << "exit code " << end.exitCode;
    EXPECT_NE(end.errors.find("KWL_NEST_CHECK_MEMO"), std::string::npos) << end.errors;
}

// An empty sheet and a part it takes, with a refusal kept for that offer as
// a creator keeps the refusals it met.
struct WronglyRefused
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 10);
    std::shared_ptr<PartProxy> part = Part(1, 7, 30, 1);
    // Members initialise in declaration order, so the stock and part exist before the optimizer,
    // and the optimizer before the sheet made from it.
    std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ stock }, { part }));
    std::unique_ptr<OptTopLevelLayout> sheet = NewSheet(*optimizer, stock.get());
    SheetRefusals refusals;

    // Keeps a refusal keyed by the empty sheet's content with the part forced in, so Fill meets a
    // refusal for exactly the offer the sheet would accept.
    WronglyRefused()
    {
        const OptRunState& state = optimizer->Job().RunState();
        TryOCDMemo& memo = state.FailureMemo();
        const std::int32_t kind = state.GetPartOrderKind();
        // The key uses the run's part-order kind and local option, as the fill does; with any
        // other kind or option the kept refusal would not match and the shortcut would never be
        // asked.
        const MemoKey content = memo.SheetKey(*sheet, kind, optimizer->Job().Policy().localOpt.GetOption());
        refusals.Remember(
            WithForcedPart(content, *part, UnalikeTiesBefore(*memo.Kept(*sheet).parts, *part, kind)));
    }
    void Fill() { FillSheet(*sheet, *optimizer, &refusals); }
};

TEST(ShortcutChecks, AKeptRefusalOfAnOfferTheSheetTakesStopsTheCheck)
{
    {
        // With memory on, the refusal is trusted: the sheet stays empty and is left marked as
        // tried for the part.
        MemoryMode on(MemoryMode::On, false);
        WronglyRefused trusted;
        trusted.Fill();
        EXPECT_TRUE(trusted.sheet->GetPlacedParts().empty()) << "the kept refusal was not asked";
        EXPECT_EQ(trusted.sheet->GetTriedMark(), trusted.part.get());
    }
    // The fixture is built inside the child, so the check mode is already on when the refusal is
    // kept and the fill runs.
    ExpectCheckStops([] {
        WronglyRefused checked;
        checked.Fill();
    });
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

    // Sheets 0 and 2 each hold one copy of a, so grouping makes sheet 2 a duplicate of sheet 0,
    // and sheet 1 stands alone.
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
};

TEST(ShortcutChecks, ARegroupingLinkedOtherwiseThanGroupingAnewStopsTheCheck)
{
    {
        ThreeSheets grouped;
        // The first of identical sheets leads.
        ASSERT_EQ(grouped.Sheet(2).GetMaster(), &grouped.Sheet(0));
        // The right grouping must pass the check here, outside any child, without aborting.
        CheckGrouping(grouped.set.Layouts());
    }
    // Each fault breaks one link of the grouping made in the constructor; the correct count is
    // one, as the swapped leader in the third fault shows.
    const std::vector<std::pair<const char*, std::function<void(ThreeSheets&)>>> faults {
        { "the duplicate left alone", [](ThreeSheets& s) { s.Sheet(2).SetMaster(nullptr); } },
        { "the leader miscounts", [](ThreeSheets& s) { s.Sheet(0).SetDuplicateCount(2); } },
        { "the later sheet leads",
            [](ThreeSheets& s) {
                // The links stay consistent, but the later sheet leads, which grouping anew never
                // makes.
                s.Sheet(2).SetMaster(nullptr);
                s.Sheet(2).SetDuplicateCount(1);
                s.Sheet(0).SetMaster(&s.Sheet(2));
                s.Sheet(0).SetDuplicateCount(0);
            } },
        { "the duplicate keeps a map of its own", [](ThreeSheets& s) { s.Sheet(2).ResetStyleMap(); } },
    };
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        // An init-capture names the fault, since a structured binding cannot be captured directly
        // before C++20; each fault runs on a fresh fixture in its own child.
        ExpectCheckStops([&fault = fault] {
            ThreeSheets faulty;
            fault(faulty);
            CheckGrouping(faulty.set.Layouts());
        });
    }
}

// Two sheets: a full one and an empty one; the part goes only into the
// empty one.
struct TwoSheets
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 10);
    // The large part fills the whole stock, so the smaller part fits only in the empty sheet.
    std::shared_ptr<PartProxy> large = Part(1, 48, 96, 1);
    std::shared_ptr<PartProxy> part = Part(2, 10, 20, 1);
    std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ stock }, { large, part }));
    std::unique_ptr<OptTopLevelLayout> full = NewSheet(*optimizer, stock.get());
    std::unique_ptr<OptTopLevelLayout> empty = NewSheet(*optimizer, stock.get());
    std::vector<OptTopLevelLayout*> sheets { full.get(), empty.get() };

    TwoSheets() { PlaceCopies(*optimizer, *full, { large }); }
};

TEST(ShortcutChecks, ARefillAnsweringOtherwiseThanASearchOfEverySheetStopsTheCheck)
{
    {
        TwoSheets right;
        CFreeRectangle chosen;
        // The pooled selection over both sheets must choose a free rectangle owned by the empty
        // sheet.
        ASSERT_TRUE(SelectPooledFreeRectangle(right.sheets, *right.part, RegionFilter {}, chosen));
        ASSERT_EQ(chosen.owner->GetTopLevel(), right.empty.get());
        CheckPooledAnswer(right.sheets, *right.part, RegionFilter {}, &chosen);

        SheetWalk walk(right.sheets, RegionFilter {});
        walk.UsePart(right.part.get());
        // The check is made before the walk steps and is told the walk's answer afterwards.
        WalkCheck check(walk, right.sheets, *right.part, RegionFilter {});
        CFreeRectangle* answer = walk.Next();
        ASSERT_NE(answer, nullptr);
        check.Answered(answer);
    }
    const std::vector<std::pair<const char*, std::function<void(TwoSheets&)>>> faults {
        { "the pooled index finds nothing",
            [](TwoSheets& s) { CheckPooledAnswer(s.sheets, *s.part, RegionFilter {}, nullptr); } },
        { "the walk finds nothing",
            [](TwoSheets& s) {
                SheetWalk walk(s.sheets, RegionFilter {});
                walk.UsePart(s.part.get());
                WalkCheck(walk, s.sheets, *s.part, RegionFilter {}).Answered(nullptr);
            } },
        { "the walk leaves the full sheet unmarked",
            [](TwoSheets& s) {
                SheetWalk walk(s.sheets, RegionFilter {});
                walk.UsePart(s.part.get());
                const WalkCheck check(walk, s.sheets, *s.part, RegionFilter {});
                CFreeRectangle* answer = walk.Next();
                // Clearing the full sheet's mark after the walk passed it makes the walk look as
                // if it skipped that sheet without marking it.
                s.full->SetTriedMark(nullptr);
                check.Answered(answer);
            } },
    };
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        ExpectCheckStops([&fault = fault] {
            TwoSheets faulty;
            fault(faulty);
        });
    }
}

} // namespace
