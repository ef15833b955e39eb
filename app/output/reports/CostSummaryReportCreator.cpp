/*
 * Builds the cost summary report as a table of text rows. GetMeta declares the five columns and
 * the title. Build walks the material bills that CollectReportedResults returns. It adds a heading
 * per material, then under each result set one detail row per line item and a total row. It ends
 * with blank rows and a project total read from the bill's totals DTO. Without a manager or a
 * sheet goods bill, Build returns a report with no rows.
 */
#include "output/reports/CostSummaryReportCreator.h"

#include "foundation/LocaleFormat.h"
#include "foundation/ResourceBase.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IOptimizationDoc.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"
#include "output/reports/ReportedResults.h"
#include "output/reports/ReportsStrings.h"

namespace {
// Width passed to headings and blank rows; it must match the five columns GetMeta adds.
constexpr int kColumns = 5;
}

SimpleReportMetaPtr CostSummaryReportCreator::GetMeta() const
{
    auto meta = std::make_shared<SimpleReportMetaDTO>();
    meta->AddColumn(kStrColMaterialNameAndSize, kReportAlignLeft);
    meta->AddColumn(kStrColUnitCost, kReportAlignRight);
    meta->AddColumn(kStrColUnits, kReportAlignLeft);
    meta->AddColumn(kStrColQuantity, kReportAlignRight);
    meta->AddColumn(kStrColTotalCost, kReportAlignRight);
    meta->title = LoadUIString(kStrReportCostSummary);
    return meta;
}

SimpleReportPtr CostSummaryReportCreator::Build() const
{
    auto report = std::make_shared<SimpleReportDTO>();
    const std::shared_ptr<BOMOptMgr> manager = Document().GetBOMOptMgr();
    // A missing manager and a manager without a bill both end in the early empty return below.
    const std::shared_ptr<SheetGoodsBOM> bill = manager ? manager->GetSheetGoodsBOM() : nullptr;
    if (!bill)
        return report;
    // Pro-rated quantities are fractions of sheets; whole sheets are counted.
    const int decimals = BOMQuantityDecimals();
    for (const ReportedMaterial& material : CollectReportedResults(*bill)) {
        report->AddGroupHeading(material.bill->GetName(), kColumns);
        // Indexed rather than range-based because material.lines is read in step with
        // material.results, one list per result set.
        for (std::size_t set = 0; set < material.results.size(); ++set) {
            CMoney resultsTotal;
            for (const OptimizedLineItemPtr& item : material.lines[set]) {
                const CMoney itemTotal = item->GetTotalCost();
                // Only this per-set total is summed here; the project total further down comes
                // from the bill instead.
                resultsTotal += itemTotal;
                report->AddDetailLine({StockSizeText(*item), item->GetUnitCost().FormatText(), item->GetUnitsText(),
                                       FormatLocaleNumber(item->GetQuantityNeeded(), decimals, true),
                                       itemTotal.FormatText()});
            }
            // Empty cells keep the row five columns wide, so the amount lands under Total Cost.
            report->AddGroupTotal({LoadUIString(kStrReportTotal), QString(), QString(), QString(),
                                   resultsTotal.FormatText()});
        }
    }
    // Added even when no material has results, so an empty project still shows a blank row and a
    // zero project total.
    report->AddBlankRows(kColumns);
    const CostPriceDTOPtr totals = bill->GetTotalsDTO();
    report->AddProjectTotal({LoadUIString(kStrReportProjectTotal), QString(), QString(), QString(),
                             totals ? (*totals)[0].FormatText() : CMoney().FormatText()});
    return report;
}
