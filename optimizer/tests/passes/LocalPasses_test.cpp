// Local Optimization, the Special Local Pass and RetrySkipped Parts on
// hand-made sets.

#include "state/RunPasses.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace optimization::testing {
namespace {

// Each test gets a fresh optimizer over one 48 x 96 stock and three parts: four 24 x 48 halves,
// six 12 x 12 smalls and one 50 x 100 part that is wider and longer than the stock, so no sheet
// holds it either way round.
class LocalPassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Local mode 1 and the counting dialog as progress dialog let tests run the local passes
        // and count or arm cancel queries.
        auto args = Args({ stock }, { half, small, huge }, Rules());
        args.localOptMode = 1;
        args.progressDlg = &dialog;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
    }

    // The dialog is declared before the optimizer, so members are destroyed in reverse order and
    // the optimizer, which holds a pointer to it, goes first.
    CancelAfter dialog;
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50);
    std::shared_ptr<PartProxy> half = Part(1, 24, 48, 4);
    std::shared_ptr<PartProxy> small = Part(2, 12, 12, 6);
    std::shared_ptr<PartProxy> huge = Part(3, 50, 100, 1);
    std::unique_ptr<ParallelOptimizer> optimizer;
};

TEST_F(LocalPassesTest, LocalOptimizationMarksEverySheetDoneOnce)
{
    // The two sheets differ in content, so they stay separate sheets rather than a master and
    // duplicate.
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get(), small.get() }));
    RunLocalOptimization(*optimizer);
    EXPECT_EQ(SetProblems(*optimizer), "");
    for (const OptTopLevelLayout* sheet : optimizer->Job().RunState().Layouts().Layouts())
        EXPECT_EQ(sheet->GetDoneMark(), 1);
    // A second call rebuilds nothing: it does not even ask for a cancel
    // inside a re-layout.
    const std::string before = Snapshot(*optimizer);
    // The count before the second call is kept so the difference covers only that call's queries.
    const long asked = dialog.Queries();
    RunLocalOptimization(*optimizer);
    EXPECT_EQ(Snapshot(*optimizer), before);
    EXPECT_EQ(dialog.Queries() - asked, 2);
}

TEST_F(LocalPassesTest, DuplicatesFollowTheirMasterAndKeepTheirMarks)
{
    OptTopLevelLayout* a = AddSheet(*optimizer, stock.get(), { half.get(), small.get() });
    OptTopLevelLayout* b = AddSheet(*optimizer, stock.get(), { half.get(), small.get() });
    ASSERT_TRUE(a && b);
    // Both sheets hold the same copies, which is what lets the special pass group them.
    RunSpecialLocalPass(*optimizer); // groups b under a
    ASSERT_EQ(b->GetMaster(), a);
    // Clearing b's within-inventory flag and a's done mark makes local optimization revisit a; b
    // must keep the flag it was given and still count as a's one duplicate.
    b->SetWithinInventory(0);
    a->SetDoneMark(0);
    RunLocalOptimization(*optimizer);
    EXPECT_EQ(SetProblems(*optimizer), "");
    EXPECT_EQ(b->GetWithinInventory(), 0);
    EXPECT_EQ(a->GetDuplicateCount(), 1);
}

// A sheet laid better hands its new arrangement to every duplicate it
// leads, whatever their places in the set.
TEST_F(LocalPassesTest, DuplicatesOfASheetLaidBetterTakeItsArrangement)
{
    // The small copies first: the greedy fill lays them where the re-layout
    // would not.
    const std::vector<const PartProxy*> copies
        = { small.get(), small.get(), small.get(), half.get(), small.get(), half.get() };
    OptTopLevelLayout* a = AddSheet(*optimizer, stock.get(), copies);
    OptTopLevelLayout* b = AddSheet(*optimizer, stock.get(), copies);
    OptTopLevelLayout* c = AddSheet(*optimizer, stock.get(), copies);
    ASSERT_TRUE(a && b && c);
    RunSpecialLocalPass(*optimizer); // groups b and c under a
    ASSERT_EQ(b->GetMaster(), a);
    ASSERT_EQ(c->GetMaster(), a);
    // Without clearing the marks, local optimization would skip these already-finished sheets.
    for (OptTopLevelLayout* sheet : { a, b, c })
        sheet->SetDoneMark(0);
    // Each copy becomes "number@left,top,right,bottom", sorted so the comparison ignores the order
    // of the placed-part list.
    const auto rectangles = [](const OptTopLevelLayout* sheet) {
        std::vector<std::string> placed;
        for (const PlacedPart* part : sheet->GetPlacedParts()) {
            const OptRect& r = part->GetRect();
            placed.push_back(std::to_string(part->GetPart()->GetDescriptor().partNumber) + "@"
                + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
                + std::to_string(r.bottom));
        }
        std::sort(placed.begin(), placed.end());
        return placed;
    };
    const std::vector<std::string> before = rectangles(a);
    RunLocalOptimization(*optimizer);
    EXPECT_EQ(SetProblems(*optimizer), "");
    // If the re-layout left a unchanged, the duplicate checks below would pass without showing
    // anything.
    ASSERT_NE(rectangles(a), before) << "the fixture's sheet was not laid better";
    EXPECT_EQ(rectangles(b), rectangles(a));
    EXPECT_EQ(rectangles(c), rectangles(a));
    EXPECT_EQ(b->GetDoneMark(), 1);
    EXPECT_EQ(c->GetDoneMark(), 1);
}

TEST_F(LocalPassesTest, RetryPlacesUnplacedCopiesWithoutOpeningSheets)
{
    ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
    // Three halves and five smalls are still unplaced; the huge part fits no
    // sheet and stays unplaced.
    RunRetrySkippedParts(*optimizer);
    EXPECT_EQ(SetProblems(*optimizer), "");
    const OptRunState& state = optimizer->Job().RunState();
    // The retry fills the existing sheet only: the set still has one sheet.
    EXPECT_EQ(state.Layouts().Size(), 1u);
    // More than the one half placed at setup means the retry fitted at least one more half into
    // the existing sheet.
    EXPECT_GT(TrackerOf(state.PartTrackers(), half.get())->GetPlacedCopiesCount(), 1u);
    EXPECT_EQ(TrackerOf(state.PartTrackers(), huge.get())->GetPlacedCopiesCount(), 0u);
}

TEST_F(LocalPassesTest, CancelInAnyLocalPassLeavesTheSetConsistent)
{
    // Each pass is a plain function on the optimizer, so one loop can drive all three.
    const std::vector<std::pair<const char*, void (*)(ParallelOptimizer&)>> passes
        = { { "local", RunLocalOptimization }, { "special", RunSpecialLocalPass },
              { "retry", RunRetrySkippedParts } };
    for (const auto& [name, pass] : passes) {
        // Cancel points are sampled rather than exhaustive: from no queries at all up to fifteen.
        for (long queries : { 0L, 1L, 3L, 7L, 15L }) {
            SCOPED_TRACE(std::string(name) + " after " + std::to_string(queries));
            // Calling SetUp again replaces the optimizer with a fresh one; the dialog member is
            // reused and re-armed below.
            SetUp();
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), small.get() }));
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), half.get(), small.get() }));
            dialog.Arm(queries);
            pass(*optimizer);
            EXPECT_EQ(SetProblems(*optimizer), "");
            // Pushing the cancel point out of reach keeps this case's cancel from reaching the
            // next case's setup and sheets.
            dialog.Arm(std::numeric_limits<long>::max());
        }
    }
}

} // namespace
} // namespace optimization::testing
