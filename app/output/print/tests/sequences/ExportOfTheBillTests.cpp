// A stock row under two targets of one material: a sheet pinned on a row
// made thicker while the project is locked stays with the target that cut
// it, while the target of the row's new thickness takes the same row. The
// bill lists the row once, as the B.O.M. and the Cost Summary show it; the
// export must give the same line, its sheets, those from stock and its
// total, whether costs are pro-rated or not (the world compares them after
// every step).
#include "EditSequenceWorld.h"

#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/MaterialBOM.h"
#include "optimization/TopLevelBOM.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace edit_sequences {
namespace {

struct StockCase
{
    const char* name;
    const char* sequence;
    bool unlimited;
    unsigned inStock; // when not unlimited
};

void PrintTo(const StockCase& row, std::ostream* out)
{
    *out << row.name;
}

// The locked row made thicker, a sheet pinned on it, unlocked, the other
// parts put on that row, priced at 69.995; then its stock.
const StockCase kStockCases[] = {
    { "Unlimited",
        "BacksAndShelf: Lock 284 30; HideDupes 931 542; RowThickness 235 995; Pin 730 552; Unlock 22 395; "
        "RowDeleted 0 0; PartMaterial 0 2; RowPrice 0 199",
        true, 0 },
    { "TwoInStock",
        "BacksAndShelf: Lock 284 30; HideDupes 931 542; RowThickness 235 995; Pin 730 552; Unlock 22 395; "
        "RowDeleted 0 0; PartMaterial 0 2; RowPrice 0 199; RowCount 0 2",
        false, 2 },
    { "ThreeInStockProRated",
        "BacksAndShelf: Lock 284 30; HideDupes 931 542; RowThickness 235 995; Pin 730 552; Unlock 22 395; "
        "RowDeleted 0 0; PartMaterial 0 2; RowPrice 0 199; RowCount 0 3; ProRateSwitched 0 0",
        false, 3 },
};

class ExportOfTheBillTest : public EditSequenceWorld, public ::testing::WithParamInterface<StockCase>
{
protected:
    // The row that lies under two of its material's targets; null when none.
    std::shared_ptr<ISGSC> RowUnderTwoTargets() const
    {
        const auto bill = m_doc->GetBOMOptMgr()->GetSheetGoodsBOM();
        for (unsigned i = 0; i < bill->GetCount(); ++i) {
            const MaterialBOMPtr material = bill->GetMaterialBOM(static_cast<int>(i));
            std::vector<const ISGSC*> seen;
            for (const OptimizationResultsPtr& entry : material->GetResultsList()) {
                std::vector<const ISGSC*> own;
                for (const OptimizedLineItemPtr& line : entry->GetLineItems())
                    own.push_back(line->GetSizeCost().get());
                for (const OptimizedLineItemPtr& line : entry->GetLineItems())
                    if (std::find(seen.begin(), seen.end(), line->GetSizeCost().get()) != seen.end())
                        return line->GetSizeCost();
                seen.insert(seen.end(), own.begin(), own.end());
            }
        }
        return nullptr;
    }
};

TEST_P(ExportOfTheBillTest, TheExportGivesTheBillsLinesOfARowUnderTwoTargets)
{
    const std::optional<Sequence> sequence = ParseSequence(QString::fromLatin1(GetParam().sequence));
    ASSERT_TRUE(sequence);
    const Outcome outcome = Run(*sequence);
    EXPECT_FALSE(outcome.Failed()) << "step " << outcome.failedStep + 1 << ": " << outcome.check.toStdString()
                                   << "\n"
                                   << outcome.detail.toStdString();

    // The case is reached: one row under two targets, with the stock asked.
    const std::shared_ptr<ISGSC> row = RowUnderTwoTargets();
    ASSERT_TRUE(row) << "no row under two targets";
    EXPECT_EQ(row->GetUnitCost(), CMoney::FromCount(699950));
    EXPECT_EQ(row->IsUnlimited(), GetParam().unlimited);
    if (!GetParam().unlimited) {
        EXPECT_EQ(row->GetInventory(), GetParam().inStock);
    }
}

INSTANTIATE_TEST_SUITE_P(Stock, ExportOfTheBillTest, ::testing::ValuesIn(kStockCases),
    [](const ::testing::TestParamInfo<StockCase>& row) { return std::string(row.param.name); });

// A stock count edited in a locked project: the B.O.M. gave the counts of
// before until the Cost Summary recounted the bill, the export those after.
const char* const kCountEditedWhileLocked[] = {
    "BacksAndShelf: Lock 477 0; RowCount 418 578",
    "PanelsAndDrawers: Lock 424 673; RowCount 393 918",
    "TwoMaterialsAlike: RowCount 291 229; Lock 354 0; RowCount 813 874",
    "TwoPricesOfOneSize: Lock 674 518; RowCount 39 728",
};

class CountEditedWhileLockedTest : public EditSequenceWorld, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CountEditedWhileLockedTest, TheExportAndTheBOMGiveTheCountsOfNow)
{
    const std::optional<Sequence> sequence = ParseSequence(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(sequence);
    const Outcome outcome = Run(*sequence);
    EXPECT_FALSE(outcome.Failed()) << "step " << outcome.failedStep + 1 << ": " << outcome.check.toStdString()
                                   << "\n"
                                   << outcome.detail.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, CountEditedWhileLockedTest, ::testing::ValuesIn(kCountEditedWhileLocked),
    [](const ::testing::TestParamInfo<const char*>& row) { return "Row" + std::to_string(row.index + 1); });

} // namespace
} // namespace edit_sequences
