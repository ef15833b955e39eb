#pragma once
// The regions a pooled refill chooses from, kept in the preference's own
// order while copies go in one at a time. The pooled search walks every
// region of every sheet for every copy; but between two copies only the
// sheet that took the first changes, so each sheet's best region for the
// part is kept, and the sheets are kept ordered by that region (then by
// waste and place, the order the search walks them in). A copy of the same
// part then costs the one sheet that changed; a new part evaluates every
// sheet once, and orders them only when more copies are asked for than the
// first few sheets in order, kept as copies go in, can answer. A
// sheet's regions are read once until it changes: the sizes they reach pass
// over, for a new part, the sheets where no region holds it (most of them,
// for the lines of one copy).
//
// The sheets are cut into blocks by place, each with the reach of its
// members together: a new part passes over a block whose reach refuses it
// (as it does each member's) without evaluating its members. The members
// that changed since are read first, as a new part reads every sheet.
//
// The order is sound only while the preference is a strict weak order over
// the regions: no region carries a strip evaluation, and every region has
// the same line-minded setting. Where that fails the index says so and the
// caller searches as before.

#include "geometry/CFreeRectangle.h"
#include "geometry/FreeRectangleSearch.h"
#include "geometry/RegionFit.h"
#include "speedups/BlockReach.h"
#include "speedups/FirstFew.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

class PooledRegionIndex
{
public:
    // `sheets` in the order of their set, which keeps its sheets while the
    // index lives; blocks of `blockSize` places.
    PooledRegionIndex(
        const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter, std::size_t blockSize = 64)
        : PooledRegionIndex(sheets, filter, {}, blockSize)
    { }
    // The same, asking `cancelled` every few dozen sheets while it lists
    // them: a true answer leaves the index Stopped() at once.
    PooledRegionIndex(const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter,
        const std::function<bool()>& cancelled, std::size_t blockSize = 64);

    // Makes the index answer for `part`: a part other than the last one
    // evaluates every sheet that is not a duplicate. `cancelled`, where
    // given, is asked before each block whose members are read and every
    // few of its members: a true answer stops the walk and gives false, and
    // the index answers nothing more.
    bool UsePart(const PartProxy* part, const std::function<bool()>& cancelled = {});
    // False once a region was seen for which the order does not hold, or a
    // walk was cancelled.
    bool Sound() const { return m_sound; }
    // True once a cancel stopped the index: it answers nothing more.
    bool Stopped() const { return m_stopped; }
    // The region the pooled search over the sheets that are not duplicates
    // chooses (an evaluated copy), or null when none takes the part.
    // `cancelled`, where given, is asked every few dozen sheets while the
    // whole order is made (once a part asks for more copies than the first
    // few sheets answer): a true answer gives null with Stopped() true.
    CFreeRectangle* Best(const std::function<bool()>& cancelled = {});
    // `sheet` took a copy (and was regrouped): it is evaluated again, or
    // leaves the index when it became a duplicate. `heir`, where given, now
    // leads the sheet's old group and joins the index.
    void Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir);

    // How many sheets were evaluated (each sheet's regions walked once); a
    // sheet passed over by the reach of its regions is not counted.
    std::size_t Evaluations() const { return m_evaluations; }
    // How many sheets a new part looked at one by one (not passed over with
    // their block).
    std::size_t Looks() const { return m_looks; }

private:
    struct Slot
    {
        OptTopLevelLayout* sheet = nullptr;
        double waste = 0;
        bool indexed = false; // a member with a region for the part
        bool leads = false; // not a duplicate
        bool inReach = false; // its reach is in its block's
        bool read = false; // keepsOrder holds for its regions
        bool keepsOrder = false;
        RegionReach reach; // where read, of its regions
        CFreeRectangle best;
    };
    struct Block
    {
        BlockReach reach;
        bool whole = false; // every member was evaluated once
        std::vector<std::size_t> unread; // members that joined with their reach unread
    };
    struct Order
    {
        const std::vector<Slot>* slots;
        bool operator()(std::size_t a, std::size_t b) const;
    };

    // With `byReach` the sheet's reach is read where it is not known.
    void Evaluate(std::size_t place, bool byReach);
    // A leader joins its block or leaves it.
    void Join(std::size_t place);
    void Part(std::size_t place);
    // The reach of the block's members read as the pooled search for a new
    // part reads it; true when it refuses the part.
    bool Refuses(Block& block);
    void Leave(std::size_t place);
    // A cancel stopped the index.
    void Stop();
    std::size_t PlaceOf(const OptTopLevelLayout* sheet) const;

    std::vector<Slot> m_slots;
    std::size_t m_blockSize;
    std::vector<Block> m_blocks;
    std::unordered_map<const OptTopLevelLayout*, std::size_t> m_places;
    std::size_t m_answered = static_cast<std::size_t>(-1); // the place of the last answer
    std::set<std::size_t> m_leaders; // the places of the sheets that are not duplicates
    // The indexed places: in order once the first few no longer answer,
    // before that in the order they were evaluated (a place may be listed
    // again after it left).
    std::set<std::size_t, Order> m_order;
    bool m_ordered = false;
    bool m_asked = false;
    std::vector<std::size_t> m_candidates;
    // Once the part is asked for, until the whole order is made: the first
    // few indexed places in order.
    FirstFew<Order> m_first;
    RegionFilter m_filter;
    const PartProxy* m_part = nullptr;
    std::optional<PartReach> m_partReach;
    bool m_sound = true;
    bool m_stopped = false;
    bool m_lineMindedSeen = false;
    bool m_lineMinded = false;
    std::size_t m_evaluations = 0;
    std::size_t m_looks = 0;
};

} // namespace optimization
