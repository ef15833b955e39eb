#pragma once

#include "placement/TryOCD.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace optimization {

// The largest of the margins' parts of the room of several sheets: where a
// part outgrows the most room any of them leaves by more than any of their
// margins, every one of them refuses it (LeavesRoomFor is false), however
// their sums come out.
struct RoomMargins
{
    // Read for every sheet of every listing: here, where it is inlined.
    void Add(const SheetRoom& room)
    {
        const double roomScale = room.MarginScale();
        scale = std::max(scale, roomScale);
        fixed = std::max(fixed, roomScale * (room.Magnitude() + room.Limit()));
        size = std::max(size, std::abs(room.Covered()) + std::abs(room.Limit()));
    }
    // `left`: the most room (SheetRoom::Left) any of the sheets leaves.
    bool Outgrows(double area, double left) const
    {
        // Twice the largest margin, and the rounding of the sums.
        constexpr double eps = std::numeric_limits<double>::epsilon();
        return area - left > 2.0 * (scale * std::abs(area) + fixed) + 8.0 * eps * (std::abs(area) + size);
    }

    double scale = 0.0; // of the part's area
    double fixed = 0.0;
    double size = 0.0; // the sums' magnitudes, for rounding
};

} // namespace optimization
