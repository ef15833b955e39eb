// A caller's limit on threads holds for the whole run: no task of the run is
// handed to another thread, not even one that a task handed over with
// `enqueue` would get where the limit leaves none. The threads that enter
// the arena the run works in are counted by an observer of that arena; the
// arena itself offers more slots than the limit allows, as the one a bench
// tool runs in does on a machine of several cores.

#include "support/PassFixture.h"
#include "support/ThreadsEntering.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

namespace optimization::testing {
namespace {

// Enough sheets in three stocks, under local optimization, that every pass
// has work for helpers: the Special Local Pass builds several variants of
// each sheet side by side where it may.
OptFactoryArgs SeveralSheets()
{
    std::vector<std::shared_ptr<PartProxy>> parts;
    const double sizes[][2] = { { 23.25, 30 }, { 23.25, 34.5 }, { 11.75, 22.5 }, { 15.5, 22.5 }, { 4, 30 },
        { 3.5, 22.5 }, { 17.25, 29.25 }, { 8, 40 }, { 12, 12 }, { 20, 45 } };
    std::int32_t number = 0;
    for (const auto& size : sizes) {
        ++number;
        parts.push_back(Part(number, size[0], size[1], 6 + std::uint32_t(number % 4)));
    }
    auto args = Args({ Stock(48, 96, 62.5), Stock(30, 60, 20), Stock(60, 120, 90) }, parts, Rules(0.125));
    args.localOptMode = 1;
    args.stockComparerKind = 1;
    return args;
}

TEST(ThreadsAllowed, ARunLimitedToOneThreadRunsOnTheCallingThreadAlone)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    tbb::task_arena fourSlots(4);
    ThreadsEntering threads(fourSlots);
    fourSlots.execute([] {
        auto optimizer = Make(SeveralSheets());
        ASSERT_TRUE(optimizer->Run());
        EXPECT_GT(optimizer->Job().RunState().Layouts().Layouts().size(), 3U);
    });
    EXPECT_EQ(threads.Count(), 1U);
}

} // namespace
} // namespace optimization::testing
