// The steps a user takes outside the layouts page: the Parts page's rows, the
// Materials page's materials and rows, the vendors dialog, the settings.
#include "EditSequenceEdits.h"
#include "EditSequenceWorld.h"

#include "foundation/CmdHistory.h"
#include "foundation/GeneralSettings.h"
#include "foundation/GeneralSettingsEditCmd.h"
#include "foundation/UIStringTable.h"
#include "grids/GridsStrings.h"
#include "grids/PartRowCommands.h"
#include "model/CMaterials.h"
#include "model/CVendor.h"
#include "model/MaterialCommands.h"
#include "model/MaterialRowCommands.h"
#include "model/ModelStrings.h"
#include "model/PartCommands.h"
#include "model/ProjSettingsEditCmd.h"
#include "model/SizeCostRowCommands.h"
#include "model/VendorCommands.h"
#include "optimization/OptimizationOptionsEditCmd.h"
#include "optimization/PinnedUsage.h"

namespace edit_sequences {

namespace {

// Wraps a step's number onto the list by remainder, so any value picks a valid entry: with three
// entries, pick 7 gives index 1. An empty list would divide by zero, so every caller checks for
// one first.
template <class T> const T& Pick(const std::vector<T>& list, std::uint32_t pick)
{
    return list[pick % list.size()];
}

} // namespace

// Returns true for each kind it handles, even when the step ends up doing nothing, and false for
// any other kind.
bool EditSequenceWorld::TakeProjectStep(const Step& step)
{
    // Parts, lock state, materials and rows are read once, before any command, so the step picks
    // from the state it started in.
    const std::vector<CMilledPart*> parts = m_doc->GetPartList();
    const bool locked = m_doc->IsProjectLocked();
    const std::vector<std::shared_ptr<CSheetGoodEx>> materials = ProjectMaterials();
    const std::vector<MaterialRow> rows = RowsOf(materials);
    // The Materials page refuses to change the size of a row, or to delete
    // one, that a pinned sheet is cut from, unless the project is locked.
    const auto pinnedRow = [&](const ISGSC& row) {
        // In a locked project this always answers false, so no row is refused there.
        return !locked && m_doc->GetBOMOptMgr()->GetPinnedUsage().GetPinnedCount(&row) > 0;
    };
    const SheetGoodList& library = m_library->GetMaterials();

    switch (step.kind) {
    case StepKind::PartMaterial:
        // The material comes from the library by value and the part by pick; a locked project or
        // an empty list skips the edit.
        if (!locked && !parts.empty() && !library.empty()) {
            const std::shared_ptr<CSheetGoodEx> material = Pick(library, step.value);
            EditPart(Pick(parts, step.pick), [&](CMilledPart& part) {
                part.SetMaterial(material);
                // The thickness is set from the chosen material in the same edit, so the part
                // never holds one material with another's thickness.
                part.SetThickness(ThicknessOf(*material));
            });
        }
        return true;
    case StepKind::PartName:
        if (!locked && !parts.empty())
            EditPart(Pick(parts, step.pick), [&](CMilledPart& part) {
                // Seven names at most: a value of 10 gives "Named 3".
                part.SetDescription(QStringLiteral("Named %1").arg(step.value % 7));
            });
        return true;
    case StepKind::PartsRenumbered:
        if (!locked && !parts.empty())
            Do(std::make_shared<CPartsRenumber<CMilledPart>>(parts));
        return true;
    case StepKind::PartsPasted:
        if (!locked && !parts.empty()) {
            // A copy of a row pasted as a new part: its values, not its counts.
            const CMilledPart* source = Pick(parts, step.pick);
            auto part
                = MakePart(m_nextPartNumber, source->GetWidth().GetInches(), source->GetLength().GetInches(),
                    source->GetCopies(), source->GetMaterial(), source->GetThickness().GetInches());
            part->SetDescription(QStringLiteral("Pasted %1").arg(m_nextPartNumber));
            // The index may equal the part count, which pastes after the last row: with four
            // parts, a value of 12 gives 12 % 5 = 2.
            const int index = static_cast<int>(step.value % (parts.size() + 1));
            // release() hands the new part to the command's list. The number is used, then
            // advanced, so the next pasted part gets a fresh one.
            Do(std::make_shared<CGDMRowPaste<CMilledPart>>(
                std::vector<CMilledPart*> { part.release() }, index, m_nextPartNumber++));
        }
        return true;
    case StepKind::MaterialGrain:
        if (!materials.empty()) {
            const auto& material = Pick(materials, step.pick);
            GrainInfo grain = material->GetGrainInfo();
            // The grain flag is flipped, so two grain steps on one material bring it back to where
            // it was.
            grain.SetHasGrain(!grain.GetHasGrain());
            Do(material->CreateGrainEdit(grain));
        }
        return true;
    case StepKind::MaterialKerf:
        if (!materials.empty()) {
            static const double kerfs[] = { 0.0, 0.125, 0.25 };
            const auto& material = Pick(materials, step.pick);
            // The clone takes the new kerf, and the material itself changes only through the
            // command. A value of 5 gives kerfs[2], 0.25.
            auto edited = material->CloneSheetGood();
            edited->GetSawSetupForEdit().SetKerf(CDimension::FromInches(kerfs[step.value % 3]));
            // Only a command that was made is done; without one the step passes with no edit.
            if (const auto command = material->CreateEditCommand(edited))
                Do(command);
        }
        return true;
    case StepKind::MaterialRenamed:
        if (!materials.empty()) {
            const auto& material = Pick(materials, step.pick);
            // A name is refused that any other material the project is cut
            // from bears: a locked project's own copies, which stand outside
            // the library, among them, as no page could give two one name.
            SheetGoodList named(library.begin(), library.end());
            // The project's materials are added to the library's, so a locked copy's name is
            // checked too.
            named.insert(named.end(), materials.begin(), materials.end());
            // Five names at most, and a refused name yields no command: a value of 7 asks for
            // "Renamed 2".
            if (const auto command
                = MakeRenameCommand(material, named, QStringLiteral("Renamed %1").arg(step.value % 5)))
                Do(command);
        }
        return true;
    case StepKind::MaterialAdded:
        if (!materials.empty()) {
            // A material alike: the same rows and cutting data, its own name.
            const auto& material = Pick(materials, step.pick);
            auto alike = material->CloneSheetGoodWithSizeCosts();
            // The clone would otherwise bear the picked material's name; here it gets a name the
            // library does not hold yet.
            alike->SetName(MakeUniqueName(library, alike.get(), material->GetName()));
            Do(alike->CreateNewCommand());
        }
        return true;
    case StepKind::MaterialDeleted:
        // As the Materials page deletes it: refused for a material a pinned
        // sheet is cut from, unless the project is locked.
        if (!library.empty())
            DeleteMaterial(m_doc.get(), Pick(library, step.pick));
        return true;
    case StepKind::RowDeleted:
        if (!rows.empty()) {
            const auto& [material, row] = Pick(rows, step.pick);
            // A row a pinned sheet is cut from is left as it stands.
            if (!pinnedRow(*row))
                Do(std::make_shared<SheetGoodRowDeleteCmd>(
                    material, std::vector<std::shared_ptr<ISGSC>> { row }));
        }
        return true;
    case StepKind::RowVendorChanged:
        if (!rows.empty()) {
            // The row's drop list: the names the library lists, the empty
            // one among them; the page finds the vendor by the name chosen.
            // A choice of the name shown changes nothing.
            QStringList names { QString() };
            names << m_library->GetVendorNameList().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The empty name always sits at index 0, so any value has a choice: with two vendors
            // listed, a value of 4 gives 4 % 3 = 1, the first vendor.
            const QString chosen = names[static_cast<qsizetype>(step.value % names.size())];
            const auto& [material, row] = Pick(rows, step.pick);
            const CVendorPtr vendor = m_library->FindVendor(chosen);
            // A choice of the vendor the row already has makes no command.
            if (vendor != row->GetVendor())
                EditRow(material, row, [&](ISGSC& edited) { edited.SetVendor(vendor); });
        }
        return true;
    case StepKind::RowOffCut:
        if (!rows.empty()) {
            const auto& [material, row] = Pick(rows, step.pick);
            // The off-cut flag is flipped, so a repeat undoes it.
            EditRow(material, row, [](ISGSC& edited) { edited.SetOffCut(!edited.IsOffCut()); });
        }
        return true;
    case StepKind::RowTrims:
    case StepKind::RowThickness:
        if (!rows.empty()) {
            const auto& [material, row] = Pick(rows, step.pick);
            // A pinned row is skipped, but the step still counts as taken.
            if (pinnedRow(*row))
                return true;
            EditRow(material, row, [&](ISGSC& edited) {
                if (step.kind == StepKind::RowThickness) {
                    static const double thicknesses[] = { 0.5, 0.75, 1.0 };
                    // Three thicknesses by value: a value of 4 gives thicknesses[1], 0.75.
                    edited.SetThickness(CDimension::FromInches(thicknesses[step.value % 3]));
                    return;
                }
                static const double trims[] = { 0.0, 0.5, 1.0 };
                SheetDimensions sheet = edited.GetSheetDimensions();
                sheet.SetTopBottomTrim(CDimension::FromInches(trims[step.value % 3]));
                // The value is read as two base-3 digits: a value of 7 gives a top and bottom trim
                // of trims[1], 0.5, and a left and right trim of trims[(7/3)%3] = trims[2], 1.0.
                sheet.SetLeftRightTrim(CDimension::FromInches(trims[(step.value / 3) % 3]));
                edited.SetSheetDimensions(sheet);
            });
        }
        return true;
    case StepKind::RowsPasted:
        if (!rows.empty()) {
            const auto& [material, row] = Pick(rows, step.pick);
            // A clone of the row is pasted back into its own material, so the material ends up
            // with two rows alike.
            Do(std::make_shared<CSCGDMRowPaste>(
                material, std::vector<std::shared_ptr<ISGSC>> { row->Clone() }));
        }
        return true;
    case StepKind::UnitsSwitched: {
        static const std::int32_t styles[] = { 1, 3, 4, 5 };
        GeneralSettings settings = TakeGeneralSettingsSnapshot();
        const std::int32_t style = styles[step.value % 4];
        // Choosing the style already set issues no command.
        if (settings.dimensionsStyle == style)
            return true;
        settings.dimensionsStyle = style;
        Do(std::make_shared<GeneralSettingsEditCmd>(settings));
        return true;
    }
    case StepKind::MaterialsFolderMoved:
    case StepKind::MaterialsFolderBack:
    case StepKind::MaterialsFolderOdd:
        // The three folder kinds map to 0, 1 and 2 for MoveMaterialsFolder.
        MoveMaterialsFolder(step.kind == StepKind::MaterialsFolderBack ? 0
                : step.kind == StepKind::MaterialsFolderMoved          ? 1
                                                                       : 2);
        return true;
    case StepKind::ProRateSwitched: {
        GeneralSettings settings = TakeGeneralSettingsSnapshot();
        // The pro-rate flag is flipped from the current snapshot.
        settings.proRateCosts = !settings.proRateCosts;
        Do(std::make_shared<GeneralSettingsEditCmd>(settings));
        return true;
    }
    case StepKind::ProjectSettings: {
        // The project settings sheet: both of its commands make one step.
        ::ProjectSettings working = m_doc->GetProjectSettings();
        // The settings before the edit are kept, and both they and the edited ones go to the
        // options command.
        const OptimizationSettings before = working.GetOptimizationSettings();
        OptimizationSettings after = before;
        // The value picks one field to change. The objective only cycles between 0 and 1: (1 + 1)
        // % 2 = 0.
        switch (step.value % 3) {
        case 0:
            after.useOffCutsFirst = !after.useOffCutsFirst;
            break;
        case 1:
            after.useInventoryFirst = !after.useInventoryFirst;
            break;
        default:
            after.objective = (after.objective + 1) % 2;
            break;
        }
        working.SetOptimizationSettings(after);
        working.SetNotes(QStringLiteral("Notes %1").arg(step.pick % 3));
        // The scope is held until the block ends, so both commands done below fall inside it:
        // first the settings, then the options.
        const auto scope = GetCmdHistory()->OpenNamedScope(LoadUIString(kStrEditProjectSettings));
        Do(std::make_shared<ProjSettingsEditCmd>(*m_doc, working));
        Do(std::make_shared<OptimizationOptionsEditCmd>(*m_doc, before, after));
        return true;
    }
    case StepKind::VendorEdited: {
        // The vendors dialog: what it queued is added as one step on OK.
        VendorList& vendors = m_library->GetVendors();
        std::vector<std::shared_ptr<CVendor>> named;
        // Only vendors with a name that are not deleted can be renamed or deleted.
        for (const auto& vendor : vendors)
            if (!vendor->GetName().isEmpty() && !vendor->IsDeleted())
                named.push_back(vendor);
        const auto scope = GetCmdHistory()->OpenNamedScope(LoadUIString(kStrEditVendorsList));
        // With no named vendor this branch is always taken, so the branches below, which pick from
        // the named list, never see it empty.
        if (step.value % 3 == 0 || named.empty()) {
            auto vendor = std::make_shared<CVendor>();
            vendor->SetName(QStringLiteral("Vendor %1").arg(step.pick % 5));
            Do(std::make_shared<CVendorNew>(vendor));
        } else if (step.value % 3 == 1) {
            const auto& vendor = Pick(named, step.pick);
            auto renamed = std::make_shared<CVendor>(*vendor);
            // A rename appends " Ltd" to the current name, so repeated renames make the name
            // longer each time.
            renamed->SetName(vendor->GetName() + QStringLiteral(" Ltd"));
            Do(std::make_shared<CVendorEdit>(vendor, renamed));
        } else {
            Do(std::make_shared<CVendorDelete>(Pick(named, step.pick)));
        }
        return true;
    }
    default:
        // Kinds this page does not handle are reported back as not taken.
        return false;
    }
}

} // namespace edit_sequences
