/*
 * Optimizes again every target the document's manager lists as pending and times the whole pass on
 * the wall clock. AfterOptimizationRun is called even when nothing was pending.
 */
#include "PendingRun.h"

#include "Measures.h"

#include "document/CKWLDoc.h"
#include "optimization/BOMOptMgr.h"

double RunPendingTargets(CKWLDoc& doc)
{
    if (doc.IsFullyOptimized() || doc.IsProjectLocked())
        return 0;
    QElapsedTimer timer;
    timer.start();
    const auto manager = doc.GetBOMOptMgr();
    OptTargetList pending;
    manager->CollectPendingJobs(kCollectPendingTargets, pending);
    // Each pending target is cast to an OptimizationTarget and given to the manager for a job.
    // Targets that yield no job are skipped, and the others run one after another.
    for (const auto& target : pending)
        if (const auto job
            = manager->MakeOptimizationJob(std::dynamic_pointer_cast<OptimizationTarget>(target), doc))
            BOMOptMgr::RunOptimizationJob(*job);
    manager->AfterOptimizationRun();
    return Milliseconds(timer);
}
