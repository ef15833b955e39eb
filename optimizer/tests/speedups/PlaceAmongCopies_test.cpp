// Where a part comes among a sheet's copies, worked out once for a likeness:
// every part alike gets from it the key that it gets from its own working
// out, whatever its number, its rank or its own copies on the sheet.

#include "support/RunFixture.h"

#include "geometry/IsoDimGroup.h"
#include "geometry/OptPartLayout.h"
#include "memory/TryOCDMemo.h"
#include "speedups/PlaceAmongCopies.h"
#include "state/OptRunState.h"
#include "state/ParallelOptimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The lines still pending mostly come after every copy of a sheet, and all
// such parts alike share one place, found once. A part alike below a copy
// alike in number or in rank (or below a copy that may share a strip group
// with it, where the sheet is laid anew), one with a copy of its own there,
// and any part when an unalike copy ties with them are not taken for such
// parts.
TEST(PlaceAmongCopies, PartsAfterEveryCopyShareOnePlace)
{
    // By rank, as listed: parts alike (10 x 20) numbered 3, 40, 12, 20, then
    // a part that shares a length with them (20 x 33), then alike 30 and 8;
    // one apart (30 x 41) and an unalike tie by area (20 x 10) first.
    const auto apart = Part(11, 30, 41, 1);
    const auto tie = Part(5, 20, 10, 1);
    const std::vector<std::shared_ptr<PartProxy>> early { Part(3, 10, 20, 1), Part(40, 10, 20, 1),
        Part(12, 10, 20, 1), Part(20, 10, 20, 1) };
    const auto linked = Part(15, 20, 33, 1);
    const std::vector<std::shared_ptr<PartProxy>> late { Part(30, 10, 20, 1), Part(8, 10, 20, 1) };
    std::vector<std::shared_ptr<PartProxy>> all { apart, tie };
    all.insert(all.end(), early.begin(), early.end());
    all.push_back(linked);
    all.insert(all.end(), late.begin(), late.end());
    std::vector<const PartProxy*> alike;
    for (const auto& list : { early, late })
        for (const auto& part : list)
            alike.push_back(part.get());
    const std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ Stock(48, 96, 10) }, all));
    ASSERT_TRUE(optimizer);
    const OptRunState& state = optimizer->Job().RunState();

    struct Case
    {
        const char* name;
        std::vector<const PartProxy*> copies;
        // Per part alike (3, 40, 12, 20, 30, 8), as cut and laid anew.
        std::vector<bool> afterAsCut;
        std::vector<bool> afterLaidAnew;
    };
    const PartProxy* const twelve = early[2].get();
    const std::vector<Case> cases {
        { "a copy alike at 12", { linked.get(), twelve, apart.get() },
            { false, false, false, true, true, false }, { false, false, false, false, true, false } },
        { "no copy alike", { linked.get(), apart.get() }, { true, true, true, true, true, true },
            { false, false, false, false, true, true } },
        { "an unalike tie", { linked.get(), twelve, tie.get() }, std::vector<bool>(6, false),
            std::vector<bool>(6, false) },
    };
    for (bool laidAnew : { false, true })
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (laidAnew ? ", laid anew" : ", as cut"));
            const PlaceAmongCopies place(c.copies, *alike[0], laidAnew);
            const std::vector<bool>& expected = laidAnew ? c.afterLaidAnew : c.afterAsCut;
            const PartProxy* first = nullptr;
            for (std::size_t i = 0; i < alike.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << "part " << alike[i]->GetDescriptor().partNumber);
                EXPECT_EQ(place.AfterEveryCopy(*alike[i]), expected[i]);
                if (!place.AfterEveryCopy(*alike[i]))
                    continue;
                if (!first)
                    first = alike[i];
                EXPECT_TRUE(place.Of(*alike[i], state) == place.Of(*first, state));
            }
        }
}

// Where the sheet is laid anew, the unalike copies that count before a part
// are those that may share a strip group with it: a dimension of theirs in
// the chain of one of its own, a chain running through the dimensions of
// the copies and the part each within 2 counts of the next, in either map.
// Widths and lengths a count or two apart, in and out of chains that the
// part's own dimension bridges or that a copy's far side carries on, in
// every order: the count is that of chains read off the sorted dimensions.
TEST(PlaceAmongCopies, UnalikeCopiesCountThroughChainsOfNearDimensions)
{
    const double count = 1.0 / OptDim::DIM_SCALE_FACTOR;
    // Steps from 10 inches, in counts: chains of gaps up to 2, broken by 3.
    const std::int32_t steps[] = { 0, 1, 2, 4, 7, 9, 12, 13, 17, 20, 22, 25 };
    std::uint32_t state = 77;
    const auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    std::size_t linkedSeen = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<PartProxy>> parts;
        for (int i = 0; i < 14; ++i) {
            const double width = 10 + steps[next(12)] * count;
            const double length = next(3) == 0 ? 30 + steps[next(12)] * count : 10 + steps[next(12)] * count;
            parts.push_back(Part(i + 1, width, length, 1, std::int32_t(next(3))));
        }
        const std::unique_ptr<ParallelOptimizer> optimizer = Make(Args({ Stock(48, 96, 10) }, parts));
        ASSERT_TRUE(optimizer);
        const OptRunState& runState = optimizer->Job().RunState();
        std::vector<const PartProxy*> copies;
        for (std::size_t i = 1; i < parts.size(); ++i)
            copies.push_back(parts[(i * 5 + std::size_t(round)) % parts.size()].get());
        for (const auto& own : parts) {
            const PartProxy& part = *own;
            // The chains of each map from the sorted dimensions.
            std::size_t expected = 0;
            std::vector<std::int64_t> sorted[2];
            const auto dimensions = [](const PartProxy& p, std::size_t map) {
                std::vector<std::int64_t> out;
                for (std::int32_t turned : { 0, 1 })
                    if (LiesInGroups(p, turned))
                        out.push_back((map == 0 ? OptPartLayout::PlacedWidth(p, turned)
                                                : OptPartLayout::PlacedLength(p, turned))
                                          .ToEncodedInt());
                return out;
            };
            for (std::size_t map = 0; map < 2; ++map) {
                sorted[map] = dimensions(part, map);
                for (const PartProxy* copy : copies)
                    for (std::int64_t d : dimensions(*copy, map))
                        sorted[map].push_back(d);
                std::sort(sorted[map].begin(), sorted[map].end());
            }
            const auto chainOf = [&](std::size_t map, std::int64_t d) {
                std::size_t chain = 0;
                for (std::size_t i = 1; i < sorted[map].size() && sorted[map][i] <= d; ++i)
                    if (sorted[map][i] - sorted[map][i - 1] > OptDim::INTERNAL_EPSILON)
                        ++chain;
                return chain;
            };
            for (const PartProxy* copy : copies) {
                if (SameLikeness(*copy, part) || !copy->RanksBefore(part))
                    continue;
                bool linked = false;
                for (std::size_t map = 0; map < 2; ++map)
                    for (std::int64_t d : dimensions(*copy, map))
                        for (std::int64_t mine : dimensions(part, map))
                            linked = linked || chainOf(map, d) == chainOf(map, mine);
                expected += linked ? 1 : 0;
            }
            linkedSeen += expected;
            const PlaceAmongCopies place(copies, part, true);
            EXPECT_EQ(place.Of(part, runState).strips.unalikeBefore, expected)
                << "part " << part.GetDescriptor().partNumber;
        }
    }
    EXPECT_GT(linkedSeen, 200u);
}

} // namespace
