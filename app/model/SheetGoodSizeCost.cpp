/*
 * Wraps a CSGSizeCost record, held through a shared pointer, as one sheet-good size/cost row for
 * the grid, the optimizer view and the identity mapping; most getters and setters pass straight to
 * the record. Inventory is stored signed and clamped both ways: count getters answer a negative as
 * zero, and the setter caps a count at the largest signed 32-bit value. Clone builds a new row
 * over a record constructed from this one's. Serialize writes a version number ahead of the record
 * and the pinnable identity. MakeLockProjectCopy keeps the row's ID and swaps in the mapper's copy
 * of the vendor.
 */
#include "model/SheetGoodSizeCost.h"

#include "foundation/ArchiveWrapper.h"
#include "foundation/DimensionFormatSettings.h"
#include "foundation/IdentityMapper.h"
#include "foundation/SchemaVersion.h"
#include "foundation/UserPrefsBase.h"
#include "model/ModelStrings.h"
#include "model/OptimizationTargetHooks.h"
#include "model/VendorCommands.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kMetricDefaultThickness = 0.7480314960629921; // 19 mm
constexpr double kInchDefaultThickness = 0.75;
// Answered by the class-tag query; constant for sheet-good rows.
constexpr int kSheetGoodRowClassTag = 0x5347;

// Picks the metric or inch default by the dimension style in effect when a row is constructed; a
// later change of style leaves rows already built as they are.
CDimension DefaultThickness()
{
    return CDimension::FromInches(IsMetricDimensionStyle() ? kMetricDefaultThickness : kInchDefaultThickness);
}

// Decides the order of width and length in GetDescription; with no user preferences available it
// answers true, putting width first.
bool WidthBeforeLength()
{
    const UserPrefsBase* prefs = GetUserPrefs();
    return prefs ? prefs->GetFlag(PrefId::DisplayWxL) : true;
}

// Keeps a negative stored count from wrapping to a huge unsigned one: -3 gives 0, and 12 gives 12.
unsigned int AsCount(std::int32_t inventory)
{
    return static_cast<unsigned int>(std::max<std::int32_t>(inventory, 0));
}

} // namespace

// A new row starts with the default thickness and a default CMoney cost.
SheetGoodSizeCost::SheetGoodSizeCost()
    : m_record(std::make_shared<CSGSizeCost>(DefaultThickness(), CMoney()))
{
}

SheetGoodSizeCost::SheetGoodSizeCost(const CSGSizeCost& record)
    : m_record(std::make_shared<CSGSizeCost>(record))
{
}

// Inventory ---------------------------------------------------------------------

QString SheetGoodSizeCost::GetInventoryText() const
{
    // The number shown is the raw stored value, not passed through AsCount, so a stored -3 shows
    // as "-3" while GetInventory answers 0.
    return IsUnlimited() ? QStringLiteral("*") : QString::number(m_record->GetInventory());
}

unsigned int SheetGoodSizeCost::GetInventory() const
{
    return AsCount(m_record->GetInventory());
}

bool SheetGoodSizeCost::IsUnlimited() const
{
    return m_record->IsUnlimited();
}

bool SheetGoodSizeCost::CanBuyMore() const
{
    return m_record->CanBuyMore();
}

bool SheetGoodSizeCost::IsOffCut() const
{
    return m_record->IsOffCut();
}

void SheetGoodSizeCost::SetInventory(unsigned int count)
{
    // Counts above the signed 32-bit maximum are capped before the cast, so 3000000000 is stored
    // as 2147483647 and never turns negative.
    const unsigned int limit = static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max());
    m_record->SetInventory(static_cast<std::int32_t>(std::min(count, limit)));
}

void SheetGoodSizeCost::SetUnlimited()
{
    m_record->SetUnlimited();
}

void SheetGoodSizeCost::SetCanBuyMore(bool canBuyMore)
{
    m_record->SetCanBuyMore(canBuyMore);
}

void SheetGoodSizeCost::SetOffCut(bool offCut)
{
    m_record->SetOffCut(offCut);
}

// Row -----------------------------------------------------------------------------

std::shared_ptr<ISGSC> SheetGoodSizeCost::Clone() const
{
    // The new row gets its own CSGSizeCost constructed from this record rather than sharing
    // m_record.
    return std::make_shared<SheetGoodSizeCost>(*m_record);
}

QString SheetGoodSizeCost::GetTypeName() const
{
    return UiText(kStrSizeCostInfo);
}

std::shared_ptr<ISGSC> SheetGoodSizeCost::CloneWithVendorCopy() const
{
    // Starts from a default row and lets the record's AssignWithVendorCopy fill it, instead of the
    // plain record construction Clone uses.
    auto copy = std::make_shared<SheetGoodSizeCost>();
    copy->m_record->AssignWithVendorCopy(*m_record);
    return copy;
}

bool SheetGoodSizeCost::GetModeFlag() const
{
    // Only a mode word of exactly 1 reads as true; SetModeFlag writes back 1 or 0.
    return m_record->GetModeWord() == 1;
}

void SheetGoodSizeCost::SetModeFlag(bool flag)
{
    m_record->SetModeWord(flag ? 1 : 0);
}

// Thickness is compared approximately, pricing schemes only by unit code (a missing scheme counts
// as 0), vendors by their display name in the current library rather than by pointer, and the rest
// exactly; two vendors that no longer resolve both give an empty name and so compare equal.
bool SheetGoodSizeCost::Matches(const ISGSC& other) const
{
    const CSGSizeCost& a = *m_record;
    const CSGSizeCost& b = other.GetRecord();
    const SheetDimensions& sa = a.GetSheetDimensions();
    const SheetDimensions& sb = b.GetSheetDimensions();
    const auto schemeCode = [](const CSheetGoodPS* scheme) { return scheme ? scheme->GetUnitCode() : 0; };
    // A row of a load of the library that ended names that load's vendor:
    // it stands for the vendor the library of now read for it, which the
    // vendor commands redone since acted on (a vendor deleted again).
    const auto vendorName = [](const CVendorPtr& vendor) {
        const CVendorPtr now = LibraryVendorOfNow(vendor);
        return now ? now->GetDisplayName() : QString();
    };
    return CDimension::ApproxEqual(a.GetThickness(), b.GetThickness()) && sa.IsEqual(sb)
        && schemeCode(a.GetPricingScheme()) == schemeCode(b.GetPricingScheme())
        && a.GetInventory() == b.GetInventory() && a.GetUnitCost() == b.GetUnitCost()
        && a.IsUnlimited() == b.IsUnlimited() && a.IsOffCut() == b.IsOffCut() && a.CanBuyMore() == b.CanBuyMore()
        && vendorName(a.GetVendor()) == vendorName(b.GetVendor()) && a.GetSpecialNotes() == b.GetSpecialNotes()
        && a.GetBin() == b.GetBin();
}

CSheetGoodPS* SheetGoodSizeCost::GetPricingScheme() const
{
    return m_record->GetPricingScheme();
}

void SheetGoodSizeCost::SetPricingScheme(std::unique_ptr<CSheetGoodPS> scheme)
{
    m_record->SetPricingScheme(std::move(scheme));
}

SheetDimensions SheetGoodSizeCost::GetSheetDimensions() const
{
    return m_record->GetSheetDimensions();
}

void SheetGoodSizeCost::SetSheetDimensions(const SheetDimensions& sheet)
{
    m_record->SetSheetDimensions(sheet);
}

void SheetGoodSizeCost::ResetPinnableID()
{
    // Besides clearing the identity, the record's vendor is relinked through the record's
    // RelinkVendorToLibrary.
    PinnableID::Clear();
    m_record->RelinkVendorToLibrary();
}

void SheetGoodSizeCost::SetThickness(const CDimension& thickness)
{
    m_record->SetThickness(thickness);
}

CMoney SheetGoodSizeCost::GetUnitCost() const
{
    return m_record->GetUnitCost();
}

void SheetGoodSizeCost::SetUnitCost(const CMoney* cost)
{
    // A null cost stores a default CMoney instead of keeping the old cost.
    m_record->SetUnitCost(cost ? *cost : CMoney());
}

int SheetGoodSizeCost::GetClassTag() const
{
    // The same tag for every instance, independent of the record.
    return kSheetGoodRowClassTag;
}

void SheetGoodSizeCost::AdjustInventory(double delta)
{
    m_record->AdjustInventory(delta);
}

double SheetGoodSizeCost::GetInventoryValue() const
{
    return m_record->GetInventoryValue();
}

// Stock info ------------------------------------------------------------------------

CVendorPtr SheetGoodSizeCost::GetVendor() const
{
    return m_record->GetVendor();
}

QString SheetGoodSizeCost::GetSpecialNotes() const
{
    return m_record->GetSpecialNotes();
}

QString SheetGoodSizeCost::GetLabelText() const
{
    // The label text is just the special notes.
    return GetSpecialNotes();
}

QString SheetGoodSizeCost::GetBin() const
{
    return m_record->GetBin();
}

void SheetGoodSizeCost::SetVendor(const CVendorPtr& vendor)
{
    m_record->SetVendor(vendor);
}

void SheetGoodSizeCost::SetSpecialNotes(const QString& notes)
{
    m_record->SetSpecialNotes(notes);
}

void SheetGoodSizeCost::SetBin(const QString& bin)
{
    m_record->SetBin(bin);
}

// Optimizer view ------------------------------------------------------------------------

std::shared_ptr<ISGSC> SheetGoodSizeCost::CloneShared() const
{
    return Clone();
}

std::shared_ptr<OptTargetCriteria>
SheetGoodSizeCost::CreateOptimizationTarget(const std::shared_ptr<IOptimizableMaterial>& material) const
{
    // The optimizer target is built from the material and this row's thickness only; sheet size
    // and trims are not passed.
    return ::CreateOptimizationTarget(material, m_record->GetThickness());
}

CDimension SheetGoodSizeCost::GetRoughWidth() const
{
    return m_record->GetSheetDimensions().GetWidth();
}

CDimension SheetGoodSizeCost::GetRoughLength() const
{
    return m_record->GetSheetDimensions().GetLength();
}

CDimension SheetGoodSizeCost::GetTopBottomTrim() const
{
    return m_record->GetSheetDimensions().GetTopBottomTrim();
}

CDimension SheetGoodSizeCost::GetLeftRightTrim() const
{
    return m_record->GetSheetDimensions().GetLeftRightTrim();
}

QString SheetGoodSizeCost::GetDescription() const
{
    const SheetDimensions& sheet = m_record->GetSheetDimensions();
    const QString width = sheet.GetWidth().FormatDimension();
    const QString length = sheet.GetLength().FormatDimension();
    const QString separator = QStringLiteral(" x ");
    // With formatted texts T, W and L for thickness, width and length, this gives "T x W x L" when
    // width comes first and "T x L x W" otherwise.
    return m_record->GetThickness().FormatDimension() + separator
        + (WidthBeforeLength() ? width + separator + length : length + separator + width);
}

CDimension SheetGoodSizeCost::GetThickness() const
{
    return m_record->GetThickness();
}

QString SheetGoodSizeCost::GetThicknessText() const
{
    return m_record->GetThickness().FormatDimension();
}

CDimension SheetGoodSizeCost::GetTrimmedWidth() const
{
    return m_record->GetSheetDimensions().GetTrimmedWidth();
}

CDimension SheetGoodSizeCost::GetTrimmedLength() const
{
    return m_record->GetSheetDimensions().GetTrimmedLength();
}

CMoney SheetGoodSizeCost::GetFullCost() const
{
    const CSheetGoodPS* scheme = m_record->GetPricingScheme();
    // The scheme prices the sheet from this row itself; without a scheme the answer is a default
    // CMoney, not the unit cost.
    return scheme ? scheme->GetSheetCost(*this) : CMoney();
}

unsigned int SheetGoodSizeCost::GetAvailable() const
{
    // The same clamped count as GetInventory; an unlimited row still answers its stored count
    // here, not a large value.
    return AsCount(m_record->GetInventory());
}

QString SheetGoodSizeCost::GetGradeText() const
{
    return UiText(kStrNotApplicable);
}

// Identity view -----------------------------------------------------------------------------

void SheetGoodSizeCost::Serialize(ArchiveWrapper& ar, const std::shared_ptr<IdentityMapper>& mapper)
{
    // A version number 1 is written on store and checked through ReadOrThrow on load; the record
    // and then the pinnable identity follow in this fixed order, which store and load must share.
    if (ar.IsStoring())
        ar.Write(std::int32_t{1});
    else
        ReadOrThrow(ar, 1);
    m_record->Serialize(ar, mapper);
    PinnableID::Serialize(ar);
}

std::shared_ptr<IManagedIdentity> SheetGoodSizeCost::MakeLockProjectCopy(const std::shared_ptr<IdentityMapper>& mapper)
{
    EnsureAssigned(); // kept by the copy, as the material's is
    auto copy = std::make_shared<SheetGoodSizeCost>(*m_record);
    // The locked copy shares this row's ID, which is why EnsureAssigned runs first.
    copy->SetID(GetID());
    // Without a mapper, or when the mapper's answer is not a CVendor, the copy keeps the record's
    // own vendor.
    if (mapper && m_record->GetVendor()) {
        // The locked project's rows share the lock's copy of each vendor.
        if (auto vendor = std::dynamic_pointer_cast<CVendor>(mapper->Resolve(m_record->GetVendor())))
            copy->m_record->SetVendor(vendor);
    }
    return copy;
}
