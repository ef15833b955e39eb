#pragma once
// Searches over the free regions of sheets: the best region for one part,
// the regions of several sheets pooled into one list, the largest region,
// and the best strip of equal-dimension parts in one region. The fit test,
// its score and the preference between two regions are those of RegionFit.h;
// these searches only decide which regions take part and in which order.

#include "geometry/CFreeRectangle.h"
#include "geometry/IsoDimGroup.h"
#include "geometry/OptLayout.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;
class PartReach;
class StockProxy;

// Which regions a search looks at.
struct RegionFilter
{
    bool byDirection = false; // only regions whose direction flag equals wantDirection1
    bool wantDirection1 = false;
    bool skipExcluded = false; // leave out regions with the exclusion mark
};

// Walks the list in order and keeps the region the preference favours; each
// region the part fits is evaluated in place (orientation and score are
// recorded on it). With an owner filter only regions whose owner lies in
// that node's subtree take part. Null when no region takes the part.
CFreeRectangle* SelectFreeRectangle(
    RegionList& regions, const PartProxy& part, const OptLayout* ownerFilter, const RegionFilter& filter);

// Whether SelectFreeRectangle (no owner filter) would find a region of the
// list for the part, asked without writing to the list (FitsEitherWay). For
// lists that other threads may read meanwhile.
bool AnyFreeRectangleTakes(const RegionList& regions, const PartProxy& part, const RegionFilter& filter);

// The sizes of the regions a search with `filter` looks at in a list, each
// one that no other region holds in both directions. A part that fits none
// of them fits no region of the list, so a search can pass the list over;
// the reach holds while the list keeps its regions' sizes.
struct RegionReach
{
    bool read = false;
    std::vector<std::pair<OptDim, OptDim>> sizes; // width, length
};
// Reads the reach of a list into `reach` (which keeps its storage).
void ReadReach(const RegionList& regions, const RegionFilter& filter, RegionReach& reach);
// Adds a size to the reach unless one there holds it; the sizes it holds
// leave.
void AddToReach(RegionReach& reach, const OptDim& width, const OptDim& length);
// False only where no region within the reach takes the part (its placed
// sizes worked out once for many reaches).
bool MayTake(const RegionReach& reach, const PartReach& part);

// The regions of the given sheets, each sheet's list in its own order, one
// sheet after the other.
RegionList PoolFreeRectangles(const std::vector<OptTopLevelLayout*>& sheets);

// The region that SelectFreeRectangle (no owner filter) chooses from the
// pooled regions of the sheets, found without pooling them: each region is
// evaluated on a scratch copy, so the sheets' own regions stay as they are.
// `chosen` receives the evaluated copy; false when no region takes the part.
bool SelectPooledFreeRectangle(std::span<OptTopLevelLayout* const> sheets, const PartProxy& part,
    const RegionFilter& filter, CFreeRectangle& chosen);

struct LargestRegion
{
    const OptTopLevelLayout* filter = nullptr;
    const CFreeRectangle* region = nullptr; // null when no region took part
    std::int64_t area = 0; // counts squared
};
// The region of largest area (ties: the one whose sheet has more free area;
// then the earlier). With a sheet filter only that sheet's regions take part.
LargestRegion SelectLargestFreeRectangle(const RegionList& regions, const OptTopLevelLayout* sheetFilter);

// Tries every group of the map, in key order, as a strip through the region
// and records the preferred one on the region (its strip evaluation). False,
// and the region's strip evaluation cleared, when no group's strip fits.
bool EvaluateStrips(CFreeRectangle& region, const IsoDimGroupMap& groups);

// The strip the preference favours over many regions, each offered with a
// group map: per offer, the strip EvaluateStrips would record on a copy of
// the region, kept where the preference favours it over the strip kept so
// far (the first of equally preferred ones stays). A re-layout weighs every
// group through every region after each strip: here each region is copied
// once and each group read where it stands, and only the strip kept in the
// end takes a copy of its group.
class StripSearch
{
public:
    // `incumbent` (may be null, else it outlives the search): a strip
    // evaluated before, kept unless an offer's strip is preferred to it.
    explicit StripSearch(const CFreeRectangle* incumbent);
    StripSearch(const StripSearch&) = delete;
    StripSearch& operator=(const StripSearch&) = delete;

    // The groups of a map that an offer weighs, in key order: listed once
    // for many regions, so that each offer walks a list, not the map.
    using Groups = std::vector<const IsoDimGroup*>;
    static void List(const IsoDimGroupMap& map, Groups& groups);

    // The region must stay where it is while the search lasts.
    void Offer(const CFreeRectangle& region, const Groups& groups);
    void Offer(const CFreeRectangle& region, const IsoDimGroupMap& groups);
    // Whether an offer's strip is kept (over the incumbent).
    bool Chose() const { return m_kept != nullptr; }
    // The kept strip as EvaluateStrips records it on a copy of its region.
    void Take(CFreeRectangle& out) const;

private:
    // A slot that holds a copy of `region` and is neither `busy` nor kept.
    CFreeRectangle& Scratch(const CFreeRectangle& region, const CFreeRectangle* busy);

    const CFreeRectangle* m_incumbent = nullptr;
    // Copies of regions, each with a strip's marks of FitPart when it is
    // the kept one or a region's best; `m_from` tells whose copy each is.
    CFreeRectangle m_slots[3];
    const CFreeRectangle* m_from[3] = { nullptr, nullptr, nullptr };
    const CFreeRectangle* m_kept = nullptr;
    const IsoDimGroup* m_keptGroup = nullptr;
    bool m_keptPartial = false;
    OptDim m_keptSpacing;
    // The spacing of the stock last read: the regions of one sheet share it.
    const StockProxy* m_spacingOf = nullptr;
    OptDim m_spacing;
};

} // namespace optimization
