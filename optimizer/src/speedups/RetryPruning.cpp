/*
 * Quick tests that can rule out work for a part: whether any sheet's stock takes it, marking
 * sheets as tried with it, and whether a variant rebuilt empty could hold it both by room and by
 * its root's size.
 */
#include "speedups/RetryPruning.h"

#include "layout/CFreeRectangle.h"
#include "layout/OptTopLevelLayout.h"
#include "layout/RegionFit.h"
#include "retries/TryOCD.h"

#include <nestcore/StockProxy.h>

namespace optimization {

bool SomeSheetMayTake(const PartProxy& part, const std::vector<OptTopLevelLayout*>& sheets)
{
    // Sheets of one stock in a row ask FitsStock once: after a refusal, the following sheets with
    // that same stock are skipped.
    const StockProxy* lastRefused = nullptr;
    for (const OptTopLevelLayout* sheet : sheets) {
        const StockProxy* stock = sheet->GetStockProxy();
        if (stock == lastRefused)
            continue;
        if (FitsStock(part, *stock))
            return true;
        lastRefused = stock;
    }
    return false;
}

void MarkTriedWith(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets)
{
    for (OptTopLevelLayout* sheet : sheets)
        sheet->SetTriedMark(part);
}

bool RelayoutMayHold(
    const OptTopLevelLayout& variant, const std::vector<const PartProxy*>& parts, const PartProxy& part)
{
    if (!LeavesRoomFor(variant, parts, part))
        return false;
    // The rebuild lays the copies on an empty copy of the variant: its root
    // bounds every region the rebuild may find.
    const std::unique_ptr<OptTopLevelLayout> empty = variant.EmptyCopy();
    CFreeRectangle root;
    root.width = empty->GetWidth();
    root.length = empty->GetLength();
    // The part must fit the root rectangle as well as pass LeavesRoomFor.
    return FitPart(root, part);
}

} // namespace optimization
