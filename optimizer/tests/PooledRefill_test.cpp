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

TEST(PooledRefill, ACopyOfTheSamePartEvaluatesOnlyTheSheetsThatChanged)
{
    Refill refill;
    auto trial = refill.optimizer->MakeDetachedCopy();
    CLayoutSet& set = trial->Job().RunState().Layouts();
    PooledRegionIndex index(set.Layouts(), RegionFilter {});
    SheetGroupIndex groups(set);
    PlacementRequest request;
    request.optimizer = trial.get();
    request.regroupSet = &set;
    request.regroup = true;
    request.groups = &groups;
    OptTopLevelLayout* heir = nullptr;
    request.heir = &heir;
    std::size_t copies = 0;
    std::size_t heirs = 0;
    std::size_t members = 0;
    for (const auto& [part, count] :
        { std::pair { refill.tall.get(), 10 }, std::pair { refill.strip.get(), 3 } }) {
        request.part = part;
        for (OptTopLevelLayout* sheet : set.Layouts())
            members += !sheet->IsDuplicate();
        index.UsePart(part);
        ASSERT_TRUE(index.Sound());
        for (int i = 0; i < count; ++i, ++copies) {
            SCOPED_TRACE(copies);
            std::vector<OptTopLevelLayout*> leaders;
            for (OptTopLevelLayout* sheet : set.Layouts())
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
            CFreeRectangle chosen = *best;
            heir = nullptr;
            OptTopLevelLayout& taker = PlaceInRegion(request, chosen);
            heirs += heir != nullptr;
            index.Changed(&taker, heir);
        }
    }
    EXPECT_GT(heirs, 0u);
    // Each part evaluates the sheets that lead once, then each copy the
    // sheet that took it and the one that took over its group.
    EXPECT_LE(index.Evaluations(), members + copies + heirs);
}

} // namespace
} // namespace optimization::testing
