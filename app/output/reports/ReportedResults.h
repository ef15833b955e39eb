#pragma once
// The walk over the project's results that the cost and statistics reports
// share: material bills by name, then each bill's result sets in the order
// of the layouts tree, leaving out what has nothing to show.

#include "optimization/MaterialBOM.h"
#include "optimization/OptimizationResults.h"

#include <QString>

#include <vector>

class SheetGoodsBOM;

struct ReportedMaterial
{
    MaterialBOMPtr bill;
    std::vector<OptimizationResultsPtr> results; // each with diagrams
    // The bill's lines reported under each result set, in step with results.
    std::vector<OptimizedLineItemList> lines;
};

// The stock size a line of a bill stands for, as the reports name it.
QString StockSizeText(const IOptimizedBOMLineItem& item);

// The bill's material bills with results, by name (the bill keeps its own
// order), each with its result sets that have diagrams and the bill's lines
// under each: a row under two targets is reported once, with the first.
std::vector<ReportedMaterial> CollectReportedResults(const SheetGoodsBOM& bill);
