#pragma once
// What the first retry reads of the sheets to offer a line to them: their
// order by waste (ties in the set's order), each one's room by area and its
// variants as Place in any style reads them (SheetStyles). A line that no
// sheet takes changes no sheet (a search works on copies of the variants),
// so while no copy is placed and the set holds the same sheets, one reading
// stands for every line offered. A line of a size of its own meets every
// sheet of a large set: read anew for each line, the sort, the sums of the
// areas and the variants' keys grew with the lines times the sheets.
//
// A copy placed changes the sheet that took it and no other, but may move
// the last bits of other sheets' wastes and sums: the order and the rooms
// are read anew after it, and the variants' reads of every other sheet are
// kept while its map of variants stays the same (a regrouping may have it
// share another identical sheet's map). A set that changed is read anew.

#include "geometry/OptTopLevelLayout.h"
#include "speedups/SheetStyles.h"
#include "placement/TryOCD.h"
#include "speedups/RoomlessSheets.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace optimization {

class ParallelOptimizer;
class PartProxy;

class KeptOfferReads
{
public:
    // The sheets one offer of a part hands to the search: those that leave
    // it room by area, in the search's order, each with its reads and rank.
    struct Offer
    {
        std::vector<OptTopLevelLayout*> sheets;
        std::vector<SheetStyles*> styles;
        std::vector<RoomlessSheets::Rank> ranks;
    };

    // Lists the offer of `part` to `set` into `out`; the sheets without room
    // for it go to `roomless` (cleared first), to be left the search's marks.
    // A reading of the set answers a cancel between any two sheets: it is
    // cut short, the offer and `roomless` are left empty, and the set is read
    // anew at the next call.
    void List(const std::vector<OptTopLevelLayout*>& set, const PartProxy& part, ParallelOptimizer& optimizer,
        Offer& out, RoomlessSheets& roomless);
    // A copy was placed on `taker`; null when the sheet is not known.
    void Changed(const OptTopLevelLayout* taker);

private:
    // False when a cancel cut the reading short.
    bool Read(const std::vector<OptTopLevelLayout*>& set, ParallelOptimizer& optimizer);

    struct Kept
    {
        // Held, so that its place is not taken by another while it is kept.
        std::shared_ptr<StyleMap> map;
        SheetStyles styles;
    };

    bool m_read = false;
    bool m_stale = false;
    std::vector<const OptTopLevelLayout*> m_changed; // since the last reading
    std::vector<OptTopLevelLayout*> m_set; // as read, in the set's order
    std::deque<Kept> m_kept; // by place in the set, handed out by address
    // In the search's order.
    std::vector<std::size_t> m_places;
    std::vector<RoomlessSheets::Rank> m_ranks;
    std::vector<SheetRoom> m_rooms;
};

} // namespace optimization
