#include "document/CKWLDoc.h"

#include "document/IDocumentShell.h"

#include "foundation/CmdHistory.h"
#include "foundation/DomainUpdateInfo.h"
#include "foundation/UpdateMasks.h"
#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialCommands.h"
#include "model/MaterialFactory.h"
#include "model/MaterialSameness.h"
#include "model/MaterialUpdateInfo.h"
#include "model/MaterialsBase.h"
#include "model/VendorCommands.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/OptimizationStateRecord.h"
#include "optimization/OptimizationTarget.h"
#include "optimization/PinnedUsage.h"

#include <algorithm>
#include <unordered_set>

namespace {
constexpr std::uint64_t kAllChanged = 0x801749;
constexpr std::uint64_t kPartsAndResultsChanged = 0x800009;
// The change code of a material's update information when the material left
// the library or came back to it.
constexpr std::int32_t kMaterialDeletedOrBack = 1;
} // namespace

CKWLDoc::CKWLDoc()
    : m_bom(std::make_shared<BOMOptMgr>())
{
    SetCurrentProjectSettings(&m_settings);
    CreateCmdHistory(this);
}

CKWLDoc::~CKWLDoc()
{
    if (GetCurrentProjectSettings() == &m_settings)
        SetCurrentProjectSettings(nullptr);
    if (GetCmdHistory() && GetCmdHistory()->GetTarget() == this)
        CreateCmdHistory(nullptr);
    DeleteParts();
}

// --------------------------------------------------------------- updates

void CKWLDoc::FlushPendingUpdate()
{
    UpdateAllViews(nullptr, 0, &m_pending);
    // Row hints belong to the step just sent: sending them again with a
    // later step would name rows (parts perhaps deleted since) twice.
    m_pending.Clear();
    m_pending.ResetToDefault();
}

void CKWLDoc::AddPendingUpdate(const UpdateHint& hint)
{
    m_pending.Merge(hint);
}

void CKWLDoc::NotifyAllChanged()
{
    m_pending.AddChangeFlags(kAllChanged);
    FlushPendingUpdate();
}

void CKWLDoc::FreezeOrUnlock(std::shared_ptr<DomainUpdateInfo> info)
{
    if (m_openStage == OpenStage::Reading)
        return;
    if (info && info->NeedsRebuild()) {
        // A payload that asks for everything again: the layouts are rebuilt
        // from the parts, as an unlock does.
        m_locked = 1;
        UnlockProject();
        return;
    }
    if (IsProjectLocked())
        return;
    m_bom->ResetAffectedTargets(info);
    // A material deleted from the library, or brought back by an undo:
    // its parts change targets without changing themselves.
    if (const auto change = std::dynamic_pointer_cast<SheetGoodUpdateInfo>(info)) {
        m_bom->RegroupParts(m_parts);
        // Its parts are saved without it now (or with it again): the
        // project is modified, so that closing asks and a save keeps it.
        const auto& material = change->GetMaterial();
        if (change->GetCode() == kMaterialDeletedOrBack && material
            && std::any_of(m_parts.begin(), m_parts.end(),
                [&material](const CMilledPart* part) { return part->GetMaterial() == material; }))
            SetModifiedFlag(true);
    }
}

void CKWLDoc::UpdateMaterialInBOM(std::shared_ptr<DomainUpdateInfo> info)
{
    m_bom->UpdateMaterialInBOM(info);
}

void CKWLDoc::RefreshBOM()
{
    m_bom->RefreshBOM();
}

std::vector<std::shared_ptr<ISGSC>> CKWLDoc::RowsOfMaterialsInUse() const
{
    std::vector<std::shared_ptr<ISGSC>> rows;
    std::unordered_set<const CSheetGoodEx*> seen;
    for (const CMilledPart* part : m_parts)
        if (const auto material = part->GetMaterialInUse(); material && seen.insert(material.get()).second)
            rows.insert(rows.end(), material->GetSizeCosts().begin(), material->GetSizeCosts().end());
    return rows;
}

void CKWLDoc::TakeLibraryVendorsOfNow()
{
    for (const auto& row : RowsOfMaterialsInUse())
        TakeLibraryVendorOfNow(*row);
}

bool CKWLDoc::SyncMaterialsLibrary()
{
    MaterialsBase* library = GetMaterialsLibrary();
    if (!library)
        return false;
    if (!library->Exists()) {
        library->Store();
        return true;
    }
    if (m_shell)
        m_shell->ClearMaterialsTreeSelection();
    // The objects of the load that ends: undo steps may still name them.
    const SheetGoodList ending = library->GetMaterials();
    if (!library->Reload())
        return false;
    ++m_libraryLoads;
    std::erase_if(m_earlierLoads, [](const auto& earlier) { return earlier.material.expired(); });
    for (const auto& material : ending) {
        const auto earlier = std::find_if(m_earlierLoads.begin(), m_earlierLoads.end(),
            [&material](const auto& entry) { return entry.material.lock() == material; });
        if (earlier == m_earlierLoads.end()) {
            m_earlierLoads.push_back({ material, material->TakeLoadIdentities() });
            continue;
        }
        // A material of an earlier load that joined the load ending (a
        // part cut by hand from it, which that library held with other
        // cutting data) took a name and identity of its own there. With
        // that load gone it is again the material it was, and so finds the
        // library's material of its identity, not a twin of a new name.
        material->LeaveJoinedLoad(earlier->own);
    }
    if (m_locked)
        TakeLibraryVendorsOfNow();
    m_pending.ResetToDefault();
    library->DropSnapshot();
    return true;
}

namespace {

// The layouts an undo step puts back: the optimization state with every
// sheet, pin and placed copy, so that an undo shows the sheets the user saw
// before the step, not a new run's. It names the materials and stock rows of
// one load of the materials library.
struct ProjectStateRecord : DocumentStateRecord
{
    std::shared_ptr<const OptimizationStateRecord> layouts;
    unsigned libraryLoad = 0;
    // A locked project's copies' rows with the vendor each referred to. A
    // library read anew moves them to the vendors it read; a later read may
    // know none of those (the library it reads again lost the vendor), and
    // only this finds the one the row had.
    std::vector<std::pair<std::weak_ptr<ISGSC>, CVendorPtr>> lockedRowVendors;
};

} // namespace

std::shared_ptr<const DocumentStateRecord> CKWLDoc::TakeStateRecord(const DocumentStateRecord* earlier) const
{
    if (m_openStage == OpenStage::Reading)
        return nullptr;
    const auto* before = dynamic_cast<const ProjectStateRecord*>(earlier);
    auto record = std::make_shared<ProjectStateRecord>();
    record->libraryLoad = m_libraryLoads;
    if (m_locked)
        for (const auto& row : RowsOfMaterialsInUse())
            record->lockedRowVendors.emplace_back(row, row->GetVendor());
    record->layouts = OptimizationStateRecord::Take(
        *m_bom, before && before->libraryLoad == m_libraryLoads ? before->layouts.get() : nullptr);
    return record;
}

void CKWLDoc::PutBackStateRecord(const DocumentStateRecord& record, const DocumentStateRecord* left)
{
    const auto* state = dynamic_cast<const ProjectStateRecord*>(&record);
    if (!state)
        return;
    const auto* replaced = dynamic_cast<const ProjectStateRecord*>(left);
    const OptimizationStateRecord* layoutsLeft = replaced ? replaced->layouts.get() : nullptr;
    // After the library was loaded again its materials are other objects:
    // the sheets stand on the library's materials of now where those cut
    // alike (the undo of a folder change reads the same library again);
    // otherwise the reload worked them out anew from the parts.
    if (state->libraryLoad != m_libraryLoads && !m_locked) {
        PutBackOnLibraryOfNow(*state->layouts, layoutsLeft);
        return;
    }
    // A locked project's sheets stand on the lock's own copies, which no
    // reload touches and none worked out anew: they go back as they are, with
    // the styles the restored lock found on them told from the user's. Their
    // rows' vendors, which the reloads since moved, go back to the ones of
    // the record, as the library of now reads them.
    if (m_locked && state->libraryLoad != m_libraryLoads) {
        for (const auto& [held, vendor] : state->lockedRowVendors)
            if (const auto row = held.lock())
                row->SetVendor(vendor);
        TakeLibraryVendorsOfNow();
    }
    const bool leftStands = replaced && (replaced->libraryLoad == m_libraryLoads || m_locked);
    state->layouts->PutBack(*m_bom, leftStands ? layoutsLeft : nullptr);
}

bool CKWLDoc::PutBackOnLibraryOfNow(
    const OptimizationStateRecord& layouts, const OptimizationStateRecord* left)
{
    if (m_locked || m_earlierLoads.empty())
        return false;
    // A record that names no material of an earlier load stands on objects
    // the library holds now (the undo of a material's delete brings back the
    // very object its sheets stand on): it goes back as it is, sheets and
    // all, not worked out anew.
    const auto links = layouts.LinksToLibraryOfNow(
        [this](const IOptimizableMaterial* material) { return IsOfEarlierLoad(material); });
    if (!links)
        return false;
    const std::unordered_set<const CMilledPart*> held(m_parts.begin(), m_parts.end());
    if (!std::all_of(links->partsBack.begin(), links->partsBack.end(),
            [&held](const auto& back) { return held.contains(back.first); }))
        return false;
    for (const auto& [part, material] : links->partsBack)
        part->SetMaterial(material);
    layouts.PutBack(*m_bom, left, &*links);
    return true;
}

void CKWLDoc::RelinkToCurrentLibrary()
{
    if (m_locked || m_earlierLoads.empty() || !LayoutsNameEarlierLoad())
        return;
    // What the reload did to the layouts of its day: the parts find the
    // library's materials, the pinned sheets keep their cuts on the stock
    // rows found by identity, and the other sheets are computed again.
    ReleaseLock(DeletedMaterials::StayWithTheirParts);
}

namespace {

// A material deleted before the library was read anew, whose delete an undo
// took back since: the undo put back the library's material of its identity
// of now, and the object deleted, which the steps recorded before the delete
// still name, stays deleted. It is of the load that ended.
bool DeleteUndoneOverReload(const IOptimizableMaterial* material)
{
    const auto* deleted = dynamic_cast<const CSheetGoodEx*>(material);
    if (!deleted || !deleted->IsPlaceholder())
        return false;
    const auto now = LibrarySameAs(MarksOf(*deleted), { .byName = SamenessRule::Twin::None });
    return now && now.get() != deleted && !now->IsPlaceholder();
}

} // namespace

bool CKWLDoc::IsOfEarlierLoad(const IOptimizableMaterial* material) const
{
    if (!material || m_earlierLoads.empty())
        return false;
    if (!std::any_of(m_earlierLoads.begin(), m_earlierLoads.end(),
            [material](const auto& earlier) {
                const auto held = earlier.material.lock();
                if (!held || static_cast<const IOptimizableMaterial*>(held.get()) != material)
                    return false;
                // One that joined the library of now took an identity of its
                // own there; deleted since, the library holds it no more, but
                // it stays of this load, as its parts and sheets are.
                const bool deletedAfterJoining = held->IsPlaceholder() && held->IsPinnableIDSet()
                    && !held->GetID().IsEqual(earlier.own.identity);
                return !deletedAfterJoining;
            })
        && !DeleteUndoneOverReload(material))
        return false;
    // A material cut by hand that joined the library of now (under a name
    // of its own) is the library's: nothing is to be worked out anew for it.
    MaterialsBase* library = GetMaterialsLibrary();
    if (!library)
        return true;
    const SheetGoodList& held = library->GetMaterials();
    return std::none_of(held.begin(), held.end(), [material](const auto& now) {
        return static_cast<const IOptimizableMaterial*>(now.get()) == material;
    });
}

bool CKWLDoc::LayoutsNameEarlierLoad() const
{
    const auto& targets = m_bom->GetTargetsMgr()->GetTargetList();
    if (std::any_of(targets.begin(), targets.end(), [this](const auto& base) {
            const auto target = std::dynamic_pointer_cast<OptimizationTarget>(base);
            return target && IsOfEarlierLoad(target->GetMaterial().get());
        }))
        return true;
    StackList stacks;
    m_bom->GetAllDiagrams(stacks);
    return std::any_of(stacks.begin(), stacks.end(),
        [this](const StackPtr& stack) { return IsOfEarlierLoad(stack->GetStockSpec().material.get()); });
}

namespace {

// A material of a load that ended is found again by its identity first: one
// renamed in that load bears another name in the file read now. A part with
// copies placed by hand keeps to a material that cuts alike.
void FollowToLibraryOfNow(CMilledPart& part)
{
    const auto material = part.GetMaterial();
    const auto now = LibraryMaterialOfNow(material);
    if (now != material && (!part.HasHandPlacedCopies() || HaveSameCuttingData(*now, *material)))
        part.SetMaterial(now);
    else
        part.RelinkMaterialToLibrary();
}

} // namespace

const CMilledPart& CKWLDoc::OnCurrentLibrary(
    const CMilledPart& values, std::unique_ptr<CMilledPart>& copy) const
{
    if (!IsOfEarlierLoad(values.GetMaterial().get()))
        return values;
    // A redo's new values name the object a delete of the load that ended
    // took back at its undo: with the delete redone in this load, they go
    // onto the object it left, not join the library again by their name.
    copy.reset(values.Clone());
    RelinkIfOfEarlierLoad(*copy);
    return *copy;
}

void CKWLDoc::RelinkIfOfEarlierLoad(CMilledPart& part) const
{
    if (!IsOfEarlierLoad(part.GetMaterial().get()))
        return;
    if (const auto deleted = DeletedInThisLoad(part.GetMaterial())) {
        part.SetMaterial(deleted);
        return;
    }
    FollowToLibraryOfNow(part);
}

std::shared_ptr<CSheetGoodEx> CKWLDoc::DeletedInThisLoad(const std::shared_ptr<CSheetGoodEx>& material) const
{
    // The library of now holds nothing for the material when it was deleted
    // since it was read: the parts of the project keep the object the delete
    // left, which an undo of the delete puts back. A part back from an undo
    // joins them there, rather than bring the deleted material back into
    // the library under its old name. The object left bears the identity of
    // the library it was deleted from, which the material bore when it had
    // joined that library in a load before.
    if (!material->IsPinnableIDSet() || LibraryMaterialOfNow(material) != material)
        return {};
    for (const CMilledPart* other : m_parts) {
        const auto held = other->GetMaterial();
        if (held != material && held->IsPlaceholder() && held->IsPinnableIDSet()
            && BoreIdentity(*material, held->GetID()) && !IsOfEarlierLoad(held.get()))
            return held;
    }
    return {};
}

// -------------------------------------------------------------- settings

void CKWLDoc::SetProjectSettings(const ProjectSettings& settings)
{
    m_settings = settings;
    SetModifiedFlag(true);
}

void CKWLDoc::SetOptimizationSettings(const OptimizationSettings& settings)
{
    m_settings.SetOptimizationSettings(settings);
    SetModifiedFlag(true);
}

QString CKWLDoc::GetProjectNotes() const
{
    return m_settings.GetNotes();
}

// --------------------------------------------------------------- results

bool CKWLDoc::IsFullyOptimized() const
{
    return m_bom->IsFullyOptimized();
}

bool CKWLDoc::HasUnplacedCopies() const
{
    return std::any_of(
        m_parts.begin(), m_parts.end(), [](const CMilledPart* part) { return part->HasUnplacedCopies(); });
}

std::shared_ptr<SheetGoodsBOM> CKWLDoc::GetSheetGoodsBOM() const
{
    return m_bom->GetSheetGoodsBOM();
}

const PinnedUsage& CKWLDoc::GetPinnedUsage() const
{
    return m_bom->GetPinnedUsage();
}

bool CKWLDoc::IsMaterialPinned(const IOptimizableMaterial* material) const
{
    return m_bom->GetPinnedUsage().IsMaterialPinned(material);
}

bool CKWLDoc::QueryMaterialBOMs(bool firstCopyOnly) const
{
    return m_bom->QueryMaterialBOMs(firstCopyOnly);
}

void CKWLDoc::UpdateMaterialBOMs(bool apply, bool value)
{
    m_bom->UpdateMaterialBOMs(apply, value);
    SetModifiedFlag(true);
}

// ------------------------------------------------------------ parts list

const std::vector<CMilledPart*>& CKWLDoc::GetSkippedParts()
{
    RebuildSkippedParts();
    return m_skipped;
}

void CKWLDoc::RebuildSkippedParts()
{
    m_skipped.clear();
    for (CMilledPart* part : m_parts)
        if (part->HasUnplacedCopies())
            m_skipped.push_back(part);
}

void CKWLDoc::RemovePart(CMilledPart* part)
{
    const auto it = std::find(m_parts.begin(), m_parts.end(), part);
    if (it == m_parts.end())
        return;
    m_parts.erase(it);
    m_skipped.erase(std::remove(m_skipped.begin(), m_skipped.end(), part), m_skipped.end());
    const int removed = part->GetID().GetNumber();
    for (CMilledPart* other : m_parts)
        if (other->GetID().GetNumber() > removed)
            other->GetIDForEdit().SetNumber(other->GetID().GetNumber() - 1);
    m_bom->RemovePart(part);
    SetModifiedFlag(true);
}

void CKWLDoc::InsertPart(CMilledPart* part, int index)
{
    InsertParts({ { part, index } });
}

void CKWLDoc::AppendPart(CMilledPart* part)
{
    if (!part)
        return;
    // After every number in use: count + 1 while the numbers are 1..count,
    // but a list with a gap (a part pasted or loaded with a higher number)
    // would otherwise get a number twice, and a saved layout finds its parts
    // again by number.
    int number = static_cast<int>(m_parts.size());
    for (const CMilledPart* other : m_parts)
        number = std::max(number, other->GetID().GetNumber());
    part->GetIDForEdit().SetNumber(number + 1);
    RelinkIfOfEarlierLoad(*part);
    m_parts.push_back(part);
    m_bom->AddPart(part);
    SetModifiedFlag(true);
}

void CKWLDoc::InsertParts(std::vector<std::pair<CMilledPart*, int>> parts)
{
    std::erase_if(parts, [](const auto& entry) { return entry.first == nullptr; });
    if (parts.empty())
        return;
    // Numbers make room first, in the given order; then each part goes to
    // its own position, lowest position first.
    for (const auto& [part, index] : parts) {
        const int number = part->GetID().GetNumber();
        for (CMilledPart* other : m_parts)
            if (other->GetID().GetNumber() >= number)
                other->GetIDForEdit().SetNumber(other->GetID().GetNumber() + 1);
    }
    std::stable_sort(
        parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [part, index] : parts) {
        const auto position = static_cast<std::ptrdiff_t>(
            std::clamp<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), 0, m_parts.size()));
        m_parts.insert(m_parts.begin() + position, part);
    }
    for (const auto& [part, index] : parts) {
        // A part deleted before the library was read anew comes back on
        // the material the library holds now.
        RelinkIfOfEarlierLoad(*part);
        m_bom->AddPart(part);
    }
    SetModifiedFlag(true);
}

void CKWLDoc::UpdatePart(CMilledPart* part, const CMilledPart& given)
{
    if (!part)
        return;
    // An undo's old values may name a material of an earlier load. A
    // deleted material the part holds and the values name alike stays: the
    // undo of its delete puts that very object back, which the part's
    // sheets stand on, and a relink by name would leave the part on another.
    std::unique_ptr<CMilledPart> copy;
    const bool keepsDeletedMaterial
        = given.GetMaterial() == part->GetMaterial() && part->GetMaterial()->IsPlaceholder();
    const CMilledPart& values = keepsDeletedMaterial ? given : OnCurrentLibrary(given, copy);
    // The values' placed counts are those of the moment they were copied
    // (an undo's old values, a grid row's clone): the layouts have moved on
    // since, so the part keeps its own. The copies dragged off are the
    // user's, which an edit of the copies lowers with them: they come
    // with the values.
    const auto assignValues = [part, &values] {
        CMilledPart::Placement placement = part->GetPlacement();
        part->Assign(values);
        placement.draggedOff = values.GetDraggedOffCopies();
        part->SetPlacement(placement);
    };
    if (part->OptimizationDataChanged(values)) {
        m_bom->RemovePart(part);
        assignValues();
        m_bom->AddPart(part);
    } else {
        assignValues();
    }
    SetModifiedFlag(true);
}

void CKWLDoc::RenumberParts(const std::vector<std::pair<CMilledPart*, int>>& numbers, bool explicitNumbers)
{
    if (explicitNumbers) {
        for (const auto& [part, number] : numbers)
            if (part)
                part->GetIDForEdit().SetNumber(number);
    } else {
        RenumberFromPositions();
    }
    SetModifiedFlag(true);
}

void CKWLDoc::ReorderParts(const std::vector<CMilledPart*>& order)
{
    std::vector<CMilledPart*> mine = m_parts;
    std::vector<CMilledPart*> theirs = order;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    if (mine != theirs || order == m_parts)
        return;
    m_parts = order;
    // The order is what a save writes.
    SetModifiedFlag(true);
}

void CKWLDoc::RenumberFromPositions()
{
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        m_parts[i]->GetIDForEdit().SetNumber(static_cast<int>(i) + 1);
}

void CKWLDoc::SetDraggedOffCopies(CMilledPart* part, std::uint32_t count)
{
    if (!part)
        return;
    part->SetDraggedOffCopies(count);
    m_bom->InvalidatePartTarget(part);
    SetModifiedFlag(true);
}

void CKWLDoc::TakeParts(std::vector<CMilledPart*> parts)
{
    DeleteParts();
    m_parts = std::move(parts);
}

void CKWLDoc::DeleteParts()
{
    m_skipped.clear();
    for (CMilledPart* part : m_parts)
        delete part;
    m_parts.clear();
}

// ------------------------------------------------------------------ lock

void CKWLDoc::UnlockProject()
{
    UnlockProject({});
}

void CKWLDoc::UnlockProject(const PartMaterials& unlocked)
{
    if (m_locked == 0)
        return;
    ReleaseLock(DeletedMaterials::StayWithTheirParts, unlocked);
    SetModifiedFlag(true);
}

PartMaterials CKWLDoc::TakePartMaterials() const
{
    PartMaterials materials;
    for (CMilledPart* part : m_parts)
        materials.emplace_back(part, part->GetMaterial());
    return materials;
}

void CKWLDoc::ReleaseLock(DeletedMaterials deleted, const PartMaterials& unlocked)
{
    // A material taken before the lock in a load of the library that has
    // ended holds what that load last gave it, not what undos gave the
    // library's material since. A part cut by hand follows its locked copy
    // instead, as its sheets do, and so stands on the material they stand on.
    const auto knownMaterial = [&unlocked, this](const CMilledPart* part) {
        const auto known = std::find_if(
            unlocked.begin(), unlocked.end(), [part](const auto& entry) { return entry.first == part; });
        if (known != unlocked.end() && part->HasHandPlacedCopies() && IsOfEarlierLoad(known->second.get()))
            return unlocked.end();
        return known;
    };
    const auto relinked = [&](const CMilledPart* part) {
        const auto material = part->GetMaterial();
        return knownMaterial(part) == unlocked.end()
            && (deleted == DeletedMaterials::LeaveTheirParts || !material || !material->IsPlaceholder());
    };
    // Parts that shared one locked material come back on one library
    // material. A part on a pinned sheet finds it by identity, as the sheet's
    // stock does; the others on the same material follow it rather than find
    // one by name, which a copy renamed or edited while locked would lead
    // elsewhere: they would be cut from another material than their sheet.
    // So does a part of a material pinned sheets stand on when none of its
    // copies lie there (every copy dragged off them): found by name it would
    // leave those sheets in a target of no part, and a later read that
    // brings both onto one material would give that material two targets.
    std::vector<std::pair<std::shared_ptr<CSheetGoodEx>, std::shared_ptr<CSheetGoodEx>>> byIdentity;
    std::unordered_set<const CMilledPart*> withTheirSheets;
    for (CMilledPart* part : m_parts) {
        const auto locked = part->GetMaterial();
        if (!relinked(part) || (!part->HasHandPlacedCopies() && !IsMaterialPinned(locked.get())))
            continue;
        part->SetMaterial(ResolvePartMaterial(locked));
        byIdentity.emplace_back(locked, part->GetMaterial());
        withTheirSheets.insert(part);
    }
    for (CMilledPart* part : m_parts) {
        part->SetLocked(false);
        if (const auto known = knownMaterial(part); known != unlocked.end()) {
            part->SetMaterial(known->second);
            // Taken before the lock, perhaps in an earlier load of the library.
            RelinkIfOfEarlierLoad(*part);
        } else if (relinked(part) && !withTheirSheets.contains(part)) {
            const auto found = std::find_if(byIdentity.begin(), byIdentity.end(),
                [&](const auto& entry) { return entry.first == part->GetMaterial(); });
            if (found != byIdentity.end())
                part->SetMaterial(found->second);
            else
                part->RelinkMaterialToLibrary();
        }
        part->ClearHandPlacedCopies();
    }
    m_locked = 0;
    m_bom->RebuildFromParts(m_parts);
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->ClearLockedProjectFlag();
    m_pending.AddChangeFlags(kPartsAndResultsChanged);
}

// ----------------------------------------------------------------- reset

void CKWLDoc::ResetProject()
{
    m_locked = 0;
    DeleteParts();
    m_bom->ResetResults(false);
    m_settings.ResetToDefaults();
    if (MaterialsBase* library = GetMaterialsLibrary(); library && library->IsLockedProjectFlagSet())
        library->ClearLockedProjectFlag();
    if (m_initialized && m_shell)
        m_shell->RebuildPartsGrid();
    SetModifiedFlag(false);
    m_pending.Clear();
    m_pending.ResetToDefault();
    FlushPendingUpdate();
}
