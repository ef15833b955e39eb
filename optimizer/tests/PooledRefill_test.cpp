// The refill of the Second Pass with its regions and groups indexed: the
// same sheets, copies, places and groups as the plain pooled search that
// regroups by reading the whole set, and a copy of the same part costs the
// sheet that changed rather than every sheet.

#include "FreeRectangleSearch.h"
#include "LayoutGrouping.h"
#include "LayoutOrders.h"
#include "PassFixture.h"
#include "PooledRegionIndex.h"
#include "SecondPass.h"
#include "SheetWalk.h"

#include <gtest/gtest.h>

namespace optimization::testing {
namespace {

// The refill as the plain search does it: for every copy, every region of
// every sheet that is not a duplicate (pooled), or the sheets one by one
// in order; and the whole set read to regroup.
bool PlainRefill(ParallelOptimizer& trial, int searchMode)
{
    OptRunState& state = trial.Job().RunState();
    CLayoutSet& set = state.Layouts();
    OptTopLevelLayout* taker = nullptr;
    PlacementRequest request { .part = nullptr,
        .searchExistingSheets = searchMode == 1,
        .sheets = {},
        .regroupSet = &set,
        .regroup = true,
        .noTryOCD = true,
        .sheetsInWasteOrder = true,
        .taker = &taker,
        .groups = nullptr,
        .heir = nullptr,
        .optimizer = &trial };
    SheetsByWaste order(set.Layouts());
    for (const auto& tracker : state.PartSequence()) {
        request.part = tracker->GetPartProxy();
        for (std::uint32_t i = 0; i < tracker->GetPlacedCopiesCount(); ++i) {
            request.sheets = order.Sheets();
            if (!PlacePart(request))
                return false;
            order.Changed(taker);
        }
    }
    set.RemoveLayoutsWithoutBlock();
    return true;
}

// Each sheet's place of its master in the set (-1 for none) and its count.
std::string Groups(const ParallelOptimizer& optimizer)
{
    const auto& layouts = optimizer.Job().RunState().Layouts().Layouts();
    std::string text;
    for (const OptTopLevelLayout* sheet : layouts) {
        const auto master = std::find(layouts.begin(), layouts.end(), sheet->GetMaster());
        text += std::to_string(master == layouts.end() ? -1 : master - layouts.begin()) + "/"
            + std::to_string(sheet->GetDuplicateCount()) + " ";
    }
    return text;
}

// Sheets of two long parts each, alike: the refill groups them, then the
// small parts go into the strip the long ones leave, so a sheet that leads
// a group takes a copy and hands its group on.
struct Refill
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50, Limited(8));
    std::shared_ptr<PartProxy> tall = Part(1, 24, 90, 10);
    std::shared_ptr<PartProxy> strip = Part(2, 6, 40, 3);
    std::unique_ptr<ParallelOptimizer> optimizer;

    Refill()
    {
        auto args = Args({ stock }, { tall, strip }, Rules());
        args.localOptMode = 1;
        optimizer = Make(args);
        for (int i = 0; i < 5; ++i) {
            std::vector<const PartProxy*> copies { tall.get(), tall.get() };
            if (i < 3)
                copies.push_back(strip.get());
            EXPECT_NE(AddSheet(*optimizer, stock.get(), copies), nullptr);
        }
    }
};

TEST(PooledRefill, IndexedRefillMatchesThePlainSearch)
{
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        Refill refill;
        auto indexed = refill.optimizer->MakeDetachedCopy();
        auto plain = refill.optimizer->MakeDetachedCopy();
        ASSERT_TRUE(ReplaceAllParts(*indexed, mode));
        ASSERT_TRUE(PlainRefill(*plain, mode));
        EXPECT_EQ(Snapshot(*indexed), Snapshot(*plain));
        EXPECT_EQ(Groups(*indexed), Groups(*plain));
        // The case holds what the indexes must get right: a group whose
        // leader takes a copy and hands the rest on, twice.
        EXPECT_EQ(Groups(*plain), "-1/2 0/0 0/0 -1/1 3/0 ") << Snapshot(*plain);
    }
}

// A detached copy of the refill's sheets, taking copies one at a time as a
// refill places them (regrouped through the index of groups).
struct Trial
{
    Trial(Refill& refill, bool bySheet)
        : optimizer(refill.optimizer->MakeDetachedCopy())
        , set(optimizer->Job().RunState().Layouts())
        , groups(set)
    {
        request.optimizer = optimizer.get();
        request.searchExistingSheets = bySheet;
        request.regroupSet = &set;
        request.regroup = true;
        request.groups = &groups;
        request.heir = &heir;
    }
    // A copy of `part` into a copy of `region`: answers the sheet that took
    // it (the one that took over its group is `heir`).
    OptTopLevelLayout& Place(const PartProxy* part, const CFreeRectangle& region)
    {
        request.part = part;
        heir = nullptr;
        CFreeRectangle chosen = region;
        return PlaceInRegion(request, chosen);
    }

    std::unique_ptr<ParallelOptimizer> optimizer;
    CLayoutSet& set;
    SheetGroupIndex groups;
    PlacementRequest request;
    OptTopLevelLayout* heir = nullptr;
};

TEST(PooledRefill, ACopyOfTheSamePartEvaluatesOnlyTheSheetsThatChanged)
{
    Refill refill;
    Trial trial(refill, false);
    PooledRegionIndex index(trial.set.Layouts(), RegionFilter {});
    std::size_t copies = 0;
    std::size_t heirs = 0;
    std::size_t members = 0;
    for (const auto& [part, count] :
        { std::pair { refill.tall.get(), 10 }, std::pair { refill.strip.get(), 3 } }) {
        for (OptTopLevelLayout* sheet : trial.set.Layouts())
            members += !sheet->IsDuplicate();
        index.UsePart(part);
        ASSERT_TRUE(index.Sound());
        for (int i = 0; i < count; ++i, ++copies) {
            SCOPED_TRACE(copies);
            std::vector<OptTopLevelLayout*> leaders;
            for (OptTopLevelLayout* sheet : trial.set.Layouts())
                if (!sheet->IsDuplicate())
                    leaders.push_back(sheet);
            SortSheetsByWaste(leaders);
            CFreeRectangle expected;
            ASSERT_TRUE(SelectPooledFreeRectangle(leaders, *part, RegionFilter {}, expected));
            CFreeRectangle* best = index.Best();
            ASSERT_NE(best, nullptr);
            EXPECT_EQ(best->owner, expected.owner);
            EXPECT_EQ(best->x, expected.x);
            EXPECT_EQ(best->y, expected.y);
            OptTopLevelLayout& taker = trial.Place(part, *best);
            heirs += trial.heir != nullptr;
            index.Changed(&taker, trial.heir);
        }
    }
    EXPECT_GT(heirs, 0u);
    // Each part evaluates the sheets that lead once, then each copy the
    // sheet that took it and the one that took over its group.
    EXPECT_LE(index.Evaluations(), members + copies + heirs);
    // A part that no region holds is answered from the sizes of the regions
    // alone, which were read before.
    auto wide = Part(3, 40, 80, 1);
    const std::size_t evaluations = index.Evaluations();
    index.UsePart(wide.get());
    EXPECT_EQ(index.Best(), nullptr);
    EXPECT_EQ(index.Evaluations(), evaluations);
}

// The sheets that refuse a part are marked from the sizes of their regions
// alone: only a sheet that takes a copy is searched region by region.
TEST(PooledRefill, TheWalkSheetBySheetSearchesOnlyTheSheetsThatTakeACopy)
{
    Refill refill;
    Trial trial(refill, true);
    SheetWalk walk(trial.set.Layouts(), RegionFilter {});
    std::size_t copies = 0;
    std::size_t refusals = 0;
    for (const auto& [part, count] :
        { std::pair { refill.tall.get(), 10 }, std::pair { refill.strip.get(), 3 } }) {
        walk.UsePart(part);
        for (int i = 0; i < count; ++i, ++copies) {
            CFreeRectangle* region = walk.Next();
            if (region == nullptr)
                break;
            OptTopLevelLayout& taker = trial.Place(part, *region);
            walk.Changed(&taker, trial.heir);
        }
        for (const OptTopLevelLayout* sheet : trial.set.Layouts())
            refusals += sheet->GetTriedMark() == part;
    }
    EXPECT_GT(copies, 0u);
    EXPECT_GT(refusals, 0u);
    EXPECT_EQ(walk.Searches(), copies);
}

} // namespace
} // namespace optimization::testing
