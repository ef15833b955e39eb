// The last retry searches, of the sheets laid out alike, only the one its
// search reaches first, and leaves the others the marks the search would
// have left: the check mode, which searches every sheet, leaves the same.

#include "speedups/FirstOfEachKey.h"
#include "state/RunPasses.h"
#include "support/MemoryMode.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

namespace optimization::testing {
namespace {

// The search's order is by waste, ties in the order offered: the sheet kept
// of a key is the one that comes first so, wherever it stands in the offer.
TEST(FirstOfEachKey, KeepsOfEachKeyTheSheetTheSearchReachesFirst)
{
    const MemoKey one { 1, 2 };
    const MemoKey other { 1, 3 };
    const MemoKey third { 7, 2 };
    const std::vector<MemoKey> keys { one, other, one, third, one, other };
    const std::vector<RoomlessSheets::Rank> ranks { { 0.4, 0 }, { 0.3, 1 }, { 0.2, 2 }, { 0.5, 3 },
        { 0.2, 4 }, { 0.3, 5 } };
    EXPECT_EQ(FirstOfEachKey(keys, ranks), (std::vector<char> { 0, 1, 1, 1, 0, 0 }));
}

// Three sheets alike that refuse a line before the sheet that takes it, and
// two alike after it: the same marks and the same result as the check
// mode's search of every sheet.
TEST(FirstOfEachKey, TheLastRetryLeavesTheMarksOfTheSearch)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    auto stock = Stock(48, 96, 50);
    auto line = Part(1, 23, 23, 1);
    auto wide = Part(2, 26, 96, 5); // leaves 22 beside it: room by area only
    auto beside = Part(3, 22, 60, 3);
    auto deep = Part(4, 48, 70, 1); // room below it for the line
    const auto run = [&](MemoryMode::Mode memory) {
        const MemoryMode mode(memory, false);
        auto optimizer = Make(Args({ stock }, { line, wide, beside, deep }));
        std::vector<std::vector<const PartProxy*>> contents(3, { wide.get(), beside.get() });
        contents.push_back(Copies(deep, 1));
        contents.push_back(Copies(wide, 1));
        contents.push_back(Copies(wide, 1));
        return MarksAfterLastRetry(*optimizer, stock.get(), contents, deep.get());
    };
    const auto passedOver = run(MemoryMode::On);
    EXPECT_EQ(passedOver.first, (std::vector<std::int32_t> { 1, 1, 1, 0, 4, 4 }));
    const auto searched = run(MemoryMode::Check);
    EXPECT_EQ(passedOver.first, searched.first);
    EXPECT_EQ(passedOver.second, searched.second);
}

} // namespace
} // namespace optimization::testing
