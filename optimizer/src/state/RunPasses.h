#pragma once
// The passes of a run after the pre-check, in the order in which
// ParallelOptimizer::Run calls them. Each works on the running optimizer's
// job: it may replace the job's layout set (usually by adopting a trial copy
// that the layouts comparer prefers) and asks the cancel query inside when it
// is long. A pass that is cancelled leaves the running job as it was. Each
// pass lives in a file of its own.

namespace optimization {

class ParallelOptimizer;

// Seeds the layout set with the best of the initial layout creators.
void RunFirstPass(ParallelOptimizer& optimizer);
// Rebuilds the whole set in strips of equal-dimension parts (part distribution only).
void RunGlobalIsoDimPass(ParallelOptimizer& optimizer);
void RunSecondPass(ParallelOptimizer& optimizer);
void RunLocalOptimization(ParallelOptimizer& optimizer);

// The improvement dispatcher behind three passes of the run.
enum class ImprovementMode {
    Third = 0,
    Cleanup = 1,
    EliminateLayouts = 2,
};
// `afterCleanup`: CLEANUP's dispatch ran just before, so that the sheets are
// as its refresh left them.
void RunImprovementDispatcher(ParallelOptimizer& optimizer, ImprovementMode mode, bool afterCleanup = false);

void RunSpecialLocalPass(ParallelOptimizer& optimizer);
void RunRetrySkippedParts(ParallelOptimizer& optimizer);
// After the last pass that can free sheets: the copies still unplaced get
// new sheets of the stocks that can still be used.
void RunLeftoverCopiesPass(ParallelOptimizer& optimizer);
// After the last pass that changes sheets: RetrySkipped Parts again, until a
// round places no copy; then a sheet cut again around its copies for one
// copy that nothing else places, and the rounds again, until neither places
// a copy; and the finishing refresh of the sheets when a copy was placed.
void RunLastRetry(ParallelOptimizer& optimizer);

} // namespace optimization
