// Placing a part into existing sheets in any of their layout styles.

#include "geometry/FreeRectangleSearch.h"
#include "geometry/PartInsertion.h"
#include "memory/TryOCDMemo.h"
#include "passes/PlaceInAnyStyle.h"
#include "placement/TryOCD.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

namespace optimization::testing {
namespace {

std::vector<const PartProxy*> PartsOn(const OptTopLevelLayout& sheet)
{
    std::vector<const PartProxy*> parts;
    for (const PlacedPart* placed : sheet.GetPlacedParts())
        parts.push_back(placed->GetPartProxy());
    return parts;
}

// The sheet holds one 40 x 90 copy and has no room for a 30 x 40 copy; its
// stored off-cut variant was made when the sheet held a small copy instead,
// and that variant has room. Placing into it would put the small copy back
// on the sheet and lose the large one, so the stale variant is never used.
TEST(PlaceInAnyStyle, NeverPlacesIntoAStaleStyleVariant)
{
    auto stock = Stock(48, 96, 50);
    auto large = Part(1, 40, 90, 1);
    auto small = Part(2, 5, 5, 1);
    auto wanted = Part(3, 30, 40, 1);
    auto optimizer = Make(Args({ stock }, { large, small, wanted }, Rules()));
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), { large.get() });
    ASSERT_NE(sheet, nullptr);
    auto old = NewSheet(*optimizer, stock.get());
    ASSERT_TRUE(PlaceAllInto(*old, { small.get() }, *optimizer));
    sheet->FileStyleLayout(MaxSideOffCut, old.get());
    ASSERT_TRUE(sheet->HasStyleLayout(MaxSideOffCut));

    CLayoutSet& set = optimizer->Job().RunState().Layouts();
    EXPECT_FALSE(PlaceInAnyStyle(wanted.get(), { sheet }, false, *optimizer, set));
    EXPECT_EQ(PartsOn(*sheet), std::vector<const PartProxy*> { large.get() });
}

struct Drawn
{
    const PartProxy* part;
    OptRect rect;
    bool operator==(const Drawn& o) const
    {
        return part == o.part && rect.left == o.rect.left && rect.top == o.rect.top
            && rect.right == o.rect.right && rect.bottom == o.rect.bottom;
    }
};

std::vector<Drawn> DrawnOn(const OptTopLevelLayout& sheet)
{
    std::vector<Drawn> out;
    for (const PlacedPart* placed : sheet.GetPlacedParts())
        out.push_back({ placed->GetPartProxy(), placed->GetRect() });
    return out;
}

// What a search records on regions: a search that wrote to a stored
// variant's regions would leave other marks there.
std::vector<std::int64_t> Evaluations(const RegionList& regions)
{
    std::vector<std::int64_t> out;
    for (const CFreeRectangle& region : regions)
        out.insert(out.end(), { region.value, region.flags, region.chosenOrientation, region.handedValue });
    return out;
}

// Two sheets alike share their map of style variants. Offering one of them
// a part searches the stored variant where it stands: whether the part is
// refused or taken (in a free region, or by a branch rebuilt around it), the
// stored variant, and so the other sheet's, keeps its tree and its regions'
// marks, and the sheet that took the part holds what a copy of the variant
// searched the same way holds.
TEST(PlaceInAnyStyle, SearchesAStoredVariantSheetsAlikeShareWithoutChangingIt)
{
    struct Case
    {
        const char* name;
        double width, length;
        bool taken;
        bool byRegion;
    };
    for (const Case& c : { Case { "in a free region", 5, 5, true, true },
             Case { "by a rebuilt branch", 16, 60, true, false }, Case { "refused", 30, 70, false, false } }) {
        SCOPED_TRACE(c.name);
        auto stock = Stock(48, 96, 10, Unlimited(), Rules(0.125));
        auto a = Part(1, 11, 23, 6);
        auto b = Part(2, 7, 13, 6);
        auto d = Part(3, 5, 9, 6);
        auto wanted = Part(9, c.width, c.length, 1);
        auto optimizer = Make(Args({ stock }, { a, b, d, wanted }, Rules(0.125)));
        std::vector<const PartProxy*> copies;
        for (const auto& part : { a, b, d })
            for (int i = 0; i < 6; ++i)
                copies.push_back(part.get());
        OptTopLevelLayout* first = AddSheet(*optimizer, stock.get(), copies);
        OptTopLevelLayout* second = AddSheet(*optimizer, stock.get(), copies);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The stored variant stands for the sheet's own style: it is the
        // first the offer searches.
        first->FileStyleLayout(StandardLayout, first);
        second->ShareStyleMap(first->GetStyleMap());
        const OptTopLevelLayout* stored = first->GetStyleMap()->at(StandardLayout).get();
        ASSERT_NE(stored, first);
        const MemoKey treeBefore = TreeHash(*stored);
        const std::vector<std::int64_t> marksBefore = Evaluations(stored->GetRegions());
        const std::vector<Drawn> secondBefore = DrawnOn(*second);

        // The old way: a copy of the variant, searched.
        std::unique_ptr<OptTopLevelLayout> copy = stored->IsolatedCopy();
        RegionFilter filter;
        filter.skipExcluded = optimizer->Job().Policy().localOpt.GetOption();
        bool copyTook = false;
        bool byRegion = false;
        if (CFreeRectangle* region = SelectFreeRectangle(copy->GetRegions(), *wanted, nullptr, filter)) {
            CFreeRectangle chosen = *region;
            InsertPart(chosen, wanted.get());
            copy->RebuildLists();
            copyTook = byRegion = true;
        } else {
            copyTook = TryOCD(*copy, TryOCDContext { optimizer.get(), wanted.get() });
        }
        ASSERT_EQ(copyTook, c.taken) << "the case does not show what it is named for";
        ASSERT_EQ(byRegion, c.byRegion) << "the case does not show what it is named for";

        CLayoutSet& set = optimizer->Job().RunState().Layouts();
        OptTopLevelLayout* taker = nullptr;
        EXPECT_EQ(PlaceInAnyStyle(wanted.get(), { first }, false, *optimizer, set, nullptr, &taker), c.taken);
        const OptTopLevelLayout* storedAfter = second->GetStyleMap()->at(StandardLayout).get();
        ASSERT_EQ(storedAfter, stored);
        EXPECT_EQ(TreeHash(*stored), treeBefore);
        EXPECT_EQ(Evaluations(stored->GetRegions()), marksBefore);
        EXPECT_EQ(DrawnOn(*second), secondBefore);
        if (c.taken) {
            EXPECT_EQ(taker, first);
            EXPECT_EQ(DrawnOn(*first), DrawnOn(*copy));
        }
    }
}

} // namespace
} // namespace optimization::testing
