#include "model/MaterialCommands.h"

#include "model/MaterialRowCommands.h"

#include "foundation/UpdateMasks.h"
#include "foundation/UserPrefsBase.h"
#include "model/MaterialFactory.h"
#include "model/ModelTexts.h"
#include "model/ModelUiHook.h"
#include "model/OptimizableSizeCostUpdateInfo.h"
#include "model/OptimizationTargetHooks.h"
#include "model/SizeCostCompare.h"
#include "model/SizeCostFactory.h"
#include "model/VendorCommands.h"

#include <algorithm>

template <class Material>
bool MaterialUpdateInfo<Material>::AffectsTarget(std::shared_ptr<OptimizationTarget> target) const
{
    if (!target || !m_material)
        return false;
    const auto criteria = GetTargetCriteria(*target);
    return criteria
        && GetCriteriaMaterial(*criteria) == static_cast<const IOptimizableMaterial*>(m_material.get());
}

template <class Material>
bool MaterialUpdateInfo<Material>::AffectsMaterial(std::shared_ptr<IOptimizableMaterial> material) const
{
    return material && material.get() == static_cast<const IOptimizableMaterial*>(m_material.get())
        && m_flags[5];
}

template class MaterialUpdateInfo<CSheetGoodEx>;

namespace {
SheetGoodList* LibraryList()
{
    MaterialsBase* library = GetMaterialsLibrary();
    return library ? &library->GetMaterials() : nullptr;
}

void RebuildNames()
{
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->RebuildMaterialNameList();
}

const CSheetGoodEx* FindOtherByName(const SheetGoodList& list, const CSheetGoodEx* self, const QString& name)
{
    for (const auto& material : list)
        if (material.get() != self && material->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return material.get();
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- taken material

TakenMaterial::TakenMaterial(std::shared_ptr<CSheetGoodEx> material)
    : m_material(std::move(material))
{
    m_ofLibrary = HeldByLibrary(m_material);
    m_material->EnsureAssigned();
    m_identity = m_material->GetID();
}

void TakenMaterial::TakeIdentity()
{
    m_ofLibrary = true;
    m_material->EnsureAssigned();
    m_identity = m_material->GetID();
}

bool TakenMaterial::FollowLibraryReload(TwinByName byName)
{
    // The file read may have been stored before the identity was given (a
    // library not changed since holds the material without it): its twin
    // by name, cutting alike, is the material, unless the command's undo
    // looks for one that left the library (byName).
    auto now = LibrarySameAs({ { m_identity }, m_material->GetStoredName(), m_material.get(), m_ofLibrary },
        { .byName = byName == TwinByName::Stands ? SamenessRule::Twin::Any : SamenessRule::Twin::None });
    // A twin by name takes the identity the command's first run gave it,
    // over any it bears (a pinned sheet moved onto it at the reload gives it
    // one): the states recorded around the command name the material by it,
    // and may find it no more by name once the command renamed it or changed
    // how it cuts.
    if (now && !now->GetID().IsEqual(m_identity))
        now->SetID(m_identity);
    if (!now || now == m_material)
        return false;
    m_earlierObjects.push_back(m_material);
    m_material = std::move(now);
    return true;
}

void TakenMaterial::Give(const std::function<bool(const CSheetGoodEx&)>& bearsFrom,
    const std::function<void(CSheetGoodEx&)>& change) const
{
    change(*m_material);
    // One the library of now holds has what its file gave it, and the
    // commands that follow it act on it.
    for (const auto& earlier : m_earlierObjects) {
        const auto material = earlier.lock();
        if (material && material != m_material && !HeldByLibrary(material) && bearsFrom(*material))
            change(*material);
    }
}

// ---------------------------------------------------------------- new material

CMaterialNew<CSheetGoodEx, CSheetGoodEx>::CMaterialNew(std::shared_ptr<CSheetGoodEx> material)
    : MaterialCmd(material->GetChangeMask(), 0, std::make_shared<SheetGoodUpdateInfo>(0, material))
    , m_material(std::move(material))
{ }

QString CMaterialNew<CSheetGoodEx, CSheetGoodEx>::GetName() const
{
    return UiText(kStrNewMaterial);
}

void CMaterialNew<CSheetGoodEx, CSheetGoodEx>::Append()
{
    ListInLibraryOnce(m_material.Get());
    if (GetUpdateHint().GetChangeFlags() & UpdateMask::Change0040) {
        auto rows = GetUpdateHint().GetSheetGoodRowsForEdit();
        rows->SetRows({ m_material.Get() });
    }
}

void CMaterialNew<CSheetGoodEx, CSheetGoodEx>::Execute()
{
    MaterialCmd::Execute();
    // A material joining the library bears no identity of another's. It
    // and its rows get their own: the library stores the rows with them, and
    // a sheet on one of two rows alike finds its own row again when the file
    // is read anew, not the first row of the same values.
    m_material->ResetPinnableIDs();
    m_material.TakeIdentity();
    for (const auto& row : m_material->GetSizeCosts())
        row->EnsureAssigned();
    Append();
}

void CMaterialNew<CSheetGoodEx, CSheetGoodEx>::Undo()
{
    // After the library was read anew, it holds the material as stored.
    if (m_material.FollowLibraryReload())
        SetUpdateInfo(std::make_shared<SheetGoodUpdateInfo>(0, m_material.Get()));
    MaterialCmd::Undo();
    // Parts that still refer to the material show the default name meanwhile.
    m_material->SetPlaceholder(true);
    if (SheetGoodList* list = LibraryList()) {
        std::erase(*list, m_material.Get());
        RebuildNames();
    }
}

void CMaterialNew<CSheetGoodEx, CSheetGoodEx>::Redo()
{
    MaterialCmd::Redo();
    m_material->SetPlaceholder(false);
    Append();
}

// ---------------------------------------------------------------- new row

CMaterialSCNew<CSheetGoodEx, ISGSC>::CMaterialSCNew(
    std::shared_ptr<CSheetGoodEx> material, std::shared_ptr<ISGSC> row)
    : MaterialCmd(72, 1, std::make_shared<OptimizableSizeCostUpdateInfo>(material, row, 1))
    , m_material(std::move(material))
    , m_row(std::move(row))
    , m_taken(TakeRowIdentities(m_material, { m_row }))
{ }

QString CMaterialSCNew<CSheetGoodEx, ISGSC>::GetName() const
{
    return UiText(kStrNewSizeCost);
}

void CMaterialSCNew<CSheetGoodEx, ISGSC>::Append()
{
    TakeLibraryVendorOfNow(*m_row);
    m_material->GetSizeCosts().push_back(m_row);
    auto rows = GetUpdateHint().GetSizeCostRowsForEdit();
    rows->SetRowsGiven(true);
    rows->SetRows({ m_row });
}

void CMaterialSCNew<CSheetGoodEx, ISGSC>::Execute()
{
    MaterialCmd::Execute();
    Append();
}

void CMaterialSCNew<CSheetGoodEx, ISGSC>::FollowLibraryReload()
{
    std::vector<std::shared_ptr<ISGSC>> rows { m_row };
    if (!FollowRowsToLibraryOfNow(m_material, rows, m_taken))
        return;
    m_row = rows.front();
    SetUpdateInfo(std::make_shared<OptimizableSizeCostUpdateInfo>(m_material, m_row, 1));
}

void CMaterialSCNew<CSheetGoodEx, ISGSC>::Undo()
{
    FollowLibraryReload();
    MaterialCmd::Undo();
    DetachSizeCostRow(*m_material, m_row);
}

void CMaterialSCNew<CSheetGoodEx, ISGSC>::Redo()
{
    FollowLibraryReload();
    MaterialCmd::Redo();
    AttachSizeCostRow(*m_material, m_row);
    auto rows = GetUpdateHint().GetSizeCostRowsForEdit();
    rows->SetRowsGiven(true);
    rows->SetRows({ m_row });
}

// ---------------------------------------------------------------- edit

namespace {
std::shared_ptr<SheetGoodUpdateInfo> EditInfo(const std::shared_ptr<CSheetGoodEx>& material,
    const CSheetGoodEx& oldValues, const CSheetGoodEx& newValues, bool updateInBOM)
{
    const bool flags[6]
        = { CuttingDataDiffers(oldValues, newValues), false, false, false, false, updateInBOM };
    return std::make_shared<SheetGoodUpdateInfo>(material, flags);
}
} // namespace

CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::CMaterialEdit(std::shared_ptr<CSheetGoodEx> material,
    std::shared_ptr<CSheetGoodEx> newValues, std::uint64_t changeMask, std::uint64_t detailMask,
    bool updateInBOM)
    : MaterialCmd(changeMask, detailMask, EditInfo(material, *material, *newValues, updateInBOM))
    , m_material(std::move(material))
    , m_newValues(std::move(newValues))
    , m_oldValues(m_material->CloneSheetGood())
    , m_updateInBOM(updateInBOM)
{ }

void CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::FollowLibraryReload()
{
    if (m_material.FollowLibraryReload())
        SetUpdateInfo(EditInfo(m_material.Get(), *m_oldValues, *m_newValues, m_updateInBOM));
}

void CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::GiveValues(const CSheetGoodEx& from, const CSheetGoodEx& to)
{
    m_material->AssignMaterial(to);
    // An earlier object takes each part of the edit it still bears as the
    // edit left it: the name the user gave it there, the cutting.
    if (from.GetName() != to.GetName())
        m_material.Give([&from](const CSheetGoodEx& earlier) { return earlier.GetName() == from.GetName(); },
            [&to](CSheetGoodEx& earlier) { earlier.SetName(to.GetName()); });
    if (CuttingDataDiffers(from, to))
        m_material.Give([&from](const CSheetGoodEx& earlier) { return !CuttingDataDiffers(earlier, from); },
            [&to](CSheetGoodEx& earlier) {
                earlier.GetSawSetupForEdit().AssignFrom(to.GetSawSetup());
                earlier.GetGrainInfoForEdit().AssignFrom(to.GetGrainInfo());
            });
}

QString CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::GetName() const
{
    return UiText(kStrEditMaterial);
}

void CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::Execute()
{
    MaterialCmd::Execute();
    m_material->AssignMaterial(*m_newValues);
    RebuildNames();
}

void CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::Undo()
{
    FollowLibraryReload();
    MaterialCmd::Undo();
    GiveValues(*m_newValues, *m_oldValues);
    RebuildNames();
}

void CMaterialEdit<CSheetGoodEx, CSheetGoodEx>::Redo()
{
    FollowLibraryReload();
    MaterialCmd::Redo();
    GiveValues(*m_oldValues, *m_newValues);
    RebuildNames();
}

// ---------------------------------------------------------------- grain edit

namespace {
std::shared_ptr<SheetGoodUpdateInfo> GrainInfoUpdate(
    const std::shared_ptr<CSheetGoodEx>& material, const GrainInfo& oldFlags, const GrainInfo& newFlags)
{
    const bool flags[6] = { GrainCuttingDiffers(oldFlags, newFlags), false, false, false, false, false };
    return std::make_shared<SheetGoodUpdateInfo>(material, flags);
}
} // namespace

MaterialDataEdit<CSheetGoodEx, GrainInfo>::MaterialDataEdit(
    std::shared_ptr<CSheetGoodEx> material, const GrainInfo& newFlags)
    : MaterialCmd(GrainChangeMask(material->GetGrainInfo(), newFlags),
        static_cast<std::uint64_t>(GrainChangeCode(material->GetGrainInfo(), newFlags)),
        GrainInfoUpdate(material, material->GetGrainInfo(), newFlags))
    , m_material(std::move(material))
    , m_newFlags(newFlags)
    , m_oldFlags(m_material->GetGrainInfo())
{ }

void MaterialDataEdit<CSheetGoodEx, GrainInfo>::FollowLibraryReload()
{
    if (m_material.FollowLibraryReload())
        SetUpdateInfo(GrainInfoUpdate(m_material.Get(), m_oldFlags, m_newFlags));
}

QString MaterialDataEdit<CSheetGoodEx, GrainInfo>::GetName() const
{
    return UiText(kStrEditGrain);
}

void MaterialDataEdit<CSheetGoodEx, GrainInfo>::Execute()
{
    MaterialCmd::Execute();
    m_material->GetGrainInfoForEdit().AssignFrom(m_newFlags);
}

void MaterialDataEdit<CSheetGoodEx, GrainInfo>::Undo()
{
    FollowLibraryReload();
    MaterialCmd::Undo();
    GiveFlags(m_newFlags, m_oldFlags);
}

void MaterialDataEdit<CSheetGoodEx, GrainInfo>::Redo()
{
    FollowLibraryReload();
    MaterialCmd::Redo();
    GiveFlags(m_oldFlags, m_newFlags);
}

void MaterialDataEdit<CSheetGoodEx, GrainInfo>::GiveFlags(const GrainInfo& from, const GrainInfo& to)
{
    m_material.Give([&from](const CSheetGoodEx& earlier) { return earlier.GetGrainInfo() == from; },
        [&to](CSheetGoodEx& earlier) { earlier.GetGrainInfoForEdit().AssignFrom(to); });
}

// ---------------------------------------------------------------- names

QString MakeUniqueName(const SheetGoodList& list, const CSheetGoodEx* material, const QString& wanted)
{
    QString result = wanted;
    for (int n = 1; FindOtherByName(list, material, result); ++n)
        result = wanted + QStringLiteral(" (%1)").arg(n);
    return result;
}

std::shared_ptr<CSheetGoodEx> AddNewMaterial()
{
    auto material = std::make_shared<CSheetGoodEx>(UiText(kStrNewMaterialName));
    if (const SheetGoodList* list = LibraryList())
        material->SetName(MakeUniqueName(*list, material.get(), material->GetStoredName()));
    RunMaterialCommand(std::make_shared<SheetGoodNewCmd>(material));
    return material;
}

std::shared_ptr<CSheetGoodEx> AddNewMaterialWithRow()
{
    auto material = AddNewMaterial();
    auto row = MakeSheetGoodSizeCost();
    const UserPrefsBase* prefs = GetUserPrefs();
    const bool metric = prefs && prefs->IsMetricDimensions();
    SheetDimensions sheet = row->GetSheetDimensions();
    sheet.SetWidth(metric ? CDimension::FromInches(1200 / 25.4) : CDimension::FromInches(48));
    sheet.SetLength(metric ? CDimension::FromInches(2400 / 25.4) : CDimension::FromInches(96));
    row->SetSheetDimensions(sheet);
    RunMaterialCommand(std::make_shared<SheetGoodRowNewCmd>(material, row));
    return material;
}

std::shared_ptr<CommandBase> MakeRenameCommand(
    const std::shared_ptr<CSheetGoodEx>& material, const SheetGoodList& list, const QString& newName)
{
    if (FindOtherByName(list, material.get(), newName)) {
        ShowModelMessage(newName + QLatin1Char(' ') + UiText(kStrMaterialNameTaken));
        return {};
    }
    auto newValues = material->CloneSheetGood();
    newValues->SetName(newName);
    return std::make_shared<SheetGoodEditCmd>(material, newValues, SheetGoodChangeMask(*material, *newValues),
        static_cast<std::uint64_t>(SheetGoodChangeCode(*material, *newValues)), false);
}

// ---------------------------------------------------------------- matching

namespace {
void JoinLibrary(const std::shared_ptr<CSheetGoodEx>& material, const QString& nameBefore)
{
    if (auto command = material->CreateNewCommand())
        RunUnrecordedMaterialCommand(command);
    material->EnsureAssigned();
    material->NoteJoined(nameBefore);
}
} // namespace

namespace {
// The library's copy of material that joined it before (the folder was
// changed to it, back, and to it again) and was stored with it, as the file
// read holds it, cutting alike: found by the identity it was made from, not
// by its name, as a material the user added may bear a name made unique alike.
std::shared_ptr<CSheetGoodEx> FindJoinedBefore(const CSheetGoodEx& material)
{
    MaterialsBase* library = GetMaterialsLibrary();
    if (!library || !material.IsPinnableIDSet())
        return {};
    for (const auto& candidate : library->GetMaterials())
        if (!candidate->HasJoinedALibrary() && library->IsJoinedCopyOf(candidate->GetID(), material.GetID())
            && HaveSameCuttingData(*candidate, material))
            return candidate;
    return {};
}

// material joins the library again as it did before: in the place, with the
// name and the identity of the copy stored then, so that the library holds
// it once and the load's end gives it back its own name and identity. It
// takes the copy's rows as the file holds them: a row deleted or priced in
// this library since it joined first stays as the user left it there.
void JoinInPlaceOf(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<CSheetGoodEx>& stored)
{
    SheetGoodList* list = LibraryList();
    std::replace(list->begin(), list->end(), stored, material);
    material->SetName(stored->GetStoredName());
    material->SetID(stored->GetID());
    material->GetSizeCosts() = stored->GetSizeCosts();
    RebuildNames();
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->SetModified(true);
}
} // namespace

std::shared_ptr<CSheetGoodEx> ResolvePartMaterial(const std::shared_ptr<CSheetGoodEx>& material)
{
    if (!material)
        return material;
    // The copy the library stored when the changed material joined it, of
    // an identity it bore later, is the material; one of its identities that
    // cuts otherwise may be the library's reading of what it was before the
    // user changed it. A material of its name that joined the library is
    // another material the project cut by hand.
    if (auto twin = LibrarySameAs(MarksOf(*material),
            { .byIdentity = SamenessRule::Cutting::Same, .byName = SamenessRule::Twin::NotJoined }))
        return twin;
    material->MarkJoinedALibrary();
    const QString nameBefore = material->GetStoredName();
    if (auto stored = FindJoinedBefore(*material)) {
        JoinInPlaceOf(material, stored);
        material->NoteJoined(nameBefore);
        return material;
    }
    material->SetName(material->MakeUniqueName(material->GetName()));
    const UniqueStamp origin = material->GetID();
    JoinLibrary(material, nameBefore);
    if (MaterialsBase* library = GetMaterialsLibrary())
        library->NoteJoinedCopy(material->GetID(), origin);
    return material;
}

std::shared_ptr<CSheetGoodEx> ResolveMaterialByName(const std::shared_ptr<CSheetGoodEx>& material)
{
    if (!material || material->IsDefaultMaterial())
        return material;
    const QString name = material->GetName().trimmed();
    if (name.isEmpty() || name == QStringLiteral("Not Specified"))
        return GetDefaultMaterial();
    if (auto copy = LibrarySameAs({ {}, material->GetStoredName(), material.get(), true },
            { .byName = SamenessRule::Twin::Any, .twinCutting = SamenessRule::Cutting::Any }))
        return copy;
    JoinLibrary(material, material->GetStoredName());
    return material;
}

std::shared_ptr<IOptimizableSize> FindLibrarySizeCost(
    const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row)
{
    if (auto same = material->FindSizeCostByPinnableID(row->GetID()); same && SameSize(*same, *row))
        return same;
    return material->FindMatchingSizeCost(*row);
}

namespace {
// The row of a material read anew that stands where row stood among the rows
// of its size in the material of the load before. A row gets its identity
// when it is first pinned, in the load of that day: the file read now may
// hold the row without it, or with one given in another load, and its place
// tells it.
std::shared_ptr<ISGSC> RowInTheSamePlace(
    const CSheetGoodEx& now, const CSheetGoodEx& before, const ISGSC& row)
{
    const auto& earlier = before.GetSizeCosts();
    const auto at = std::find_if(
        earlier.begin(), earlier.end(), [&row](const auto& other) { return other.get() == &row; });
    if (at == earlier.end())
        return {};
    auto rank
        = std::count_if(earlier.begin(), at, [&row](const auto& other) { return SameSize(*other, row); });
    for (const auto& candidate : now.GetSizeCosts())
        if (SameSize(*candidate, row) && rank-- == 0)
            return candidate;
    return {};
}
} // namespace

std::shared_ptr<ISGSC> LibraryRowOfNow(
    const CSheetGoodEx& now, const CSheetGoodEx& before, const ISGSC& row, const UniqueStamp& taken)
{
    if (auto same = taken.IsSet() ? now.FindSizeCostByPinnableID(taken) : nullptr)
        return same;
    if (auto same = now.FindSizeCostByPinnableID(row.GetID()))
        return same;
    // Without an identity the file read holds, the row in the same place
    // among the rows of its size, when it holds the same values.
    if (auto placed = RowInTheSamePlace(now, before, row); placed && placed->Matches(row))
        return placed;
    return nullptr;
}

std::shared_ptr<ISGSC> SheetRowOfNow(const CSheetGoodEx& now, const CSheetGoodEx& before, const ISGSC& row)
{
    // A row of another size bearing the identity is the one a pinned sheet
    // of a later load brought along (its own row, of the size edited then),
    // not this row, which its edit's undo gave back its size.
    if (auto same = now.FindSizeCostByPinnableID(row.GetID()); same && SameSize(*same, row))
        return same;
    const auto& rowsBefore = before.GetSizeCosts();
    const auto& rowsNow = now.GetSizeCosts();
    const auto identityOfBefore = [&rowsBefore](const std::shared_ptr<ISGSC>& candidate) {
        return candidate->GetID().IsSet()
            && std::any_of(rowsBefore.begin(), rowsBefore.end(),
                [&](const auto& other) { return other->GetID().IsEqual(candidate->GetID()); });
    };
    // A deleted row that an undo put back stands at the end of its material,
    // not where the file read holds it: the one row of now of the same
    // values is the row.
    std::shared_ptr<ISGSC> alike;
    int alikeCount = 0;
    for (const auto& candidate : rowsNow)
        if (!identityOfBefore(candidate) && candidate->Matches(row)) {
            alike = candidate;
            ++alikeCount;
        }
    if (alikeCount == 1)
        return alike;
    // A row without an identity was not edited since (an edit gives it
    // one), but a row before it in the list may have changed its size: while
    // the rows are as many, a row stands where it stood.
    if (rowsBefore.size() == rowsNow.size()) {
        const auto at = std::find_if(
            rowsBefore.begin(), rowsBefore.end(), [&row](const auto& other) { return other.get() == &row; });
        if (at == rowsBefore.end())
            return nullptr;
        const auto& placed = rowsNow[static_cast<std::size_t>(at - rowsBefore.begin())];
        return SameSize(*placed, row) ? placed : nullptr;
    }
    // Else the row in the same place among the rows of its size, leaving out
    // on both sides the rows found by identity: such a row of before may
    // bear another size than its row of now (an edit undone since acted on
    // the row of now), and stands for that row, not among the others.
    const auto foundByIdentity = [&now](const std::shared_ptr<ISGSC>& other) {
        return other->GetID().IsSet() && now.FindSizeCostByPinnableID(other->GetID()) != nullptr;
    };
    std::ptrdiff_t rank = 0;
    bool seen = false;
    for (const auto& other : rowsBefore) {
        if (other.get() == &row) {
            seen = true;
            break;
        }
        if (SameSize(*other, row) && !foundByIdentity(other))
            ++rank;
    }
    if (!seen)
        return nullptr;
    for (const auto& candidate : rowsNow)
        if (SameSize(*candidate, row) && !identityOfBefore(candidate) && rank-- == 0)
            return candidate;
    return nullptr;
}

TakenRowIdentities TakeRowIdentities(
    const std::shared_ptr<CSheetGoodEx>& material, const std::vector<std::shared_ptr<ISGSC>>& rows)
{
    TakenRowIdentities taken { HeldByLibrary(material), {}, {} };
    material->EnsureAssigned();
    taken.material = material->GetID();
    for (const auto& row : rows) {
        if (row)
            row->EnsureAssigned();
        taken.rows.push_back(row ? row->GetID() : UniqueStamp());
    }
    return taken;
}

void ListInLibraryOnce(const std::shared_ptr<CSheetGoodEx>& material)
{
    SheetGoodList* list = LibraryList();
    if (!list)
        return;
    if (std::find(list->begin(), list->end(), material) == list->end())
        list->push_back(material);
    for (const auto& row : material->GetSizeCosts())
        TakeLibraryVendorOfNow(*row);
    RebuildNames();
}

bool FollowRowsToLibraryOfNow(std::shared_ptr<CSheetGoodEx>& material,
    std::vector<std::shared_ptr<ISGSC>>& rows, const TakenRowIdentities& taken)
{
    // The material is the library's of the identity it bore when the command
    // took it: a join later on may have given the object another, which a
    // copy the library stored then bears, while the project cuts from the
    // material of the identity taken.
    MaterialMarks marks = MarksOf(*material);
    marks.identities.insert(marks.identities.begin(), taken.material);
    marks.ofLibrary = taken.ofLibrary;
    const auto now = HeldByLibrary(material) ? material : LibrarySameAs(marks, {});
    if (!now || now == material)
        return false;
    // A row still in the material the command took that the library of now
    // does not hold: the command keeps to what it took.
    std::vector<std::shared_ptr<ISGSC>> found = rows;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!found[i]->IsRemoved()) {
            found[i] = LibraryRowOfNow(
                *now, *material, *found[i], i < taken.rows.size() ? taken.rows[i] : UniqueStamp());
            if (!found[i])
                return false;
        }
    // A row of now found by its place bears the identity the command took
    // from now on: a sheet recorded on the row of before finds the row of now
    // by it, whatever values an undo left on the row of before.
    for (std::size_t i = 0; i < found.size() && i < taken.rows.size(); ++i)
        if (found[i] != rows[i] && !found[i]->GetID().IsSet())
            found[i]->SetID(taken.rows[i]);
    material = now;
    rows = std::move(found);
    return true;
}

std::shared_ptr<ISGSC> ResolveSizeCostRow(const std::shared_ptr<CSheetGoodEx>& material,
    const std::shared_ptr<ISGSC>& row, const std::shared_ptr<CSheetGoodEx>& before)
{
    if (auto found = FindLibrarySizeCost(material, row))
        return material->FindSizeCost(found.get());
    if (before && before != material) {
        if (auto placed = RowInTheSamePlace(*material, *before, *row))
            return placed;
        // The row stays where it is, in the other material: the library
        // of now gets one of its own, found again by the same identity.
        // When a row of another size there bears that identity already (the
        // row a locked copy was taken from before the copy was resized),
        // the own row gets an identity of its own: a second row of one
        // identity would never be found by it again. Its vendor is the
        // library's (JoinLibraryVendor): the other material's, a locked
        // copy's own, is listed nowhere and no vendor edit would reach it.
        // That row is the user's stock the copy was taken from: it keeps the
        // sheets in stock, and the own row holds none of them, or the stock
        // would be given out twice, once by each row.
        row->EnsureAssigned();
        auto own = row->Clone();
        const bool takenFromARowThere = material->FindSizeCostByPinnableID(row->GetID()) != nullptr;
        own->SetID(takenFromARowThere ? UniqueStamp() : row->GetID());
        if (takenFromARowThere && !own->IsUnlimited())
            own->SetInventory(0);
        own->EnsureAssigned();
        JoinLibraryVendor(*own);
        material->AddSizeCostUnrecorded(own);
        return own;
    }
    // The row of a material that joined the library itself: the join gave
    // its rows the library's vendors, and the locked project the material
    // goes back to at an undo shares the row.
    material->AddSizeCostUnrecorded(row);
    row->EnsureAssigned();
    return row;
}
