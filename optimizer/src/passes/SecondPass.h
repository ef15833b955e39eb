#pragma once
// Second Pass: all parts are placed again into emptied copies of the
// current sheets, once sheet by sheet (search mode 1) and once into the
// pooled free regions of all sheets (search mode 0); each trial then moves
// its sheets to cheaper stock and combines sheets. The better trial replaces
// the running set only when the layouts comparer prefers it.

#include <memory>
#include <vector>

namespace optimization {

class ParallelOptimizer;

// What a cancelled refill leaves unfreed: the indexes it kept over the
// trial's sheets, in the order in which they are to be freed. Some write
// into the sheets as they go, so they go before the trial does.
using RefillLeftovers = std::vector<std::shared_ptr<void>>;

// Places, for each tracker of the trial's part sequence, as many copies as it
// counts placed into the trial's (emptied) sheets. False at the first copy
// that does not fit or on a cancel; on success the sheets left empty are
// dropped. With `leftAtCancel`, a cancel leaves the refill's indexes there
// rather than freeing them before the answer.
bool ReplaceAllParts(ParallelOptimizer& trial, int searchMode, RefillLeftovers* leftAtCancel = nullptr);

} // namespace optimization
