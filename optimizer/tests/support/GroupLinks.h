#pragma once
// How the sheets of a set are grouped, as text a test compares: each sheet's
// place of its master in the set (-1 for none) and its count of duplicates.

#include "geometry/OptTopLevelLayout.h"

#include <algorithm>
#include <string>

namespace optimization::testsupport {

template <class Layouts> std::string GroupLinks(const Layouts& layouts)
{
    std::string text;
    for (const OptTopLevelLayout* sheet : layouts) {
        const auto master = std::find(layouts.begin(), layouts.end(), sheet->GetMaster());
        text += std::to_string(master == layouts.end() ? -1 : master - layouts.begin()) + "/"
            + std::to_string(sheet->GetDuplicateCount()) + " ";
    }
    return text;
}

} // namespace optimization::testsupport
