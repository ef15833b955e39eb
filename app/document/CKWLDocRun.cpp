// The optimization run and the project lock of the project document.
#include "document/CKWLDoc.h"

#include "document/IDocumentShell.h"

#include "foundation/IdentityMapper.h"
#include "foundation/UserPrefsBase.h"
#include "model/CMilledPart.h"
#include "model/MaterialsBase.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/OptimizationStateRecord.h"
#include "optimization/OptimizationTarget.h"
#include "optimization/OptimizationTask.h"
#include "optimization/RunProgressDialog.h"

namespace {
constexpr int kPrefSkippedPartsAlert = 2047;
}

bool CKWLDoc::Optimize(int mode)
{
    // The project an open is leaving is not computed: no results of it
    // are wanted any more.
    if (m_openStage == OpenStage::Leaving)
        return false;
    if (!m_shell || !m_shell->IsMainViewInitialized() || mode == 0 || IsProjectLocked() || IsFullyOptimized())
        return true;
    m_jobs.clear();
    OptTargetList pending;
    m_bom->CollectPendingJobs(static_cast<std::uint32_t>(mode), pending);
    if (pending.empty())
        return true;
    if (m_runHolds > 0)
        return false;
    m_jobs.assign(pending.begin(), pending.end());

    // While the jobs write parts and results, the views that show them must
    // not paint; the progress dialog is a window of its own.
    m_shell->SetViewsPainting(false);
    std::unique_ptr<RunProgressDialog> dialog = MakeRunProgressDialog(m_start, MakeTaskProgressRows(m_jobs));
    if (!dialog) {
        m_shell->SetViewsPainting(true);
        m_jobs.clear();
        return false;
    }
    // The jobs take everything they read of the project here, the dialog
    // among it, before any of them runs.
    m_progress = dialog.get();
    OptimizationJobs jobs;
    for (const auto& target : m_jobs)
        if (auto job = m_bom->MakeOptimizationJob(std::dynamic_pointer_cast<OptimizationTarget>(target), *this))
            jobs.push_back(std::move(job));
    const bool done = RunOptimizationJobsWithProgress(*this, m_start, *dialog, std::move(jobs));
    m_shell->SetViewsPainting(true);
    const bool cancelled = dialog->IsCancelRequested();
    m_progress = nullptr;

    const UserPrefsBase* prefs = GetUserPrefs();
    if (!cancelled && prefs && prefs->GetFlag(kPrefSkippedPartsAlert) && HasUnplacedCopies())
        m_shell->PostSkippedPartsAlert();
    m_jobs.clear();
    return done;
}

bool CKWLDoc::LockProject()
{
    if (m_locked)
        return true;
    if (!Optimize(-1))
        return false;
    // The parts and the results move to copies of their materials and stock
    // rows, which later edits of the library leave alone.
    auto context = std::make_shared<std::vector<CMilledPart*>>(m_parts);
    const auto mapper = std::make_shared<IdentityMapper>(context);
    for (CMilledPart* part : m_parts) {
        part->SetLocked(true);
        part->ResolveReferences(mapper);
    }
    m_bom->RemapReferences(mapper);
    m_locked = 1;
    SetModifiedFlag(true);
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->SetLockedProjectFlag();
    return true;
}

LockedProjectState CKWLDoc::TakeLockedState() const
{
    LockedProjectState state;
    if (!m_locked)
        return state;
    state.layouts = OptimizationStateRecord::Take(*m_bom);
    state.materials = TakePartMaterials();
    std::vector<std::shared_ptr<CSheetGoodEx>> copies;
    for (const auto& entry : state.materials)
        copies.push_back(entry.second);
    state.joins = LibraryJoins::Before(copies);
    return state;
}

void CKWLDoc::RestoreLock(const LockedProjectState& state)
{
    if (m_locked || !state.layouts)
        return;
    state.joins.TakeBack();
    // A material deleted before the lock stayed itself in it. An undo of
    // the delete gave that object back to the library of a load that has
    // ended since; with the delete redone in this load, the parts hold the
    // object it left, and the lock keeps that one in its place.
    PartMaterials materials = state.materials;
    for (auto& [part, material] : materials)
        if (IsOfEarlierLoad(material.get()))
            if (auto deleted = DeletedInThisLoad(material))
                material = std::move(deleted);
    for (const auto& [part, material] : materials) {
        part->SetLocked(true);
        part->SetMaterial(material);
    }
    // The copies were out of the document while it was unlocked: a library
    // read anew meanwhile did not take them along.
    TakeLibraryVendorsOfNow();
    // The sheets keep the style the user last showed on them while locked.
    state.layouts->PutBack(*m_bom, state.layouts.get());
    m_bom->MarkProjectLocked();
    m_locked = 1;
    SetModifiedFlag(true);
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->SetLockedProjectFlag();
}
