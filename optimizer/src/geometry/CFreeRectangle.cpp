/*
 * Forgets a region's strip evaluation, leaving its part-fit marks as they are.
 */
#include "geometry/CFreeRectangle.h"

namespace optimization {

void CFreeRectangle::ResetEvaluation()
{
    stripEvaluated = false;
    group.Clear();
}

} // namespace optimization
