#include "speedups/RoomBlocks.h"

#include <cmath>
#include <limits>

namespace optimization {

void RoomBlocks::Read(const std::vector<SheetRoom>& rooms)
{
    m_count = rooms.size();
    const std::size_t blocks = (rooms.size() + kBlock - 1) / kBlock;
    m_left.assign(blocks, -std::numeric_limits<double>::infinity());
    m_margins.assign(blocks, RoomMargins {});
    for (std::size_t place = 0; place < rooms.size(); ++place) {
        const double left = rooms[place].Left();
        double& most = m_left[place / kBlock];
        // A room that is no number bounds nothing: its block is read.
        most = std::isnan(left) ? std::numeric_limits<double>::infinity() : std::max(most, left);
        m_margins[place / kBlock].Add(rooms[place]);
    }
}

} // namespace optimization
