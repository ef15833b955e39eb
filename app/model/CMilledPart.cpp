/*
 * Implements the parts-list line: CPartEx copies, compares and reads or writes the fields every
 * part shares, and CMilledPart adds sizes, the material link, placement counts and skip
 * information on top. CMilledPart::Serialize runs the base block first and then its own, so a part
 * record is the base block followed by schema 9, thickness, width, length, skip info, the material
 * reference and two placement counts. The placement counts are combined through ClampedDifference,
 * so a derived count stops at zero. The material link is kept non-empty: the default material
 * replaces a null link when one is set and when one is read, and a placeholder is swapped for the
 * default wherever the material is used.
 */
#include "model/CMilledPart.h"

#include <platform/ArchiveError.h>

#include "foundation/ArchiveWrapper.h"
#include "foundation/DimensionFormatSettings.h"
#include "foundation/IdentityMapper.h"
#include "foundation/SchemaVersion.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialCommands.h"
#include "model/MaterialFactory.h"
#include "model/ModelTexts.h"

#include <algorithm>

namespace {
// Takes 64-bit operands so that a caller's sum of two 32-bit counts cannot wrap before the
// subtraction; when minus is at least from, the result is 0, e.g. from 5 and minus 7 give 0.
std::uint32_t ClampedDifference(std::uint64_t from, std::uint64_t minus)
{
    return from > minus ? static_cast<std::uint32_t>(from - minus) : 0;
}

// 19 mm in metric styles, 3/4 inch otherwise.
CDimension DefaultThickness()
{
    return CDimension::FromInches(IsMetricDimensionStyle() ? 0.7480314960629921 : 0.75);
}
} // namespace

// ---------------------------------------------------------------- CPartEx

void CPartEx::AssignBase(const CPartEx& other)
{
    m_id = other.m_id;
    m_description = other.m_description;
    m_copies = other.m_copies;
    m_specialNotes = other.m_specialNotes;
    m_userInfo = other.m_userInfo;
    m_locked = false;
}

bool CPartEx::IsEqual(const CPartEx& other) const
{
    // Only the identifier text and the description count; copies, notes, user info and the lock
    // are ignored.
    return CPartID::HasEqualText(m_id, other.m_id) && m_description == other.m_description;
}

void CPartEx::Serialize(ArchiveWrapper& ar, const std::shared_ptr<IdentityMapper>&)
{
    // Reading must follow this exact order. The identifier is not part of this block and is
    // handled after it in both directions.
    if (ar.IsStoring()) {
        ar << kSchema << m_description << static_cast<std::int32_t>(m_copies) << m_specialNotes << m_userInfo
           << m_locked;
    } else {
        // Only schema 7 is accepted, both as the lowest and as the highest value.
        ReadOrThrowInRange(ar, kSchema, kSchema);
        std::int32_t copies = 0;
        ar >> m_description >> copies >> m_specialNotes >> m_userInfo >> m_locked;
        // A negative count would read as billions of copies for the optimizer.
        if (copies < 0)
            throw platform::ArchiveError(platform::ArchiveError::BadSchema, ar.GetFilePath().toStdString());
        m_copies = static_cast<std::uint32_t>(copies);
    }
    m_id.Serialize(ar);
}

// ---------------------------------------------------------------- CMilledPart

CMilledPart::CMilledPart()
    : m_thickness(DefaultThickness())
    , m_width(CDimension::FromInches(1.0))
    , m_length(CDimension::FromInches(1.0))
    , m_material(GetDefaultMaterial())
{ }

// Delegates first so the default sizes and material are in place, then overwrites only the
// identifier.
CMilledPart::CMilledPart(const CPartID& id)
    : CMilledPart()
{
    GetIDForEdit() = id;
}

// The identifier given to the base is replaced by Assign. The skip information stays
// default-constructed because Assign does not copy it.
CMilledPart::CMilledPart(const CMilledPart& other)
    : CPartEx(CPartID(1))
{
    Assign(other);
}

// Keeps this object's own skip information, since Assign leaves it untouched.
CMilledPart& CMilledPart::operator=(const CMilledPart& other)
{
    Assign(other);
    return *this;
}

CMilledPart::~CMilledPart() = default;

void CMilledPart::Assign(const CMilledPart& other)
{
    // Skips self-assignment.
    if (&other == this)
        return;
    CPartEx::AssignBase(other);
    m_thickness = other.m_thickness;
    m_width = other.m_width;
    m_length = other.m_length;
    m_material = other.m_material;
    m_optimizerPlaced = other.m_optimizerPlaced;
    m_handPlaced = other.m_handPlaced;
    m_draggedOff = other.m_draggedOff;
}

void CMilledPart::SetMaterial(std::shared_ptr<CSheetGoodEx> material)
{
    // A null material falls back to the default material, which keeps the link non-empty.
    m_material = material ? std::move(material) : GetDefaultMaterial();
}

bool CMilledPart::OptimizationDataChanged(const CMilledPart& other) const
{
    // The material is compared by pointer, so two distinct objects with equal contents still count
    // as a change.
    return GetCopies() != other.GetCopies() || !CDimension::ApproxEqual(m_thickness, other.m_thickness)
        || !CDimension::ApproxEqual(m_width, other.m_width)
        || !CDimension::ApproxEqual(m_length, other.m_length) || m_material != other.m_material;
}

// Returns 0 for a part that is not a CMilledPart. Bit 0x1 marks a text change and 0x8 a change in
// optimization data, and any 0x8 also sets 0x1. For example, a width change alone gives 0x9.
std::uint64_t CMilledPart::GetChangeMask(const CPartEx& otherPart) const
{
    const auto* other = dynamic_cast<const CMilledPart*>(&otherPart);
    if (!other)
        return 0;
    std::uint64_t mask = 0;
    if (GetDescription() != other->GetDescription() || GetUserInfo() != other->GetUserInfo())
        mask |= 0x1;
    if (OptimizationDataChanged(*other))
        mask |= 0x8;
    if (mask)
        mask |= 0x1;
    return mask;
}

// Returns 0 for a part that is not a CMilledPart. A change to the identifier, description or user
// info gives 0x400, and a change in optimization data adds 0x1, so both together give 0x401.
std::uint64_t CMilledPart::GetDetailMask(const CPartEx& otherPart) const
{
    const auto* other = dynamic_cast<const CMilledPart*>(&otherPart);
    if (!other)
        return 0;
    std::uint64_t mask = 0;
    if (CPartID::IsNotEqual(GetID(), other->GetID()) || GetDescription() != other->GetDescription()
        || GetUserInfo() != other->GetUserInfo())
        mask = 0x400;
    if (OptimizationDataChanged(*other))
        mask |= 0x1;
    else if (!CDimension::ApproxEqual(m_width, other->m_width)
        || !CDimension::ApproxEqual(m_length, other->m_length))
        mask = 0x400;
    return mask;
}

bool CMilledPart::IsEqual(const CPartEx& otherPart) const
{
    const auto* other = dynamic_cast<const CMilledPart*>(&otherPart);
    return other && CPartEx::IsEqual(*other) && CDimension::ApproxEqual(m_thickness, other->m_thickness)
        && CDimension::ApproxEqual(m_width, other->m_width)
        && CDimension::ApproxEqual(m_length, other->m_length) && m_material == other->m_material;
}

QString CMilledPart::GetTypeName() const
{
    return UiText(kStrPart);
}

bool CMilledPart::IsLargerThan(const CMilledPart& other) const
{
    const std::int64_t mine = std::int64_t { m_width.GetUnits() } * m_length.GetUnits();
    const std::int64_t theirs = std::int64_t { other.m_width.GetUnits() } * other.m_length.GetUnits();
    return mine > theirs;
}

std::shared_ptr<CSheetGoodEx> CMilledPart::GetMaterialInUse() const
{
    return m_material->IsPlaceholder() ? GetDefaultMaterial() : m_material;
}

QString CMilledPart::GetMaterialName() const
{
    return GetMaterialInUse()->GetName();
}

int CMilledPart::GetMaterialKind() const
{
    // Read from the linked material itself, even when that material is a placeholder.
    return static_cast<int>(m_material->GetTypeCode());
}

QString CMilledPart::GetMaterialCellText() const
{
    return m_material->GetMaterialNameList();
}

bool CMilledPart::HasGrainConstraint() const
{
    // A part with equal width and length is the same shape when rotated, so grain cannot constrain
    // it.
    if (CDimension::ApproxEqual(m_width, m_length))
        return false;
    if (m_material->GetMaterialTypeCode() == 0)
        return false;
    // Has-grain is the flag that reaches the optimizer; the other grain flags
    // only affect drawing.
    return m_material->GetGrainInfo().GetHasGrain();
}

std::shared_ptr<OptTargetCriteria> CMilledPart::CreateOptimizationTarget() const
{
    return GetMaterialInUse()->CreateOptimizationTarget(m_thickness, m_width, m_length);
}

std::uint32_t CMilledPart::GetCopiesForOptimizer() const
{
    // Dragged-off and hand-placed copies are left out. For example, 10 copies with 2 dragged off
    // and 3 hand-placed give 5; with 4 dragged off and 8 hand-placed the result is 0.
    return ClampedDifference(GetCopies(), std::uint64_t { m_draggedOff } + m_handPlaced);
}

std::uint32_t CMilledPart::GetUnplacedCopies() const
{
    // For example, 10 copies with 3 hand-placed and 5 placed by the optimizer leave 2 unplaced.
    return ClampedDifference(GetCopies(), std::uint64_t { m_handPlaced } + m_optimizerPlaced);
}

bool CMilledPart::IsEntirelyUnplaced() const
{
    // A part with zero copies never counts as entirely unplaced.
    const std::uint32_t unplaced = GetUnplacedCopies();
    return unplaced != 0 && GetCopies() != 0 && unplaced == GetCopies();
}

void CMilledPart::MoveToHandPlaced(std::uint32_t n)
{
    // The hand-placed count grows by the full n even when the optimizer's count is smaller. For
    // example, with 2 placed by the optimizer and n = 3, the hand-placed count rises by 3 and the
    // optimizer's count becomes 0.
    m_handPlaced += n;
    m_optimizerPlaced = ClampedDifference(m_optimizerPlaced, n);
}

void CMilledPart::MoveFromHandPlaced(std::uint32_t n)
{
    // Moves no more than are hand-placed: with 2 hand-placed and n = 5, only 2 move.
    const std::uint32_t moved = std::min(n, m_handPlaced);
    m_handPlaced -= moved;
    m_optimizerPlaced += moved;
}

void CMilledPart::RemoveHandPlacedCopies(std::uint32_t n)
{
    // Removed copies are not credited back to the optimizer's count.
    m_handPlaced = ClampedDifference(m_handPlaced, n);
}

void CMilledPart::SetPlacement(const Placement& placement)
{
    // Puts back all three counts and the reason exactly as given, bypassing SetSkipReason's
    // filters, so an undo can restore reason 8 or a reason on a part with no copies.
    m_optimizerPlaced = placement.optimizerPlaced;
    m_handPlaced = placement.handPlaced;
    m_draggedOff = placement.draggedOff;
    m_skipInfo.SetReason(placement.skipReason);
}

CSkippedPartInfo CMilledPart::GetSkipInfo() const
{
    // Any dragged-off copy overrides the stored reason.
    if (m_draggedOff != 0)
        return CSkippedPartInfo(CSkippedPartInfo::ManualEdit);
    return m_skipInfo;
}

void CMilledPart::SetSkipReason(std::uint32_t reason)
{
    // Reason 8 is derived only from the dragged-off count, so it is never stored here.
    if (reason == CSkippedPartInfo::ManualEdit || GetCopies() == 0)
        return;
    m_skipInfo.SetReason(reason);
}

double CMilledPart::GetArea() const
{
    return m_width.GetInches() * m_length.GetInches();
}

double CMilledPart::GetPerimeter() const
{
    return 2 * m_width.GetInches() + 2 * m_length.GetInches();
}

double CMilledPart::GetPaddedArea(double pad) const
{
    // The pad is added once to each side: 10 by 20 with a pad of 0.5 gives 10.5 × 20.5 = 215.25.
    return (m_width.GetInches() + pad) * (m_length.GetInches() + pad);
}

PartStats CMilledPart::GetPartStats() const
{
    PartStats stats;
    stats.copies = GetCopies();
    stats.unplacedCopies = GetUnplacedCopies();
    // Totals are taken over all copies, whether placed or not.
    stats.totalArea = GetArea() * GetCopies();
    stats.totalPerimeter = GetPerimeter() * GetCopies();
    return stats;
}

QString CMilledPart::FormatPlacedOfCopies() const
{
    return UiHeaderText(kStrPlacedOfCopies).arg(GetPlacedCopies()).arg(GetCopies());
}

QString CMilledPart::FormatUnplacedOfCopies() const
{
    return UiText(kStrPlacedOfCopies).arg(GetUnplacedCopies()).arg(GetCopies());
}

void CMilledPart::ResolveReferences(const std::shared_ptr<IdentityMapper>& mapper)
{
    // A missing link or the default material needs no resolving.
    if (!m_material || m_material->IsDefaultMaterial())
        return;
    if (m_material->IsRemappedOnLockProject()) {
        std::shared_ptr<IManagedIdentity> identity = m_material;
        // If the mapper's result is not a CSheetGoodEx, the current link is kept.
        if (auto resolved = std::dynamic_pointer_cast<CSheetGoodEx>(mapper->Resolve(identity)))
            m_material = resolved;
    } else {
        ApplyResolvedReference(*m_material, m_material);
    }
}

void CMilledPart::RelinkMaterialToLibrary()
{
    // A part with hand-placed copies is relinked through ResolvePartMaterial, any other part by
    // name. A null result becomes the default material in SetMaterial.
    SetMaterial(HasHandPlacedCopies() ? ResolvePartMaterial(m_material) : ResolveMaterialByName(m_material));
}

void CMilledPart::Serialize(ArchiveWrapper& ar, const std::shared_ptr<IdentityMapper>& mapper)
{
    CPartEx::Serialize(ar, mapper);
    if (ar.IsStoring()) {
        ar << kSchema;
    } else {
        ReadOrThrowInRange(ar, kSchema, kSchema);
    }
    m_thickness.Serialize(ar);
    m_width.Serialize(ar);
    m_length.Serialize(ar);
    m_skipInfo.Serialize(ar);
    // The material travels as a mapper reference, and when reading, MakeMaterialIdentity is passed
    // as the maker.
    mapper->SerializeObject(ar, m_material, MakeMaterialIdentity);
    if (ar.IsStoring()) {
        // The hand-placed count is not written; reading resets it to 0 below.
        ar << m_optimizerPlaced << m_draggedOff;
        return;
    }
    ar >> m_optimizerPlaced >> m_draggedOff;
    // A reference to nothing or to another kind of object: the part keeps
    // the default material instead of an empty link.
    if (!m_material)
        m_material = GetDefaultMaterial();
    m_handPlaced = 0;
    // Skip reasons survive a save only in a locked project: the open's run
    // gives an unlocked one's parts theirs again. A part of no copies is
    // given none by any run; it keeps the one it showed.
    if (!IsLocked() && GetCopies() != 0)
        m_skipInfo.ClearReason();
}

CPartEx* CreateMilledPart(int typeTag)
{
    // Any tag other than kTypeTag yields null.
    return typeTag == CMilledPart::kTypeTag ? new CMilledPart() : nullptr;
}
