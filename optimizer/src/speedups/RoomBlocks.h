#pragma once
// The sheets an improvement pass offers a copy to, passed over a block at a
// time by the room they leave: most sheets of a large set are full, and a
// block none of whose sheets leaves the part room by area is not read sheet
// by sheet. Each block keeps the most room any of its sheets leaves and the
// largest of their margins (RoomMargins): a part that outgrows that room by
// more than those margins is refused by every sheet of the block
// (SheetRoom::LeavesRoomFor), so passing the block over changes nothing.

#include "placement/TryOCD.h"
#include "speedups/RoomMargins.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace optimization {

class RoomBlocks
{
public:
    static constexpr std::size_t kBlock = 32;

    // The rooms of the sheets, by place, as they stand until read again.
    void Read(const std::vector<SheetRoom>& rooms);
    // Calls `visit` with every place, in order, but those of the blocks
    // whose sheets all refuse a part of `area` by room.
    template <typename Visit> void ForEachNotOutgrown(double area, Visit&& visit) const
    {
        for (std::size_t block = 0; block < m_left.size(); ++block) {
            if (m_margins[block].Outgrows(area, m_left[block]))
                continue;
            const std::size_t end = std::min(m_count, (block + 1) * kBlock);
            for (std::size_t place = block * kBlock; place < end; ++place)
                visit(place);
        }
    }

    // Whether ForEachNotOutgrown passes over the place for a part of
    // `area`.
    bool PassesOver(std::size_t place, double area) const
    {
        const std::size_t block = place / kBlock;
        return block < m_left.size() && m_margins[block].Outgrows(area, m_left[block]);
    }

private:
    std::size_t m_count = 0;
    std::vector<double> m_left; // by block, the most room a sheet leaves
    std::vector<RoomMargins> m_margins;
};

} // namespace optimization
