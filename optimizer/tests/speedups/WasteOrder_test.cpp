// The order of listed sheets by waste, ties as listed: the few places an
// offer hands on come in the order a stable sort of every listed sheet by
// waste gives them, whether the wastes tie, come highest first, or one is no
// number, and whether the wastes are added in turn or written by place.

#include "speedups/WasteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace optimization::testing {
namespace {

TEST(WasteOrder, HandsOnPlacesInTheOrderOfAStableSortOfEverySheet)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::size_t sheets;
        int levels; // distinct wastes, so that many tie
        bool highestFirst; // as the set comes
        bool noNumber; // one waste is no number
    };
    const Case cases[] = { { "all apart", 40, 1000, false, false }, { "many ties", 60, 3, false, false },
        { "highest first", 70, 5, true, false }, { "all tie", 30, 1, false, false },
        { "one no number", 50, 4, true, true } };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> waste(c.sheets);
        for (double& w : waste) {
            const int level = int(random() % unsigned(c.levels));
            w = level == 0 && random() % 2 ? -0.0 : double(level) / double(c.levels);
        }
        if (c.highestFirst)
            std::stable_sort(waste.begin(), waste.end(), std::greater<>());
        if (c.noNumber)
            waste[random() % waste.size()] = nan;
        // Added in turn, or written by place over a longer listing before.
        WasteOrder added;
        added.Clear();
        for (double w : waste)
            added.Add(w);
        added.Finish();
        WasteOrder byPlace;
        for (std::size_t k = 0; k < 2 * c.sheets; ++k)
            byPlace.Add(1.0);
        byPlace.Finish();
        byPlace.Clear();
        std::copy(waste.begin(), waste.end(), byPlace.Places(waste.size()));
        byPlace.Finish();
        // The whole listing sorted as the passes sorted it.
        std::vector<std::size_t> sorted(c.sheets);
        std::iota(sorted.begin(), sorted.end(), std::size_t(0));
        std::stable_sort(
            sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return waste[a] < waste[b]; });
        std::vector<std::size_t> rank(c.sheets);
        for (std::size_t r = 0; r < sorted.size(); ++r)
            rank[sorted[r]] = r;
        for (const WasteOrder* order : { &added, &byPlace }) {
            ASSERT_EQ(order->Size(), c.sheets);
            for (int offer = 0; offer < 50; ++offer) {
                std::vector<std::size_t> handed;
                for (std::size_t place = 0; place < c.sheets; ++place)
                    if (random() % 3 == 0)
                        handed.push_back(place);
                std::shuffle(handed.begin(), handed.end(), random);
                order->Sort(handed);
                for (std::size_t k = 1; k < handed.size(); ++k)
                    ASSERT_LT(rank[handed[k - 1]], rank[handed[k]])
                        << "places " << handed[k - 1] << ", " << handed[k];
            }
            for (std::size_t a = 0; a < c.sheets; ++a)
                for (std::size_t b = 0; b < c.sheets; ++b)
                    ASSERT_EQ(order->Before(a, b), rank[a] < rank[b]) << "places " << a << ", " << b;
        }
    }
}

// A listing made in the order of the sort keeps it, a waste that is no
// number included.
TEST(WasteOrder, ListingSortedAlreadyKeepsItsOrder)
{
    const double wastes[] = { 0.1, 0.1, std::numeric_limits<double>::quiet_NaN(), 0.05, 0.3, 0.3, 0.2 };
    WasteOrder order;
    order.Clear();
    for (double w : wastes)
        order.Add(w);
    order.FinishSorted();
    std::vector<std::size_t> handed { 6, 3, 0, 5, 2 };
    order.Sort(handed);
    EXPECT_EQ(handed, (std::vector<std::size_t> { 0, 2, 3, 5, 6 }));
    EXPECT_TRUE(order.Before(1, 3));
    EXPECT_FALSE(order.Before(4, 3));
}

} // namespace
} // namespace optimization::testing
