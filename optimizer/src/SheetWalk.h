#pragma once
// The sheets a refill sheet by sheet offers a part to, in the placement's
// order (waste, then place), passing over the duplicates and the sheets that
// refused the part (their tried mark), until one takes the copy. The sheets
// that are not duplicates are kept in that order for the whole refill, as
// only the sheet that takes a copy and the one that takes over its group
// change between two copies. For each part a cursor walks that order once:
// the sheets before it have refused the part, or taken a copy and moved;
// those that moved back before it are kept aside. A sheet's regions are read
// once until it changes, and their reach refuses a part that no region holds
// without a search.

#include "FreeRectangleSearch.h"

#include <cstddef>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

class SheetWalk
{
public:
    // `sheets` in the order of their set, which keeps its sheets while the
    // walk lives.
    SheetWalk(const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter);

    // Starts the walk over the sheets for `part`.
    void UsePart(const PartProxy* part);
    // The region (evaluated in place) of the first sheet that takes a copy
    // of the part; every sheet passed over on the way is marked as having
    // refused it. Null when no sheet takes it.
    CFreeRectangle* Next();
    // `sheet` took a copy (and was regrouped); `heir`, where given, now
    // leads the sheet's old group.
    void Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir);

    // How many sheets were searched region by region.
    std::size_t Searches() const { return m_searches; }

private:
    using Key = std::pair<double, std::size_t>; // waste, place

    void Keep(std::size_t place);
    void Offer(std::size_t place);
    std::optional<std::size_t> Take();

    const std::vector<OptTopLevelLayout*>& m_sheets;
    RegionFilter m_filter;
    std::unordered_map<const OptTopLevelLayout*, std::size_t> m_places;
    std::set<Key> m_leaders; // the sheets that are not duplicates
    std::vector<double> m_waste; // the waste each is kept under
    std::vector<RegionReach> m_reach;
    const PartProxy* m_part = nullptr;
    Key m_cursor;
    std::set<Key> m_aside;
    std::size_t m_searches = 0;
};

} // namespace optimization
