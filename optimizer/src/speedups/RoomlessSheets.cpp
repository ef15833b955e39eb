/*
 * Leaves on each roomless sheet the refusal mark the search would have left, given the taker's
 * rank.
 */
#include "speedups/RoomlessSheets.h"

#include "geometry/OptTopLevelLayout.h"

namespace optimization {

void RoomlessSheets::Mark(const PartProxy* part, const Rank* taker) const
{
    for (const Entry& entry : m_sheets)
        if (taker == nullptr || Before(entry.rank, *taker))
            entry.sheet->SetTriedMark(part);
}

} // namespace optimization
