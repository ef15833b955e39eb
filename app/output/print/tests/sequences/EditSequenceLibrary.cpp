// The materials library read anew: two folders that each hold a library of
// the same materials at other prices, the Preferences' change from one to the
// other, the check that every output names the library's objects of now, and
// that the library lists each of its materials once.
#include "EditSequenceWorld.h"

#include "EditSequenceEdits.h"

#include "foundation/GeneralSettingsEditCmd.h"
#include "model/CMilledPart.h"
#include "model/ISGSC.h"
#include "optimization/Diagram.h"
#include "optimization/MaterialBOM.h"
#include "optimization/OptimizedBOMLineItem.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <set>

namespace edit_sequences {

namespace {

constexpr int kPrefMaterialsFolder = 1002;

// What the second library asks more for each row.
constexpr double kOtherPriceAdded = 7.25;

void AddToPrices(MaterialsBase& library, double added)
{
    for (const auto& material : library.GetMaterials())
        for (const auto& row : material->GetSizeCosts()) {
            const CMoney cost = CMoney::FromReal(row->GetUnitCost().AsReal() + added);
            row->SetUnitCost(&cost);
        }
}

} // namespace

QString EditSequenceWorld::LibraryFolder(int which) const
{
    return m_sequenceFolder->filePath(which == 0 ? QStringLiteral("first") : QStringLiteral("second"));
}

void EditSequenceWorld::PutLibrariesInFolders()
{
    for (int which = 0; which < 2; ++which)
        QDir().mkpath(LibraryFolder(which));
    m_library->SetFolder(LibraryFolder(1));
    AddToPrices(*m_library, kOtherPriceAdded);
    m_library->Store();
    AddToPrices(*m_library, -kOtherPriceAdded);
    m_library->SetFolder(LibraryFolder(0));
    m_library->Store();
    Prefs().SetString(kPrefMaterialsFolder, LibraryFolder(0));
}

void EditSequenceWorld::MoveMaterialsFolder(int which)
{
    GeneralSettings settings = TakeGeneralSettingsSnapshot();
    if (settings.materialsFolder == LibraryFolder(which))
        return;
    settings.materialsFolder = LibraryFolder(which);
    Do(std::make_shared<GeneralSettingsEditCmd>(settings));
}

void EditSequenceWorld::NoteLibraryLoads()
{
    // A load replaces every material of the library at once; an edit of the
    // library adds or takes away one.
    const SheetGoodList& now = m_library->GetMaterials();
    const bool readAnew = !now.empty() && std::none_of(now.begin(), now.end(), [&](const auto& material) {
        return std::any_of(m_lastLoad.begin(), m_lastLoad.end(),
            [&](const std::weak_ptr<CSheetGoodEx>& held) { return held.lock() == material; });
    });
    if (readAnew)
        for (const auto& held : m_lastLoad)
            if (const auto material = held.lock()) {
                m_goneMaterials.push_back(material);
                for (const auto& row : material->GetSizeCosts())
                    m_goneRows.push_back(row);
            }
    m_lastLoad.assign(now.begin(), now.end());
}

void EditSequenceWorld::ForgetLibraryLoads()
{
    m_lastLoad.assign(m_library->GetMaterials().begin(), m_library->GetMaterials().end());
    m_goneMaterials.clear();
    m_goneRows.clear();
}

void EditSequenceWorld::CheckCutFromTheLibraryNow()
{
    NoteLibraryLoads();
    // A locked project's parts and sheets hold the project's own copies.
    if (m_failure || m_doc->IsProjectLocked())
        return;
    // The objects of the loads that are gone, those still alive: an output
    // that names one keeps the price and size that load had.
    std::vector<std::shared_ptr<const void>> alive;
    std::set<const void*> gone;
    for (const auto& held : m_goneMaterials)
        if (auto material = held.lock()) {
            gone.insert(material.get());
            alive.push_back(std::move(material));
        }
    for (const auto& held : m_goneRows)
        if (auto row = held.lock()) {
            gone.insert(row.get());
            alive.push_back(std::move(row));
        }
    QStringList named;
    const auto checkMaterial = [&](const IOptimizableMaterial* object, const QString& where) {
        const auto* material = dynamic_cast<const CSheetGoodEx*>(object);
        if (material && gone.count(material))
            named << QStringLiteral("%1: material %2").arg(where, material->GetName());
    };
    const auto checkRow = [&](const IOptimizableSize* object, const QString& where) {
        const auto* row = dynamic_cast<const ISGSC*>(object);
        if (row && gone.count(row))
            named << QStringLiteral("%1: a row of %2 x %3 at %4")
                         .arg(where)
                         .arg(row->GetSheetDimensions().GetWidth().GetInches())
                         .arg(row->GetSheetDimensions().GetLength().GetInches())
                         .arg(row->GetUnitCost().AsReal());
    };

    for (const CMilledPart* part : m_doc->GetPartList())
        checkMaterial(part->GetMaterial().get(), QStringLiteral("part %1").arg(part->GetDescription()));
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    for (const StackPtr& stack : stacks) {
        const StockSpec& stock = stack->GetStockSpec();
        const QString where = QStringLiteral("a sheet of %1").arg(stock.GetMaterialName());
        checkMaterial(stock.material.get(), where);
        checkRow(stock.size.get(), where);
    }
    // The targets and the bill's lines; a material's sheets under one target.
    std::map<QString, int> targetsOf;
    for (const MaterialBOMPtr& bill : m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->GetMaterialBOMsByName()) {
        const QString where = QStringLiteral("the bill of %1").arg(bill->GetName());
        checkMaterial(bill->GetMaterial().get(), where);
        for (const OptimizationResultsPtr& results : bill->GetResultsList())
            if (results->GetTarget())
                checkMaterial(
                    results->GetTarget()->GetMaterial().get(), QStringLiteral("a target of ") + where);
        for (unsigned i = 0; i < bill->GetLineItemCount(); ++i)
            if (const OptimizedLineItemPtr line = bill->GetLineItem(i))
                checkRow(line->GetSizeCost().get(), QStringLiteral("a line of ") + where);
        StackList sheets;
        bill->CollectStacks(sheets);
        if (!sheets.empty())
            ++targetsOf[bill->GetName()];
    }
    if (!named.isEmpty())
        Fail(QStringLiteral("every output names the library's material and row of now"),
            named.join(QLatin1Char('\n')));
    for (const auto& [name, targets] : targetsOf)
        if (targets > 1)
            Fail(QStringLiteral("a material is never split into two targets"),
                QStringLiteral("%1 targets of %2").arg(targets).arg(name));
}

void EditSequenceWorld::CheckLibraryListsEachMaterialOnce()
{
    if (m_failure)
        return;
    const SheetGoodList& held = m_library->GetMaterials();
    QStringList twice;
    for (auto at = held.begin(); at != held.end(); ++at)
        for (auto later = std::next(at); later != held.end(); ++later)
            if (*later == *at)
                twice << QStringLiteral("%1 listed twice").arg((*at)->GetName());
            else if ((*at)->GetID().IsSet() && (*later)->GetID() == (*at)->GetID())
                twice
                    << QStringLiteral("%1 and %2 of one identity").arg((*at)->GetName(), (*later)->GetName());
    if (!twice.isEmpty())
        Fail(QStringLiteral("the library lists each material once"), twice.join(QLatin1Char('\n')));
}

} // namespace edit_sequences
