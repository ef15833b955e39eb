#pragma once

#include "placement/TryOCD.h"
#include "speedups/RoomMargins.h"

#include <cstddef>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

// LeavesRoomFor over many sheets at once, for a set that stays as it is
// meanwhile (SheetRoom for each sheet).
class RoomOnSheets
{
public:
    explicit RoomOnSheets(const std::vector<OptTopLevelLayout*>& sheets);
    // Whether a sheet other than `self` (an off-cut sheet only, with
    // `offCutOnly`) leaves room for the part.
    bool SomeOtherLeavesRoomFor(const PartProxy& part, const OptTopLevelLayout* self, bool offCutOnly) const
    {
        return Ask(part, self, offCutOnly).room;
    }
    struct Answer
    {
        bool room = false;
        std::size_t read = 0; // sheets looked at
    };
    Answer Ask(const PartProxy& part, const OptTopLevelLayout* self, bool offCutOnly) const;

private:
    struct Sheet
    {
        SheetRoom room;
        bool offCut = false;
    };
    std::vector<Sheet> m_sheets; // the most room left first
    // Per place, the largest of the margins' parts among it and the sheets
    // after it: where a part outgrows a sheet's room by more than any of
    // their margins, no later sheet (with less room) leaves it room.
    std::vector<RoomMargins> m_tails;
};

} // namespace optimization
