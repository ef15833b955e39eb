/*
 * Builds the materials statistics report: yield, parts area, cuts, cut length, parts perimeter and
 * lineal stock. StatisticsCells turns one UsageStats into a seven-cell row. Build takes each
 * item's layout statistics as a detail row and adds them into a per-set UsageStats, shown as the
 * set's total. It then adds each set into a project-wide UsageStats. The project total row appears
 * only when that project sum has parts area. A footnote follows when the project statistics are
 * incomplete.
 */
#include "output/reports/MaterialsStatsReportCreator.h"

#include "foundation/LocaleFormat.h"
#include "foundation/ReportUnits.h"
#include "foundation/ResourceBase.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IOptimizationDoc.h"
#include "optimization/TopLevelBOM.h"
#include "optimization/UsageStats.h"
#include "output/reports/ReportedResults.h"
#include "output/reports/ReportsStrings.h"

#include <optional>

namespace {

// Must equal the seven columns GetMeta adds; headings, blank rows and the footnote span this many
// cells.
constexpr int kColumns = 7;
// The reports show the cuts without those for part padding.
constexpr bool kWithPadding = false;

// The six figures after the first cell.
std::vector<QString> StatisticsCells(const QString& first, const UsageStats& stats)
{
    // The cut count and cut length carry a valid flag. When it is off they are passed as nullopt,
    // which the tests show as "*", for example for a hand-edited diagram.
    const FixedStats& fixed = stats.GetFixed();
    const UsageCount& cuts = stats.GetCuts(kWithPadding);
    const UsageMeasure& cutLength = stats.GetCutLength(kWithPadding);
    // The yield ratio is scaled to a percentage with one decimal. In the tests a sheet filled by
    // its part shows "0.0%" and a sheet of no size shows "100.0%".
    return {first,
            FormatPercent(100.0 * fixed.YieldRatio(), 1),
            FormatArea(fixed.GetPartsArea()),
            FormatOptionalInteger(cuts.valid ? std::optional<int>(static_cast<int>(cuts.value)) : std::nullopt),
            FormatOptionalLinealLength(cutLength.valid ? std::optional<double>(cutLength.value) : std::nullopt),
            FormatLinealLength(fixed.GetPartsPerimeter()),
            FormatLinealLength(fixed.GetStockLength())};
}

} // namespace

SimpleReportMetaPtr MaterialsStatsReportCreator::GetMeta() const
{
    auto meta = std::make_shared<SimpleReportMetaDTO>();
    meta->AddColumn(kStrColMaterialNameAndSize, kReportAlignLeft);
    meta->AddColumn(kStrColWaste, kReportAlignRight);
    meta->AddColumn(kStrColPartsArea, kReportAlignRight);
    meta->AddColumn(kStrColTotalCuts, kReportAlignRight);
    meta->AddColumn(kStrColCutLength, kReportAlignRight);
    meta->AddColumn(kStrColPartsPerimeter, kReportAlignRight);
    meta->AddColumn(kStrColLinealStock, kReportAlignRight);
    meta->title = LoadUIString(kStrReportMaterialsStatsTitle);
    return meta;
}

SimpleReportPtr MaterialsStatsReportCreator::Build() const
{
    auto report = std::make_shared<SimpleReportDTO>();
    const std::shared_ptr<BOMOptMgr> manager = Document().GetBOMOptMgr();
    const std::shared_ptr<SheetGoodsBOM> bill = manager ? manager->GetSheetGoodsBOM() : nullptr;
    if (!bill)
        return report;
    // Sums every set of every material; it drives both the project total row and the footnote
    // check below.
    UsageStats project;
    for (const ReportedMaterial& material : CollectReportedResults(*bill)) {
        report->AddGroupHeading(material.bill->GetName(), kColumns);
        for (const OptimizedLineItemList& lines : material.lines) {
            UsageStats set;
            for (const OptimizedLineItemPtr& item : lines) {
                // Kept in a local so the same figures feed both the detail row and the set sum.
                const UsageStats itemStats = item->SumLayoutStatistics();
                set.Add(itemStats);
                report->AddDetailLine(StatisticsCells(StockSizeText(*item), itemStats));
            }
            report->AddGroupTotal(StatisticsCells(LoadUIString(kStrReportTotal), set));
            // Sets are added whole, after their own total row, so the project sum equals the sum
            // of the set totals.
            project.Add(set);
        }
    }
    // With nothing optimized the parts area stays zero, so an empty project gets no rows at all,
    // unlike the cost summary.
    if (project.GetFixed().GetPartsArea() > 0) {
        report->AddBlankRows(kColumns);
        report->AddProjectTotal(StatisticsCells(LoadUIString(kStrReportProjectTotal), project));
    }
    // Checked independently of the project total, so the footnote can appear even when no project
    // total row was added.
    if (project.IsIncomplete()) {
        // Two blank rows set the footnote apart from the rows above.
        report->AddBlankRows(kColumns, 2);
        report->AddFootnote(LoadUIString(kStrManuallyEditedFootnote), kColumns);
    }
    return report;
}
