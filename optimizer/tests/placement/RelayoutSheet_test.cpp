// The local re-layout loop and Rebuild a sheet.

#include "placement/Placement.h"
#include "policy/LayoutOrders.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace optimization::testing {
namespace {

class RelayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto args = Args({ stock }, { half, small }, Rules());
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
    }

    CancelAfter dialog;
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50);
    std::shared_ptr<PartProxy> half = Part(1, 24, 48, 6);
    std::shared_ptr<PartProxy> small = Part(2, 12, 12, 8);
    std::unique_ptr<ParallelOptimizer> optimizer;
};

TEST_F(RelayoutTest, LaysTheSameCopiesAnew)
{
    OptTopLevelLayout* sheet
        = AddSheet(*optimizer, stock.get(), { half.get(), small.get(), small.get(), half.get() });
    ASSERT_TRUE(sheet);
    for (bool compare : { false, true }) {
        SCOPED_TRACE(compare);
        RelayoutFlags flags;
        flags.compare = compare;
        auto relaid = RelayoutSheet(sheet->Policy(), 0, *sheet, *optimizer, flags);
        // An equal layout is a result too; only a worse one is refused.
        ASSERT_TRUE(relaid);
        EXPECT_TRUE(relaid->SamePartsAs(*sheet));
        EXPECT_FALSE(relaid->IsDuplicate());
    }
}

TEST_F(RelayoutTest, CancelGivesNoResult)
{
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), { half.get(), small.get() });
    ASSERT_TRUE(sheet);
    dialog.Arm(0);
    EXPECT_FALSE(RelayoutSheet(sheet->Policy(), 0, *sheet, *optimizer, RelayoutFlags()));
}

TEST_F(RelayoutTest, RebuildThatCannotPlaceEveryCopyLeavesTheSheetAlone)
{
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), { half.get(), half.get() });
    ASSERT_TRUE(sheet);
    const std::string before = Snapshot(*optimizer);
    // Five halves never fit a sheet that holds four.
    EXPECT_FALSE(RebuildSheet(*sheet, Copies(half, 5), *optimizer));
    EXPECT_EQ(Snapshot(*optimizer), before);
}

TEST_F(RelayoutTest, RebuildLaysTheGivenCopies)
{
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), { half.get(), half.get(), small.get() });
    ASSERT_TRUE(sheet);
    const std::int32_t runKind = optimizer->Job().RunState().GetPartOrderKind();
    ASSERT_TRUE(RebuildSheet(*sheet, { half.get(), small.get() }, *optimizer));
    EXPECT_EQ(sheet->GetPlacedCopies().size(), 2u);
    // The run's own part order is kept.
    EXPECT_EQ(optimizer->Job().RunState().GetPartOrderKind(), runKind);
}

// The layout alone only reads the sheet it is given (a stored variant that
// sheets alike share is laid anew so), and gives the layout and part order
// kind that Rebuild a sheet copies over it: for copies that fit, and for
// copies that do not, where neither changes anything.
TEST_F(RelayoutTest, LayoutAloneLeavesTheSheetAndGivesWhatTheRebuildCopiesOver)
{
    for (const std::vector<const PartProxy*>& copies :
        { std::vector<const PartProxy*> { half.get(), small.get(), small.get(), small.get(), half.get() },
            Copies(half, 5) }) {
        OptTopLevelLayout* sheet
            = AddSheet(*optimizer, stock.get(), { small.get(), half.get(), small.get(), half.get() });
        ASSERT_TRUE(sheet);
        const std::string before = Snapshot(*optimizer);
        std::int32_t kind = -1;
        const std::unique_ptr<OptTopLevelLayout> rebuilt = RebuiltSheet(*sheet, copies, *optimizer, kind);
        EXPECT_EQ(Snapshot(*optimizer), before);
        std::unique_ptr<OptTopLevelLayout> copy = sheet->IsolatedCopy();
        const bool took = RebuildSheet(*copy, copies, *optimizer);
        ASSERT_EQ(rebuilt != nullptr, took);
        if (!took)
            continue;
        EXPECT_EQ(copy->GetPartOrderKind(), kind);
        std::unique_ptr<OptTopLevelLayout> taker = sheet->IsolatedCopy();
        taker->AssignFrom(*rebuilt);
        taker->SetPartOrderKind(kind);
        ASSERT_EQ(taker->GetPlacedParts().size(), copy->GetPlacedParts().size());
        for (std::size_t i = 0; i < copy->GetPlacedParts().size(); ++i) {
            const PlacedPart& a = *taker->GetPlacedParts()[i];
            const PlacedPart& b = *copy->GetPlacedParts()[i];
            EXPECT_EQ(a.GetPart(), b.GetPart());
            EXPECT_EQ(a.GetRect().left, b.GetRect().left);
            EXPECT_EQ(a.GetRect().top, b.GetRect().top);
            EXPECT_EQ(a.GetRect().right, b.GetRect().right);
            EXPECT_EQ(a.GetRect().bottom, b.GetRect().bottom);
        }
    }
}

// A sheet of many small parts that the loop lays strip by strip: each try
// pushes one more part to the priority list, and the 51st try would have
// laid them all. The loop stops after its 50th try, with no result. Every
// try opens with a cancel query, and so does every priority copy placed
// (try i places i of them) and every strip laid (at least one a try, more
// parts remaining than tries), so 50 tries ask at least 50 * 2 + 49 * 50 / 2
// times.
TEST(RelayoutCap, NoFiftyFirstIteration)
{
    std::mt19937 rng(3);
    const int count = 55 + int(rng() % 40);
    auto stock = Stock(48, 96, 50);
    std::vector<std::shared_ptr<PartProxy>> parts;
    for (int i = 0; i < count; ++i) {
        const double width = 2 + double(rng() % 1000) / 100.0;
        const double length = 2 + double(rng() % 1400) / 100.0;
        parts.push_back(Part(i + 1, width, length, 1, OrientationAsGiven));
    }
    CancelAfter dialog;
    auto args = Args({ stock }, parts, Rules());
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    ASSERT_TRUE(optimizer);

    // The sheet holds the copies that go in one by one, largest first.
    std::vector<const PartProxy*> copies;
    for (const auto& part : parts)
        copies.push_back(part.get());
    SortPartSequence(copies, optimizer->Job().RunState().GetPartOrderKind());
    auto probe = NewSheet(*optimizer, stock.get());
    PlacementRequest request;
    request.sheets = { probe.get() };
    request.optimizer = optimizer.get();
    request.noTryOCD = true;
    std::vector<const PartProxy*> kept;
    for (const PartProxy* copy : copies) {
        request.part = copy;
        if (PlacePart(request))
            kept.push_back(copy);
    }
    ASSERT_GT(kept.size(), std::size_t(kRelayoutMaxIterations));
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), kept);
    ASSERT_TRUE(sheet);

    const long before = dialog.Queries();
    EXPECT_FALSE(RelayoutSheet(sheet->Policy(), 0, *sheet, *optimizer, RelayoutFlags()));
    const long tries = kRelayoutMaxIterations;
    EXPECT_GE(dialog.Queries() - before, tries * 2 + (tries - 1) * tries / 2);
}

// A sheet of many copies takes many strips in one try and many copies one
// by one in a rebuild: a cancel is answered between them, not only when the
// next try or the next part order begins. Laid in one try, the sheet would
// come back from the loop after its first query; the rebuild, whose first
// order places them all, would succeed.
TEST(RelayoutCancel, AnsweredBetweenStripsAndCopies)
{
    auto stock = Stock(48, 96, 50);
    auto small = Part(1, 4, 6, 60);
    auto other = Part(2, 5, 7, 40);
    CancelAfter dialog;
    auto args = Args({ stock }, { small, other }, Rules());
    args.progressDlg = &dialog;
    auto optimizer = Make(args);
    ASSERT_TRUE(optimizer);
    std::vector<const PartProxy*> copies(60, small.get());
    copies.insert(copies.end(), 40, other.get());
    OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), copies);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(RelayoutSheet(sheet->Policy(), 0, *sheet, *optimizer, RelayoutFlags()));

    struct Case
    {
        const char* what;
        long answeredFalse; // queries answered "go on" before the cancel
    };
    for (const Case& c : { Case { "after the try began", 1 }, Case { "after a few strips", 3 } }) {
        SCOPED_TRACE(c.what);
        dialog.Arm(c.answeredFalse);
        const long before = dialog.Queries();
        EXPECT_FALSE(RelayoutSheet(sheet->Policy(), 0, *sheet, *optimizer, RelayoutFlags()));
        EXPECT_EQ(dialog.Queries() - before, c.answeredFalse + 1);
    }
    {
        SCOPED_TRACE("a rebuild after a few copies");
        dialog.Arm(5);
        const long before = dialog.Queries();
        EXPECT_FALSE(RebuildSheet(*sheet, copies, *optimizer));
        EXPECT_LE(dialog.Queries() - before, 7);
        EXPECT_EQ(sheet->GetPlacedCopies().size(), copies.size());
    }
    dialog.Arm(std::numeric_limits<long>::max());
}

} // namespace
} // namespace optimization::testing
