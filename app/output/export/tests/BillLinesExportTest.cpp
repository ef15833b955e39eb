// The export reads the bill's own lines: a stock row under two targets of
// one material (a sheet pinned on a row made thicker while locked stays with
// the target that cut it, while the target of the row's thickness takes the
// same row) is one line, counted, priced and given its inventory as a whole.
#include "output/export/DocumentExportSource.h"

#include "FakeOptimizationDoc.h"
#include "ProjectTestFixture.h"
#include "model/ISGSC.h"
#include "optimization/MaterialBOM.h"
#include "optimization/TopLevelBOM.h"

#include <gtest/gtest.h>

namespace {

using namespace iDeviceExport;

// Oak at 69.995 a sheet, two in stock: five thick backs and a thin shelf
// whose sheet is cut from the thick row.
class BillLinesExportTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        m_oak = AddMaterial(QStringLiteral("Oak"));
        m_row = AddRow(*m_oak, 0.75, 48, 96);
        const CMoney halfCentPrice = CMoney::FromCount(699950);
        m_row->SetUnitCost(&halfCentPrice);
        m_row->SetInventory(2);
        AddRow(*m_oak, 0.5, 48, 96);
        CMilledPart* backs = AddPart(m_oak, Inches(0.75), 5);
        CMilledPart* shelf = AddPart(m_oak, Inches(0.5), 1);
        m_doc.bom = m_bom;
        m_doc.parts = Parts();
        m_bom->AddParts(Parts());
        Optimized(TargetOf(backs), { StackFor(TargetOf(backs), { backs }, 5) });
        Optimized(
            TargetOf(shelf), { MakeStack(StockSpec { m_oak, m_row, 0 }, { Drawn(shelf, 0, 0, 10, 20) }, 1) });
    }

    std::shared_ptr<CSheetGoodEx> m_oak;
    std::shared_ptr<ISGSC> m_row;
    FakeOptimizationDoc m_doc;
};

TEST_F(BillLinesExportTest, ARowUnderTwoTargetsIsTheBillsOneLine)
{
    const MaterialBOMPtr bill = BillOf(QStringLiteral("Oak"));
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->GetResultsList().size(), 2U) << "the row lies under two targets";
    ASSERT_EQ(bill->GetLineItemCount(), 1U);
    const OptimizedLineItemPtr billLine = bill->GetLineItem(0);

    std::vector<ExportLineItem> exported;
    for (const ExportMaterialBill& material : DocumentExportSource(m_doc).GetSheetGoodsBills())
        for (const ExportResultSet& results : material.results)
            exported.insert(exported.end(), results.lineItems.begin(), results.lineItems.end());
    ASSERT_EQ(exported.size(), 1U);
    const ExportLineItem& line = exported.front();
    EXPECT_EQ(line.identity, billLine->GetIdentity());
    EXPECT_EQ(line.sizeCostIdentity, m_row->GetIdentity());
    EXPECT_EQ(line.quantityNeeded, 6.0);
    EXPECT_EQ(line.quantityInStock, 2.0) << "the row's two sheets in stock, given out once";
    EXPECT_EQ(line.totalCost, CMoney::FromCount(4199700)) << "six sheets priced together, not 70.00 + 349.98";
}

} // namespace
