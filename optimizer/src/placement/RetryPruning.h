#pragma once
// What a sheet can never take, so that the retries of unplaced copies spend
// no work there. Each test is exact: it answers "never" only where no layout
// of the sheet, in any style and however rebuilt, could hold the copy, so
// passing over what it rules out changes no result.
//
// Every region of a sheet lies within its root, and the root within the
// stock's trimmed size; copies never overlap.

#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;
class StockProxy;

// True when the stock of some sheet of `sheets` holds a copy of `part` in an
// orientation the part may have. Otherwise no sheet there takes it, whatever
// room it has: the retries open no sheet.
bool SomeSheetMayTake(const PartProxy& part, const std::vector<OptTopLevelLayout*>& sheets);

// What a search through all of `sheets` that found no place for `part` leaves
// behind: each sheet is marked as tried with the part.
void MarkTriedWith(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets);

// True when the copies too wide to stand two abreast across a sheet leave
// the part no room in their file. Such a copy is more than half as wide as
// the sheet's narrow side whichever way it lies, so in any layout of the
// sheet the wide copies stand one after another along its long side, each
// taking its short side there at the least (its long side where that cannot
// lie across the sheet). Where a wide part would take them longer together
// than the sheet, no layout holds the copies and the part, however cut or
// laid anew, though the area beside the copies may hold it: a sheet full of
// wide copies refuses every wide line. `copies` are those on a sheet of
// `stock`, whose trimmed size bounds every layout; the fit's tolerance of a
// couple of counts per copy is allowed for, twice over.
bool WideCopiesLeaveNoRoom(
    const StockProxy& stock, const std::vector<const PartProxy*>& copies, const PartProxy& part);
// False when the part is no more than half as wide as the narrow side of
// the stock's sheets one way: it stands beside anything, no file refuses it,
// and the copies need not be read (nor their list made) to tell.
bool MayStandInFile(const StockProxy& stock, const PartProxy& part);

// True when laying `parts`, the copies of `variant`, and `part` anew (Rebuild
// a sheet) may hold them all: the part's area beside the copies, the part
// in an orientation it may have within the root the rebuild starts from (an
// off-cut trial keeps its shortened usable region), and the wide copies in
// file with it (WideCopiesLeaveNoRoom).
bool RelayoutMayHold(
    const OptTopLevelLayout& variant, const std::vector<const PartProxy*>& parts, const PartProxy& part);

} // namespace optimization
