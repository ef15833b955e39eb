/*
 * Copies an export source into the plain records of an ExportPackage. A single Build call runs
 * each section in a fixed order, under a scope that turns cost pro-rating off. Targets go in first
 * and remember which target each part belongs to. The bill of materials then remembers the target
 * of each stack, so the diagram and part sections that follow can look those targets up.
 * Sheet-good materials are added the first time a bill or a part meets them, tracked by identity
 * so each is written once.
 */
#include "output/export/ExportDataBuilder.h"

#include "output/export/ExportSource.h"

#include "foundation/SheetDimensions.h"
#include "foundation/UserPrefsBase.h"
#include "model/CMilledPart.h"
#include "model/CPricingScheme.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/ProjectSettings.h"
#include "model/SizeCostRowOps.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/OptimizationTarget.h"
#include "optimization/StockSpec.h"

namespace iDeviceExport {

namespace {

// Yields the mapped identity, or 0 when the key was never recorded. A part or stack outside every
// target therefore gets target 0, which the package leaves out.
template <class Key>
std::uint64_t Lookup(const std::map<Key, std::uint64_t>& table, const Key& key)
{
    const auto it = table.find(key);
    return it == table.end() ? 0 : it->second;
}

// Flattens one size-cost row of the given material into its record. Lengths go in as stored unit
// counts. A row without a pricing scheme gets Units 0, and one without a vendor gets an empty
// Vendor.
XSizeCost SizeCostRecord(const ISGSC& row, std::uint64_t materialIdentity)
{
    const SheetDimensions sheet = row.GetSheetDimensions();
    XSizeCost record;
    record.ID = row.GetIdentity();
    record.MatID = materialIdentity;
    record.EncActualT = row.GetThickness().GetUnits();
    record.EncActualW = sheet.GetWidth().GetUnits();
    record.EncL = sheet.GetLength().GetUnits();
    record.UnitCost = row.GetUnitCost();
    const CSheetGoodPS* scheme = row.GetPricingScheme();
    record.Units = scheme ? scheme->GetUnitCode() : 0;
    // An unlimited row has no count to carry: Inv stays 0 and the Unlimited flag carries the
    // meaning.
    record.Inv = row.IsUnlimited() ? 0.0 : static_cast<double>(row.GetInventory());
    record.Unlimited = row.IsUnlimited();
    record.CBM = row.CanBuyMore();
    record.OC = row.IsOffCut();
    record.EncLRTrim = sheet.GetLeftRightTrim().GetUnits();
    record.EncTBTrim = sheet.GetTopBottomTrim().GetUnits();
    if (const CVendorPtr vendor = row.GetVendor())
        record.Vendor = GetRefNameOrDeleted(*vendor);
    record.Bin = row.GetBin();
    record.Notes = row.GetSpecialNotes();
    return record;
}

// The package holds whole sheets, and the line items answer in pro-rated
// quantities while "Pro-Rate Costs" is on: it is off for the build and on
// again afterwards, also when the build fails. When it is off already, the
// store is not touched (each change of a preference rewrites its file).
class WholeSheetsScope
{
public:
    WholeSheetsScope()
    {
        UserPrefsBase* prefs = GetUserPrefs();
        // Without a preferences store m_wasOn stays false, so neither the constructor nor the
        // destructor writes anything.
        m_wasOn = prefs && prefs->GetFlag(PrefId::ProRateCosts);
        if (m_wasOn)
            prefs->SetFlag(PrefId::ProRateCosts, false);
    }
    ~WholeSheetsScope()
    {
        // The store is fetched again rather than kept. The flag is set back only when this scope
        // was the one that turned it off.
        if (UserPrefsBase* prefs = GetUserPrefs(); m_wasOn && prefs)
            prefs->SetFlag(PrefId::ProRateCosts, true);
    }
    // Not copyable, because a copy would carry the same m_wasOn and set the flag back a second
    // time.
    WholeSheetsScope(const WholeSheetsScope&) = delete;
    WholeSheetsScope& operator=(const WholeSheetsScope&) = delete;

private:
    bool m_wasOn = false;
};

} // namespace

ExportDataBuilder::ExportDataBuilder(const IExportSource& source, ExportPackage& package)
    : m_source(source), m_package(package)
{ }

void ExportDataBuilder::Build()
{
    // Lives until Build returns or throws, so every section below reads whole-sheet quantities.
    const WholeSheetsScope wholeSheets;
    // The order matters. AddTargets fills m_partTargets before AddParts reads it, and
    // AddBillOfMaterials fills m_stackTargets before AddDiagrams reads it. Called the other way
    // round, every part and diagram would get target 0.
    AddTargets();
    AddBillOfMaterials();
    AddDiagrams();
    AddParts();
    AddComponents();
    AddProjectSettings();
}

void ExportDataBuilder::AddTargets()
{
    for (const auto& target : m_source.GetTargetList()) {
        OptTgtDTO record;
        record.ID = target->GetIdentity();
        // A target without criteria is still recorded, with only its ID. MaterialID stays 0 when
        // the criteria name no material.
        if (const auto criteria = target->GetCriteria()) {
            if (const auto material = criteria->GetMaterial())
                record.MaterialID = material->GetMaterialIdentity();
            record.EncStockThick = criteria->GetThickness().GetUnits();
            record.DisplayName = criteria->GetDisplayText();
        }
        m_package.OptTargets.push_back(record);
        // A part listed under more than one target keeps the last target met here.
        for (const CMilledPart* part : target->GetParts())
            m_partTargets[part] = record.ID;
    }
}

void ExportDataBuilder::AddBillOfMaterials()
{
    for (const ExportMaterialBill& bill : m_source.GetSheetGoodsBills()) {
        // A bill with no line items is skipped whole, its material included. That material can
        // still come in through a part.
        if (!bill.hasEntries)
            continue;
        if (bill.material)
            AddMaterialWithSizes(*bill.material);
        const std::uint64_t materialIdentity = bill.material ? bill.material->GetMaterialIdentity() : 0;
        for (const ExportResultSet& results : bill.results) {
            // A result set without stacks contributes neither stack targets nor line items, even
            // when it has lines.
            if (results.stacks.empty())
                continue;
            // Each stack is mapped to its set's target for AddDiagrams. A stack met twice keeps
            // the later target.
            for (const StackPtr& stack : results.stacks)
                m_stackTargets[stack->GetIdentity()] = results.targetIdentity;
            for (const ExportLineItem& line : results.lineItems) {
                XBomLineItemDTO record;
                record.ID = line.identity;
                // The aggregate order follows XStockSpec: material type, material identity, then
                // size-cost identity, which is 0 when the line has no size-cost row.
                record.StockSpec = {kSheetGoodMatType, materialIdentity, line.sizeCostIdentity};
                record.Qty = line.quantityNeeded;
                record.QtyFromInv = line.quantityInStock;
                record.OptTgtID = results.targetIdentity;
                // Only the total cost is filled; the other amounts keep their defaults.
                record.CostPrice[0] = line.totalCost;
                m_package.BomLineItems.push_back(record);
            }
        }
    }
}

void ExportDataBuilder::AddDiagrams()
{
    // Diagrams keep the source's order. A stack that no result set listed gets target 0 through
    // Lookup.
    for (const StackPtr& stack : m_source.GetAllDiagramsInOrder())
        m_package.DiagramStacks.push_back({stack, Lookup(m_stackTargets, stack->GetIdentity())});
}

void ExportDataBuilder::AddParts()
{
    for (const CMilledPart* part : m_source.GetParts()) {
        XPart record;
        // The part's ID number becomes Ord. The writer puts the same number on each drawn part,
        // which ties a drawn part back to its Part record.
        record.Ord = static_cast<std::uint32_t>(part->GetID().GetNumber());
        record.OptTgtID = Lookup(m_partTargets, part);
        record.UserID = part->GetID().GetText();
        record.Description = part->GetDescription();
        record.ExtQty = part->GetCopies();
        record.Copies = part->GetCopies();
        record.NestedCompQty = 1;
        record.Info = part->GetUserInfo();
        record.T = part->GetThickness().GetUnits();
        // No rough size is kept apart, so the rough and finished sizes are the same.
        record.FinishedW = record.RoughW = part->GetWidth().GetUnits();
        record.FinishedL = record.RoughL = part->GetLength().GetUnits();
        record.SkipReason = static_cast<std::int32_t>(part->GetSkipInfo().GetReason());
        const auto material = part->GetMaterial();
        record.MatID = material ? material->GetMaterialIdentity() : 0;
        record.CR = true;
        record.SkipCount = part->GetUnplacedCopies();
        record.Notes = part->GetSpecialNotesText();
        // Materials reached only through parts are added here. One already added from a bill is
        // skipped by AddSheetGood.
        if (material)
            AddMaterialWithSizes(*material);
        m_package.Parts.push_back(record);
    }
}

void ExportDataBuilder::AddComponents()
{
    // A single component stands for the whole project, with quantity 1.
    XComponent component;
    component.Name = QStringLiteral("(Current Project)");
    component.Qty = 1;
    m_package.Components.push_back(component);
}

void ExportDataBuilder::AddProjectSettings()
{
    const ProjectSettings& project = m_source.GetProjectSettings();
    const OptimizationSettings& optimization = project.GetOptimizationSettings();
    XProjectSettings& settings = m_package.Settings;
    settings.Name = project.GetProjectName();
    settings.Notes = project.GetNotes();
    // The objective and the three option words are cast to the 32-bit fields the package holds.
    settings.PrimaryObj = static_cast<std::int32_t>(optimization.objective);
    settings.PackingStratPrimary
        = static_cast<std::int32_t>(optimization.GetWordByCode(OptimizationSettings::OptionWord1Code));
    settings.PackingStratSecondary
        = static_cast<std::int32_t>(optimization.GetWordByCode(OptimizationSettings::OptionWord2Code));
    settings.PackaingStratOther
        = static_cast<std::int32_t>(optimization.GetWordByCode(OptimizationSettings::PackingCode));
    settings.UseOffCutsFirst = optimization.useOffCutsFirst;
    settings.UseInvFirst = optimization.useInventoryFirst;
}

void ExportDataBuilder::AddMaterialWithSizes(const IOptimizableMaterial& material)
{
    // Only sheet goods have a sized record. Other kinds, and a sheet good that is not a
    // CSheetGoodEx, add nothing.
    if (material.GetKind() != IOptimizableMaterial::kKindSheetGood)
        return;
    if (const auto* sheetGood = dynamic_cast<const CSheetGoodEx*>(&material))
        AddSheetGood(*sheetGood);
}

void ExportDataBuilder::AddSheetGood(const CSheetGoodEx& material)
{
    const std::uint64_t identity = material.GetMaterialIdentity();
    // insert reports false for an identity already in the set, so every later call for the same
    // material returns here. The package therefore lists each material once, in the order first
    // met.
    if (!m_addedMaterials.insert(identity).second)
        return;
    const CSawSetupEx& saw = material.GetSawSetup();
    XMaterialWithSizes record;
    record.ID = identity;
    record.MatType = kSheetGoodMatType;
    record.Name = material.GetName();
    record.HasGrain = material.GetGrainInfo().GetHasGrain();
    record.ForcePartRot = material.GetGrainInfo().GetGrainDirection();
    record.EncKerf = saw.GetKerf().GetUnits();
    record.EncPartPad = saw.GetPadding().GetUnits();
    record.FCD = saw.GetFirstCutMode();
    record.PrefStyle = saw.GetLayoutStyle();
    // A size-cost row missing its width or length is left out of the material's list.
    for (const auto& row : material.GetSizeCosts())
        if (HasWidthAndLength(*row))
            record.SizeCosts.push_back(SizeCostRecord(*row, identity));
    m_package.MaterialsWithSizes.push_back(record);
}

} // namespace iDeviceExport
