#include "placement/RetryPruning.h"

#include "geometry/CFreeRectangle.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"
#include "placement/TryOCD.h"

#include <nestcore/StockProxy.h>

#include <algorithm>

namespace optimization {

namespace {

// The fit lets a copy stand out of its region by a couple of counts each
// way: twice that is allowed for each copy.
constexpr std::int64_t kToleranceEachCopy = 4 * OptDim::INTERNAL_EPSILON;

// What a part takes along the sheet's long side at the least when it is too
// wide to stand beside another wide one across the sheet, else -1.
std::int64_t AlongInFile(const PartProxy& part, std::int64_t narrow, std::int64_t slack)
{
    const std::int64_t width = part.GetDescriptor().width.ToEncodedInt();
    const std::int64_t length = part.GetDescriptor().length.ToEncodedInt();
    const std::int64_t shortSide = std::min(width, length);
    const std::int64_t longSide = std::max(width, length);
    if (2 * shortSide <= narrow + slack)
        return -1;
    return longSide > narrow + slack ? longSide : shortSide;
}

} // namespace

bool MayStandInFile(const StockProxy& stock, const PartProxy& part)
{
    const CanvasDescriptor& canvas = stock.GetCanvas();
    const std::int64_t narrow
        = std::min(canvas.GetTrimmedWidth().ToEncodedInt(), canvas.GetTrimmedLength().ToEncodedInt());
    return AlongInFile(part, narrow, 0) >= 0;
}

bool WideCopiesLeaveNoRoom(
    const StockProxy& stock, const std::vector<const PartProxy*>& copies, const PartProxy& part)
{
    const CanvasDescriptor& canvas = stock.GetCanvas();
    const std::int64_t width = canvas.GetTrimmedWidth().ToEncodedInt();
    const std::int64_t length = canvas.GetTrimmedLength().ToEncodedInt();
    const std::int64_t narrow = std::min(width, length);
    const std::int64_t along = std::max(width, length);
    // Every copy and the part, and one more.
    const std::int64_t slack = kToleranceEachCopy * (std::int64_t(copies.size()) + 2);
    std::int64_t file = AlongInFile(part, narrow, slack);
    // Most parts stand beside anything: the copies are not read for them.
    if (file < 0)
        return false;
    for (const PartProxy* copy : copies)
        file += std::max<std::int64_t>(AlongInFile(*copy, narrow, slack), 0);
    return file > along + slack;
}

bool SomeSheetMayTake(const PartProxy& part, const std::vector<OptTopLevelLayout*>& sheets)
{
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
    if (WideCopiesLeaveNoRoom(*variant.GetStockProxy(), parts, part))
        return false;
    // The rebuild lays the copies on an empty copy of the variant: its root
    // bounds every region the rebuild may find.
    const std::unique_ptr<OptTopLevelLayout> empty = variant.EmptyCopy();
    CFreeRectangle root;
    root.width = empty->GetWidth();
    root.length = empty->GetLength();
    return FitPart(root, part);
}

} // namespace optimization
