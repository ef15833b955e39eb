// Whole targets through the library's boundary: factory, Run, layouts and
// part usage, and the same layouts on every run and for any thread count.

#include "support/PassCheck.h"
#include "support/SeedFixture.h"

#include <tbb/global_control.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace optimization;
using namespace optimization::testing;

namespace {

// Runs whole targets through the factory and Run, then writes every sheet as one line of text so
// that layouts can be compared as plain strings. RunTarget gathers that text, the placed copies
// summed over part usage, and the problem report; MakeArgs builds each target from the carcass
// arguments plus a dearer second stock. One test expects all 50 copies placed with no problems;
// the other expects the same layout text from runs at 1, 8 and again 1 threads.
struct Outcome
{
    bool ran = false;
    std::string layouts; // every sheet: stock, duplicate count, copies and places
    std::uint32_t placed = 0;
    std::string problems;
};

Outcome RunTarget(const OptFactoryArgs& args)
{
    Outcome outcome;
    std::unique_ptr<IParallelOptimizer> optimizer(IParallelOptFactory::CreateOptimizer(&args));
    outcome.ran = optimizer->Run();
    std::vector<ITopLevelLayout*> layouts;
    optimizer->GetLayouts(layouts);
    std::ostringstream text;
    for (const ITopLevelLayout* layout : layouts) {
        // Each line holds the stock position and duplicate count, then every part's number,
        // rectangle and an "r" when turned, so any change in place or turn changes the string.
        text << "stock " << layout->GetStockProxy()->GetPosition() << " x" << layout->GetDuplicateCount()
             << ":";
        for (const PlacedPart* placed : layout->GetPlacedParts()) {
            const OptRect& r = placed->GetRect();
            text << ' ' << placed->GetPartProxy()->GetDescriptor().partNumber << '@' << r.left << ',' << r.top
                 << ',' << r.right << ',' << r.bottom << (placed->IsRotated() ? "r" : "");
        }
        text << '\n';
    }
    outcome.layouts = text.str();
    // Sums the placed copies across every part tracker, so the count covers all parts at once.
    for (const auto& [part, tracker] : optimizer->GetPartUsage())
        outcome.placed += tracker->GetPlacedCopiesCount();
    // SetProblems needs the concrete optimizer; a failed cast to a reference throws std::bad_cast
    // instead of yielding null.
    outcome.problems = SetProblems(dynamic_cast<const ParallelOptimizer&>(*optimizer));
    return outcome;
}

struct TargetCase
{
    const char* name;
    OptObjective_t objective;
    std::int32_t comparerKind;
};

class EndToEnd : public ::testing::TestWithParam<TargetCase>
{
protected:
    OptFactoryArgs MakeArgs() const
    {
        OptFactoryArgs args = CarcassArgs();
        args.primaryObjective = GetParam().objective;
        args.stockComparerKind = GetParam().comparerKind;
        args.localOptMode = 1;
        // A second, dearer stock so that stock choice matters.
        args.stocks.push_back(Stock(60, 120, 110, Unlimited(), args.rules));
        return args;
    }
};

} // namespace

TEST_P(EndToEnd, PlacesEveryCopySoundly)
{
    const Outcome outcome = RunTarget(MakeArgs());
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.placed, 50u);
    EXPECT_EQ(outcome.problems, "");
    EXPECT_FALSE(outcome.layouts.empty());
}

TEST_P(EndToEnd, SameLayoutsOnEveryRunAndThreadCount)
{
    const OptFactoryArgs args = MakeArgs();
    std::string first;
    // The first run sets the reference; the 8-thread run and the repeated 1-thread run must match
    // it exactly.
    for (std::size_t threads : { 1u, 8u, 1u }) {
        SCOPED_TRACE(threads);
        // The parallelism cap holds only while limit lives, so it covers just this run.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        const Outcome outcome = RunTarget(args);
        if (first.empty())
            first = outcome.layouts;
        EXPECT_EQ(outcome.layouts, first);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, EndToEnd,
    ::testing::Values(TargetCase { "LeastWaste", StockSelectionPrimary, 0 },
        TargetCase { "FullCost", StockSelectionPrimary, 1 },
        TargetCase { "UnitAreaCost", StockSelectionPrimary, 2 },
        TargetCase { "PartDistribution", PartDistributionPrimary, 0 }),
    [](const ::testing::TestParamInfo<TargetCase>& p) { return std::string(p.param.name); });
