// Cutting a sheet anew around its copies: the copies stay where they are,
// the part goes into room that the sheet's own cuts had parted, and the new
// tree keeps the kerf and the first-cut rule. Then the run: no copy is left
// short of inventory while a sheet holds it beside its copies.

#include "geometry/OptPartLayout.h"
#include "placement/RecutSheet.h"
#include "support/PassFixture.h"
#include "support/TreeFixture.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <algorithm>
#include <array>
#include <tuple>

namespace optimization {
namespace {

using namespace treetest;

// A hand-cut sheet and what it is cut from.
struct CutSheet
{
    std::shared_ptr<StockProxy> stock;
    std::vector<std::shared_ptr<PartProxy>> parts;
    std::unique_ptr<OptTopLevelLayout> sheet;
};

// An empty sheet of a 1000 x 2000 stock with the kerf and first-cut rule.
CutSheet EmptyCutSheet(std::int32_t kerf, FirstCutSpecification firstCut)
{
    CutSheet c;
    StockSpec stockSpec;
    stockSpec.kerf = kerf;
    stockSpec.firstCut = firstCut;
    c.stock = MakeStock(stockSpec);
    c.sheet = MakeSheet(*c.stock);
    return c;
}

// The sheet's first cut at x = `length` parts off a column across its whole
// width, which is cut along y first; answers the column.
OptLayout& AddColumn(OptTopLevelLayout& root, std::int32_t length)
{
    root.ChangeRecord().cutDirection = CutWidthFirst;
    auto column = root.MakeChild(OptLayout::ChildKind::Block, root.GetWidth(), C(length), 0, 0);
    OptLayout& n = *column;
    root.SetBlock(std::move(column));
    n.ChangeRecord().cutDirection = CutLengthFirst;
    return n;
}

// The sheet is 1000 wide (y) by 2000 long (x), kerf k:
//
//   x: 0                    1200  1200+k             2000
//      +--------------------+     +-------------------+
//      | P  600 x 1200      |     |                   |
//      +-----------+--------+     |   empty           |
//      | Q 400-k   | 700-k  |     |   800-k x 1000    |
//      |  x 500    |        |     |                   |
//      +-----------+--------+     +-------------------+
//
// The cut at x = 1200 parts the room beside Q (1500 - k long along Q's row)
// into pieces of 700 - k and 800 - k.
CutSheet MakeColumn(std::int32_t kerf, FirstCutSpecification firstCut)
{
    CutSheet c = EmptyCutSheet(kerf, firstCut);
    c.parts = { MakePart(600, 1200, 1, OrientationAsGiven, 1),
        MakePart(400 - kerf, 500, 1, OrientationAsGiven, 2) };
    OptTopLevelLayout& root = *c.sheet;
    OptLayout& n = AddColumn(root, 1200);
    PutBlock(n, *c.parts[0]);
    PutBlock(*AddWidthRemainder(n, kerf), *c.parts[1]);
    AddLengthRemainder(root, kerf);
    root.RebuildLists();
    root.Relay();
    return c;
}

// The sheet is 1000 wide (y) by 2000 long (x), kerf k; its first cut
// parts it at x = 1000:
//
//   x: 0        800   1000  1000+k            1900+k   2000
//      +--------+       |   |                          |    y: 0
//      | A      |       |   |                          |
//      +--------+       |   |                          |    400
//      |                |   +-----------------+        |    500
//      |                |   | B               |        |
//      |                |   +-----------------+        |    900
//      +----------------+---+--------------------------+    1000
//
// A is 400 x 800, B 400 x 900. Parted along x first, the room beside A is
// 800 long and the room above B 500 - k wide; parted along y first, by a
// cut between A and B, the room left of B is 1000 long by 600 - k wide.
CutSheet MakeCorners(std::int32_t kerf, FirstCutSpecification firstCut)
{
    CutSheet c = EmptyCutSheet(kerf, firstCut);
    c.parts = { MakePart(400, 800, 1, OrientationAsGiven, 1), MakePart(400, 900, 1, OrientationAsGiven, 2) };
    OptTopLevelLayout& root = *c.sheet;
    OptLayout& l = AddColumn(root, 1000);
    PutBlock(l, *c.parts[0]);
    AddWidthRemainder(l, kerf);
    OptLayout& right = *AddLengthRemainder(root, kerf);
    right.ChangeRecord().cutDirection = CutLengthFirst;
    right.SetBlock(right.MakeChild(
        OptLayout::ChildKind::Block, C(500 - kerf), right.GetLength(), right.GetX(), right.GetY()));
    PutBlock(*AddWidthRemainder(right, kerf), *c.parts[1]);
    root.RebuildLists();
    root.Relay();
    return c;
}

using Place = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t>;

std::vector<Place> Places(const OptTopLevelLayout& sheet)
{
    std::vector<Place> places;
    for (const PlacedPart* placed : sheet.GetPlacedParts()) {
        const OptRect& r = placed->GetRect();
        places.emplace_back(r.left, r.top, r.right, r.bottom, placed->IsRotated(),
            placed->GetPart()->GetDescriptor().partNumber);
    }
    std::sort(places.begin(), places.end());
    return places;
}

// Every inner node of the tree is parted as the layout model lays nodes: the
// block at the node's corner, each remainder one kerf beside it, reaching
// across the node (the length remainder when the node is cut width-wise
// first, the width remainder when length-wise first) or beside the block.
void ExpectTreeLaidOut(const OptLayout& node, std::int32_t kerf)
{
    const OptLayout* block = node.GetBlock();
    if (!block)
        return;
    SCOPED_TRACE("node at " + std::to_string(node.GetX()) + "," + std::to_string(node.GetY()));
    EXPECT_EQ(block->GetX(), node.GetX());
    EXPECT_EQ(block->GetY(), node.GetY());
    const std::int32_t bl = block->GetLength().ToEncodedInt();
    const std::int32_t bw = block->GetWidth().ToEncodedInt();
    EXPECT_LE(bl, node.GetLength().ToEncodedInt());
    EXPECT_LE(bw, node.GetWidth().ToEncodedInt());
    const bool lengthFirst = node.Record().cutDirection == CutLengthFirst;
    if (const OptLayout* r = node.GetLengthRemainder()) {
        EXPECT_EQ(r->GetX(), node.GetX() + bl + kerf);
        EXPECT_EQ(r->GetY(), node.GetY());
        EXPECT_EQ(r->GetLength().ToEncodedInt(), node.GetLength().ToEncodedInt() - bl - kerf);
        EXPECT_EQ(r->GetWidth().ToEncodedInt(), lengthFirst ? bw : node.GetWidth().ToEncodedInt());
        ExpectTreeLaidOut(*r, kerf);
    }
    if (const OptLayout* r = node.GetWidthRemainder()) {
        EXPECT_EQ(r->GetX(), node.GetX());
        EXPECT_EQ(r->GetY(), node.GetY() + bw + kerf);
        EXPECT_EQ(r->GetWidth().ToEncodedInt(), node.GetWidth().ToEncodedInt() - bw - kerf);
        EXPECT_EQ(r->GetLength().ToEncodedInt(), lengthFirst ? node.GetLength().ToEncodedInt() : bl);
        ExpectTreeLaidOut(*r, kerf);
    }
    ExpectTreeLaidOut(*block, kerf);
}

// Under a first-cut rule the sheet and each remainder left by its first
// cuts are parted that way first.
void ExpectFirstCuts(const OptTopLevelLayout& sheet, FirstCutSpecification firstCut)
{
    if (firstCut == FirstCutNone)
        return;
    const std::int32_t direction = firstCut == FirstCutWithGrain ? CutLengthFirst : CutWidthFirst;
    for (const OptLayout* node = &sheet; node && node->GetBlock();) {
        EXPECT_EQ(node->Record().cutDirection, direction);
        EXPECT_EQ(
            direction == CutLengthFirst ? node->GetLengthRemainder() : node->GetWidthRemainder(), nullptr);
        node = direction == CutLengthFirst ? node->GetWidthRemainder() : node->GetLengthRemainder();
    }
}

struct RecutCase
{
    const char* name;
    std::int32_t kerf;
    FirstCutSpecification firstCut;
    std::int32_t width, length, orientation; // the part to add
    bool found;
    std::int32_t x, y; // where it goes
    bool turned;
    CutSheet (*make)(std::int32_t kerf, FirstCutSpecification firstCut) = MakeColumn;
};

TEST(RecutSheet, CopiesStayAndThePartGoesWhereThroughCutsReach)
{
    const RecutCase cases[] = {
        // Along Q's row, behind the cut at x = 1200.
        { "RoomPartedByTheSheetsCut", 0, FirstCutNone, 400, 1000, OrientationAsGiven, true, 500, 600, false },
        { "WithKerf", 8, FirstCutNone, 392, 1000, OrientationAsGiven, true, 508, 608, false },
        { "KerfLeavesTooLittle", 8, FirstCutNone, 392, 1493, OrientationAsGiven, false, 0, 0, false },
        { "ExactFitBesideTheKerf", 8, FirstCutNone, 392, 1492, OrientationAsGiven, true, 508, 608, false },
        // The row is parted from P by a cut of equal y across the sheet.
        { "FirstCutWithTheGrain", 0, FirstCutWithGrain, 400, 1000, OrientationAsGiven, true, 500, 600,
            false },
        // The first cuts run across x: the column is parted off first.
        { "FirstCutAcrossTheGrain", 0, FirstCutAcrossGrain, 400, 1000, OrientationAsGiven, false, 0, 0,
            false },
        { "TooLongForAnyRoom", 0, FirstCutNone, 400, 1501, OrientationFree, false, 0, 0, false },
        // 1000 along x only when turned.
        { "TurnedOnly", 0, FirstCutNone, 1000, 400, OrientationTurnedOnly, true, 500, 600, true },
        // The strip beside all copies comes first.
        { "StripBesideTheCopies", 0, FirstCutNone, 1000, 800, OrientationAsGiven, true, 1200, 0, false },
        // Only a cut of equal y between A and B leaves room this long.
        { "RoomOnlyAlongTheOtherAxis", 8, FirstCutNone, 550, 900, OrientationAsGiven, true, 0, 408, false,
            MakeCorners },
    };
    for (const RecutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CutSheet cut = c.make(c.kerf, c.firstCut);
        auto part = MakePart(c.width, c.length, 1, c.orientation, 3);
        const std::vector<Place> before = Places(*cut.sheet);
        std::unique_ptr<OptTopLevelLayout> recut = RecutWithPart(*cut.sheet, *part);
        EXPECT_EQ(Places(*cut.sheet), before) << "the sheet is only read";
        ASSERT_EQ(recut != nullptr, c.found);
        if (!recut)
            continue;
        std::vector<Place> want = before;
        const std::int32_t alongX = c.turned ? c.width : c.length;
        const std::int32_t alongY = c.turned ? c.length : c.width;
        want.emplace_back(c.x, c.y, c.x + alongX, c.y + alongY, c.turned, 3);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Places(*recut), want);
        EXPECT_EQ(recut->GetPlacedCopies().size(), want.size());
        EXPECT_EQ(recut->GetStockProxy(), cut.stock.get());
        ExpectTreeLaidOut(*recut, c.kerf);
        ExpectFirstCuts(*recut, c.firstCut);
    }
}

TEST(RecutSheet, EmptySheetTakesThePartAtItsCorner)
{
    auto stock = MakeStock(StockSpec {});
    auto sheet = MakeSheet(*stock);
    auto part = MakePart(300, 700);
    std::unique_ptr<OptTopLevelLayout> recut = RecutWithPart(*sheet, *part);
    ASSERT_NE(recut, nullptr);
    EXPECT_EQ(Places(*recut), (std::vector<Place> { { 0, 0, 700, 300, false, 1 } }));
    EXPECT_EQ(RecutWithPart(*sheet, *MakePart(1001, 2001)), nullptr);
}

} // namespace

namespace testing {
namespace {

struct ShortCase
{
    const char* name;
    std::array<double, 3> stock; // width, length, cost; one sheet
    FirstCutSpecification firstCut;
    std::vector<std::shared_ptr<PartProxy>> parts;
    std::uint64_t copies;
};

// One sheet in stock, local mode 1 with its option, no kerf. Before, the
// first placed 7 of its 8 copies: a copy of part 2 was reported short of
// inventory beside an empty 18.24 x 12.25 area that the sheet's cut at
// x = 90.285 parted; the second placed 8 of 9 beside 25.1 x 38.5 inches of
// room under a first-cut rule. The other policies place them all.
std::vector<ShortCase> ShortCases()
{
    return {
        { "RoomPartedByACut", { 49, 97, 21.44 }, FirstCutNone,
            { Part(2, 9.86, 13.1, 2), Part(4, 32.83, 22.45, 4, OrientationTurnedOnly),
                Part(6, 24.625, 18.375, 2) },
            8 },
        { "FirstCutRule", { 60, 120, 41.93 }, FirstCutAcrossGrain,
            { Part(1, 1.875, 21.75, 1, OrientationTurnedOnly), Part(2, 7.211, 12.724, 1),
                Part(4, 21.503, 35.778, 7) },
            9 },
    };
}

// Runs the target on one thread and on four: the run ends, its set is
// consistent and the same on both. Answers the copies placed on one thread.
std::uint64_t PlacedOnOneAndFourThreads(const OptFactoryArgs& args)
{
    std::string first;
    std::uint64_t firstPlaced = 0;
    for (std::size_t threads : { std::size_t(1), std::size_t(4) }) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
        auto optimizer = Make(args);
        EXPECT_TRUE(optimizer->Run());
        EXPECT_EQ(SetProblems(*optimizer), "");
        std::uint64_t placed = 0;
        for (const auto& [part, tracker] : optimizer->GetPartUsage())
            placed += tracker->GetPlacedCopiesCount();
        if (first.empty()) {
            first = Snapshot(*optimizer);
            firstPlaced = placed;
        } else {
            EXPECT_EQ(Snapshot(*optimizer), first);
        }
    }
    return firstPlaced;
}

TEST(RecutRun, NoCopyShortOfInventoryBesideRoomThroughCutsReach)
{
    for (const ShortCase& c : ShortCases()) {
        SCOPED_TRACE(c.name);
        const CuttingRules rules = Rules(0.0, 0.0, c.firstCut);
        auto args = Args({ Stock(c.stock[0], c.stock[1], c.stock[2], Limited(1), rules) }, c.parts, rules);
        args.localOptMode = 1;
        args.modeOption = true;
        EXPECT_EQ(PlacedOnOneAndFourThreads(args), c.copies);
    }
}

// Limited stock under local mode 1 with its option, grain on, kerf 3/16.
// Without re-cuts the first placed 35 copies (one of part 11 short) and the
// second 112. When a copy of an earlier part was re-cut in as soon as nothing
// else took it, the new cuts took room that copies of later parts had as the
// sheet was cut: 34 and 111.
struct LaterCopiesCase
{
    const char* name;
    GeometryStyle style;
    std::array<double, 4> stock; // width, length, cost, end trim
    std::uint32_t sheets;
    std::vector<std::tuple<std::int32_t, double, double, std::uint32_t, std::int32_t>> parts;
    std::uint64_t placedWithoutRecuts;
};

TEST(RecutRun, ReCutTakesNoRoomThatLaterCopiesHaveAsCut)
{
    const LaterCopiesCase cases[] = {
        { "StripsOnNarrowSheets", StandardLayout, { 24, 96, 92, 0.25 }, 3,
            { { 7, 64.3125, 13.9375, 1, OrientationFree }, { 11, 31, 5, 6, OrientationFree },
                { 14, 9.25, 15.5, 1, OrientationFree }, { 17, 72.5625, 2.75, 14, OrientationFree },
                { 22, 47.25, 7.5, 2, OrientationFree }, { 1, 4.375, 6.25, 10, OrientationAsGiven },
                { 26, 14.625, 12.375, 2, OrientationFree } },
            35 },
        { "BottomOffCutStyle", MaxBottomOffCut, { 48, 120, 46.62, 0 }, 5,
            { { 1, 16.33, 20.72, 15, OrientationTurnedOnly }, { 2, 57.904, 10.273, 3, OrientationFree },
                { 3, 18, 9.625, 37, OrientationFree }, { 4, 24.249, 18.645, 18, OrientationAsGiven },
                { 5, 42.125, 1.25, 17, OrientationTurnedOnly }, { 6, 5.125, 20, 16, OrientationFree },
                { 7, 12.75, 20.75, 7, OrientationAsGiven } },
            112 },
    };
    const double kerf = 0.1875;
    for (const LaterCopiesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CuttingRules rules(OptDim::FromInches(kerf), FirstCutNone, true, OptDim(), c.style);
        std::vector<std::shared_ptr<PartProxy>> parts;
        for (const auto& [number, width, length, copies, orientation] : c.parts)
            parts.push_back(Part(number, width, length, copies, orientation, kerf));
        const auto& s = c.stock;
        auto args = Args({ Stock(s[0], s[1], s[2], Limited(c.sheets), rules, 0.0, s[3]) }, parts, rules);
        args.localOptMode = 1;
        args.modeOption = true;
        EXPECT_GE(PlacedOnOneAndFourThreads(args), c.placedWithoutRecuts);
    }
}

} // namespace
} // namespace testing
} // namespace optimization
