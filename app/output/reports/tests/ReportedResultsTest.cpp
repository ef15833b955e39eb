// The walk over the project's material bills that the reports share.
#include "output/reports/ReportedResults.h"

#include "optimization/TopLevelBOM.h"

#include "ReportsTestProject.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A project bill that remembers which of its material bills were asked for.
class WatchedBill : public SheetGoodsBOM
{
public:
    MaterialBOMPtr GetMaterialBOM(int index) const override
    {
        asked.push_back(index);
        return SheetGoodsBOM::GetMaterialBOM(index);
    }
    mutable std::vector<int> asked;
};

class ReportedResultsTest : public ReportsProjectTest
{
};

TEST_F(ReportedResultsTest, EachMaterialBillIsVisitedOnceAndNoneBeyondTheLast)
{
    const SheetGoodsBOM& project = *m_bom->GetSheetGoodsBOM();
    WatchedBill bill;
    for (unsigned i = 0; i < project.GetCount(); ++i)
        bill.AddMaterialBOM(project.GetMaterialBOM(static_cast<int>(i)));
    ASSERT_GE(bill.GetCount(), 2U);
    bill.asked.clear();

    const std::vector<ReportedMaterial> reported = CollectReportedResults(bill);
    std::vector<int> expected(bill.GetCount());
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(bill.asked, expected);

    // By name, each with its result sets that hold diagrams: the part
    // without material settled without any.
    std::vector<std::string> names;
    std::vector<std::size_t> resultSets;
    for (const ReportedMaterial& entry : reported) {
        names.push_back(entry.bill->GetName().toStdString());
        resultSets.push_back(entry.results.size());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "Ash", "Not Specified", "Oak" }));
    EXPECT_EQ(resultSets, (std::vector<std::size_t> { 1, 0, 2 }));
}

// The project's bill keeps the order the run met its materials in, which
// the project file holds: the reports show them by name without sorting the
// bill, so that a visit of the page does not change a locked project's file.
TEST_F(ReportedResultsTest, TheReportsLeaveTheBillsOwnOrder)
{
    const SheetGoodsBOM& project = *m_bom->GetSheetGoodsBOM();
    auto order = [&project] {
        std::vector<std::string> names;
        for (unsigned i = 0; i < project.GetCount(); ++i)
            names.push_back(project.GetMaterialBOM(static_cast<int>(i))->GetName().toStdString());
        return names;
    };
    const std::vector<std::string> made = order();
    ASSERT_EQ(made, (std::vector<std::string> { "Oak", "Ash", "Not Specified" }));
    for (const int report : { kReportCostSummary, kReportMaterialsStats }) {
        SCOPED_TRACE(report);
        ASSERT_FALSE(Build(report)->GetRows().empty());
        EXPECT_EQ(order(), made);
    }
}

} // namespace
