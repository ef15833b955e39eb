// The measures and operations of a layout set.

#include "geometry/CLayoutSet.h"
#include "support/TreeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace optimization {
namespace {

using namespace treetest;

// The set's area measures come out as encoded area divided by this constant, so every expected
// area below is divided by it too.
constexpr double kSqInch = 16384.0 * 16384.0;

TEST(CLayoutSet, MeasuresOverTheSheets)
{
    StockSpec plain;
    plain.cost = 20.0;
    StockSpec offCut = plain;
    offCut.offCut = true;
    auto stock = MakeStock(plain);
    auto offCutStock = MakeStock(offCut);
    auto part = MakePart(500, 1000);
    const double partArea = 500.0 * 1000.0 / kSqInch;
    const double sheetArea = 1000.0 * 2000.0 / kSqInch;

    // Two sheets each hold one 500 x 1000 block; the second is cut from off-cut stock that copies
    // the plain stock's cost of 20. A third sheet stays empty, so it adds waste and cost but no
    // placed area.
    CLayoutSet set(true);
    for (const StockProxy* s : { stock.get(), offCutStock.get() }) {
        auto sheet = MakeSheet(*s);
        PutBlock(*sheet, *part);
        sheet->RebuildLists();
        set.Add(sheet.release());
    }
    // Only the off-cut sheet is marked as within inventory, so the within-inventory area is one
    // part's area.
    set.Layouts()[1]->SetWithinInventory(1);
    set.Add(MakeSheet(*stock).release()); // an empty sheet

    EXPECT_DOUBLE_EQ(set.PlacedArea(), 2 * partArea);
    EXPECT_DOUBLE_EQ(set.PlacedAreaOnOffCuts(), partArea);
    EXPECT_DOUBLE_EQ(set.PlacedAreaWithinInventory(), partArea);
    // The free area of the others sums the free area of sheet 1 and the empty sheet 2: (sheetArea
    // - partArea) + sheetArea.
    EXPECT_DOUBLE_EQ(set.WasteArea(), 3 * sheetArea - 2 * partArea);
    EXPECT_DOUBLE_EQ(set.FreeAreaOfOthers(*set.Layouts()[0]), 2 * sheetArea - partArea);
    EXPECT_DOUBLE_EQ(set.CostOfPlacedArea(), 2 * partArea * 20.0 / sheetArea);
    // The three sheets cost 60 in all, the empty one included, and that cost is spread over the
    // two placed parts.
    EXPECT_DOUBLE_EQ(set.CostPerPlacedArea(), 60.0 / (2 * partArea));
    EXPECT_EQ(set.SortedCopies().size(), 2u);
    EXPECT_EQ(set.ResultLayouts().size(), 3u);

    // Sheets 0 and 1 share the stock's size, so the first call answers sheet 1.
    EXPECT_EQ(set.FindSameSize(*set.Layouts()[0], false), set.Layouts()[1]);
    set.Layouts()[1]->SetMaster(set.Layouts()[0]);
    // Once sheet 1 is linked to sheet 0, the call with true moves on to the empty sheet 2.
    EXPECT_EQ(set.FindSameSize(*set.Layouts()[0], true), set.Layouts()[2]);
    // The link is undone so that the removal below runs on ungrouped sheets.
    set.Layouts()[1]->SetMaster(nullptr);

    // Only the empty third sheet has no block, so 3 sheets become 2.
    set.RemoveLayoutsWithoutBlock();
    EXPECT_EQ(set.Size(), 2u);
}

TEST(CLayoutSet, RelayInADirectionSetsTheStyleWord)
{
    auto stock = MakeStock(StockSpec {});
    CLayoutSet set(true);
    set.Add(MakeSheet(*stock).release());
    // With false the sheet gets cross cuts, width first; with true it gets rip cuts, length first.
    // Resetting the style words returns the sheet to the standard layout.
    set.RelayInDirection(false);
    EXPECT_EQ(set.Layouts()[0]->GetGeometryStyle(), PreferCrossCuts);
    EXPECT_EQ(set.Layouts()[0]->Record().cutDirection, CutWidthFirst);
    set.RelayInDirection(true);
    EXPECT_EQ(set.Layouts()[0]->GetGeometryStyle(), PreferRipCuts);
    EXPECT_EQ(set.Layouts()[0]->Record().cutDirection, CutLengthFirst);
    set.ResetStyleWords();
    EXPECT_EQ(set.Layouts()[0]->GetGeometryStyle(), StandardLayout);
}

TEST(CLayoutSet, EmptySetCostsTheSentinel)
{
    CLayoutSet set;
    // With no placed area the cost per area is the largest int32 value, not a quotient.
    EXPECT_DOUBLE_EQ(set.CostPerPlacedArea(), 2147483647.0);
    EXPECT_DOUBLE_EQ(set.PlacedArea(), 0.0);
}

// The measures a comparison of two sets reads, each asked to read the set
// with a cancel question.
struct AskedMeasure
{
    const char* name;
    // This scales both expectations in the test: a measure that reads two sets is asked about
    // twice as often.
    int sets; // how many sets it reads
    std::function<void(const CLayoutSet&, const std::function<bool()>&)> read;
};

void PrintTo(const AskedMeasure& measure, std::ostream* out)
{
    *out << measure.name;
}

class MeasuresAsk : public ::testing::TestWithParam<AskedMeasure>
{
};

// A large set takes a while to read: uncancelled, the question comes at
// least once every hundred sheets; at a true answer the measure ends (it
// would ask again further on), asking once more at the first sheet of
// another set it reads.
TEST_P(MeasuresAsk, EveryFewDozenSheetsAndEndAtATrueAnswer)
{
    // At one question per hundred sheets, 300 sheets give at least 3 questions for each set read,
    // and 6 for SameParts.
    constexpr int kSheets = 300;
    auto stock = MakeStock(StockSpec {});
    auto part = MakePart(500, 1000);
    CLayoutSet set(true);
    for (int i = 0; i < kSheets; ++i) {
        auto sheet = MakeSheet(*stock);
        PutBlock(*sheet, *part);
        sheet->RebuildLists();
        set.Add(sheet.release());
    }
    int asked = 0;
    GetParam().read(set, [&] {
        ++asked;
        return false;
    });
    EXPECT_GE(asked, GetParam().sets * kSheets / 100);

    asked = 0;
    // The cancel question answers true on its second call. A one-set measure stops there, so asked
    // is 2; SameParts also asks once at the other set's first sheet, so asked is 3.
    GetParam().read(set, [&] { return ++asked >= 2; });
    EXPECT_EQ(asked, 1 + GetParam().sets);
}

INSTANTIATE_TEST_SUITE_P(CLayoutSet, MeasuresAsk,
    ::testing::Values(AskedMeasure { "SortedCopies", 1,
                          [](const CLayoutSet& set, const std::function<bool()>& cancelled) {
                              set.SortedCopies(cancelled);
                          } },
        AskedMeasure { "SameParts", 2,
            [](const CLayoutSet& set, const std::function<bool()>& cancelled) {
                // The set is compared with itself, so the measure reads two sets.
                set.SameParts(set, cancelled);
            } },
        AskedMeasure { "LargestFreeRectangleArea", 1,
            [](const CLayoutSet& set, const std::function<bool()>& cancelled) {
                set.LargestFreeRectangleArea(cancelled);
            } },
        AskedMeasure { "AlignedPartEdges", 1,
            [](const CLayoutSet& set, const std::function<bool()>& cancelled) {
                set.AlignedPartEdges(cancelled);
            } },
        AskedMeasure { "AlignedNeighbours", 1,
            [](const CLayoutSet& set, const std::function<bool()>& cancelled) {
                set.AlignedNeighbours(cancelled);
            } }),
    [](const ::testing::TestParamInfo<AskedMeasure>& row) { return std::string(row.param.name); });

} // namespace
} // namespace optimization
