// The first few items of a pool kept while items come and go: whenever they
// answer, the answer is the first of the whole pool.

#include "speedups/FirstFew.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace optimization::testing {
namespace {

// Items ordered by a key that may change while an item is out of the pool,
// ties by the item itself.
struct ByKey
{
    const std::vector<int>* keys;
    bool operator()(std::size_t a, std::size_t b) const
    {
        return (*keys)[a] < (*keys)[b] || ((*keys)[a] == (*keys)[b] && a < b);
    }
};

TEST(FirstFew, AnswersOnlyAsLongAsItKnowsTheFirst)
{
    std::vector<int> keys { 5, 3, 9, 3, 7, 1, 8, 6 };
    FirstFew<ByKey> few(3, ByKey { &keys });
    // Listed twice, an item counts once.
    const std::vector<std::size_t> pool { 0, 1, 2, 3, 4, 5, 6, 7, 5, 1 };
    few.Choose(pool, [](std::size_t item) { return item != 7; });
    EXPECT_EQ(few.First(), 5u);
    few.Leave(5);
    EXPECT_EQ(few.First(), 1u);
    // One that joins after the last kept (3) might come after one never
    // kept (0): it is not kept.
    keys[5] = 4;
    few.Join(5);
    few.Leave(1);
    EXPECT_EQ(few.First(), 3u);
    // One that joins before the last kept is.
    keys[1] = 2;
    few.Join(1);
    EXPECT_EQ(few.First(), 1u);
    few.Leave(1);
    few.Leave(3);
    EXPECT_TRUE(few.Empty());
}

// Random joins, leaves and new keys against the pool ordered whole.
TEST(FirstFew, MatchesTheWholeOrderUnderRandomChanges)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    constexpr std::size_t items = 40;
    std::vector<int> keys(items);
    for (int& key : keys)
        key = static_cast<int>(next(20));
    std::set<std::size_t, ByKey> pool(ByKey { &keys });
    std::vector<std::size_t> listed;
    for (std::size_t item = 0; item < items; ++item)
        if (next(3) != 0) {
            pool.insert(item);
            listed.push_back(item);
        }
    FirstFew<ByKey> few(4, ByKey { &keys });
    std::size_t answered = 0;
    for (int round = 0; round < 200; ++round) {
        few.Choose(listed, [&pool](std::size_t item) { return pool.count(item) > 0; });
        for (int step = 0; !few.Empty(); ++step) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step);
            ASSERT_FALSE(pool.empty());
            ASSERT_EQ(few.First(), *pool.begin());
            ++answered;
            // The first, or another item, leaves and mostly comes back
            // with a new key; or one out of the pool joins.
            const std::size_t item = next(2) == 0 ? few.First() : next(items);
            if (pool.erase(item) > 0) {
                few.Leave(item);
                if (next(4) == 0)
                    continue;
            }
            keys[item] = static_cast<int>(next(20));
            pool.insert(item);
            listed.push_back(item);
            few.Join(item);
        }
    }
    // Each choice answers at least as often as it keeps items.
    EXPECT_GE(answered, 200u * 4);
}

} // namespace
} // namespace optimization::testing
