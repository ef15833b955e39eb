// The order after a quiet sheet, by classes of equal keys: the same order
// as the partition and the stable sorts give, step after step while the
// leaders change (at random, or as the regrouping leads each group by its
// first sheet, when the sheets move as the step before moved them, or with
// no duplicates at all, where the duplicates by place always repeat); the
// tags move with their sheets; the move handed on tells where each sheet
// came from; the order is held as it stands, each copy held unchanged while
// someone holds it (as the regrouping's outcomes do, a few sheets long) and
// written over once nobody does; and a sort that is no stable sort by keys
// is never taken for one.

#include "passes/ImprovementPass.h"
#include "speedups/QuietOrder.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>

namespace optimization::testing {
namespace {

struct Case
{
    const char* name;
    int keys; // distinct keys among the sheets (few: many ties)
    bool stableSort; // a stable sort by the keys, or one that breaks ties by place backwards
    // Each group (two for each key) led by its first sheet in the order,
    // as the regrouping leads them; no sheet a duplicate; or a random half
    // of the sheets duplicates of the first.
    enum class Leaders { Random, FirstOfGroup, All } leaders = Leaders::Random;
    // Enough sheets that the duplicates by place are compared over many
    // runs, and a change far into the set must still be seen.
    int sheets = 40;
};

class QuietOrderTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(QuietOrderTest, GivesThePartitionAndSortsOrderWhileLeadersChange)
{
    const Case c = GetParam();
    static auto stock = Stock(48, 96, 50);
    static auto part = Part(1, 10, 10, 1);
    auto optimizer = Make(Args({ stock }, { part }, Rules()));
    std::vector<OptTopLevelLayout*> sheets;
    for (int i = 0; i < c.sheets; ++i)
        sheets.push_back(AddSheet(*optimizer, stock.get(), { part.get() }));
    std::mt19937 random(1234);
    std::map<const OptTopLevelLayout*, int> key;
    std::map<const OptTopLevelLayout*, std::uint32_t> tagOf;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        key[sheets[i]] = int(random() % std::uint32_t(c.keys));
        tagOf[sheets[i]] = std::uint32_t(1000 + i);
    }
    auto sort = [&](std::vector<OptTopLevelLayout*>& list) {
        if (c.stableSort) {
            std::stable_sort(list.begin(), list.end(),
                [&](const OptTopLevelLayout* a, const OptTopLevelLayout* b) { return key[a] < key[b]; });
        } else {
            // Ties come out in the reverse of their order in: no stable sort.
            std::reverse(list.begin(), list.end());
            std::stable_sort(list.begin(), list.end(),
                [&](const OptTopLevelLayout* a, const OptTopLevelLayout* b) { return key[a] < key[b]; });
        }
    };
    QuietOrder order;
    std::vector<OptTopLevelLayout*> quick = sheets;
    std::vector<OptTopLevelLayout*> plain = sheets;
    std::size_t tagged = 0;
    std::size_t moves = 0;
    // The orders held of the last steps, and what each held then.
    std::deque<std::pair<QuietOrder::Held, std::vector<OptTopLevelLayout*>>> held;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        // New leaders.
        if (c.leaders == Case::Leaders::FirstOfGroup) {
            std::map<int, OptTopLevelLayout*> leader;
            for (OptTopLevelLayout* sheet : quick) {
                OptTopLevelLayout*& first = leader[2 * key[sheet] + int(tagOf[sheet] % 2)];
                sheet->SetMaster(first);
                if (first == nullptr)
                    first = sheet;
            }
        } else if (c.leaders == Case::Leaders::All) {
            for (OptTopLevelLayout* sheet : sheets)
                sheet->SetMaster(nullptr);
        } else {
            for (OptTopLevelLayout* sheet : sheets)
                sheet->SetMaster(sheet != sheets[0] && random() % 2 ? sheets[0] : nullptr);
        }
        std::vector<char> flags;
        for (const OptTopLevelLayout* sheet : quick)
            flags.push_back(char(sheet->IsDuplicate()));
        std::vector<std::uint32_t> tags;
        for (const OptTopLevelLayout* sheet : quick)
            tags.push_back(tagOf[sheet]);
        // Every tenth step follows one in which copies moved, and the keys
        // of some sheets changed with them.
        const bool quiet = step % 10 != 0;
        if (!quiet && step > 0)
            for (int changed = 0; changed < 8; ++changed)
                key[sheets[random() % sheets.size()]] = int(random() % std::uint32_t(c.keys));
        const std::vector<OptTopLevelLayout*> before = quick;
        if (order.Order(quick, quiet, step % 3 ? &flags : nullptr, &tags, sort)) {
            ++tagged;
            for (std::size_t i = 0; i < quick.size(); ++i)
                ASSERT_EQ(tags[i], tagOf[quick[i]]);
        }
        // What the listing after the sheet reads to find each sheet's
        // number where the last listing left it.
        if (const std::vector<std::uint32_t>* move = order.LastMove()) {
            ++moves;
            ASSERT_EQ(move->size(), quick.size());
            for (std::size_t i = 0; i < quick.size(); ++i)
                ASSERT_EQ(quick[i], before.at((*move)[i])) << i;
        }
        PartitionDuplicates(plain, true);
        sort(plain);
        ASSERT_EQ(quick, plain);
        if (const QuietOrder::Held& ordered = order.Ordered()) {
            ASSERT_EQ(*ordered, quick);
            held.emplace_back(ordered, *ordered);
            if (held.size() > 16)
                held.pop_front();
        }
        for (const auto& [copy, then] : held)
            ASSERT_EQ(*copy, then);
        // What the pass reads of the order to list the sheets after one.
        if (const std::vector<char>* duplicates = order.DuplicatesOf(quick))
            for (std::size_t i = 0; i < quick.size(); ++i)
                ASSERT_EQ((*duplicates)[i] != 0, quick[i]->IsDuplicate()) << i;
    }
    if (c.stableSort) {
        EXPECT_GE(order.Bucketed(), 40u);
        EXPECT_GE(tagged, 40u);
        EXPECT_GE(moves, 40u);
        // The copies nobody holds are written over.
        EXPECT_LE(order.HeldMade(), 20u);
        if (c.leaders != Case::Leaders::Random) {
            // Among many groups the leaders' places repeat less often.
            EXPECT_GE(order.MovedAsBefore(), c.sheets > 40 ? 5u : 20u);
        }
    } else {
        EXPECT_EQ(order.Bucketed(), 0u);
        EXPECT_EQ(moves, 0u);
    }
}

// A move of the sheets learned over classes that have changed since is not
// made again, even where the duplicates lie at the same places: here three
// sheets of their own sizes before a group of four, whose classes of two
// and one become classes of one and two.
TEST(QuietOrder, MovesTheSheetsAnewOverClassesLearnedAnew)
{
    static auto stock = Stock(48, 96, 50);
    static auto part = Part(1, 10, 10, 1);
    auto optimizer = Make(Args({ stock }, { part }, Rules()));
    std::vector<OptTopLevelLayout*> sheets;
    for (int i = 0; i < 7; ++i)
        sheets.push_back(AddSheet(*optimizer, stock.get(), { part.get() }));
    std::map<const OptTopLevelLayout*, int> key { { sheets[0], 0 }, { sheets[1], 0 }, { sheets[2], 1 },
        { sheets[3], 2 }, { sheets[4], 2 }, { sheets[5], 2 }, { sheets[6], 2 } };
    auto sort = [&](std::vector<OptTopLevelLayout*>& list) {
        std::stable_sort(list.begin(), list.end(),
            [&](const OptTopLevelLayout* a, const OptTopLevelLayout* b) { return key[a] < key[b]; });
    };
    QuietOrder order;
    std::vector<OptTopLevelLayout*> quick = sheets;
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE(step);
        // The group of the last four led by its first sheet in the order.
        OptTopLevelLayout* leader = nullptr;
        for (OptTopLevelLayout* sheet : quick) {
            if (key[sheet] != 2)
                continue;
            sheet->SetMaster(leader);
            if (leader == nullptr)
                leader = sheet;
        }
        const bool quiet = step != 5;
        if (!quiet)
            key[sheets[1]] = 1;
        std::vector<OptTopLevelLayout*> plain = quick;
        order.Order(quick, quiet, nullptr, nullptr, sort);
        PartitionDuplicates(plain, true);
        sort(plain);
        ASSERT_EQ(quick, plain);
    }
    EXPECT_GE(order.MovedAsBefore(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Keys, QuietOrderTest,
    ::testing::Values(Case { "FewKeys", 3, true }, Case { "ManyKeys", 25, true }, Case { "OneKey", 1, true },
        Case { "NoStableSort", 3, false }, Case { "FewKeysFirstLeads", 3, true, Case::Leaders::FirstOfGroup },
        Case { "ManyKeysFirstLeads", 25, true, Case::Leaders::FirstOfGroup },
        Case { "NoDuplicates", 3, true, Case::Leaders::All },
        Case { "ManySheetsFirstLeads", 25, true, Case::Leaders::FirstOfGroup, 700 }),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

} // namespace
} // namespace optimization::testing
