/*
 * Chooses the region a part or a strip of equal parts goes into, from one node's list, from pooled
 * sheets, or by area alone. Each part search filters regions with TakesPart, fits the part into
 * the region (FitPart writes its evaluation there) and keeps the region IsPreferred ranks above
 * the best so far. Region reaches keep only the sizes that no other size contains, for a quick
 * test of whether any region could take a part. StripSearch scores the groups a region is offered
 * on scratch copies of it, keeps the best strip over all regions offered, and Take writes that
 * strip into a caller's region.
 */
#include "geometry/FreeRectangleSearch.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"

#include <nestcore/StockProxy.h>

#include <algorithm>
#include <utility>

namespace optimization {

namespace {

bool TakesPart(const CFreeRectangle& region, const OptLayout* ownerFilter, const RegionFilter& filter)
{
    // When an owner filter is given, a region with no owner is refused; byDirection then asks for
    // the wanted direction, and excluded regions are refused only with skipExcluded.
    if (ownerFilter != nullptr && (region.owner == nullptr || !region.owner->IsInSubtreeOf(ownerFilter)))
        return false;
    if (filter.byDirection && region.directionFlag != filter.wantDirection1)
        return false;
    return !(filter.skipExcluded && region.excluded);
}

} // namespace

// The regions themselves are evaluated, so each region tried keeps FitPart's marks even when
// another is chosen; the answer points into `regions`, null when none passes and fits.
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
    // Only sizes are tested: no region is evaluated or changed, and no preference is weighed.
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
            // The sheets' regions keep their evaluations: FitPart works on the scratch copy, and
            // `chosen` is meaningful only when true is returned.
            scratch = region;
            if (!FitPart(scratch, part))
                continue;
            // `found` guards the first comparison, since `chosen` holds whatever the caller passed
            // in until a region is taken.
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
    // A reach is marked read even when no region passes, so an empty list of sizes is read as one
    // that takes nothing.
    reach.read = true;
    reach.sizes.clear();
    for (const CFreeRectangle& region : regions)
        if (TakesPart(region, nullptr, filter))
            AddToReach(reach, region.width, region.length);
}

// With sizes {(10, 20)}, adding (8, 15) changes nothing; adding (12, 25) drops (10, 20) and leaves
// {(12, 25)}; adding (30, 5) as well keeps both, as neither lies within the other.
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
    // The pooled regions are copies, so evaluating them leaves the sheets' own lists unchanged;
    // their owner pointers still lead to the sheets' nodes.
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
        // With a sheet filter, ownerless regions never match; without one they take part by area
        // alone.
        const OptTopLevelLayout* sheet = region.owner != nullptr ? region.owner->GetTopLevel() : nullptr;
        if (sheetFilter != nullptr && sheet != sheetFilter)
            continue;
        const std::int64_t area = region.Area();
        bool better = answer.region == nullptr || area > answer.area;
        // Equal areas go to the sheet with more free area: two regions of area 100 on sheets with
        // 300 and 500 free, the one on the 500 sheet wins; a region without a sheet neither wins
        // nor breaks such a tie.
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
    // With no incumbent, any strip that fits is kept.
    StripSearch search(nullptr);
    search.Offer(region, groups);
    if (!search.Chose()) {
        // No strip fits: the region's strip marks are cleared, as ResetEvaluation clears them.
        region.stripEvaluated = false;
        region.group.Clear();
        return false;
    }
    search.Take(region);
    return true;
}

StripSearch::StripSearch(const CFreeRectangle* incumbent)
    : m_incumbent(incumbent)
{ }

CFreeRectangle& StripSearch::Scratch(const CFreeRectangle& region, const CFreeRectangle* busy)
{
    // One slot may hold the best strip of the current offer (busy) and one the strip kept from
    // earlier offers, leaving at least one free. m_from names the region a slot was copied from,
    // so further groups of the same region reuse it without copying.
    for (std::size_t i = 0; i < 3; ++i) {
        CFreeRectangle& slot = m_slots[i];
        if (&slot == busy || &slot == m_kept)
            continue;
        // FitPart writes all of its marks on each fit, so a slot copied
        // from the region stays its copy from one group to the next.
        if (m_from[i] != &region) {
            slot = region;
            slot.stripEvaluated = true;
            slot.groupEvaluationType = 1;
            m_from[i] = &region;
        }
        return slot;
    }
    // Three slots, at most two of them busy.
    return m_slots[0];
}

void StripSearch::List(const IsoDimGroupMap& map, Groups& groups)
{
    groups.clear();
    // Empty groups are left out; the list points into the map, which must outlive it.
    for (const auto& [key, group] : map)
        if (!group.IsEmpty())
            groups.push_back(&group);
}

void StripSearch::Offer(const CFreeRectangle& region, const IsoDimGroupMap& groups)
{
    Groups listed;
    List(groups, listed);
    Offer(region, listed);
}

void StripSearch::Offer(const CFreeRectangle& region, const Groups& groups)
{
    if (region.owner == nullptr)
        return;
    const StockProxy* stock = region.owner->GetStock();
    // Kerf plus twice the part padding is worked out again only when the region's stock differs
    // from the last one seen; a kerf of 0.125 and a padding of 0.0625 give 0.25.
    if (stock != m_spacingOf) {
        const CuttingRules& rules = stock->GetRules();
        m_spacing = rules.GetKerf() + rules.GetPartPadding() * 2u;
        m_spacingOf = stock;
    }
    const OptDim spacing = m_spacing;
    const std::int64_t width = region.width.ToEncodedInt();
    const std::int64_t length = region.length.ToEncodedInt();
    // The region's preferred strip so far, as EvaluateStrips weighs them.
    CFreeRectangle* best = nullptr;
    const IsoDimGroup* bestGroup = nullptr;
    bool bestPartial = false;
    for (const IsoDimGroup* listed : groups) {
        const IsoDimGroup& group = *listed;
        // Most groups fit no copy: they are passed over at their key or
        // their first member, before a scratch copy of the region is read.
        if (!KeyFitsAcross(width, length, group))
            continue;
        bool partial = false;
        if (CountGroupInRectangle(region, group, spacing, partial) == 0)
            continue;
        // Passing `best` keeps the slot that holds this region's best strip from being
        // overwritten.
        CFreeRectangle& candidate = Scratch(region, best);
        // The strip is scored as its first member lying the way the strip
        // lays it (a strip that fits at all holds a copy of its first member).
        const auto& [first, member] = *group.GetMembers().begin();
        if (!FitPart(candidate, *first, member.turned))
            continue;
        if (best
            && !IsPreferred(
                candidate, StripOf { group, partial }, *best, StripOf { *bestGroup, bestPartial }))
            continue;
        best = &candidate;
        bestGroup = &group;
        bestPartial = partial;
    }
    if (best == nullptr)
        return;
    // The strip kept from earlier offers is the bar; before any is kept, the incumbent with its
    // own group is, so a strip that does not beat it leaves nothing kept.
    if (m_kept != nullptr) {
        if (!IsPreferred(
                *best, StripOf { *bestGroup, bestPartial }, *m_kept, StripOf { *m_keptGroup, m_keptPartial }))
            return;
    } else if (m_incumbent != nullptr
        && !IsPreferred(*best, StripOf { *bestGroup, bestPartial }, *m_incumbent,
            StripOf { m_incumbent->group, m_incumbent->group.IsPartial() })) {
        return;
    }
    m_kept = best;
    m_keptGroup = bestGroup;
    m_keptPartial = bestPartial;
    // The spacing goes with the strip, since a later offer on another stock changes m_spacing.
    m_keptSpacing = spacing;
}

void StripSearch::Take(CFreeRectangle& out) const
{
    // Nothing kept leaves `out` unchanged.
    if (m_kept == nullptr)
        return;
    out = *m_kept;
    // `out` takes the kept slot whole, then its own copy of the group, which FitGroupInRectangle
    // then lays with the kept spacing.
    out.group = *m_keptGroup;
    FitGroupInRectangle(out, out.group, m_keptSpacing);
}

} // namespace optimization
