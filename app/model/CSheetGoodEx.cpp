/*
 * Models a sheet-good material: base material data plus a grain setting, a saw setup and a list of
 * size-and-cost rows (m_rows), which it clones, serializes and offers to optimization as stock
 * sizes. The material library is reached through GetMaterialsLibrary for name lookups, unique
 * names and sameness searches, and every lookup falls back when there is no library. Joining a
 * library is bracketed by calls in order: TakeLoadIdentities captures the material's and rows'
 * identities, NoteJoined records the name, and LeaveJoinedLoad restores both. The file also holds
 * a single shared default material and a one-time registration of the sheet-good services.
 */
#include "model/CSheetGoodEx.h"

#include "foundation/ArchiveWrapper.h"
#include "foundation/CUserPrefs.h"
#include "foundation/DimensionFormatPrefs.h"
#include "foundation/IdentityMapper.h"
#include "foundation/IdentityPreamble.h"
#include "foundation/SchemaVersion.h"
#include "foundation/UserPrefsBase.h"
#include "model/CMaterials.h"
#include "model/CPartID.h"
#include "model/LibraryFolderHook.h"
#include "model/MaterialCommands.h"
#include "model/MaterialFactory.h"
#include "model/MaterialSameness.h"
#include "model/MaterialsBase.h"
#include "model/ModelTexts.h"
#include "model/OptimizationTargetHooks.h"
#include "model/SizeCostFactory.h"
#include "model/ThicknessBasedOptTarget.h"

#include <platform/ArchiveError.h>
#include <platform/BinaryArchive.h>

#include <algorithm>

namespace {

// Returns the library's material list, or null when no library exists; callers then fall back
// rather than dereference.
SheetGoodList* LibraryList()
{
    MaterialsBase* library = GetMaterialsLibrary();
    return library ? &library->GetMaterials() : nullptr;
}
} // namespace

CSheetGoodEx::CSheetGoodEx() = default;

CSheetGoodEx::CSheetGoodEx(const QString& name)
    : CMilledMaterial(name)
{ }

// The bases are default-constructed and the data copied through AssignMaterial, the same path
// CloneSheetGood takes; the enable_shared_from_this base is fresh, so the copy does not share the
// source's ownership.
CSheetGoodEx::CSheetGoodEx(const CSheetGoodEx& other)
    : CMilledMaterial()
    , IOptimizableMaterial()
    , std::enable_shared_from_this<CSheetGoodEx>()
{
    AssignMaterial(other);
}

CSheetGoodEx::~CSheetGoodEx() = default;

std::shared_ptr<CSheetGoodEx> CSheetGoodEx::CloneSheetGood() const
{
    // Built with make_shared so shared_from_this works on the copy, which the command and BOM
    // factories below need.
    auto copy = std::make_shared<CSheetGoodEx>();
    copy->AssignMaterial(*this);
    return copy;
}

std::shared_ptr<CSheetGoodEx> CSheetGoodEx::CloneSheetGoodWithSizeCosts() const
{
    // Each row is cloned through CloneWithVendorCopy, so the copy's rows are separate objects from
    // the source's, in the same order.
    auto copy = CloneSheetGood();
    copy->m_rows.reserve(m_rows.size());
    for (const auto& row : m_rows)
        copy->m_rows.push_back(row->CloneWithVendorCopy());
    return copy;
}

std::shared_ptr<CMaterialEx> CSheetGoodEx::CloneWithSizeCosts() const
{
    return CloneSheetGoodWithSizeCosts();
}

void CSheetGoodEx::AssignMaterial(const CSheetGoodEx& other)
{
    if (&other == this)
        return;
    CMaterialEx::Assign(other);
    GetSawSetupForEdit().AssignFrom(other.GetSawSetup());
    m_grain.AssignFrom(other.m_grain);
}

CSheetGoodEx::LoadIdentities CSheetGoodEx::TakeLoadIdentities() const
{
    // Records the material's identity and, for every row, a weak reference with the identity it
    // has now; LeaveJoinedLoad uses these to put them back.
    LoadIdentities own { GetID(), {} };
    for (const auto& row : m_rows)
        own.rows.emplace_back(row, row->GetID());
    return own;
}

void CSheetGoodEx::NoteJoined(const QString& nameBefore)
{
    // Keeps the name before the join, the name and identity after it, so LeaveJoinedLoad can tell
    // whether the library it leaves is the one that renamed the material.
    m_lastJoin = Join { nameBefore, GetStoredName(), GetID() };
}

void CSheetGoodEx::LeaveJoinedLoad(const LoadIdentities& own)
{
    // An identity taken on while joined, different from the own one, is remembered in
    // m_identitiesJoinedAs before the own identity replaces it.
    if (IsPinnableIDSet() && !GetID().IsEqual(own.identity))
        m_identitiesJoinedAs.push_back(GetID());
    // The name goes back when the library left is the one the join named it
    // in (the material bears the identity it got there).
    if (m_lastJoin && m_lastJoin->identity.IsEqual(GetID()) && m_lastJoin->name == GetStoredName())
        SetName(m_lastJoin->nameBefore);
    // The join record is dropped so a later leave cannot restore the name a second time.
    m_lastJoin.reset();
    SetID(own.identity);
    // A row added while the material was joined keeps the identity it got.
    for (const auto& [held, identity] : own.rows)
        if (const auto row = held.lock(); row && std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end())
            row->SetID(identity);
}

std::shared_ptr<CMaterialEx> CSheetGoodEx::FindLibraryCopyByName() const
{
    // Searches the library by this material's stored name, accepting any twin and any cutting
    // setup.
    return LibrarySameAs({ {}, GetStoredName(), this, true },
        { .byName = SamenessRule::Twin::Any, .twinCutting = SamenessRule::Cutting::Any });
}

std::shared_ptr<CMaterialEx> CSheetGoodEx::FindLibraryCopyByPinnableID() const
{
    // Searches by this material's marks alone, with matching by name turned off.
    return LibrarySameAs(MarksOf(*this), { .byName = SamenessRule::Twin::None });
}

QString CSheetGoodEx::MakeUniqueName(const QString& baseName) const
{
    const SheetGoodList* list = LibraryList();
    // Without a library the base name comes back unchanged.
    return list ? ::MakeUniqueName(*list, this, baseName) : baseName;
}

QString CSheetGoodEx::GetMaterialNameList() const
{
    const MaterialsBase* library = GetMaterialsLibrary();
    return library ? library->GetMaterialNameList() : QString();
}

QString CSheetGoodEx::GetTypeName() const
{
    return UiText(kStrSheetGood);
}

std::shared_ptr<OptTargetCriteria> CSheetGoodEx::CreateOptimizationTarget(
    const CDimension& thickness, const CDimension&, const CDimension&)
{
    // Only the thickness is used; the other two dimensions are ignored.
    return ::CreateOptimizationTarget(shared_from_this(), thickness);
}

bool CSheetGoodEx::UsesFancyAnnotation() const
{
    const UserPrefsBase* prefs = GetUserPrefs();
    // False whenever no user preferences exist.
    return prefs && prefs->GetFlag(2113);
}

std::shared_ptr<CommandBase> CSheetGoodEx::CreateGrainEdit(const GrainInfo& newFlags)
{
    return std::make_shared<SheetGoodGrainEditCmd>(shared_from_this(), newFlags);
}

std::shared_ptr<CommandBase> CSheetGoodEx::CreateNewCommand()
{
    return std::make_shared<SheetGoodNewCmd>(shared_from_this());
}

std::shared_ptr<CommandBase> CSheetGoodEx::CreateEditCommand(const std::shared_ptr<CMaterialEx>& edited)
{
    // An edited value that is not a sheet good yields no command (an empty pointer).
    auto newValues = std::dynamic_pointer_cast<CSheetGoodEx>(edited);
    if (!newValues)
        return {};
    // The mask, code and layout flag are computed now from the old and new values, before the
    // command changes anything.
    return std::make_shared<SheetGoodEditCmd>(shared_from_this(), newValues,
        SheetGoodChangeMask(*this, *newValues),
        static_cast<std::uint64_t>(SheetGoodChangeCode(*this, *newValues)),
        LayoutStyleDiffers(GetSawSetup(), newValues->GetSawSetup()));
}

void CSheetGoodEx::ResetPinnableIDs()
{
    // Clears the material's own stamp, then resets each row's pinnable identity as well.
    PinnableID::Clear();
    // A material that joins the library also takes the library's vendors.
    for (const auto& row : m_rows)
        row->ResetPinnableID();
}

void CSheetGoodEx::OnPinnableIDCleared()
{
    // Only the stamps: re-linking vendors belongs to ResetPinnableIDs, not to
    // every clearing of the material's stamp.
    for (const auto& row : m_rows)
        static_cast<PinnableID&>(*row).Clear();
}

std::vector<std::shared_ptr<IOptimizableSize>> CSheetGoodEx::GetStockSizes(
    const OptTargetCriteria& criteria, const StockUsageMap& usage) const
{
    std::vector<std::shared_ptr<IOptimizableSize>> offered;
    // Rows are handed out shared, not copied, in their order in m_rows.
    for (const auto& row : m_rows)
        if (IsOfferedStockSize(*row, usage, criteria))
            offered.push_back(row);
    return offered;
}

bool CSheetGoodEx::IsUnspecified() const
{
    // Either a placeholder or a material bearing the localized not-specified name.
    return IsPlaceholder() || GetStoredName() == UiText(kStrNotSpecified);
}

std::shared_ptr<MaterialBOMBase> CSheetGoodEx::CreateBOM()
{
    return CreateMaterialBOM(shared_from_this());
}

std::shared_ptr<BOMLineItemBase> CSheetGoodEx::CreateBOMLineItem(const std::shared_ptr<ISGSC>& row) const
{
    return CreateBOMLineItemForRow(row);
}

std::shared_ptr<ISGSC> CSheetGoodEx::FindSizeCost(const IOptimizableSize* handle) const
{
    // Matches by object identity through the IOptimizableSize base, so the handle must be a row
    // this material gave out (as by GetStockSizes); the first match wins.
    for (const auto& row : m_rows)
        if (static_cast<const IOptimizableSize*>(row.get()) == handle)
            return row;
    return {};
}

std::shared_ptr<IOptimizableSize> CSheetGoodEx::FindMatchingSizeCost(const ISGSC& other) const
{
    for (const auto& row : m_rows)
        if (row->Matches(other))
            return row;
    return {};
}

void CSheetGoodEx::AddSizeCostUnrecorded(const std::shared_ptr<ISGSC>& row)
{
    RunUnrecordedMaterialCommand(std::make_shared<SheetGoodRowNewCmd>(shared_from_this(), row));
}

std::shared_ptr<ISGSC> CSheetGoodEx::FindSizeCostByPinnableID(const UniqueStamp& stamp) const
{
    // An unset stamp never matches, even a row whose identity is also unset.
    if (!stamp.IsSet())
        return {};
    for (const auto& row : m_rows)
        if (row->GetID().IsEqual(stamp))
            return row;
    return {};
}

bool CSheetGoodEx::IsDefaultMaterial() const
{
    // Compares against the shared default object itself, not by name.
    return this == GetDefaultMaterial().get();
}

std::shared_ptr<IManagedIdentity> CSheetGoodEx::MakeLockProjectCopy(
    const std::shared_ptr<IdentityMapper>& mapper)
{
    // A material deleted from the library stays itself: the library can no
    // longer change it, and an undo of the delete must give it back to the
    // same parts once the lock is undone.
    if (IsPlaceholder())
        return shared_from_this();
    // The copy keeps the stamp: the history finds a sheet of the locked
    // project again by it after the lock is undone and redone.
    EnsureAssigned();
    // EnsureAssigned runs before the clone so the copy takes the assigned data.
    auto copy = CloneSheetGood();
    copy->SetID(GetID());
    for (const auto& row : m_rows) {
        // Each row is replaced by what the mapper resolves it to; a row that does not resolve to
        // an ISGSC is left out, so the copy can have fewer rows.
        auto resolved = std::dynamic_pointer_cast<ISGSC>(mapper->Resolve(row));
        if (resolved)
            copy->m_rows.push_back(resolved);
    }
    return copy;
}

void CSheetGoodEx::Serialize(ArchiveWrapper& ar, const std::shared_ptr<IdentityMapper>& mapper)
{
    CMaterialEx::Serialize(ar, mapper);
    if (ar.IsStoring()) {
        // Stored order: base data, version, row count, then per row a type code and a reference,
        // then grain, saw setup and stamp; loading reads the same order.
        ar << kVersion << static_cast<std::int32_t>(m_rows.size());
        for (const auto& row : m_rows) {
            ar << static_cast<std::int32_t>(row->GetTypeCode());
            std::shared_ptr<ISGSC> ref = row;
            mapper->SerializeRef(ar, ref);
        }
    } else {
        ReadOrThrow(ar, kVersion);
        std::int32_t count = 0;
        ar >> count;
        // A negative count is refused, and requireBytes checks the archive holds enough bytes
        // before reserve can allocate for a huge count.
        if (count < 0)
            ThrowBadSchema(ar);
        // Each row takes at least a type code and a reference.
        ar.GetArchive().requireBytes(static_cast<std::uint64_t>(count), 4 + 9);
        std::vector<std::shared_ptr<ISGSC>> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t typeCode = 0;
            ar >> typeCode;
            std::shared_ptr<ISGSC> row = MakeSheetGoodSizeCost();
            mapper->SerializeRef(ar, row);
            // A reference that reads as null is refused with a BadIndex error naming the file.
            if (!row)
                throw platform::ArchiveError(
                    platform::ArchiveError::BadIndex, ar.GetFilePath().toStdString());
            rows.push_back(std::move(row));
        }
        // m_rows is replaced only once every row has been read, so a throw midway leaves the old
        // rows in place.
        m_rows = std::move(rows);
    }
    m_grain.Serialize(ar);
    GetSawSetupForEdit().Serialize(ar);
    PinnableID::Serialize(ar);
}

bool CuttingDataDiffers(const CSheetGoodEx& a, const CSheetGoodEx& b)
{
    // Cutting differs when either the saw setup or the grain differs in a way that affects
    // cutting.
    return SawCuttingDiffers(a.GetSawSetup(), b.GetSawSetup())
        || GrainCuttingDiffers(a.GetGrainInfo(), b.GetGrainInfo());
}

std::uint64_t SheetGoodChangeMask(const CSheetGoodEx& oldMaterial, const CSheetGoodEx& newMaterial)
{
    // A name change contributes a fixed set of bits, combined by OR with the saw-setup and grain
    // masks.
    std::uint64_t mask = oldMaterial.GetStoredName() != newMaterial.GetStoredName() ? 521 : 0;
    return mask | SawSetupChangeMask(oldMaterial.GetSawSetup(), newMaterial.GetSawSetup())
        | GrainChangeMask(oldMaterial.GetGrainInfo(), newMaterial.GetGrainInfo());
}

int SheetGoodChangeCode(const CSheetGoodEx& oldMaterial, const CSheetGoodEx& newMaterial)
{
    // Built like the mask: a fixed value for a name change, OR-ed with the saw-setup and grain
    // codes.
    int code = oldMaterial.GetStoredName() != newMaterial.GetStoredName() ? 128 : 0;
    return code | SawSetupChangeCode(oldMaterial.GetSawSetup(), newMaterial.GetSawSetup())
        | GrainChangeCode(oldMaterial.GetGrainInfo(), newMaterial.GetGrainInfo());
}

std::shared_ptr<CSheetGoodEx> GetDefaultMaterial()
{
    // A function-local static: created once on first call, and the same object is returned
    // afterwards.
    static const std::shared_ptr<CSheetGoodEx> material
        = std::make_shared<CSheetGoodEx>(QStringLiteral("Not Specified"));
    return material;
}

void UseLiteralDefaultMaterialName()
{
    GetDefaultMaterial()->SetName(QStringLiteral("Not Specified"));
}

void UseLocalizedDefaultMaterialName()
{
    const QString localized = UiText(kStrNotSpecified);
    // An empty localized text falls back to the literal name.
    GetDefaultMaterial()->SetName(localized.isEmpty() ? QStringLiteral("Not Specified") : localized);
}

void RegisterSheetGoodServices()
{
    // The lambda runs only on the first call, so repeated calls register nothing twice.
    static const bool registered = [] {
        // The first start copies the shipped library into the user's folder.
        SetDefaultMaterialsInstaller([](const QString& folder) { InstallMaterialFiles(folder); });
        SetPartNumberStyleReceiver(
            [](int style) { CPartID::SetPartIDDisplayMode(static_cast<std::uint16_t>(style)); });
        RegisterMaterialKind(CSheetGoodEx::kKind, [] { return std::make_shared<CSheetGoodEx>(); });
        RegisterThicknessTargetServices();
        InstallLibraryFolderHook();
        // Every file names the default material under the identity it had
        // when written; reading maps it to this program's object.
        SetDefaultSheetGoodProvider(
            []() -> std::shared_ptr<IManagedIdentity> { return GetDefaultMaterial(); });
        return true;
    }();
    (void)registered;
}
