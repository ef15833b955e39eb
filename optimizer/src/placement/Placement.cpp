#include "placement/Placement.h"

#include "geometry/FreeRectangleSearch.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"
#include "memory/SheetRefusals.h"
#include "memory/TryOCDMemo.h"
#include "placement/TryOCD.h"
#include "policy/LayoutOrders.h"
#include "state/LayoutGrouping.h"
#include "state/OptRunState.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"
#include "stops/CheckStop.h"

#include <algorithm>
#include <optional>

namespace optimization {

namespace {

// Puts the part into a region chosen from a list that the insertion will
// rebuild, so the region is copied first.
void InsertInto(const CFreeRectangle& chosen, const PartProxy* part)
{
    CFreeRectangle region = chosen;
    InsertPart(region, part);
}

// Hands the sheet that took the part to the request and regroups it.
void Took(const PlacementRequest& request, OptTopLevelLayout& changed)
{
    if (request.taker)
        *request.taker = &changed;
    if (request.regroup && request.groups != nullptr) {
        OptTopLevelLayout* heir = request.groups->Regroup(changed);
        if (request.heir)
            *request.heir = heir;
    } else if (request.regroup && request.regroupSet != nullptr) {
        // The sheet's alternative layouts show its old parts: a sheet that
        // changed starts a fresh map even when it was alone, then joins an
        // identical sheet (and its map) when there is one.
        TakeOutOfGroup(changed, *request.regroupSet, false);
        changed.ResetStyleMap();
        TakeOutOfGroup(changed, *request.regroupSet, true);
    }
}

} // namespace

bool PlacePart(const PlacementRequest& request)
{
    ParallelOptimizer& optimizer = *request.optimizer;
    RegionFilter filter;
    filter.skipExcluded = optimizer.Job().Policy().localOpt.GetOption();

    std::vector<OptTopLevelLayout*> sheets;
    for (OptTopLevelLayout* sheet : request.sheets)
        if (!sheet->IsDuplicate())
            sheets.push_back(sheet);
    if (!request.sheetsInWasteOrder)
        SortSheetsByWaste(sheets);

    OptTopLevelLayout* changed = nullptr;
    if (request.searchExistingSheets) {
        TryOCDMemo& memo = optimizer.Job().RunState().FailureMemo();
        for (OptTopLevelLayout* sheet : sheets) {
            if (sheet->GetTriedMark() == request.part)
                continue;
            // Copies never overlap: a sheet whose copies leave less area
            // than the part's has no region that holds it, and TryOCD turns
            // it away before anything else, so neither is asked.
            // A sheet whose tree the memory has not kept is mostly one about
            // to change (a re-layout's trial sheet takes a copy after each
            // question): its copies' areas are summed off the tree, in the
            // order of the kept list, rather than the tree hashed for a key
            // that no one may ask. (The check mode keeps it, to check it.)
            const bool room = sheet->GetKeptTree() != nullptr || memo.CheckMode()
                ? LeavesRoomFor(*sheet, *memo.Kept(*sheet).parts, *request.part)
                : LeavesRoomFor(*sheet, *request.part);
            if (!room) {
                if (!request.noTryOCD && optimizer.IsCancelRequested())
                    return false;
                sheet->SetTriedMark(request.part);
                continue;
            }
            if (CFreeRectangle* region
                = SelectFreeRectangle(sheet->GetRegions(), *request.part, nullptr, filter)) {
                InsertInto(*region, request.part);
                sheet->SetTriedMark(nullptr);
                changed = sheet;
                break;
            }
            if (!request.noTryOCD) {
                const bool rebuilt = TryOCD(*sheet, TryOCDContext { &optimizer, request.part });
                // A sheet that TryOCD rebuilt stays rebuilt even when the
                // user cancelled meanwhile.
                if (optimizer.IsCancelRequested())
                    return false;
                if (rebuilt) {
                    sheet->SetTriedMark(nullptr);
                    changed = sheet;
                    break;
                }
            }
            sheet->SetTriedMark(request.part);
        }
    } else {
        CFreeRectangle region;
        if (SelectPooledFreeRectangle(sheets, *request.part, filter, region)) {
            PlaceInRegion(request, region);
            return true;
        }
    }
    if (changed == nullptr)
        return false;
    Took(request, *changed);
    return true;
}

OptTopLevelLayout& PlaceInRegion(const PlacementRequest& request, CFreeRectangle& region)
{
    OptTopLevelLayout& changed = *region.owner->GetTopLevel();
    InsertPart(region, request.part);
    // A sheet that took a part is worth trying again for any part.
    changed.SetTriedMark(nullptr);
    Took(request, changed);
    return changed;
}

bool PlaceEach(PlacementRequest request, const std::vector<const PartProxy*>& parts)
{
    for (const PartProxy* part : parts) {
        request.part = part;
        if (!PlacePart(request))
            return false;
    }
    return true;
}

void FillSheet(OptTopLevelLayout& sheet, ParallelOptimizer& optimizer, SheetRefusals* memory)
{
    // Placing does not count, so every copy not yet counted is offered, in
    // the order of the part sequence; after a copy fails, the rest of its
    // part's copies are passed over. The copies are walked part by part
    // rather than listed one by one: a sheet of a large job would otherwise
    // list every unplaced copy of the job again. The sequence is taken
    // first, as a placement may sort it for a while.
    // Each line's area is kept beside it: a sheet that fills up meets every
    // pending line of a large job, most of them too large for the area it
    // has left.
    struct Pending
    {
        const PartUsageTracker* tracker;
        double area;
    };
    std::vector<Pending> sequence;
    for (const auto& tracker : optimizer.Job().RunState().PartSequence())
        if (!tracker->IsSkippedPreOpt() && tracker->GetUnplacedCopiesCount() > 0)
            sequence.push_back(Pending { tracker.get(), SheetRoom::AreaOf(*tracker->GetPartProxy()) });

    PlacementRequest request;
    request.searchExistingSheets = true;
    request.sheets = { &sheet };
    request.optimizer = &optimizer;
    // A duplicate takes nothing (PlacePart passes it over, marking nothing).
    // Otherwise a part whose offer (SheetRefusals.h) was refused before is
    // refused again without a search, leaving the sheet marked as having
    // refused it, as a search leaves it. The content is read again only
    // after the sheet took a copy.
    const bool shortcuts = !sheet.IsDuplicate();
    SheetRefusals ownRefusals;
    SheetRefusals& refusals = memory != nullptr ? *memory : ownRefusals;
    const OptRunState& state = optimizer.Job().RunState();
    TryOCDMemo& memo = state.FailureMemo();
    const bool skipExcluded = optimizer.Job().Policy().localOpt.GetOption();
    std::optional<MemoKey> content;
    std::int32_t contentKind = 0;
    // The room the sheet's copies leave, read again after it took a copy.
    std::optional<SheetRoom> room;
    for (const Pending& pending : sequence) {
        const PartUsageTracker* tracker = pending.tracker;
        const PartProxy* part = tracker->GetPartProxy();
        request.part = part;
        for (std::int64_t copy = tracker->GetUnplacedCopiesCount(); copy > 0; --copy) {
            if (optimizer.IsCancelRequested())
                return;
            MemoKey offer;
            if (shortcuts) {
                // A part larger than the room its copies leave, however
                // their areas are summed, is refused by the placement
                // before any region or rebuild is tried, and by a kept
                // refusal alike: the sheet is marked as having refused it,
                // with no key worked out and nothing remembered (a refusal
                // kept for it would only be passed over again).
                if (!room)
                    room.emplace(sheet, *memo.Kept(sheet).parts);
                if (room->RefusedInAnyOrder(pending.area)) {
                    if (memo.CheckMode() && PlacePart(request))
                        CheckStop("FillSheet",
                            "a sheet took a copy of a part larger than the room its copies leave");
                    sheet.SetTriedMark(part);
                    break;
                }
                const std::int32_t kind = state.GetPartOrderKind();
                if (!content || contentKind != kind) {
                    content = memo.SheetKey(sheet, kind, skipExcluded);
                    contentKind = kind;
                }
                // The count of ties as a probe of the sheet counts it.
                const std::uint32_t tiesBefore = state.HasOnlyAlikeTies(part, kind)
                    ? 0
                    : UnalikeTiesBefore(*memo.Kept(sheet).parts, *part, kind);
                offer = WithForcedPart(*content, *part, tiesBefore);
                if (refusals.Refused(offer)) {
                    // The check mode searches as if nothing were known: a
                    // sheet that takes the copy shows an offer kept for
                    // one that does not refuse it.
                    if (memo.CheckMode() && PlacePart(request))
                        CheckStop("FillSheet", "a sheet took a copy of a part whose offer it refused before");
                    sheet.SetTriedMark(part);
                    break;
                }
            }
            // A sheet marked as having refused the part is not searched: its
            // failure tells nothing.
            const bool searched = sheet.GetTriedMark() != part;
            if (!PlacePart(request)) {
                if (shortcuts && searched && !optimizer.IsCancelRequested())
                    refusals.Remember(offer);
                break;
            }
            content.reset();
            room.reset();
        }
    }
}

} // namespace optimization
