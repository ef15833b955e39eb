#include "memory/SheetRefusals.h"

#include "support/CancelWork.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace optimization {
namespace {

// Keys are hashes: spread, as the run's keys are.
std::uint64_t Mixed(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

MemoKey Offer(std::uint64_t i)
{
    return MemoKey { Mixed(2 * i), Mixed(2 * i + 1) };
}

// A creator fills its sheets between two cancel questions a copy apart, and
// its refusals start afresh at their bound: that fresh start is work between
// two questions, and must not free the offers one by one (at the bound, on a
// job of 3,200 sheets, that took 61 ms of processor time).
TEST(SheetRefusals, StartingAfreshAtTheBoundIsNoWorkPerOffer)
{
    SheetRefusals refusals;
    for (std::uint64_t i = 0; i < SheetRefusals::kBound; ++i)
        refusals.Remember(Offer(i));
    for (std::uint64_t i :
        { std::uint64_t(0), std::uint64_t(12345), std::uint64_t(SheetRefusals::kBound - 1) })
        EXPECT_TRUE(refusals.Refused(Offer(i))) << i;
    EXPECT_FALSE(refusals.Refused(Offer(SheetRefusals::kBound)));

    const std::uint64_t allocations = testing::AllocationsOfThisThread();
    const std::uint64_t frees = testing::FreesOfThisThread();
    refusals.Remember(Offer(SheetRefusals::kBound));
    EXPECT_LE(testing::AllocationsOfThisThread() - allocations, 2u);
    EXPECT_LE(testing::FreesOfThisThread() - frees, 2u);

    // It started afresh: only the last offer is known.
    EXPECT_TRUE(refusals.Refused(Offer(SheetRefusals::kBound)));
    for (std::uint64_t i :
        { std::uint64_t(0), std::uint64_t(12345), std::uint64_t(SheetRefusals::kBound - 1) })
        EXPECT_FALSE(refusals.Refused(Offer(i))) << i;
}

// Offers remembered twice count once; a memory that grows keeps them all.
TEST(SheetRefusals, KnowsWhatItRememberedUpToTheBound)
{
    SheetRefusals refusals;
    EXPECT_FALSE(refusals.Refused(Offer(1)));
    for (std::uint64_t round = 0; round < 2; ++round)
        for (std::uint64_t i = 0; i < 1000; ++i)
            refusals.Remember(Offer(i));
    for (std::uint64_t i = 0; i < 1000; ++i)
        EXPECT_TRUE(refusals.Refused(Offer(i))) << i;
    EXPECT_FALSE(refusals.Refused(Offer(1000)));
    EXPECT_FALSE(refusals.Refused(MemoKey {}));
}

} // namespace
} // namespace optimization
