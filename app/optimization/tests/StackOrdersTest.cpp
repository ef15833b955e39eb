#include "OptimizationTestSupport.h"

#include "optimization/PinnedUsage.h"
#include "optimization/StackOrders.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class StackOrdersTest : public ::testing::Test
{
protected:
    // A stack of one sheet whose single part covers `covered` square inches.
    StackPtr Sheet(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row, double covered)
    {
        m_parts.push_back(MakePart(static_cast<int>(m_parts.size()) + 1, 1, covered, 1, material));
        return MakeStack({material, row, 0}, {Drawn(m_parts.back().get(), 0, 0, covered, 1)}, 1);
    }

    std::vector<std::unique_ptr<CMilledPart>> m_parts;
    PinnedUsage m_usage;
};

} // namespace

TEST_F(StackOrdersTest, ResultsGoBySizeThenWasteThenPinned)
{
    auto oak = MakeSheetGood(QStringLiteral("Oak"));
    const auto large = AddRow(*oak, 0.75, 48, 96);
    const auto small = AddRow(*oak, 0.75, 24, 48);
    const auto wider = AddRow(*oak, 0.75, 60, 96 + 2.0 / 16384); // length within the tolerance of large
    const StackPtr smallFull = Sheet(oak, small, 1000);
    const StackPtr largeHalf = Sheet(oak, large, 2304);
    const StackPtr largeEmptyish = Sheet(oak, large, 100);
    const StackPtr largeHalfPinned = Sheet(oak, large, 2304);
    const StackPtr widerSheet = Sheet(oak, wider, 10);
    largeHalfPinned->Pin(m_usage);

    StackList stacks {smallFull, largeHalf, largeEmptyish, largeHalfPinned, widerSheet};
    SortStacksForResults(stacks);
    EXPECT_EQ(stacks, (StackList {widerSheet, largeEmptyish, largeHalfPinned, largeHalf, smallFull}));

    DisplayDiagramList shown;
    largeHalf->AddCopy();
    AppendDisplayDiagrams(largeHalf, true, shown);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->GetCopyIndex(), 1);
}

TEST_F(StackOrdersTest, RowsOfOneSizeAreOneSizeWhicheverIsOlder)
{
    // A reopened project's pinned sheet may keep a row of its own beside the
    // library's row of that size: more waste, then pinned, still decide.
    for (const bool pinnedRowOlder : { true, false }) {
        SCOPED_TRACE(pinnedRowOlder ? "pinned sheet's row older" : "pinned sheet's row newer");
        auto oak = MakeSheetGood(QStringLiteral("Oak"));
        const auto older = AddRow(*oak, 0.75, 48, 96);
        const auto newer = AddRow(*oak, 0.75, 48, 96);
        const auto& kept = pinnedRowOlder ? older : newer;
        const auto& library = pinnedRowOlder ? newer : older;
        const StackPtr full = Sheet(oak, library, 4000);
        const StackPtr fullPinned = Sheet(oak, kept, 4000);
        const StackPtr emptyPinned = Sheet(oak, kept, 100);
        fullPinned->Pin(m_usage);
        emptyPinned->Pin(m_usage);
        StackList stacks { full, fullPinned, emptyPinned };
        SortStacksForResults(stacks);
        EXPECT_EQ(stacks, (StackList { emptyPinned, fullPinned, full }));
    }
}

TEST_F(StackOrdersTest, FullOrderIsNameThenThicknessThenSize)
{
    auto oak = MakeSheetGood(QStringLiteral("Oak"));
    auto ash = MakeSheetGood(QStringLiteral("ash"));
    auto birch = MakeSheetGood(QStringLiteral("Birch"));
    const StackPtr oakThick = Sheet(oak, AddRow(*oak, 0.75, 48, 96), 10);
    const StackPtr oakThin = Sheet(oak, AddRow(*oak, 0.5, 24, 48), 10);
    const StackPtr oakAlmostThin = Sheet(oak, AddRow(*oak, 0.5 + 32.0 / 16384, 48, 96), 10);
    const StackPtr ashSheet = Sheet(ash, AddRow(*ash, 0.25, 48, 96), 10);
    const StackPtr birchSheet = Sheet(birch, AddRow(*birch, 1.0, 48, 96), 10);
    StackList stacks {oakThick, ashSheet, oakThin, birchSheet, oakAlmostThin};
    SortStacksFully(stacks);
    // Case-sensitive names: "Birch" < "Oak" < "ash"; 0.5 in and 0.5 in + 32
    // counts are one thickness, so the larger sheet comes first.
    EXPECT_EQ(stacks, (StackList {birchSheet, oakAlmostThin, oakThin, oakThick, ashSheet}));
}

TEST_F(StackOrdersTest, ASortedListSortsToItselfAndAMaterialKeepsItsOrderAmongOthers)
{
    // Lists of sheets that tie in size and waste, pinned or not, with two
    // rows of one size, beside sheets of another material: the order of a
    // tie never depends on what else is listed, nor on a sort before.
    auto oak = MakeSheetGood(QStringLiteral("Oak"));
    auto ash = MakeSheetGood(QStringLiteral("Ash"));
    const std::shared_ptr<ISGSC> oakRows[]
        = { AddRow(*oak, 0.75, 48, 96), AddRow(*oak, 0.75, 48, 96), AddRow(*oak, 0.75, 24, 48) };
    const auto ashRow = AddRow(*ash, 0.75, 48, 96);
    std::mt19937 random(20261212);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto oakOnly = [&oak](StackList stacks) {
        std::erase_if(stacks, [&oak](const StackPtr& s) { return s->GetStockSpec().material != oak; });
        return stacks;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        StackList stacks;
        for (int i = 2 + pick(8); i > 0; --i) {
            const bool isOak = pick(4) != 0;
            const StackPtr sheet = isOak ? Sheet(oak, oakRows[pick(3)], pick(2) ? 100 : 900)
                                         : Sheet(ash, ashRow, pick(2) ? 100 : 900);
            if (pick(2))
                sheet->Pin(m_usage);
            stacks.push_back(sheet);
        }
        StackList once = stacks;
        SortStacksForResults(once);
        StackList twice = once;
        SortStacksForResults(twice);
        EXPECT_EQ(twice, once);

        StackList all = stacks;
        SortStacksFully(all);
        StackList again = all;
        SortStacksFully(again);
        EXPECT_EQ(again, all);
        StackList alone = oakOnly(stacks);
        SortStacksForResults(alone);
        EXPECT_EQ(oakOnly(all), alone);
    }
}
