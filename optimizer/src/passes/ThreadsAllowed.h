#pragma once
// How many threads the work of a run may take where it stands: the
// concurrency of the arena it runs in, bounded by the process's limit on
// threads (a `tbb::global_control` the caller set, as the bench tools' thread
// count does). The arena's own figure does not see that limit, and a task
// handed to the arena with `enqueue` gets a worker even where the limit leaves
// none: every batch, gate and helper of the passes is sized by this figure,
// so that a run limited to one thread runs on the calling thread alone.

namespace optimization {

int ThreadsAllowed();

} // namespace optimization
