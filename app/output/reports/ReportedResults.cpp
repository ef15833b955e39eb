/*
 * Gathers, for each material bill that has results, the result sets with stacks and the bill's
 * lines under each set, in the bill's by-name order. StockSizeText names a line by its size-cost
 * row's description.
 */
#include "output/reports/ReportedResults.h"

#include "model/ISGSC.h"
#include "optimization/OptimizedBOMLineItem.h"
#include "optimization/TopLevelBOM.h"

#include <algorithm>

std::vector<ReportedMaterial> CollectReportedResults(const SheetGoodsBOM& bill)
{
    std::vector<ReportedMaterial> reported;
    for (const MaterialBOMPtr& material : bill.GetMaterialBOMsByName()) {
        if (!material->HasResults())
            continue;
        ReportedMaterial entry { material, {}, {} };
        for (const OptimizationResultsPtr& results : material->GetResultsList())
            if (results && results->HasStacks())
                entry.results.push_back(results);
        // The stable sort keeps the bill's own list order among sets that CompareTargets ranks
        // equal.
        std::stable_sort(entry.results.begin(), entry.results.end(), CompareTargets);
        // Computed after sorting so that lines[i] belongs to results[i].
        entry.lines = material->LinesUnder(entry.results);
        reported.push_back(std::move(entry));
    }
    return reported;
}

QString StockSizeText(const IOptimizedBOMLineItem& item)
{
    const std::shared_ptr<ISGSC> row = item.GetSizeCost();
    // A line without a size-cost row gets an empty first cell rather than failing.
    return row ? row->GetDescription() : QString();
}
