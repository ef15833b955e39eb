#pragma once

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"

#include <cmath>
#include <limits>

namespace optimization {

// The free area of every sheet of a set together, and how far the free area
// of all sheets but one taken from it may lie from the sum of the others
// added sheet by sheet (each addition and the subtraction round by at most
// one unit in the last place of the magnitudes summed; twice that is
// allowed). Only where the two may fall on different sides of a sheet's
// placed area is the sheet-by-sheet sum worked out, so each sheet costs no
// walk over all the others.
struct FreeAreaTotal
{
    explicit FreeAreaTotal(const CLayoutSet& set)
    {
        double magnitude = 0.0;
        for (const OptTopLevelLayout* sheet : set.Layouts()) {
            const double free = sheet->FreeArea();
            total += free;
            magnitude += std::abs(free);
        }
        bound = 4.0 * double(set.Size() + 2) * std::numeric_limits<double>::epsilon() * magnitude;
    }
    // FreeAreaOfOthers(sheet) < placed, as the set works it out.
    bool OthersHoldLess(const CLayoutSet& set, const OptTopLevelLayout& sheet, double placed) const
    {
        const double others = total - sheet.FreeArea();
        if (std::abs(others - placed) > bound)
            return others < placed;
        return set.FreeAreaOfOthers(sheet) < placed;
    }
    double total = 0.0;
    double bound = 0.0;
};

} // namespace optimization
