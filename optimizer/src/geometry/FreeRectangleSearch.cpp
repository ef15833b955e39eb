#include "geometry/FreeRectangleSearch.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"

#include <nestcore/StockProxy.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace optimization {

namespace {

bool TakesPart(const CFreeRectangle& region, const OptLayout* ownerFilter, const RegionFilter& filter)
{
    if (ownerFilter != nullptr && (region.owner == nullptr || !region.owner->IsInSubtreeOf(ownerFilter)))
        return false;
    if (filter.byDirection && region.directionFlag != filter.wantDirection1)
        return false;
    return !(filter.skipExcluded && region.excluded);
}

} // namespace

CFreeRectangle* SelectFreeRectangle(
    RegionList& regions, const PartProxy& part, const OptLayout* ownerFilter, const RegionFilter& filter)
{
    CFreeRectangle* best = nullptr;
    for (CFreeRectangle& region : regions) {
        if (!TakesPart(region, ownerFilter, filter))
            continue;
        if (!FitPart(region, part))
            continue;
        if (best != nullptr && !IsPreferred(region, *best))
            continue;
        best = &region;
    }
    return best;
}

bool AnyFreeRectangleTakes(const RegionList& regions, const PartProxy& part, const RegionFilter& filter)
{
    const PartReach reach(part);
    for (const CFreeRectangle& region : regions)
        if (TakesPart(region, nullptr, filter)
            && reach.FitsEitherWay(region.width.ToEncodedInt(), region.length.ToEncodedInt()))
            return true;
    return false;
}

bool SelectPooledFreeRectangle(std::span<OptTopLevelLayout* const> sheets, const PartProxy& part,
    const RegionFilter& filter, CFreeRectangle& chosen)
{
    // One scratch region takes each evaluation in turn; its storage is kept
    // from one region to the next.
    CFreeRectangle scratch;
    bool found = false;
    for (const OptTopLevelLayout* sheet : sheets) {
        for (const CFreeRectangle& region : sheet->GetRegions()) {
            // Most regions of a large set hold no copy of the part: they are
            // passed over before the region is copied.
            if (!TakesPart(region, nullptr, filter) || !FitsEitherWay(region, part))
                continue;
            scratch = region;
            if (!FitPart(scratch, part))
                continue;
            if (found && !IsPreferred(scratch, chosen))
                continue;
            chosen = scratch;
            found = true;
        }
    }
    return found;
}

void ReadReach(const RegionList& regions, const RegionFilter& filter, RegionReach& reach)
{
    reach.read = true;
    reach.sizes.clear();
    for (const CFreeRectangle& region : regions)
        if (TakesPart(region, nullptr, filter))
            AddToReach(reach, region.width, region.length);
}

void AddToReach(RegionReach& reach, const OptDim& width, const OptDim& length)
{
    // A size within another in both directions adds nothing: the fit test
    // grows with both sizes.
    const std::int64_t w = width.ToEncodedInt();
    const std::int64_t l = length.ToEncodedInt();
    const bool held = std::any_of(reach.sizes.begin(), reach.sizes.end(),
        [&](const auto& size) { return size.first.ToEncodedInt() >= w && size.second.ToEncodedInt() >= l; });
    if (held)
        return;
    std::erase_if(reach.sizes,
        [&](const auto& size) { return size.first.ToEncodedInt() <= w && size.second.ToEncodedInt() <= l; });
    reach.sizes.emplace_back(width, length);
}

bool MayTake(const RegionReach& reach, const PartReach& part)
{
    for (const auto& [width, length] : reach.sizes)
        if (part.FitsEitherWay(width.ToEncodedInt(), length.ToEncodedInt()))
            return true;
    return false;
}

RegionList PoolFreeRectangles(const std::vector<OptTopLevelLayout*>& sheets)
{
    RegionList pooled;
    for (OptTopLevelLayout* sheet : sheets) {
        const RegionList& own = sheet->GetRegions();
        pooled.insert(pooled.end(), own.begin(), own.end());
    }
    return pooled;
}

LargestRegion SelectLargestFreeRectangle(const RegionList& regions, const OptTopLevelLayout* sheetFilter)
{
    LargestRegion answer;
    answer.filter = sheetFilter;
    const OptTopLevelLayout* bestSheet = nullptr;
    for (const CFreeRectangle& region : regions) {
        const OptTopLevelLayout* sheet = region.owner != nullptr ? region.owner->GetTopLevel() : nullptr;
        if (sheetFilter != nullptr && sheet != sheetFilter)
            continue;
        const std::int64_t area = region.Area();
        bool better = answer.region == nullptr || area > answer.area;
        if (!better && area == answer.area && sheet != nullptr && bestSheet != nullptr)
            better = sheet->FreeArea() > bestSheet->FreeArea();
        if (better) {
            answer.region = &region;
            answer.area = area;
            bestSheet = sheet;
        }
    }
    return answer;
}

bool EvaluateStrips(CFreeRectangle& region, const IsoDimGroupMap& groups)
{
    if (region.owner == nullptr)
        return false;
    const CuttingRules& rules = region.owner->GetStock()->GetRules();
    const OptDim spacing = rules.GetKerf() + rules.GetPartPadding() * 2u;
    // Made only once a group fits: most regions fit none.
    std::optional<CFreeRectangle> best;
    std::optional<CFreeRectangle> candidate;
    for (const auto& [key, group] : groups) {
        if (group.IsEmpty())
            continue;
        // Most groups fit no copy: they are passed over before the region
        // and the group are copied.
        if (!AnyCopyFits(region, group, spacing))
            continue;
        candidate = region;
        candidate->stripEvaluated = true;
        candidate->groupEvaluationType = 1;
        candidate->group = group;
        if (FitGroupInRectangle(*candidate, candidate->group, spacing) == 0)
            continue;
        // The strip is scored as its first member lying the way the strip
        // lays it (a strip that fits at all holds a copy of its first member).
        const auto& [first, member] = *candidate->group.GetMembers().begin();
        if (!FitPart(*candidate, *first, member.turned))
            continue;
        if (best && !IsPreferred(*candidate, *best))
            continue;
        // The candidate is made anew from the region for the next group.
        best = std::move(*candidate);
    }
    if (!best) {
        region.stripEvaluated = false;
        region.group.Clear();
        return false;
    }
    region = std::move(*best);
    return true;
}

} // namespace optimization
