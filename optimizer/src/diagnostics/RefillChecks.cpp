#include "diagnostics/RefillChecks.h"

#include "geometry/CFreeRectangle.h"
#include "geometry/OptTopLevelLayout.h"
#include "policy/LayoutOrders.h"
#include "speedups/SheetWalk.h"
#include "stops/CheckStop.h"

namespace optimization {

namespace {

std::vector<OptTopLevelLayout*> LeadersByWaste(const std::vector<OptTopLevelLayout*>& sheets)
{
    std::vector<OptTopLevelLayout*> leaders;
    for (OptTopLevelLayout* sheet : sheets)
        if (!sheet->IsDuplicate())
            leaders.push_back(sheet);
    SortSheetsByWaste(leaders);
    return leaders;
}

// Two evaluated regions are the same choice: the same place of the same
// node, the part lying the same way.
bool SameChoice(const CFreeRectangle& a, const CFreeRectangle& b)
{
    return a.owner == b.owner && a.side == b.side && a.x == b.x && a.y == b.y && a.width == b.width
        && a.length == b.length && a.chosenOrientation == b.chosenOrientation;
}

// The long way's choice (none: no region) and the shortcut's answer (null:
// none) are the same.
bool SameAnswer(const std::optional<CFreeRectangle>& expected, const CFreeRectangle* answer)
{
    return expected.has_value() == (answer != nullptr)
        && (answer == nullptr || SameChoice(*expected, *answer));
}

} // namespace

void CheckPooledAnswer(const std::vector<OptTopLevelLayout*>& sheets, const PartProxy& part,
    const RegionFilter& filter, const CFreeRectangle* answer)
{
    std::optional<CFreeRectangle> expected;
    CFreeRectangle chosen;
    if (SelectPooledFreeRectangle(LeadersByWaste(sheets), part, filter, chosen))
        expected = chosen;
    if (!SameAnswer(expected, answer))
        CheckStop("CheckPooledAnswer",
            "the pooled refill's index chose another region than a search of every sheet");
}

WalkCheck::WalkCheck(const SheetWalk& walk, const std::vector<OptTopLevelLayout*>& sheets,
    const PartProxy& part, const RegionFilter& filter)
    : m_walk(walk)
    , m_part(part)
{
    for (OptTopLevelLayout* sheet : LeadersByWaste(sheets)) {
        if (walk.MarkOf(sheet) != &part) {
            // Evaluated on a scratch copy: the sheet's own regions stay as
            // the walk finds them.
            CFreeRectangle chosen;
            OptTopLevelLayout* const one[] = { sheet };
            if (SelectPooledFreeRectangle(one, part, filter, chosen)) {
                m_expected = chosen;
                return;
            }
        }
        m_passed.push_back(sheet);
    }
}

void WalkCheck::Answered(const CFreeRectangle* answer) const
{
    if (!SameAnswer(m_expected, answer))
        CheckStop("WalkCheck::Answered",
            "the walk over blocks of sheets answered another region than a search sheet by sheet");
    for (const OptTopLevelLayout* sheet : m_passed)
        if (m_walk.MarkOf(sheet) != &m_part)
            CheckStop("WalkCheck::Answered",
                "the walk over blocks of sheets left unmarked a sheet that refused the part");
}

} // namespace optimization
