#pragma once
// The one project of the program: its settings, its parts list, the lock
// flag and the bill-of-materials and optimization manager. New, open, save
// and close run here; every edit reaches the project through the IDoc
// operations, and the views hear of it through the pending update.

#include "document/LockedProjectState.h"
#include "foundation/UpdateHint.h"
#include "foundation/UpdateMasks.h"
#include "model/CSheetGoodEx.h"
#include "model/IPartsDoc.h"
#include "model/ProjectSettings.h"
#include "optimization/IOptimizationDoc.h"
#include "optimization/RunStartLatch.h"

#include <platform/ui/Document.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class BOMOptMgr;
class CMilledPart;
class IDocumentShell;
class PinnedUsage;
class SheetGoodsBOM;

class CKWLDoc : public QObject, public platform::Document, public IOptimizationDoc, public IPartsDoc
{
    Q_OBJECT
public:
    CKWLDoc();
    ~CKWLDoc() override;

    // The window layers; null in tests and before the main window exists.
    void SetShell(IDocumentShell* shell) { m_shell = shell; }
    IDocumentShell* GetShell() const { return m_shell; }

    // --- the command history's view (IDoc)
    bool IsProjectLocked() const override { return m_locked != 0; }
    // Sends the pending update to every view, then starts a new one: the
    // masks back to their defaults, row hints dropped.
    void FlushPendingUpdate() override;
    void AddPendingUpdate(const UpdateHint& hint) override;
    void FreezeOrUnlock(std::shared_ptr<DomainUpdateInfo> info) override;
    void UpdateMaterialInBOM(std::shared_ptr<DomainUpdateInfo> info) override;
    void RefreshBOM() override;
    bool SyncMaterialsLibrary() override;
    std::shared_ptr<const DocumentStateRecord> TakeStateRecord(
        const DocumentStateRecord* earlier) const override;
    void PutBackStateRecord(const DocumentStateRecord& record, const DocumentStateRecord* left) override;
    void RelinkToCurrentLibrary() override;
    bool PutBackOnLibraryOfNow(
        const OptimizationStateRecord& layouts, const OptimizationStateRecord* left) override;

    // --- settings
    const ProjectSettings& GetProjectSettings() const override { return m_settings; }
    void SetProjectSettings(const ProjectSettings& settings) override;
    void SetOptimizationSettings(const OptimizationSettings& settings) override;
    QString GetProjectNotes() const;

    // --- the optimization run's view
    OptimizationJobList& GetOptimizationJobs() override { return m_jobs; }
    optimization::OptProgressDlgBase* GetProgressDialog() const override { return m_progress; }
    std::shared_ptr<BOMOptMgr> GetBOMOptMgr() const override { return m_bom; }
    bool IsFullyOptimized() const override;
    const std::vector<CMilledPart*>& GetPartList() const override { return m_parts; }
    bool HasUnplacedCopies() const override;

    // --- the parts list (numbers follow list positions)
    const std::vector<CMilledPart*>& GetPartsContainer() const override { return m_parts; }
    // Every part with copies neither the optimizer nor the user placed.
    const std::vector<CMilledPart*>& GetSkippedParts();
    void RebuildSkippedParts();
    // The part leaves the list but is not deleted: the calling command keeps it.
    void RemovePart(CMilledPart* part) override;
    // The document takes the part over.
    void InsertPart(CMilledPart* part, int index) override;
    void AppendPart(CMilledPart* part) override;
    void InsertParts(std::vector<std::pair<CMilledPart*, int>> parts) override;
    // The part takes the values; the manager re-targets it when its
    // optimization data changed.
    void UpdatePart(CMilledPart* part, const CMilledPart& values) override;
    // explicitNumbers: each listed part takes its number; otherwise all parts
    // are numbered 1..n in list order.
    void RenumberParts(
        const std::vector<std::pair<CMilledPart*, int>>& numbers, bool explicitNumbers) override;
    void ReorderParts(const std::vector<CMilledPart*>& order) override;
    void SetDraggedOffCopies(CMilledPart* part, std::uint32_t count) override;
    bool IsMaterialPinned(const IOptimizableMaterial* material) const override;

    // --- results
    std::shared_ptr<SheetGoodsBOM> GetSheetGoodsBOM() const;
    const PinnedUsage& GetPinnedUsage() const;
    bool QueryMaterialBOMs(bool firstCopyOnly) const;
    void UpdateMaterialBOMs(bool apply, bool value);
    void NotifyAllChanged();
    void SetModified() { SetModifiedFlag(true); }
    bool HasPathOrChanges() const { return IsModified() || !PathName().isEmpty(); }

    // --- the optimization run: the only entry; mode 0 asks for no run.
    // True when results are ready, false when the user cancelled, a job
    // failed, or an open is leaving the project (nothing runs then). Runs
    // behind the modal progress dialog; while it runs GetProgressDialog() is
    // set, and nothing that paints should read the parts or results (the
    // jobs write them).
    bool Optimize(int mode);

    // While one lives, Optimize starts no run and answers false when results
    // are out of date. The window holds runs while it shows again a page it
    // showed before a print command: a page left empty by a cancelled run
    // stays so until the user visits it or asks for results again.
    class RunHold
    {
    public:
        explicit RunHold(CKWLDoc& document)
            : m_document(document)
        {
            ++m_document.m_runHolds;
        }
        ~RunHold() { --m_document.m_runHolds; }
        RunHold(const RunHold&) = delete;
        RunHold& operator=(const RunHold&) = delete;

    private:
        CKWLDoc& m_document;
    };

    // --- the lock: the current layouts frozen, or recomputed on demand
    // False when the optimization locking needs was cancelled.
    bool LockProject();
    void UnlockProject();
    // The undo of a lock: as UnlockProject, with the parts listed back on
    // the materials they used before the lock rather than found again by
    // name (an unlock in between may have put a locked copy in the library).
    void UnlockProject(const PartMaterials& unlocked);
    PartMaterials TakePartMaterials() const;
    // The project as it stands while locked; empty while unlocked.
    LockedProjectState TakeLockedState() const;
    // Locks the project again with the state taken, running no optimization.
    void RestoreLock(const LockedProjectState& state);

    // --- new, open, save, close
    bool OnNewDocument();
    // False when the file could not be read: the document is then untitled,
    // empty and unmodified, the file untouched, and the error reported.
    bool OnOpenDocument(const QString& path);
    // Writes the project through a temporary file beside the target.
    bool OnSaveDocument(const QString& path, QString* error = nullptr);
    void OnCloseDocument();
    // Save as when path is empty (asking for a name); replace: the document
    // takes the new path.
    bool DoSave(const QString& path, bool replace);
    // Save; a read-only or missing file becomes save as.
    bool DoFileSave();
    // Asks before a modified project is closed or replaced; false keeps it.
    bool SaveModified();

    // The whole project file as bytes, and the project read from them
    // (exceptions of the archive on damage; the document is then as before).
    QByteArray StoreToBytes();
    void LoadFromBytes(std::vector<std::uint8_t> bytes, const QString& path);

private:
    // How far an open has come. While the project being left is still held
    // (Leaving) nothing computes it: the views' last look at it before the
    // reset must not start a run. While the opened project is read, up to
    // the moment the views hear of it (Reading), the library changes the
    // read makes itself (a project material or a pinned layout's stock size
    // joining the library) reset and mark nothing: the read builds the
    // project from the library as it stands once read.
    enum class OpenStage { None, Leaving, Reading };

    // The parts back on the library's materials and the results rebuilt
    // from the parts; the project is not marked modified here. An unlock
    // leaves a part on a material the library deleted, as it was before the
    // lock, so that undoing the delete gives the material back to its parts;
    // a file's deleted material is gone for good and its parts take the
    // default material.
    // The parts listed in unlocked go back to the materials given there.
    enum class DeletedMaterials { StayWithTheirParts, LeaveTheirParts };
    void ReleaseLock(DeletedMaterials deleted, const PartMaterials& unlocked = {});
    void ResetProject();
    void TakeParts(std::vector<CMilledPart*> parts);
    void DeleteParts();
    void RenumberFromPositions();
    // A material the library held in an earlier load: an undo step may
    // still name it, but the library holds another object for it now.
    bool IsOfEarlierLoad(const IOptimizableMaterial* material) const;
    // A locked project's own copies stay outside the library, their rows on
    // the vendors of the load they last saw: those rows follow to the
    // library's vendors of now, on which the vendor commands act.
    void TakeLibraryVendorsOfNow();
    // The rows of the materials the parts are cut from, each once.
    std::vector<std::shared_ptr<ISGSC>> RowsOfMaterialsInUse() const;
    bool LayoutsNameEarlierLoad() const;
    // The values as the library holds them now: when their material is of an
    // earlier load, a copy relinked as a part put back is, else values.
    const CMilledPart& OnCurrentLibrary(const CMilledPart& values, std::unique_ptr<CMilledPart>& copy) const;
    void RelinkIfOfEarlierLoad(CMilledPart& part) const;
    // The object a delete of this load left for material (of an earlier
    // load), as the project's parts still hold it; none when the library
    // of now holds the material.
    std::shared_ptr<CSheetGoodEx> DeletedInThisLoad(const std::shared_ptr<CSheetGoodEx>& material) const;

    ProjectSettings m_settings;
    std::vector<CMilledPart*> m_parts; // owned
    std::vector<CMilledPart*> m_skipped;
    std::int32_t m_locked = 0;
    // One manager for the document's life: the views hold it and its bill.
    const std::shared_ptr<BOMOptMgr> m_bom;
    bool m_initialized = false;
    OpenStage m_openStage = OpenStage::None;
    // Counts the materials library's reloads: an undo step's layouts name
    // the materials of the load they were taken in.
    unsigned m_libraryLoads = 0;
    // The materials of the loads before the current one, as long as
    // something (an undo step) still holds them, each with the name and
    // identities it and its rows bore when its load ended.
    struct EarlierLoadMaterial
    {
        std::weak_ptr<CSheetGoodEx> material;
        CSheetGoodEx::LoadIdentities own;
    };
    std::vector<EarlierLoadMaterial> m_earlierLoads;
    UpdateHint m_pending { UpdateMask::ChangeDefault, UpdateMask::DetailAll };
    OptimizationJobList m_jobs;
    optimization::OptProgressDlgBase* m_progress = nullptr;
    int m_runHolds = 0;
    RunStartLatch m_start;
    IDocumentShell* m_shell = nullptr;
};
