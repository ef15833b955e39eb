/*
 * Records each copy that ties with a part in one part order while unalike it, as its number and
 * its sheet's place, sorted, so Between can find the sheets in a number range by binary search.
 */
#include "speedups/TiesOnSheets.h"

#include "geometry/OptTopLevelLayout.h"
#include "memory/TryOCDMemo.h"
#include "policy/LayoutOrders.h"

#include <nestcore/PartProxy.h>

#include <algorithm>

namespace optimization {

TiesOnSheets::TiesOnSheets(
    const std::vector<OptTopLevelLayout*>& sheets, const PartProxy& part, std::int32_t kind)
{
    // A tie here is a copy that PartByKind puts on neither side of the part and that SameLikeness
    // does not match with it.
    for (std::size_t place = 0; place < sheets.size(); ++place)
        for (const PartProxy* copy : sheets[place]->GetPlacedCopies())
            if (!PartByKind(*copy, part, kind) && !PartByKind(part, *copy, kind)
                && !SameLikeness(*copy, part))
                m_ties.emplace_back(copy->GetDescriptor().partNumber, place);
    std::sort(m_ties.begin(), m_ties.end());
}

std::vector<std::size_t> TiesOnSheets::Between(std::int32_t a, std::int32_t b) const
{
    const std::int32_t low = std::min(a, b);
    const std::int32_t high = std::max(a, b);
    std::vector<std::size_t> places;
    // Numbers above `low`: past every entry numbered `low`, whatever its place.
    auto it = std::upper_bound(m_ties.begin(), m_ties.end(), std::make_pair(low, ~std::size_t(0)));
    // Ties (3,0), (5,2), (5,4), (7,2) with Between(7, 3) read numbers 5 to 7: places 2, 4, 2,
    // which the sort and unique make 2, 4.
    for (; it != m_ties.end() && it->first <= high; ++it)
        places.push_back(it->second);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

} // namespace optimization
