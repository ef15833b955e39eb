// The blocks of sheets passed over by room: every sheet that leaves a part
// room by area is still read, in order, and a block of full sheets is not.

#include "speedups/RoomBlocks.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

namespace optimization::testing {
namespace {

TEST(RoomBlocks, ReadsEverySheetThatLeavesThePartRoomAndPassesOverFullBlocks)
{
    auto stock = Stock(48, 96, 100);
    auto copy = Part(1, 24, 30, 600);
    auto optimizer = Make(Args({ stock }, { copy }, Rules()));
    // Places 0 to 31 filled unevenly, 32 to 63 full, 64 to 79 full but
    // for an empty sheet at 70 among them.
    std::vector<SheetRoom> rooms;
    for (int place = 0; place < 80; ++place) {
        const int copies = place < 32 ? place % 7 : (place == 70 ? 0 : 6);
        OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), Copies(copy, copies));
        ASSERT_NE(sheet, nullptr);
        rooms.emplace_back(*sheet);
    }
    RoomBlocks blocks;
    blocks.Read(rooms);
    struct Offer
    {
        double width, length;
        bool fullBlockRead; // places 32 to 63
    };
    const std::vector<Offer> offers { { 24, 30, false }, { 10, 10, true }, { 24, 12, true },
        { 40, 90, false }, { 48, 96, false }, { 49, 97, false } };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(std::to_string(offer.width) + " x " + std::to_string(offer.length));
        auto part = Part(2, offer.width, offer.length, 1);
        const double area = SheetRoom::AreaOf(*part);
        std::vector<std::size_t> visited;
        blocks.ForEachNotOutgrown(area, [&](std::size_t place) { visited.push_back(place); });
        ASSERT_TRUE(std::is_sorted(visited.begin(), visited.end()));
        ASSERT_EQ(std::adjacent_find(visited.begin(), visited.end()), visited.end());
        for (std::size_t place = 0; place < rooms.size(); ++place)
            if (rooms[place].LeavesRoomFor(*part, area)) {
                EXPECT_TRUE(std::binary_search(visited.begin(), visited.end(), place)) << "place " << place;
            }
        EXPECT_EQ(std::binary_search(visited.begin(), visited.end(), std::size_t(40)), offer.fullBlockRead);
    }
}

} // namespace
} // namespace optimization::testing
