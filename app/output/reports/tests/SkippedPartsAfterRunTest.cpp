// The Skipped Parts report after a real optimization run of a project whose
// material has a limited inventory that cannot be bought more of.

#include "output/reports/ReportCreatorRegistry.h"

#include "ReportsTestProject.h"

#include "model/CMoney.h"
#include "model/CSawSetupEx.h"

#include <gtest/gtest.h>

namespace {

class SkippedPartsAfterRunTest : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        m_doc.manager = m_bom;
    }

    // Runs the project's one pending target as the program's run does.
    void Optimize()
    {
        m_bom->AddParts(Parts());
        OptTargetList pending;
        m_bom->CollectPendingJobs(kCollectPendingTargets, pending);
        ASSERT_EQ(pending.size(), 1U);
        const auto job = m_bom->MakeOptimizationJob(
            std::dynamic_pointer_cast<OptimizationTarget>(pending.front()), m_doc);
        ASSERT_TRUE(job);
        BOMOptMgr::RunOptimizationJob(*job);
        m_bom->AfterOptimizationRun();
        ASSERT_TRUE(m_bom->IsFullyOptimized());
    }

    std::uint32_t SheetsUsed() const
    {
        StackList stacks;
        m_bom->GetAllDiagrams(stacks);
        std::uint32_t sheets = 0;
        for (const StackPtr& stack : stacks)
            sheets += stack->GetCount();
        return sheets;
    }

    ReportsDoc m_doc;
};

// Ten sheets in stock: the first seeds take all ten and leave copies over,
// the later passes need only seven; the copies left over go on the sheets
// that are left instead of being reported short of inventory.
TEST_F(SkippedPartsAfterRunTest, NoPartShortOfInventoryWhileItsStockHasSheetsLeft)
{
    const auto birch = AddMaterial(QStringLiteral("Birch"));
    birch->GetGrainInfoForEdit().SetHasGrain(false);
    birch->GetSawSetupForEdit().SetFirstCutMode(CSawSetupEx::WithGrain);
    const auto stock = AddRow(*birch, 0.75, 48, 120, 0.0, 0.5);
    stock->SetInventory(10);
    stock->SetCanBuyMore(false);
    const CMoney cost = CMoney::FromReal(23.78);
    stock->SetUnitCost(&cost);
    const struct
    {
        int number;
        double width, length;
        std::uint32_t copies;
    } lines[] = { { 7, 28.88, 13.7, 27 }, { 3, 73, 1.5, 12 }, { 8, 72.37, 1.15, 28 }, { 1, 19.5, 36.375, 10 },
        { 5, 60.01, 17.74, 5 }, { 2, 43.125, 17.5, 3 } };
    for (const auto& line : lines)
        m_parts.push_back(MakePart(line.number, line.width, line.length, line.copies, birch));

    Optimize();

    const std::uint32_t sheets = SheetsUsed();
    EXPECT_LE(sheets, 10U);
    m_doc.parts = Parts();
    ReportCreatorRegistry registry(m_doc);
    const SimpleReportPtr report = registry.GetCreator(kReportSkippedParts)->Build();
    for (const SimpleReportRow& row : report->GetRows()) {
        ASSERT_GE(row.cells.size(), 5);
        const bool shortOfInventory = row.cells[2] == QStringLiteral("Insufficient inventory");
        EXPECT_FALSE(shortOfInventory && sheets < 10)
            << "part " << row.cells[0].toStdString() << ": " << row.cells[4].toStdString()
            << " short of inventory with " << sheets << " of 10 sheets used";
    }
    for (const CMilledPart* part : Parts())
        EXPECT_EQ(part->GetOptimizerPlacedCopies(), part->GetCopies())
            << "part " << part->GetID().GetNumber();
}

} // namespace
