// The sheets that may still take a part of a likeness, or of a line: random
// offers, each finding some sheets to turn the list's parts away for good,
// sheets read anew, sheets kept from later on, and changes of what the
// refusals stand on, against a model that keeps every refusal with its sheet
// and forgets it as the pass would, and the lists of lines as a bounded
// list of the lines read last. Every sheet that has not turned the list's
// parts away since is visited, once; and no other.

#include "speedups/UnrefusedSheets.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace optimization::testing {
namespace {

using Key = UnrefusedSheets::Key;

TEST(UnrefusedSheets, VisitsEverySheetNotFoundToRefuseTheListsPartsSinceItsReads)
{
    std::mt19937 random(2031);
    UnrefusedSheets unrefused;
    // The model: the refusals (likeness, line or -1, number), and each line
    // kept with when it was last read.
    std::set<std::tuple<std::uint32_t, std::int64_t, std::uint32_t>> refusing;
    std::map<std::pair<std::uint32_t, std::int64_t>, int> lines;
    int reads = 0;
    std::uint32_t kept = 0;
    // What the refusals stand on now, and at the last offer: an offer that
    // finds it changed finds the sheets' refusals gone.
    std::int32_t kind = 0;
    std::uint64_t forgettings = 0;
    std::pair<std::int32_t, std::uint64_t> stood { 0, 0 };
    int left = 0;
    int dropped = 0;
    for (int step = 0; step < 6000; ++step) {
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
                it = std::get<2>(*it) == number ? refusing.erase(it) : std::next(it);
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
            lines.clear();
            kept = 0;
        } else {
            // A likeness of parts with only alike ties, or a line of one of
            // three likenesses: more lines than keep their lists (-1 among
            // the lines' numbers, as any other).
            const bool ofLine = random() % 2 == 0;
            const std::int32_t lineNumber = std::int32_t(random() % (UnrefusedSheets::kLineLists + 4)) - 1;
            const Key key { std::uint32_t(random() % (ofLine ? 3 : 6)), ofLine, ofLine ? lineNumber : 0 };
            const std::int64_t line = ofLine ? lineNumber : -2;
            unrefused.StandOn(kind, forgettings);
            if (stood != std::make_pair(kind, forgettings)) {
                refusing.clear();
                lines.clear();
            }
            stood = { kind, forgettings };
            if (ofLine) {
                const auto at = std::make_pair(key.likeness, line);
                if (lines.count(at) == 0 && lines.size() == UnrefusedSheets::kLineLists) {
                    auto oldest = lines.begin();
                    for (auto it = lines.begin(); it != lines.end(); ++it)
                        if (it->second < oldest->second)
                            oldest = it;
                    for (auto it = refusing.begin(); it != refusing.end();)
                        it = std::make_pair(std::get<0>(*it), std::get<1>(*it)) == oldest->first
                            ? refusing.erase(it)
                            : std::next(it);
                    lines.erase(oldest);
                    ++dropped;
                }
                lines[at] = ++reads;
            }
            std::vector<int> visits(kept, 0);
            std::set<std::uint32_t> refusedNow;
            unrefused.ForEach(key, kept, [&](std::uint32_t number) {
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
                const bool refused = refusing.count({ key.likeness, line, number }) != 0;
                ASSERT_EQ(visits[number], refused ? 0 : 1)
                    << "likeness " << key.likeness << ", line " << line << ", sheet " << number;
                ASSERT_EQ(unrefused.Lists(key, number), !refused && refusedNow.count(number) == 0)
                    << "likeness " << key.likeness << ", line " << line << ", sheet " << number;
            }
            for (std::uint32_t number : refusedNow)
                refusing.insert({ key.likeness, line, number });
        }
        left = std::max(left, int(refusing.size()));
    }
    // The model came to hold many refusals at once, and lines lost their
    // lists: the lists were put to work.
    EXPECT_GT(left, 40);
    EXPECT_GT(dropped, 20);
}

} // namespace
} // namespace optimization::testing
