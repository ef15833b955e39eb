// The sheets that may still take a part of a likeness: random offers, each
// finding some sheets to turn the likeness away for good, sheets read anew,
// sheets kept from later on, and changes of what the refusals stand on,
// against a model that keeps every refusal with its sheet and forgets it as
// the pass would. Every sheet that has not turned the likeness away since is
// visited, once; and no other.

#include "speedups/UnrefusedSheets.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace optimization::testing {
namespace {

TEST(UnrefusedSheets, VisitsEverySheetNotFoundToRefuseTheLikenessSinceItsReads)
{
    std::mt19937 random(2031);
    UnrefusedSheets unrefused;
    std::set<std::pair<std::uint32_t, std::uint32_t>> refusing; // the model: (likeness, number)
    std::uint32_t kept = 0;
    // What the refusals stand on now, and at the last offer: an offer that
    // finds it changed finds the sheets' refusals gone.
    std::int32_t kind = 0;
    std::uint64_t forgettings = 0;
    std::pair<std::int32_t, std::uint64_t> stood { 0, 0 };
    int left = 0;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const unsigned what = random() % 20;
        if (what == 0) {
            // More sheets kept: they may take anything.
            kept += 1 + random() % 5;
        } else if (what == 1 && kept > 0) {
            // A sheet read anew.
            const std::uint32_t number = random() % kept;
            unrefused.Reopen(number);
            for (auto it = refusing.begin(); it != refusing.end();)
                it = it->second == number ? refusing.erase(it) : std::next(it);
        } else if (what == 2) {
            // The memory forgot, or the part order changed (and may change
            // back before the next offer).
            if (random() % 2 == 0)
                ++forgettings;
            else
                kind = std::int32_t(random() % 2);
        } else if (what == 3) {
            unrefused.Clear();
            refusing.clear();
            kept = 0;
        } else {
            const std::uint32_t likeness = random() % 6;
            unrefused.StandOn(kind, forgettings);
            if (stood != std::make_pair(kind, forgettings))
                refusing.clear();
            stood = { kind, forgettings };
            std::vector<int> visits(kept, 0);
            std::set<std::uint32_t> refusedNow;
            unrefused.ForEach(likeness, kept, [&](std::uint32_t number) {
                EXPECT_LT(number, kept);
                if (number >= kept)
                    return true;
                ++visits[number];
                if (random() % 4 != 0)
                    return true;
                refusedNow.insert(number);
                return false;
            });
            for (std::uint32_t number = 0; number < kept; ++number) {
                const bool refused = refusing.count({ likeness, number }) != 0;
                ASSERT_EQ(visits[number], refused ? 0 : 1) << "likeness " << likeness << ", sheet " << number;
                ASSERT_EQ(unrefused.Lists(likeness, number), !refused && refusedNow.count(number) == 0)
                    << "likeness " << likeness << ", sheet " << number;
            }
            for (std::uint32_t number : refusedNow)
                refusing.insert({ likeness, number });
        }
        left = std::max(left, int(refusing.size()));
    }
    // The model came to hold many refusals at once: the lists were put to work.
    EXPECT_GT(left, 40);
}

} // namespace
} // namespace optimization::testing
