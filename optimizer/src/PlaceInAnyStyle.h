#pragma once
// Places one copy of a part into existing sheets in whichever layout style
// of a sheet takes it: the sheet's style variants are tried in style order
// (only those the first-cut rules admit), each by its best free region and
// then by TryOCD. The variant that takes the part replaces the sheet. Used by
// RetrySkipped Parts, the CLEANUP Pass and the ELIMINATE LAYOUTS Pass.
//
// Reads the job policy (mode option, settings the variant takes), the rules'
// first-cut rule and the cancel query.

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace optimization {

class CLayoutSet;
class DeferredStyleSteps;
class OptTopLevelLayout;
class ParallelOptimizer;
class PartProxy;

// True when a copy was placed; `regroupSet` is the set the changed sheet is
// grouped again among. With offCutOnly only sheets on off-cut stock are tried.
// With `deferred` (a trial set's own), the special local steps of the sheet
// that takes the copy may be left until its other styles are read.
bool PlaceInAnyStyle(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets, bool offCutOnly,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, DeferredStyleSteps* deferred = nullptr);

// The variants (by their content) that were laid anew with a part in vain.
using FailedRebuilds = std::set<std::tuple<std::uint64_t, std::uint64_t, const PartProxy*>>;

// For the copies that no style took: the first sheet (in the same order)
// with a free region of an admitted style that holds the part, the regions
// the policy's option leaves out of its searches included, takes it there;
// failing that, the first admitted variant on which its copies and the part
// can be laid anew (Rebuild a sheet) takes that layout, a variant already in
// `failed` with this part being passed over. A sheet that took a copy is
// treated as above; tried marks are not read. True when a copy was placed.
bool PlaceInAnyFreeRegion(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, FailedRebuilds& failed);

// The last resort, for a copy that nothing above places on any sheet: the
// first sheet (in the same order), or admitted variant of it, whose copies
// leave room for the part beside them is cut again around them
// (RecutSheet.h), the copies staying where they are. The new cuts may take
// room that the copies of other parts would have had as the sheet was cut,
// so the caller offers it only once no copy is placed otherwise. The sheet
// that took the copy is treated as above. True when a copy was placed.
bool PlaceByRecut(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet);

} // namespace optimization
