// The last retry passes over the sheets that have no room for a part before
// it asks the memory or searches, and leaves them the marks the search would
// have left: the check mode, which searches every sheet, leaves the same.

#include "speedups/RoomlessSheets.h"
#include "state/RunPasses.h"
#include "support/MemoryMode.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

namespace optimization::testing {
namespace {

// The search's order: by waste, ties in the order offered.
TEST(RoomlessSheets, MarksTheSheetsBeforeTheTakerOrAllWhenNoneTookThePart)
{
    auto stock = Stock(48, 96, 50);
    auto part = Part(1, 10, 10, 1);
    auto earlier = Part(2, 10, 10, 1);
    auto optimizer = Make(Args({ stock }, { part, earlier }));
    const std::vector<RoomlessSheets::Rank> ranks { { 0.2, 9 }, { 0.3, 2 }, { 0.3, 7 }, { 0.4, 1 } };
    std::vector<OptTopLevelLayout*> sheets;
    RoomlessSheets roomless;
    for (const RoomlessSheets::Rank& rank : ranks) {
        sheets.push_back(AddSheet(*optimizer, stock.get(), {}));
        roomless.Add(sheets.back(), rank);
    }
    const auto marks = [&](const RoomlessSheets::Rank* taker) {
        for (OptTopLevelLayout* sheet : sheets)
            sheet->SetTriedMark(earlier.get());
        roomless.Mark(part.get(), taker);
        std::vector<bool> marked;
        for (const OptTopLevelLayout* sheet : sheets)
            marked.push_back(sheet->GetTriedMark() == part.get());
        return marked;
    };
    const RoomlessSheets::Rank taker { 0.3, 5 };
    EXPECT_EQ(marks(&taker), (std::vector<bool> { true, true, false, false }));
    EXPECT_EQ(marks(nullptr), (std::vector<bool> { true, true, true, true }));
}

// A wide line offered to sheets without room for it (by area, or beside the
// wide copies they hold) between sheets with room, one of which takes it:
// the sheets passed over are left the marks of the check mode's search, and
// the same copy goes to the same sheet.
TEST(RoomlessSheets, TheLastRetryLeavesTheMarksOfTheSearch)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    auto stock = Stock(48, 96, 50);
    auto line = Part(1, 24.5, 24.5, 1);
    auto square = Part(3, 40, 40, 2); // two leave a wide line no room in file
    auto deep = Part(4, 48, 70, 1); // room beside it for the line
    auto narrowDeep = Part(5, 40, 84, 2); // as much area, no room in file
    auto full = Part(6, 48, 90, 1); // no room by area
    auto strip = Part(7, 30, 96, 1); // room by area, too narrow beside it
    const auto run = [&](MemoryMode::Mode memory) {
        const MemoryMode mode(memory, false);
        auto optimizer = Make(Args({ stock }, { line, square, deep, narrowDeep, full, strip }));
        // The taker (deep) ties by waste with the sheets beside it.
        const std::vector<std::vector<const PartProxy*>> contents { Copies(square, 2), Copies(narrowDeep, 1),
            Copies(deep, 1), Copies(narrowDeep, 1), Copies(full, 1), Copies(strip, 1) };
        return MarksAfterLastRetry(*optimizer, stock.get(), contents, square.get());
    };
    const auto passedOver = run(MemoryMode::On);
    // Marked: the sheets before the taker; the taker's mark is cleared.
    EXPECT_EQ(passedOver.first, (std::vector<std::int32_t> { 3, 1, 0, 3, 1, 3 }));
    const auto searched = run(MemoryMode::Check);
    EXPECT_EQ(passedOver.first, searched.first);
    EXPECT_EQ(passedOver.second, searched.second);
}

} // namespace
} // namespace optimization::testing
