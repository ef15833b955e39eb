// Copies left over at the end of a run while a stock still has sheets: the
// pass offers them to new sheets of the stocks that can still be used, and a
// run never reports a part short of inventory that is there.

#include "geometry/RegionFit.h"
#include "state/RunPasses.h"
#include "support/PassFixture.h"

#include <nestcore/SkipReason.h>

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <array>
#include <map>

namespace optimization::testing {
namespace {

// A stock can still take a sheet: unlimited, usable beyond its count, or
// sheets left within its count.
bool IsUsable(const StockProxy& stock, std::uint32_t used)
{
    const InitialInventory& inventory = stock.GetInventory();
    return inventory.unlimited || inventory.usableBeyondCount || used < inventory.available;
}

std::map<const StockProxy*, std::uint32_t> SheetsByStock(const ParallelOptimizer& optimizer)
{
    std::map<const StockProxy*, std::uint32_t> used;
    for (const OptTopLevelLayout* sheet : optimizer.Job().RunState().Layouts().Layouts())
        ++used[sheet->GetStockProxy()];
    return used;
}

// What the Skipped Parts report may say after a run: a part left short only
// when no stock that could hold it has a sheet left, and then for want of
// inventory; a part placed in full carries no reason; no limited stock gives
// more sheets than it has.
std::string ReportProblems(const ParallelOptimizer& optimizer, const OptFactoryArgs& args)
{
    std::string problems;
    const auto used = SheetsByStock(optimizer);
    for (const auto& stock : args.stocks) {
        const InitialInventory& inventory = stock->GetInventory();
        const std::uint32_t n = used.count(stock.get()) ? used.at(stock.get()) : 0;
        if (!inventory.unlimited && !inventory.usableBeyondCount && n > inventory.available)
            problems += "a stock gives " + std::to_string(n) + " of " + std::to_string(inventory.available)
                + " sheets\n";
    }
    for (const auto& [part, tracker] : optimizer.GetPartUsage()) {
        const std::string name = "part " + std::to_string(part->GetDescriptor().partNumber) + ": ";
        if (!tracker->IsAnyCopyUnplaced()) {
            if (tracker->GetSkipReason() != SkipNone)
                problems
                    += name + "placed in full with reason " + std::to_string(tracker->GetSkipReason()) + "\n";
            continue;
        }
        if (tracker->GetSkipReason() != SkipNotEnoughInventory)
            problems += name + "left short with reason " + std::to_string(tracker->GetSkipReason()) + "\n";
        for (const auto& stock : args.stocks) {
            const std::uint32_t n = used.count(stock.get()) ? used.at(stock.get()) : 0;
            if (IsUsable(*stock, n) && FitsStock(*part, *stock))
                problems += name + std::to_string(tracker->GetUnplacedCopiesCount())
                    + " copies left although a stock that holds it has sheets\n";
        }
    }
    return problems;
}

struct TargetCase
{
    const char* name;
    std::int32_t comparer;
    FirstCutSpecification firstCut;
    std::vector<std::pair<std::array<double, 4>, InitialInventory>> stocks; // width, length, cost, end trim
    std::vector<std::shared_ptr<PartProxy>> parts;
    bool offCutsFirst = false;
    bool inventoryFirst = false;
};

OptFactoryArgs CaseArgs(const TargetCase& c, std::uint32_t extraSheets)
{
    const double kerf = 0.125;
    const CuttingRules rules = Rules(kerf, 0.0, c.firstCut);
    std::vector<std::shared_ptr<StockProxy>> stocks;
    for (const auto& [size, inventory] : c.stocks) {
        InitialInventory more = inventory;
        more.available += extraSheets;
        stocks.push_back(Stock(size[0], size[1], size[2], more, rules, 0.0, size[3]));
    }
    auto args = Args(stocks, c.parts, rules);
    args.stockComparerKind = c.comparer;
    args.offcutsFirst = c.offCutsFirst;
    args.inventoryFirst = c.inventoryFirst;
    args.localOptMode = 1;
    args.modeOption = true;
    return args;
}

// Targets where, before, copies were left over while their stock had sheets
// left: one limited stock; a limited stock beside a limited off-cut, where
// the off-cut's sheets were left; the unit-area cost comparer, where
// ELIMINATE LAYOUTS does not run; and a stock whose sheets the passes free
// again after the first new sheets, so that the copies are offered twice.
std::vector<TargetCase> LeftOverTargets()
{
    const double k = 0.125;
    return {
        { "OneStock", 0, FirstCutWithGrain, { { { 48, 120, 23.78, 0.5 }, Limited(10) } },
            { Part(7, 28.88, 13.7, 27, OrientationFree, k), Part(3, 73, 1.5, 12, OrientationTurnedOnly, k),
                Part(8, 72.37, 1.15, 28, OrientationFree, k), Part(1, 19.5, 36.375, 10, OrientationFree, k),
                Part(5, 60.01, 17.74, 5, OrientationFree, k),
                Part(2, 43.125, 17.5, 3, OrientationFree, k) } },
        { "OffCutBeside", 0, FirstCutWithGrain,
            { { { 60, 120, 23.78, 0.5 }, Limited(7) }, { { 30, 60, 12.00, 0 }, Limited(6, false, true) } },
            { Part(1, 41.122, 39.657, 2, OrientationFree, k), Part(2, 1.162, 45.153, 13, OrientationFree, k),
                Part(3, 1.68, 63.656, 11, OrientationFree, k),
                Part(4, 42.666, 21.502, 26, OrientationFree, k),
                Part(5, 21.076, 19.273, 26, OrientationFree, k) } },
        { "UnitAreaCost", 2, FirstCutWithGrain,
            { { { 48, 120, 23.78, 0.5 }, Limited(7) }, { { 48, 60, 11.89, 0 }, Limited(4, false, true) } },
            { Part(7, 28.88, 13.7, 36, OrientationFree, k), Part(3, 47, 1.713, 12, OrientationTurnedOnly, k),
                Part(8, 47, 1.15, 25, OrientationFree, k), Part(1, 19.5, 36.375, 6, OrientationFree, k),
                Part(2, 43.125, 19.783, 3, OrientationFree, k) } },
        { "FreedAgain", 1, FirstCutWithGrain, { { { 48, 48, 22.43, 0 }, Limited(15) } },
            { Part(1, 34.605, 21.816, 10, OrientationAsGiven, k),
                Part(2, 16.136, 23.432, 29, OrientationFree, k),
                Part(3, 11.323, 22.897, 21, OrientationTurnedOnly, k) },
            true, true },
    };
}

// The whole run: nothing is left short while its stock has sheets, the run
// needs no more sheets than with ample stock, and the result is the same on
// one thread and on several.
TEST(LeftoverCopiesRun, NoPartShortOfInventoryThatIsThere)
{
    for (const TargetCase& c : LeftOverTargets()) {
        SCOPED_TRACE(c.name);
        std::size_t ample = 0;
        {
            auto optimizer = Make(CaseArgs(c, 20));
            ASSERT_TRUE(optimizer->Run());
            ample = optimizer->Job().RunState().Layouts().Size();
        }
        std::string first;
        for (std::size_t threads : { std::size_t(1), std::size_t(4) }) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
            const OptFactoryArgs args = CaseArgs(c, 0);
            auto optimizer = Make(args);
            ASSERT_TRUE(optimizer->Run());
            EXPECT_EQ(SetProblems(*optimizer), "");
            EXPECT_EQ(ReportProblems(*optimizer, args), "");
            EXPECT_LE(optimizer->Job().RunState().Layouts().Size(), ample);
            if (first.empty())
                first = Snapshot(*optimizer);
            else
                EXPECT_EQ(Snapshot(*optimizer), first);
        }
    }
}

// The pass on a set that a run might leave: one 48 x 96 sheet of a stock now
// used up holds 8 of 12 copies of a 20 x 20 part.
struct LeftoverFixture
{
    std::shared_ptr<StockProxy> tiny; // an off-cut too small for the part
    std::shared_ptr<StockProxy> usedUp; // its one sheet is in the set
    std::shared_ptr<StockProxy> small; // 24 x 48: two copies a sheet
    std::shared_ptr<StockProxy> large; // 48 x 96: eight copies a sheet
    std::shared_ptr<PartProxy> part = Part(1, 20, 20, 12);
    std::unique_ptr<ParallelOptimizer> optimizer;

    LeftoverFixture(std::uint32_t smallSheets, std::uint32_t largeSheets, IOptProgressDlg* dialog = nullptr)
        : tiny(Stock(10, 10, 1, Limited(3, false, true)))
        , usedUp(Stock(48, 96, 40, Limited(1)))
        , small(Stock(24, 48, 9, Limited(smallSheets)))
        , large(Stock(48, 96, 45, Limited(largeSheets)))
    {
        auto args = Args({ tiny, usedUp, large, small }, { part });
        // Off-cuts first puts the tiny stock first in the comparer's order.
        args.offcutsFirst = true;
        args.stockComparerKind = 1;
        args.progressDlg = dialog;
        optimizer = Make(args);
        EXPECT_FALSE(optimizer->PreCheck());
        EXPECT_NE(AddSheet(*optimizer, usedUp.get(), Copies(part, 8)), nullptr);
        // As the run marks copies left over by the First Pass.
        Tracker().SetAnyUnplacedViableCopiesSkipped(SkipNotEnoughInventory);
    }

    PartUsageTracker& Tracker() { return *TrackerOf(optimizer->Job().RunState().PartTrackers(), part.get()); }

    // The first stock in the stock comparer's order that can hold the part.
    const StockProxy* FirstInComparerOrder()
    {
        OptRunState& state = optimizer->Job().RunState();
        StockTrackerList list;
        for (const auto& [stock, tracker] : state.StockTrackers())
            list.push_back(tracker);
        optimizer->Job().Policy().stockComparer->SortStockTrackers(list, false);
        for (const auto& tracker : list)
            if (tracker->IsUsable() && FitsStock(*part, *tracker->GetStock()))
                return tracker->GetStock();
        return nullptr;
    }
};

TEST(LeftoverCopiesPass, OpensSheetsOnTheUsableStocksInComparerOrder)
{
    LeftoverFixture f(2, 4);
    const StockProxy* first = f.FirstInComparerOrder();
    ASSERT_NE(first, nullptr);
    // The cost comparer puts the cheap small sheets before the large ones,
    // which were given first.
    ASSERT_EQ(first, f.small.get());
    const std::int32_t kind = f.optimizer->Job().RunState().GetPartOrderKind();

    RunLeftoverCopiesPass(*f.optimizer);

    EXPECT_EQ(SetProblems(*f.optimizer), "");
    EXPECT_EQ(f.Tracker().GetUnplacedCopiesCount(), 0u);
    EXPECT_EQ(f.Tracker().GetSkipReason(), SkipNone);
    auto used = SheetsByStock(*f.optimizer);
    EXPECT_EQ(used[f.tiny.get()], 0u) << "a stock that takes nothing keeps no empty sheet";
    EXPECT_EQ(used[f.usedUp.get()], 1u);
    EXPECT_EQ(used[first], 2u);
    // The new sheets are finished like the others: within inventory, the
    // run's part order kind and their style variants.
    for (const OptTopLevelLayout* sheet : f.optimizer->Job().RunState().Layouts().Layouts()) {
        if (sheet->GetStockProxy() != first)
            continue;
        EXPECT_EQ(sheet->GetWithinInventory(), 1);
        EXPECT_EQ(sheet->GetPartOrderKind(), kind);
        EXPECT_FALSE(sheet->GetStyleMap()->empty());
    }
}

TEST(LeftoverCopiesPass, StopsAtTheCountAndKeepsTheReason)
{
    // One small sheet and no large one: two copies find room, two do not,
    // and only the tiny off-cut has sheets left.
    LeftoverFixture f(1, 0);
    RunLeftoverCopiesPass(*f.optimizer);

    EXPECT_EQ(SetProblems(*f.optimizer), "");
    EXPECT_EQ(f.Tracker().GetUnplacedCopiesCount(), 2u);
    EXPECT_EQ(f.Tracker().GetSkipReason(), SkipNotEnoughInventory);
    auto used = SheetsByStock(*f.optimizer);
    EXPECT_EQ(used[f.small.get()], 1u);
    EXPECT_EQ(used[f.tiny.get()], 0u);
    EXPECT_EQ(used[f.large.get()], 0u);
}

// A cancel at any query of the pass leaves whole sheets, counted, within
// their stocks' counts.
TEST(LeftoverCopiesPass, AnyCancelLeavesAConsistentSet)
{
    long total = 0;
    {
        CancelAfter counter;
        LeftoverFixture f(2, 4, &counter);
        const long before = counter.Queries();
        RunLeftoverCopiesPass(*f.optimizer);
        total = counter.Queries() - before;
    }
    ASSERT_GT(total, 2);
    for (long queries = 0; queries < total; ++queries) {
        SCOPED_TRACE("cancel after " + std::to_string(queries));
        CancelAfter dialog;
        LeftoverFixture f(2, 4, &dialog);
        dialog.Arm(queries);
        RunLeftoverCopiesPass(*f.optimizer);
        EXPECT_EQ(SetProblems(*f.optimizer), "");
        auto used = SheetsByStock(*f.optimizer);
        EXPECT_LE(used[f.small.get()], 2u);
        EXPECT_LE(used[f.large.get()], 4u);
        EXPECT_EQ(used[f.tiny.get()], 0u);
    }
}

} // namespace
} // namespace optimization::testing
