/*
 * Runs one target's job through a fixed sequence of passes and answers the program's queries about
 * the result. The passes receive the optimizer itself, make trial copies through the Make…Copy
 * methods and adopt a better trial by swapping jobs. Every cancel query goes to the dialog, and
 * any true answer sets a sticky atomic flag that the destructor reads. Run calls RunSteps at most
 * once and turns any exception into a failed result with the run state discarded.
 */
#include "state/ParallelOptimizer.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"
#include "state/LaterRelease.h"
#include "state/LayoutGrouping.h"
#include "state/RunPasses.h"

#include <nestcore/IOptProgressDlg.h>
#include <nestcore/OptProgressDlgBase.h>

namespace optimization {

IParallelOptimizer::~IParallelOptimizer() = default;

ParallelOptimizer::ParallelOptimizer(std::unique_ptr<OptimizationJob> job, IOptProgressDlg* dialog)
    : m_job(std::move(job))
    , m_dialog(dialog)
{ }

ParallelOptimizer::~ParallelOptimizer()
{
    // Otherwise m_job is freed here by its unique_ptr; after a cancel the job goes to ReleaseLater
    // instead, so this destructor does not wait for its sets to be freed.
    if (CancelSeen())
        ReleaseLater(std::move(m_job));
}

std::unique_ptr<ParallelOptimizer> ParallelOptimizer::MakeFullCopy() const
{
    return std::make_unique<ParallelOptimizer>(m_job->CloneFull(), m_dialog);
}

std::unique_ptr<ParallelOptimizer> ParallelOptimizer::MakeDetachedCopy() const
{
    return std::make_unique<ParallelOptimizer>(m_job->CloneDetached(), m_dialog);
}

std::unique_ptr<ParallelOptimizer> ParallelOptimizer::MakeDetachedCopyUnlessCancelled() const
{
    // The lambda captures this, so each true answer during the clone also sets m_cancelSeen on
    // this optimizer.
    std::unique_ptr<OptimizationJob> job = m_job->CloneDetached([this] { return IsCancelRequested(); });
    if (!job)
        return nullptr;
    return std::make_unique<ParallelOptimizer>(std::move(job), m_dialog);
}

std::unique_ptr<ParallelOptimizer> ParallelOptimizer::MakeScratchCopy() const
{
    return std::make_unique<ParallelOptimizer>(m_job->CloneKindOnly(), m_dialog);
}

void ParallelOptimizer::AdoptJobOf(ParallelOptimizer& trial)
{
    m_job.swap(trial.m_job);
}

bool ParallelOptimizer::IsCancelRequested() const
{
    if (m_dialog == nullptr || !m_dialog->IsCancelRequested())
        return false;
    // Only ever set, never cleared: CancelSeen stays true even if the dialog later answers false.
    m_cancelSeen.store(true, std::memory_order_relaxed);
    return true;
}

std::int32_t ParallelOptimizer::CompareSets(const CLayoutSet& current, const CLayoutSet& candidate) const
{
    return CompareSetsAsking(current, candidate, {});
}

std::optional<std::int32_t> ParallelOptimizer::CompareSetsUnlessCancelled(
    const CLayoutSet& current, const CLayoutSet& candidate) const
{
    // Asked before anything is read too; once it answered true it is not
    // asked again, and every measure still to read ends at its first sheet.
    bool stopped = IsCancelRequested();
    if (stopped)
        return std::nullopt;
    const std::int32_t answer = CompareSetsAsking(current, candidate, [&] {
        // Latches the first true answer, so the dialog is not asked again for the rest of the
        // comparison.
        stopped = stopped || IsCancelRequested();
        return stopped;
    });
    // A comparison that ran to its end is still dropped when the cancel came during it, since some
    // measures stopped at their first sheet.
    if (stopped)
        return std::nullopt;
    return answer;
}

std::int32_t ParallelOptimizer::CompareSetsAsking(
    const CLayoutSet& current, const CLayoutSet& candidate, const std::function<bool()>& cancelled) const
{
    const JobPolicy& policy = m_job->Policy();
    // Built from policy.localOpt for each comparison, so the comparer is given its own ParLocalOpt
    // rather than the job's.
    const ParLocalOpt freshPolicy(policy.localOpt);
    return policy.layoutsComparer.CompareGeneral(
        current, candidate, freshPolicy, *policy.stockComparer, cancelled);
}

void ParallelOptimizer::GetLayouts(std::vector<ITopLevelLayout*>& layouts) const
{
    // Growing the caller's vector may run out of memory: then it stays as it
    // was rather than an exception reaching the program.
    try {
        const auto& sheets = m_job->RunState().Layouts().Layouts();
        // Reserving first makes this the only step that allocates: once it succeeds, pushing
        // pointers cannot throw, so the vector either gains every sheet or stays unchanged.
        layouts.reserve(layouts.size() + sheets.size());
        for (OptTopLevelLayout* sheet : sheets)
            layouts.push_back(sheet);
    } catch (...) { }
}

const PartUsageMap& ParallelOptimizer::GetPartUsage() const
{
    return m_job->RunState().PartTrackers();
}

bool ParallelOptimizer::PreCheck()
{
    OptRunState& state = m_job->RunState();
    bool anyWanted = false;
    for (const auto& [part, tracker] : state.PartTrackers())
        anyWanted = anyWanted || part->GetDescriptor().copies > 0;
    // No part wants a copy (every copies is 0): settled, and no copy gets a skip reason.
    if (!anyWanted)
        return true;
    // A missing material is checked before the stock, so a target lacking both gets SkipNoMaterial
    // on every part.
    if (m_job->Target().IsMaterialUnspecifiedOrDeleted()) {
        for (const auto& tracker : state.PartSequence())
            tracker->SetAllCopiesSkippedPreOpt(SkipNoMaterial);
        return true;
    }
    if (state.StockTrackers().empty()) {
        for (const auto& tracker : state.PartSequence())
            tracker->SetAllCopiesSkippedPreOpt(SkipNoStockThickness);
        return true;
    }
    // Excluded parts are marked, but false is still returned, so the passes run for the other
    // parts.
    for (const auto& tracker : state.PartSequence())
        if (tracker->GetPartProxy()->GetDescriptor().excluded != 0)
            tracker->SetAllCopiesSkippedPreOpt(SkipExcluded);
    return false;
}

void ParallelOptimizer::MarkUnplacedCopies()
{
    // A part that fits some stock was left over because the stocks it fits
    // ran out of sheets; only a part that no stock can hold lacks a stock
    // wide and long enough.
    const OptRunState& state = m_job->RunState();
    for (const auto& tracker : state.PartSequence()) {
        bool fitsSomeStock = false;
        // Every stock is tried for each part: a part that fits only the last stock of three still
        // gets SkipNotEnoughInventory.
        for (const auto& [stock, stockTracker] : state.StockTrackers())
            fitsSomeStock = fitsSomeStock || FitsStock(*tracker->GetPartProxy(), *stock);
        tracker->SetAnyUnplacedViableCopiesSkipped(
            fitsSomeStock ? SkipNotEnoughInventory : SkipNoStockWideLongEnough);
    }
}

// The notifications go to the dialog's own base, which the program's dialog
// derives from; a bare cancel query gets none.
void ParallelOptimizer::NotifyStarted() const
{
    // The cast yields null for a null dialog or one not derived from OptProgressDlgBase, so those
    // get no notification.
    if (auto* dialog = dynamic_cast<OptProgressDlgBase*>(m_dialog))
        dialog->OnRunStarted(static_cast<std::uint32_t>(m_job->Target().GetUID()));
}

void ParallelOptimizer::NotifyEnded() const
{
    if (auto* dialog = dynamic_cast<OptProgressDlgBase*>(m_dialog))
        dialog->OnRunEnded(static_cast<std::uint32_t>(m_job->Target().GetUID()));
}

ParallelOptimizer::Outcome ParallelOptimizer::RunSteps()
{
    if (IsCancelRequested())
        return Outcome::Cancelled;
    // A settled target finishes without the started or ended notification.
    if (PreCheck())
        return Outcome::Finished;
    NotifyStarted();

    RunFirstPass(*this);
    MarkUnplacedCopies();
    // A cancel from here on returns before NotifyEnded, so a started run reports no end.
    if (IsCancelRequested())
        return Outcome::Cancelled;

    RunGlobalIsoDimPass(*this);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    RunSecondPass(*this);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    {
        OptRunState& state = m_job->RunState();
        // The sheets are grouped before local optimization, and every sheet then takes the state's
        // part order kind.
        GroupIdenticalSheets(state.Layouts());
        for (OptTopLevelLayout* sheet : state.Layouts().Layouts())
            sheet->SetPartOrderKind(state.GetPartOrderKind());
    }

    RunLocalOptimization(*this);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    RunImprovementDispatcher(*this, ImprovementMode::Third);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    RunSpecialLocalPass(*this);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    RunRetrySkippedParts(*this);

    const JobPolicy& policy = m_job->Policy();
    const bool stockSelectionPrimary = policy.layoutsComparer.IsStockSelectionPrimary();
    // Cleanup runs only when stock selection is primary and the local mode is 1; EliminateLayouts
    // is told whether it ran.
    const bool cleanup = stockSelectionPrimary && policy.localOpt.GetMode() == 1;
    if (cleanup) {
        RunImprovementDispatcher(*this, ImprovementMode::Cleanup);
        if (IsCancelRequested())
            return Outcome::Cancelled;
    }
    if (stockSelectionPrimary && !m_job->Policy().stockComparer->GetUnitAreaFlag()) {
        RunImprovementDispatcher(*this, ImprovementMode::EliminateLayouts, cleanup);
        if (IsCancelRequested())
            return Outcome::Cancelled;
    }

    RunLeftoverCopiesPass(*this);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    RunLastRetry(*this);
    if (IsCancelRequested())
        return Outcome::Cancelled;

    // Grouped again because the later passes change and add sheets.
    GroupIdenticalSheets(m_job->RunState().Layouts());
    NotifyEnded();
    return Outcome::Finished;
}

bool ParallelOptimizer::Run()
{
    // One optimizer serves one run; asking again answers the same.
    if (m_ran)
        return m_result;
    // Set before running, so a run that threw answers false again rather than starting over.
    m_ran = true;
    try {
        m_result = RunSteps() == Outcome::Finished;
    } catch (...) {
        // Out of memory or a broken invariant: the run failed. Drop what was
        // half built so that nobody reads it as a result.
        m_result = false;
        // Its own try: a throw from Discard is swallowed and the result stays false.
        try {
            m_job->RunState().Discard();
        } catch (...) { }
    }
    return m_result;
}

} // namespace optimization
