// Where a part comes among a sheet's copies, worked out once for a likeness:
// every part alike gets from it the key that it gets from its own working
// out, whatever its number, its rank or its own copies on the sheet.

#include "RunFixture.h"

#include "OptRunState.h"
#include "ParallelOptimizer.h"
#include "PlaceAmongCopies.h"
#include "TryOCDMemo.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace optimization;
using namespace optimization::testing;

namespace {

TEST(PlaceAmongCopies, PartsAlikeShareTheWorkingOutOfTheirLikeness)
{
    // Parts alike (10 x 20) at numbers below, between, equal to and above
    // those of the copies; unalike ties by area (20 x 10, 5 x 40), a part
    // that shares a width with them (10 x 25) and one apart (30 x 41).
    const std::vector<std::shared_ptr<PartProxy>> alike { Part(3, 10, 20, 1), Part(7, 10, 20, 1),
        Part(7, 10, 20, 1), Part(12, 10, 20, 1), Part(20, 10, 20, 1) };
    const std::vector<std::shared_ptr<PartProxy>> others { Part(5, 20, 10, 1), Part(9, 5, 40, 2),
        Part(15, 10, 25, 1), Part(7, 10, 25, 1), Part(11, 30, 41, 1) };
    std::vector<std::shared_ptr<PartProxy>> all = alike;
    all.insert(all.end(), others.begin(), others.end());
    const std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ Stock(48, 96, 10) }, all));
    ASSERT_TRUE(optimizer);
    const OptRunState& state = optimizer->Job().RunState();

    const std::vector<const PartProxy*> copies { others[0].get(), alike[1].get(), others[1].get(),
        alike[3].get(), others[2].get(), alike[1].get(), others[3].get(), others[1].get(), others[4].get() };
    const MemoKey base { 0x1234, 0x5678 };
    for (bool laidAnew : { false, true }) {
        SCOPED_TRACE(laidAnew ? "laid anew" : "as cut");
        std::set<std::tuple<std::uint64_t, std::uint64_t>> keys;
        for (const auto& first : alike) {
            const PlaceAmongCopies shared(copies, *first, laidAnew);
            for (const auto& part : alike) {
                SCOPED_TRACE(::testing::Message() << "part " << part->GetDescriptor().partNumber
                                                  << " from part " << first->GetDescriptor().partNumber);
                const MemoKey own = PlaceAmongCopies(copies, *part, laidAnew).Key(base, *part, state);
                const MemoKey key = shared.Key(base, *part, state);
                EXPECT_EQ(key.a, own.a);
                EXPECT_EQ(key.b, own.b);
                keys.emplace(own.a, own.b);
            }
        }
        // The places differ: the parts do not all share one key.
        EXPECT_GE(keys.size(), laidAnew ? 5u : 3u);
    }
}

} // namespace
