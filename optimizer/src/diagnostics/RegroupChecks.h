#pragma once
// The check mode's long ways of what an improvement pass does after each
// sheet it works on (MemoSwitches.h): the regrouping put back or read off
// the groups known (RepeatingRegroup) and the order the classes of a quiet
// set give (QuietOrder) are each done the short way and, in the check
// mode, worked out anew as well; a different outcome stops the process
// (CheckStop). Each check goes with the step it checks, so no
// step of the pass can lose its check; the memory counts the checks made,
// so a pass that no longer takes its step through them shows.

#include "memory/TryOCDMemo.h"
#include "state/LayoutGrouping.h"
#include "stops/CheckStop.h"

#include <vector>

namespace optimization {

class OptTopLevelLayout;

// Regroups `sheets` (a set's) by `regroup`, which must leave them in their
// places and link them as grouping them anew in that order links them.
template <typename Regrouping>
void RegroupChecked(const std::vector<OptTopLevelLayout*>& sheets, TryOCDMemo& memo, Regrouping&& regroup)
{
    if (!memo.CheckMode()) {
        regroup();
        return;
    }
    memo.Count(MemoCount::RegroupsChecked);
    const std::vector<OptTopLevelLayout*> found = sheets;
    regroup();
    if (sheets != found)
        CheckStop("RegroupChecked", "a regrouping moved the set's sheets");
    CheckGrouping(sheets);
}

// Orders `sheets` (a set's) by `order`, which must put them as `orderAnew`
// puts a copy of them as they were: partitioned and sorted anew.
template <typename Ordering, typename OrderingAnew>
void OrderChecked(const std::vector<OptTopLevelLayout*>& sheets, TryOCDMemo& memo, Ordering&& order,
    OrderingAnew&& orderAnew)
{
    if (!memo.CheckMode()) {
        order();
        return;
    }
    memo.Count(MemoCount::OrdersChecked);
    std::vector<OptTopLevelLayout*> sorted = sheets;
    orderAnew(sorted);
    order();
    if (sheets != sorted)
        CheckStop(
            "OrderChecked", "the order after a sheet differs from partitioning and sorting the set anew");
}

} // namespace optimization
