#pragma once
// What the sheets of a block reach together: every size of a member's
// reach is held by a size of the block's. A part the block's reach refuses
// is refused by the reach of every member, so a walk over many sheets
// passes the whole block over at once instead of asking each member (the
// lines of one copy of a large set are refused by most sheets).
//
// A member that leaves keeps its sizes in the block's reach until the
// block is read anew: the reach then holds more than the members do, which
// never passes over a member that may take the part. A block is read anew
// only where that keeps it from refusing, at most once for each member
// that left. A member whose reach is not read yet keeps the block from being
// passed over until it is.

#include "geometry/FreeRectangleSearch.h"

#include <cstddef>

namespace optimization {

class PartReach;

class BlockReach
{
public:
    // A member joins with its reach read (`reach.read`) or not yet.
    void Join(const RegionReach& reach);
    // The reach of a member that joined unread was read.
    void Read(const RegionReach& reach);
    // A member leaves; `read` as its reach was when it joined or was read.
    void Leave(bool read);
    // Before the members join anew.
    void Clear();

    // True only where the reach of every member refuses the part.
    bool Refuses(const PartReach& part) const;
    // The same, the block read anew by `readAnew` first where members left
    // since and that may keep it from refusing.
    template <typename ReadAnew> bool Refuses(const PartReach& part, ReadAnew&& readAnew)
    {
        if (Refuses(part))
            return true;
        if (!Loose())
            return false;
        readAnew();
        return Refuses(part);
    }
    std::size_t Members() const { return m_members; }

private:
    void Add(const RegionReach& reach);
    // Members left since the block was read: it may reach more than they do.
    bool Loose() const { return m_left > 0; }

    RegionReach m_reach;
    std::size_t m_members = 0;
    std::size_t m_unread = 0;
    std::size_t m_left = 0;
};

} // namespace optimization
