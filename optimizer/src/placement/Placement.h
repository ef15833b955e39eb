#pragma once
// The placement steps that every pass and creator grows sheets with: placing
// one copy of a part into existing sheets, and filling one sheet with every
// copy still unplaced. Placing never counts copies in the trackers: the
// caller counts what it commits.
//
// Reads the policy's mode option (regions with the exclusion mark are left
// out when it is set) and the run state's part order kind and part sequence.

#include "geometry/CLayoutSet.h"

#include <vector>

namespace optimization {

class CFreeRectangle;
class OptTopLevelLayout;
class ParallelOptimizer;
class PartProxy;
class SheetGroupIndex;
class SheetRefusals;

struct PlacementRequest
{
    const PartProxy* part = nullptr;
    // Set: the sheets are tried one by one (with TryOCD as the last resort);
    // clear: the regions of all sheets are pooled and searched once.
    bool searchExistingSheets = true;
    std::vector<OptTopLevelLayout*> sheets;
    // With regroup set, a sheet that took the part leaves its group of
    // identical sheets and joins an identical sheet of this set, if any.
    CLayoutSet* regroupSet = nullptr;
    bool regroup = false;
    bool noTryOCD = false;
    // Set: `sheets` are in the placement's order already (by waste, ties
    // in the order of the set), duplicates among them or not.
    bool sheetsInWasteOrder = false;
    // Where given, the sheet that took the part is written there.
    OptTopLevelLayout** taker = nullptr;
    // Where given, the regrouping goes through it (the set's sheets keep
    // their places), and the sheet that came to lead the taker's old group
    // is written to `heir` (null when none).
    SheetGroupIndex* groups = nullptr;
    OptTopLevelLayout** heir = nullptr;
    ParallelOptimizer* optimizer = nullptr;
};

// True when a copy of the part was placed.
bool PlacePart(const PlacementRequest& request);

// Puts the request's part into `region`, a region chosen for it (an
// evaluated copy of one of a sheet's regions, which the insertion may
// change), and regroups the sheet that took it as PlacePart does; answers
// that sheet.
OptTopLevelLayout& PlaceInRegion(const PlacementRequest& request, CFreeRectangle& region);

// Places one copy of each part, in order, with the request's settings; stops
// at the first that does not go in and answers false.
bool PlaceEach(PlacementRequest request, const std::vector<const PartProxy*>& parts);

// Tries to place every unplaced copy of the run state's part sequence into
// this one sheet; after a copy fails, the following copies of the same part
// are skipped. `memory` keeps what the sheets refused from one call to the
// next (SheetRefusals.h); without it the call keeps its own.
void FillSheet(OptTopLevelLayout& sheet, ParallelOptimizer& optimizer, SheetRefusals* memory = nullptr);

} // namespace optimization
