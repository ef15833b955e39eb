#pragma once
// A locked project as it stood, by value: its layouts and the locked copies
// of the materials its parts use. The undo of an unlock and the redo of a
// lock put it back, so the project shows again the very layouts it was
// locked with (hand edits and styles shown included); optimizing again
// would give the layouts the inputs give now, not the ones that were frozen.
// The copies that joined the library on the way out of the lock leave it
// again on the way back.

#include "model/LibraryJoins.h"

#include <memory>
#include <utility>
#include <vector>

class CMilledPart;
class CSheetGoodEx;
class OptimizationStateRecord;

// Each part with the material it uses.
using PartMaterials = std::vector<std::pair<CMilledPart*, std::shared_ptr<CSheetGoodEx>>>;

struct LockedProjectState
{
    std::shared_ptr<const OptimizationStateRecord> layouts;
    PartMaterials materials;
    LibraryJoins joins;
};
