// The room test over many sheets at once answers as each sheet asked in
// turn.

#include "support/RunFixture.h"

#include "placement/TryOCD.h"
#include "speedups/RoomOnSheets.h"

#include <gtest/gtest.h>

using namespace optimization;
using namespace optimization::testing;

// The room test over many sheets at once gives, for every part, every sheet
// left out and either stock filter, the answer of asking each other sheet
// in turn (the part sizes step through the point where each sheet's room
// runs out).
TEST(RoomOnSheetsTest, AnswersAsEachSheetAskedInTurn)
{
    auto full = Stock(48, 96, 10, Unlimited(), Rules(0.125));
    auto offCut = Stock(30, 40, 5, Limited(2, false, true), Rules(0.125));
    // The sheets read their parts, so the parts outlive them.
    const std::vector<std::vector<std::shared_ptr<PartProxy>>> contents {
        { Part(1, 7.31, 11.17, 40) },
        { Part(2, 3.07, 5.93, 60), Part(3, 11.5, 13.25, 6) },
        { Part(4, 4.19, 6.61, 25) },
    };
    auto optimizer = Make(Args({ full, offCut }, contents[0], Rules(0.125)));
    std::vector<std::unique_ptr<OptTopLevelLayout>> owned;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        owned.push_back(NewSheet(*optimizer, i < 2 ? full.get() : offCut.get()));
        PlaceCopies(*optimizer, *owned.back(), contents[i]);
    }
    std::vector<OptTopLevelLayout*> sheets;
    for (const auto& sheet : owned)
        sheets.push_back(sheet.get());
    const RoomOnSheets room(sheets);

    std::vector<const OptTopLevelLayout*> leftOut { nullptr };
    leftOut.insert(leftOut.end(), sheets.begin(), sheets.end());
    std::size_t yes = 0;
    std::size_t no = 0;
    for (double length = 0.25; length <= 96.0; length += 0.0625) {
        auto probe = Part(9, 30.0, length, 1);
        for (const OptTopLevelLayout* self : leftOut) {
            for (bool offCutOnly : { false, true }) {
                bool want = false;
                for (const OptTopLevelLayout* sheet : sheets)
                    want = want
                        || (sheet != self && (!offCutOnly || sheet->GetStockProxy()->GetInventory().offCut)
                            && LeavesRoomFor(*sheet, *probe));
                SCOPED_TRACE(::testing::Message() << "length " << length << " off-cuts only " << offCutOnly);
                EXPECT_EQ(room.SomeOtherLeavesRoomFor(*probe, self, offCutOnly), want);
                (want ? yes : no) += 1;
            }
        }
    }
    // Both answers come up, so the sizes cross every sheet's limit.
    EXPECT_GT(yes, 0u);
    EXPECT_GT(no, 0u);
    // A part larger than the room any sheet leaves is refused by the sheet
    // with the most room alone: the others leave less.
    auto large = Part(9, 30.0, 96.0, 1);
    for (bool offCutOnly : { false, true }) {
        const RoomOnSheets::Answer answer = room.Ask(*large, nullptr, offCutOnly);
        EXPECT_FALSE(answer.room);
        EXPECT_EQ(answer.read, 1u);
    }
}
