// Stock orders and sheet comparisons by size and by cost, and the two stock
// preferences (off-cuts first, inventory first).

#include "geometry/CLayoutSet.h"
#include "policy/ParStockComparer.h"
#include "support/TreeFixture.h"

#include <gtest/gtest.h>

namespace optimization {
namespace {

using namespace treetest;

// Builds a stock from inch dimensions, stored as encoded counts. By default it is unlimited, has
// no stated count and is new stock rather than an off-cut.
std::shared_ptr<StockProxy> InchStock(double width, double length, double cost, bool unlimited = true,
    std::uint32_t available = 0, bool offCut = false)
{
    StockSpec stockSpec;
    stockSpec.width = OptDim::FromInches(width).ToEncodedInt();
    stockSpec.length = OptDim::FromInches(length).ToEncodedInt();
    stockSpec.cost = cost;
    stockSpec.unlimited = unlimited;
    stockSpec.available = available;
    stockSpec.offCut = offCut;
    return MakeStock(stockSpec);
}

// Reduces a tracker list to its stock pointers, in list order, so a sorted order can be compared
// as a whole.
std::vector<const StockProxy*> Order(const StockTrackerList& list)
{
    std::vector<const StockProxy*> order;
    for (const auto& tracker : list)
        order.push_back(tracker->GetStock());
    return order;
}

// With unit-area cost, `a` comes first whatever the sort flag. With full cost, the flag decides:
// set, the cheaper `b` (8 against 10) leads; cleared, `a` leads. Both tracker comparisons agree:
// -1 per inch, 1 on full cost.
TEST(CStockCompByCost, UnitAreaModeOrdersByTheCostOfAnInch)
{
    // A: 10 for 200 sq in (0.05 a square inch); B: 8 for 133.3 (0.06).
    auto a = InchStock(10.0, 20.0, 10.0);
    // A length of 8 / 0.06 / 10 = 13.33 inches gives an area of 133.3 square inches, so the cost
    // per square inch is 0.06.
    auto b = InchStock(10.0, 8.0 / 0.06 / 10.0, 8.0);
    // Encoding the length in whole counts must not upset the 0.05 < 0.06 ordering that the cases
    // depend on.
    ASSERT_LT(a->GetCanvas().GetUnitAreaCost(), b->GetCanvas().GetUnitAreaCost());
    const struct
    {
        bool unitArea, sortFlag;
        const StockProxy* first;
    } cases[] = { { true, true, a.get() }, { true, false, a.get() }, { false, true, b.get() },
        { false, false, a.get() } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitArea << c.sortFlag);
        StockTrackerList list
            = { std::make_shared<StockUsageTracker>(b.get()), std::make_shared<StockUsageTracker>(a.get()) };
        CStockCompByCost(false, false, c.unitArea).SortStockTrackers(list, c.sortFlag);
        EXPECT_EQ(list.front()->GetStock(), c.first);
    }
    const StockUsageTracker ta(a.get()), tb(b.get());
    EXPECT_EQ(CStockCompByCost(false, false, true).CompareTrackers(ta, tb), -1);
    EXPECT_EQ(CStockCompByCost(false, false, false).CompareTrackers(ta, tb), 1);
}

TEST(ParStockComparer, OffCutsFirstDominatesInventoryFirst)
{
    auto newUsedUp = InchStock(10, 10, 1, false, 1);
    auto offCutUsedUp = InchStock(11, 11, 1, false, 1, true);
    auto newLeft = InchStock(12, 12, 1, false, 5);
    auto offCutLeft = InchStock(13, 13, 1, false, 5, true);
    StockTrackerList list;
    for (auto* s : { newUsedUp.get(), offCutUsedUp.get(), newLeft.get(), offCutLeft.get() })
        list.push_back(std::make_shared<StockUsageTracker>(s));
    list[0]->UseOneSheet();
    list[1]->UseOneSheet();

    StockTrackerList bySize = list;
    // With both preferences on, every off-cut comes before every new stock, even a used-up off-cut
    // before a new stock with sheets left, and inventory orders only within each group.
    CStockCompBySize(true, true).SortStockTrackers(bySize, true);
    EXPECT_EQ(Order(bySize),
        (std::vector<const StockProxy*> {
            offCutLeft.get(), offCutUsedUp.get(), newLeft.get(), newUsedUp.get() }));
    StockTrackerList plain = list;
    CStockCompBySize(false, false).SortStockTrackers(plain, true);
    EXPECT_EQ(Order(plain), Order(list)); // smallest first, as built

    // A positive result prefers the second tracker: the off-cut over new stock, then stock with
    // sheets left over used-up stock. With no preference, the result is 0.
    EXPECT_EQ(CStockCompBySize(true, false).ComparePreferences(*list[0], *list[1]), 1);
    EXPECT_EQ(CStockCompBySize(false, true).ComparePreferences(*list[0], *list[2]), 1);
    EXPECT_EQ(CStockCompBySize(false, false).ComparePreferences(*list[0], *list[3]), 0);
}

// The arguments are the two source sheets' trackers and then the joined sheet's. Off-cuts first
// refuses moving an off-cut's parts onto new stock but not the reverse. Inventory first refuses
// joining onto limited stock with zero sheets available.
TEST(ParStockComparer, CombiningRefusedWhenItLeavesPreferredStock)
{
    auto offCut = InchStock(10, 10, 1, false, 3, true);
    auto fresh = InchStock(20, 20, 1);
    auto usedUp = InchStock(20, 20, 1, false, 0);
    const StockUsageTracker tOff(offCut.get()), tFresh(fresh.get()), tUsedUp(usedUp.get());
    EXPECT_TRUE(CStockCompBySize(true, false).RefusesCombine(tOff, tFresh, tFresh));
    EXPECT_FALSE(CStockCompBySize(true, false).RefusesCombine(tFresh, tFresh, tOff));
    EXPECT_TRUE(CStockCompBySize(false, true).RefusesCombine(tFresh, tUsedUp, tUsedUp));
    EXPECT_FALSE(CStockCompBySize(false, false).RefusesCombine(tOff, tFresh, tUsedUp));
}

TEST(CStockCompBySize, SortsBySizeThenCostAndComparesByWaste)
{
    auto big = InchStock(48, 96, 30);
    auto smallDear = InchStock(24, 48, 20);
    auto smallCheap = InchStock(24, 48, 15);
    StockTrackerList list = { std::make_shared<StockUsageTracker>(big.get()),
        std::make_shared<StockUsageTracker>(smallDear.get()),
        std::make_shared<StockUsageTracker>(smallCheap.get()) };
    // Smallest area first, with cost breaking the tie between the two 24 x 48 stocks. The tracker
    // comparisons give -1 and 1, agreeing with that order.
    CStockCompBySize(false, false).SortStockTrackers(list, true);
    EXPECT_EQ(Order(list), (std::vector<const StockProxy*> { smallCheap.get(), smallDear.get(), big.get() }));
    EXPECT_EQ(CStockCompBySize(false, false).CompareTrackers(*list[0], *list[1]), -1);
    EXPECT_EQ(CStockCompBySize(false, false).CompareTrackers(*list[2], *list[0]), 1);
}

TEST(CStockCompBySize, SetsWithWasteAreasWithinTheToleranceAreEqual)
{
    StockSpec stockSpec;
    auto stock = MakeStock(stockSpec);
    auto part = MakePart(500, 2000);
    auto a = MakeSheet(*stock);
    auto b = MakeSheet(*stock);
    PutBlock(*a, *part);
    a->RebuildLists();
    // Setting the width to 1000 leaves `b` the same area as the default sheet, so both waste areas
    // are equal and the sets compare as 0.
    b->SetWidth(C(1000)); // same rough area: the waste areas are the same
    PutBlock(*b, *part);
    b->RebuildLists();
    CLayoutSet setA, setB;
    setA.Add(a.get());
    setB.Add(b.get());
    EXPECT_EQ(CStockCompBySize(false, false).CompareSets(setA, setB), 0);
    auto empty = MakeSheet(*stock);
    CLayoutSet setC;
    setC.Add(empty.get());
    // The sheet holding the part wastes 1,000,000 square counts against 2,000,000 on the empty
    // sheet, so `setA` wins.
    EXPECT_EQ(CStockCompBySize(false, false).CompareSets(setA, setC), -1);
}

// The stock is 10 x 10 inches and costs 5. The 5 x 10 part places 50 square inches. Full cost per
// placed area is therefore 5 / 50 = 0.1, and an empty sheet gets the int32 maximum instead of
// dividing by zero; sets do the same.
TEST(CStockCompByCost, EmptySheetCostsTheSentinelNotADivisionByZero)
{
    auto stock = InchStock(10, 10, 5);
    auto part = MakePart(OptDim::FromInches(5).ToEncodedInt(), OptDim::FromInches(10).ToEncodedInt());
    auto empty = MakeSheet(*stock);
    auto half = MakeSheet(*stock);
    PutBlock(*half, *part);
    half->RebuildLists();
    const CStockCompByCost fullCost(false, false, false);
    EXPECT_DOUBLE_EQ(fullCost.SheetCost(*empty), 2147483647.0);
    EXPECT_DOUBLE_EQ(fullCost.SheetCost(*half), 5.0 / 50.0);
    EXPECT_EQ(fullCost.CompareSheets(*half, *empty), -1);

    CLayoutSet none;
    none.Add(empty.get());
    EXPECT_DOUBLE_EQ(none.CostPerPlacedArea(), 2147483647.0);
    CLayoutSet some;
    some.Add(half.get());
    EXPECT_EQ(fullCost.CompareSets(some, none), -1);

    const CStockCompByCost unitArea(false, false, true);
    // Unit-area cost is 5 / 100 = 0.05 per square inch, so the 50 placed square inches give 2.5
    // and an empty sheet gives 0.
    EXPECT_DOUBLE_EQ(unitArea.SheetCost(*half), 2.5);
    EXPECT_DOUBLE_EQ(unitArea.SheetCost(*empty), 0.0);
}

TEST(CStockCompByCost, CombineComparesTheCostOfBothSheetsWithTheJoinedOne)
{
    auto small = InchStock(10, 10, 4);
    auto large = InchStock(20, 10, 7);
    auto dear = InchStock(20, 10, 9);
    auto a = MakeSheet(*small);
    auto b = MakeSheet(*small);
    auto joined = MakeSheet(*large);
    auto joinedDear = MakeSheet(*dear);
    const CStockCompByCost fullCost(false, false, false);
    // The two source sheets cost 4 + 4 = 8. The joined sheet wins with 1 at a cost of 7 and loses
    // with -1 at 9. The size comparer returns 0 for the same combination.
    EXPECT_EQ(fullCost.CompareCombine(*a, *b, *joined), 1);
    EXPECT_EQ(fullCost.CompareCombine(*a, *b, *joinedDear), -1);
    EXPECT_EQ(CStockCompBySize(false, false).CompareCombine(*a, *b, *joined), 0);
}

// Kind 0 gives the size comparer and kinds 1 and 2 the cost comparer, with unit-area cost only for
// 2. The two flags carry through as off-cuts first, then inventory first, and both survive Clone.
TEST(MakeStockComparer, KindPicksTheComparer)
{
    EXPECT_EQ(MakeStockComparer(0, true, false)->GetKind(), 1);
    auto byCost = MakeStockComparer(1, false, true);
    EXPECT_EQ(byCost->GetKind(), 2);
    EXPECT_FALSE(byCost->GetUnitAreaFlag());
    EXPECT_TRUE(byCost->IsInventoryFirst());
    auto unit = MakeStockComparer(2, true, false);
    EXPECT_TRUE(unit->GetUnitAreaFlag());
    EXPECT_TRUE(unit->Clone()->GetUnitAreaFlag());
    EXPECT_TRUE(unit->Clone()->IsOffCutsFirst());
}

} // namespace
} // namespace optimization
