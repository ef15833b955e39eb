#pragma once
// The check mode's long ways of the Second Pass's refills (MemoSwitches.h):
// the pooled index and the walk over blocks of sheets answer what a search
// over every sheet would answer, and each answer is worked out that way as
// well; a different one stops the process (CheckStop).

#include "geometry/FreeRectangleSearch.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace optimization {

class CFreeRectangle;
class OptTopLevelLayout;
class PartProxy;
class SheetWalk;

// The pooled search over `sheets` that are not duplicates, in the
// placement's order, chooses the region `answer` is (null: none).
void CheckPooledAnswer(const std::vector<OptTopLevelLayout*>& sheets, const PartProxy& part,
    const RegionFilter& filter, const CFreeRectangle* answer);

// The walk's next answer, worked out before the walk gives it: the first
// sheet in the placement's order, passing over duplicates and the sheets
// that hold the part's mark, that has a region for the part.
class WalkCheck
{
public:
    WalkCheck(const SheetWalk& walk, const std::vector<OptTopLevelLayout*>& sheets, const PartProxy& part,
        const RegionFilter& filter);
    // The walk answered `answer` (null: no sheet): it must be the region
    // the search chose, and every sheet the search passed must hold the
    // part's mark as a walk sheet by sheet leaves it.
    void Answered(const CFreeRectangle* answer) const;

private:
    const SheetWalk& m_walk;
    const PartProxy& m_part;
    std::vector<OptTopLevelLayout*> m_passed;
    std::optional<CFreeRectangle> m_expected;
};

} // namespace optimization
