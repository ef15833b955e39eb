#pragma once
// Places one copy of a part into existing sheets in whichever layout style
// of a sheet takes it: the sheet's style variants are tried in style order
// (only those the first-cut rules admit), each by its best free region and
// then by TryOCD. The variant that takes the part replaces the sheet. Used by
// RetrySkipped Parts, the CLEANUP Pass and the ELIMINATE LAYOUTS Pass.
//
// Reads the job policy (mode option, settings the variant takes), the rules'
// first-cut rule and the cancel query.

#include "memory/TryOCDMemo.h"
#include "speedups/SheetStyles.h"

#include <nestcore/CuttingRules.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace optimization {

class CLayoutSet;
class DeferredStyleSteps;
class OptRunState;
class OptTopLevelLayout;
class ParallelOptimizer;
class PartProxy;
class TryOCDMemo;

// True when a copy was placed; `regroupSet` is the set the changed sheet is
// grouped again among. With offCutOnly only sheets on off-cut stock are tried.
// With `deferred` (a trial set's own), the special local steps of the sheet
// that takes the copy may be left until its other styles are read. `taker`
// (if given) names the sheet that took the copy. With `styles` (one for each
// of `sheets`, used without `deferred`) the sheets are in the order of
// SortSheetsByWaste already, each leaves room for the part by area
// (LeavesRoomFor), and what is read of each is kept there. With
// `known` (the caller's, on its thread) the memory's answers for all styles
// of a sheet at once are kept there.
bool PlaceInAnyStyle(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets, bool offCutOnly,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, DeferredStyleSteps* deferred = nullptr,
    OptTopLevelLayout** taker = nullptr, const std::vector<SheetStyles*>* styles = nullptr,
    KnownFailures* known = nullptr);

// The variants (by their content) that were laid anew with a part in vain.
using FailedRebuilds = std::set<std::tuple<std::uint64_t, std::uint64_t, const PartProxy*>>;

// For the copies that no style took: the first sheet (in the same order)
// with a free region of an admitted style that holds the part, the regions
// the policy's option leaves out of its searches included, takes it there;
// failing that, the first admitted variant on which its copies and the part
// can be laid anew (Rebuild a sheet) takes that layout, a variant already in
// `failed` with this part being passed over. A sheet that took a copy is
// treated as above; tried marks are not read. True when a copy was placed;
// `taker` (if given) names the sheet that took it.
bool PlaceInAnyFreeRegion(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, FailedRebuilds& failed,
    OptTopLevelLayout** taker = nullptr);

// The layouts (by their content) that could not be cut again around their
// copies with a part: with the part's likeness and no part where the copies
// left no room for it, with the part where the cuts around the room failed.
using VainRecuts = std::set<std::tuple<std::uint64_t, std::uint64_t, const PartProxy*>>;

// The last resort, for a copy that nothing above places on any sheet: the
// first sheet (in the same order), or admitted variant of it, whose copies
// leave room for the part beside them is cut again around them
// (RecutSheet.h), the copies staying where they are; a layout already in
// `vain` with this part is passed over. The new cuts may take room that the
// copies of other parts would have had as the sheet was cut, so the caller
// offers it only once no copy is placed otherwise. The sheet that took the
// copy is treated as above. True when a copy was placed.
struct RecutOutcome
{
    // When no copy was placed: every sheet refused it for what a part alike
    // has too (its area, no room beside the copies).
    bool alikeRefused = true;
    // The sheet that took the copy, and the sheets passed over before it.
    OptTopLevelLayout* taker = nullptr;
    std::vector<OptTopLevelLayout*> passedOver;
};
// `known` (if given) is asked about each sheet as the search reaches it:
// a sheet it answers true for (one known to leave no room for the part) is
// passed over without a search.
using KnownNoRoom = std::function<bool(OptTopLevelLayout*)>;
bool PlaceByRecut(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, VainRecuts& vain, RecutOutcome* outcome = nullptr,
    const KnownNoRoom* known = nullptr);

// A key of all that a sheet offers a copy in the three functions above: its
// own tree, marks and stock, and each style variant of it that they read.
// Two readings of a sheet with one key give each of them the same answer for
// a part, apart from the tried mark, which only spares a search that would
// fail as before.
MemoKey OfferedContentKey(const OptTopLevelLayout& sheet, TryOCDMemo& memo, std::int32_t partOrderKind);

// The key extended by the part's likeness and, for each part order, its
// count of unalike ties before it among `copies` (TryOCDMemo.h): a part alike
// with the same counts is sorted among the copies alike in every order. With
// `laidAnew` (the answer may come from laying a sheet anew, whose strips
// follow the part list), also its count of unalike copies before it in the
// list.
MemoKey WithPartInEveryOrder(MemoKey key, const std::vector<const PartProxy*>& copies, const PartProxy& part,
    const OptRunState& state, bool laidAnew);

// Whether PlaceInAnyFreeRegion may lay a variant of the sheet anew with the
// part: some admitted variant leaves room for it by area and size. It reads
// the variants' content and the part's likeness only.
bool MayLayAVariantAnew(const OptTopLevelLayout& sheet, const PartProxy& part, TryOCDMemo& memo);

} // namespace optimization
