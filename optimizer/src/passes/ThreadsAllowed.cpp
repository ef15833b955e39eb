/*
 * Answers how many threads the passes may use: the current arena's concurrency, at least one,
 * capped by the process-wide parallelism limit.
 */
#include "passes/ThreadsAllowed.h"

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cstddef>

namespace optimization {

int ThreadsAllowed()
{
    const int arena = std::max(1, tbb::this_task_arena::max_concurrency());
    const std::size_t limit = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    // Clamping to at least one means a reported limit of zero still gives one thread, and the
    // arena's figure caps any larger limit.
    return static_cast<int>(std::clamp<std::size_t>(limit, 1, static_cast<std::size_t>(arena)));
}

} // namespace optimization
