// The searches over free regions: which regions take part (owner, direction
// and exclusion filters), pooling in sheet order, and the largest region.

#include "support/RunFixture.h"

#include "geometry/FreeRectangleSearch.h"
#include "placement/Placement.h"

#include <gtest/gtest.h>

using namespace optimization;
using namespace optimization::testing;

namespace {

class FreeRectangleSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stock = Stock(48, 96, 10);
        part = Part(1, 10, 20, 3);
        optimizer = Make(Args({ stock }, { part }));
        empty = NewSheet(*optimizer, stock.get());
        used = NewSheet(*optimizer, stock.get());
        PlacementRequest request;
        request.part = part.get();
        request.sheets = { used.get() };
        request.optimizer = optimizer.get();
        // SetUp places one copy of `part` on `used` and leaves `empty` as it was. A fatal failure
        // here skips the test body, so every test can count on `used` holding a placed part.
        ASSERT_TRUE(PlacePart(request));
    }

    std::shared_ptr<StockProxy> stock;
    std::shared_ptr<PartProxy> part;
    std::unique_ptr<ParallelOptimizer> optimizer;
    std::unique_ptr<OptTopLevelLayout> empty, used;
};

} // namespace

TEST_F(FreeRectangleSearchTest, PoolRunsSheetBySheet)
{
    // The pool's size is the sum of the two sheets' region counts, so pooling neither drops nor
    // merges regions. Its first and last entries show that the order follows the order the sheets
    // are passed in.
    const RegionList pooled = PoolFreeRectangles({ used.get(), empty.get() });
    ASSERT_EQ(pooled.size(), used->GetRegions().size() + empty->GetRegions().size());
    ASSERT_FALSE(pooled.empty());
    EXPECT_EQ(pooled.front().owner->GetTopLevel(), used.get());
    EXPECT_EQ(pooled.back().owner->GetTopLevel(), empty.get());
}

TEST_F(FreeRectangleSearchTest, PooledChoiceWithoutPoolingIsTheSameAndLeavesTheSheetsAlone)
{
    // A second part on `used` splits its free space further, so the search has more regions to
    // choose among.
    auto second = Part(2, 30, 40, 1);
    PlacementRequest request;
    request.part = second.get();
    request.sheets = { used.get() };
    request.optimizer = optimizer.get();
    ASSERT_TRUE(PlacePart(request));
    // `huge` is larger than the 48 by 96 stock in both dimensions, so no region can take it.
    // `narrow` is long and thin, which limits the regions that can take it.
    auto huge = Part(3, 50, 100, 1);
    auto narrow = Part(4, 5, 90, 1);
    const std::vector<std::vector<OptTopLevelLayout*>> orders
        = { { used.get(), empty.get() }, { empty.get(), used.get() }, { used.get() } };
    for (const PartProxy* probe : { part.get(), second.get(), huge.get(), narrow.get() }) {
        for (const auto& sheets : orders) {
            for (bool skipExcluded : { false, true }) {
                SCOPED_TRACE(::testing::Message()
                    << probe->GetDescriptor().partNumber << " " << sheets.size() << " " << skipExcluded);
                RegionFilter filter;
                filter.skipExcluded = skipExcluded;
                // The first region of `used` is marked excluded before the snapshot, so `before`
                // includes the mark. When `skipExcluded` is set, that region must drop out of both
                // searches alike.
                used->GetRegions().front().excluded = true;
                const RegionList before = used->GetRegions();
                // This is the reference answer: a pool is built and searched. Any scores the
                // search writes land in the pooled copies and not in the sheets.
                RegionList pooled = PoolFreeRectangles(sheets);
                const CFreeRectangle* want = SelectFreeRectangle(pooled, *probe, nullptr, filter);
                CFreeRectangle got;
                // The pooled search must report success exactly when the reference found a region.
                // Its choice must then match the reference in owner, side, position, orientation,
                // value and flags.
                ASSERT_EQ(SelectPooledFreeRectangle(sheets, *probe, filter, got), want != nullptr);
                if (want != nullptr) {
                    EXPECT_EQ(got.owner, want->owner);
                    EXPECT_EQ(got.side, want->side);
                    EXPECT_EQ(got.x, want->x);
                    EXPECT_EQ(got.y, want->y);
                    EXPECT_EQ(got.chosenOrientation, want->chosenOrientation);
                    EXPECT_EQ(got.value, want->value);
                    EXPECT_EQ(got.flags, want->flags);
                }
                // After the pooled search, the value, flags and orientation of every region on
                // `used` must be as they were before it ran.
                const RegionList& after = used->GetRegions();
                ASSERT_EQ(after.size(), before.size());
                for (std::size_t i = 0; i < after.size(); ++i) {
                    EXPECT_EQ(after[i].value, before[i].value);
                    EXPECT_EQ(after[i].flags, before[i].flags);
                    EXPECT_EQ(after[i].chosenOrientation, before[i].chosenOrientation);
                }
            }
        }
    }
}

TEST_F(FreeRectangleSearchTest, OwnerFilterKeepsToOneSheet)
{
    RegionList pooled = PoolFreeRectangles({ empty.get(), used.get() });
    // `empty` is pooled first, but passing `used` as the owner confines the choice to regions
    // whose top level is `used`.
    const CFreeRectangle* chosen = SelectFreeRectangle(pooled, *part, used.get(), RegionFilter());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->owner->GetTopLevel(), used.get());
}

TEST_F(FreeRectangleSearchTest, ExcludedRegionsAreLeftOutOnlyWhenAsked)
{
    // An empty sheet has exactly one region. The list is a copy, so marking it excluded leaves the
    // sheet untouched.
    RegionList regions = empty->GetRegions();
    ASSERT_EQ(regions.size(), 1u);
    regions[0].excluded = true;
    RegionFilter filter;
    // The excluded mark is ignored unless `skipExcluded` is set; with it set, the only region
    // drops out and nothing is found.
    EXPECT_NE(SelectFreeRectangle(regions, *part, nullptr, filter), nullptr);
    filter.skipExcluded = true;
    EXPECT_EQ(SelectFreeRectangle(regions, *part, nullptr, filter), nullptr);
}

TEST_F(FreeRectangleSearchTest, DirectionFilterKeepsOneDirection)
{
    RegionList regions = used->GetRegions();
    RegionFilter filter;
    filter.byDirection = true;
    for (bool want : { false, true }) {
        filter.wantDirection1 = want;
        // A null result is accepted for either direction. Only a region that is returned must
        // carry the asked direction.
        if (const CFreeRectangle* chosen = SelectFreeRectangle(regions, *part, nullptr, filter)) {
            EXPECT_EQ(chosen->directionFlag, want);
        }
    }
}

TEST_F(FreeRectangleSearchTest, PartThatFitsNowhereGetsNothing)
{
    auto huge = Part(2, 50, 100, 1);
    RegionList pooled = PoolFreeRectangles({ empty.get(), used.get() });
    EXPECT_EQ(SelectFreeRectangle(pooled, *huge, nullptr, RegionFilter()), nullptr);
}

TEST_F(FreeRectangleSearchTest, LargestRegionAndSheetFilter)
{
    const RegionList pooled = PoolFreeRectangles({ used.get(), empty.get() });
    const LargestRegion any = SelectLargestFreeRectangle(pooled, nullptr);
    ASSERT_NE(any.region, nullptr);
    EXPECT_EQ(any.region->owner->GetTopLevel(), empty.get());
    // The whole empty sheet is the largest region. Its area is 786432 × 1572864 = 1236950581248
    // counts. The cast makes the multiplication run in 64 bits, because the result does not fit in
    // 32.
    EXPECT_EQ(any.area, std::int64_t(48 * 16384) * (96 * 16384));

    // Restricting the search to `used` echoes that sheet back in `filter`. The area found is
    // smaller than the whole-sheet area, because a part occupies space on `used`.
    const LargestRegion onUsed = SelectLargestFreeRectangle(pooled, used.get());
    ASSERT_NE(onUsed.region, nullptr);
    EXPECT_EQ(onUsed.filter, used.get());
    EXPECT_EQ(onUsed.region->owner->GetTopLevel(), used.get());
    EXPECT_LT(onUsed.area, any.area);

    // An empty list yields no region.
    const LargestRegion none = SelectLargestFreeRectangle(RegionList(), nullptr);
    EXPECT_EQ(none.region, nullptr);
}

// A strip is scored lying as it will be laid: its first member in the
// orientation the group gives it, whichever way the part alone would choose.
TEST_F(FreeRectangleSearchTest, StripIsScoredInItsMembersOrientation)
{
    const OptDim width = part->GetDescriptor().width;
    const OptDim length = part->GetDescriptor().length;
    for (std::int32_t turned : { 0, 1 }) {
        SCOPED_TRACE(turned);
        // With `turned` set, the group is keyed on the part's length, and the copy is added along
        // its width with turned flag 1. Without it, the key is the width and the copy is added
        // along the length.
        IsoDimGroup group(turned ? length : width, false);
        group.AddCopy(part.get(), turned ? width : length, turned);
        IsoDimGroupMap groups;
        groups.emplace(group.GetKey(), group);
        // Strips are evaluated on a copy of the empty sheet's region, so the sheet keeps its own
        // region as it was.
        CFreeRectangle region = empty->GetRegions().front();
        ASSERT_TRUE(EvaluateStrips(region, groups));
        EXPECT_TRUE(region.stripEvaluated);
        // The orientation written to the region is the one the group gave its first member, not
        // one chosen for the part alone.
        EXPECT_EQ(region.chosenOrientation, turned);
    }
}

TEST_F(FreeRectangleSearchTest, StripThatFitsNowhereClearsTheEvaluation)
{
    auto huge = Part(9, 50, 100, 1);
    IsoDimGroup group(huge->GetDescriptor().width, false);
    group.AddCopy(huge.get(), huge->GetDescriptor().length, 0);
    IsoDimGroupMap groups;
    groups.emplace(group.GetKey(), group);
    CFreeRectangle region = empty->GetRegions().front();
    // When no strip fits, the evaluation returns false, resets `stripEvaluated` and leaves the
    // region's group empty.
    EXPECT_FALSE(EvaluateStrips(region, groups));
    EXPECT_FALSE(region.stripEvaluated);
    EXPECT_TRUE(region.group.IsEmpty());
}

// Whether any region takes a part, asked without writing to the regions:
// the answer of SelectFreeRectangle under every filter, for parts that fit
// one way, the other, both or neither, and the regions as they were.
TEST_F(FreeRectangleSearchTest, AnyRegionTakesAsTheSearchChoosesAndLeavesTheRegions)
{
    auto second = Part(2, 30, 40, 1);
    PlacementRequest request;
    request.part = second.get();
    request.sheets = { used.get() };
    request.optimizer = optimizer.get();
    ASSERT_TRUE(PlacePart(request));
    // Two lists match when they have the same length and each region keeps its value, flags,
    // orientation and handed value.
    const auto fits = [](const RegionList& a, const RegionList& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].value != b[i].value || a[i].flags != b[i].flags
                || a[i].chosenOrientation != b[i].chosenOrientation || a[i].handedValue != b[i].handedValue)
                return false;
        return true;
    };
    // The sizes are chosen against the 48 by 96 stock: one exceeds it both ways, two are long and
    // thin in opposite directions, and the rest are smaller.
    std::vector<std::shared_ptr<PartProxy>> parts { Part(3, 50, 100, 1), Part(4, 5, 90, 1), Part(5, 90, 5, 1),
        Part(6, 17, 60, 1), Part(7, 47, 20, 1), Part(8, 1, 1, 1) };
    // There are four filters: the default, one skipping excluded regions, and one for each
    // direction.
    std::vector<RegionFilter> filters(4);
    filters[1].skipExcluded = true;
    filters[2].byDirection = true;
    filters[3].byDirection = true;
    filters[3].wantDirection1 = true;
    std::size_t takes = 0, refuses = 0;
    for (const auto& asked : parts)
        for (std::size_t f = 0; f < filters.size(); ++f)
            for (OptTopLevelLayout* sheet : { used.get(), empty.get() }) {
                SCOPED_TRACE(::testing::Message() << "part " << asked->GetDescriptor().partNumber << ", filter " << f);
                const RegionList before = sheet->GetRegions();
                // The question is asked of the sheet's own regions, not a copy. The next line
                // checks that asking it wrote nothing to them.
                const bool any = AnyFreeRectangleTakes(sheet->GetRegions(), *asked, filters[f]);
                EXPECT_TRUE(fits(sheet->GetRegions(), before)) << "the question wrote to the regions";
                // `SelectFreeRectangle` scores a scratch copy, so its writes cannot reach the
                // sheet and affect later rounds.
                RegionList scratch = before;
                EXPECT_EQ(any, SelectFreeRectangle(scratch, *asked, nullptr, filters[f]) != nullptr);
                (any ? takes : refuses) += 1;
            }
    // Both counts must be positive, so the loop has checked agreement on both answers and not on
    // one alone.
    EXPECT_GT(takes, 0u);
    EXPECT_GT(refuses, 0u);
}
