// The materials library read anew: two folders that each hold a library of
// the same materials at other prices, a third whose library lacks one of the
// project's materials and names another otherwise, at prices of four
// decimals; the Preferences' change from one to another, the check that
// every output names the library's objects of now, and that the library
// lists each of its materials once.
#include "EditSequenceWorld.h"

#include "EditSequenceEdits.h"

#include "foundation/GeneralSettingsEditCmd.h"
#include "foundation/SheetDimensions.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CPricingScheme.h"
#include "model/CSGSizeCost.h"
#include "model/CSawSetupEx.h"
#include "model/CVendor.h"
#include "model/GrainInfo.h"
#include "model/ISGSC.h"
#include "model/LibraryAsShown.h"
#include "model/MaterialsFiles.h"
#include "optimization/Diagram.h"
#include "optimization/MaterialBOM.h"
#include "optimization/OptimizedBOMLineItem.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace edit_sequences {

namespace {

constexpr int kPrefMaterialsFolder = 1002;

// What the second library asks more for each row, in ten-thousandths.
constexpr std::int64_t kOtherPriceAdded = 72391;

// Every row's price, in ten-thousandths, changed; the prices before, in the
// library's order, to put back.
std::vector<std::int64_t> ChangePrices(
    MaterialsBase& library, const std::function<std::int64_t(std::int64_t)>& change)
{
    std::vector<std::int64_t> before;
    for (const auto& material : library.GetMaterials())
        for (const auto& row : material->GetSizeCosts()) {
            before.push_back(row->GetUnitCost().GetCount());
            const CMoney cost = CMoney::FromCount(change(before.back()));
            row->SetUnitCost(&cost);
        }
    return before;
}

void PutBackPrices(MaterialsBase& library, const std::vector<std::int64_t>& prices)
{
    std::size_t next = 0;
    for (const auto& material : library.GetMaterials())
        for (const auto& row : material->GetSizeCosts()) {
            const CMoney cost = CMoney::FromCount(prices.at(next++));
            row->SetUnitCost(&cost);
        }
}

// The vendors both libraries list, each named by some stock rows, so that
// a vendor's edit shows on rows, bills and diagram headers in either.
void NameVendors(MaterialsBase& library)
{
    const QString names[] = { QStringLiteral("Acme"), QStringLiteral("Birch Supply") };
    std::vector<std::shared_ptr<CVendor>> vendors;
    for (const QString& name : names) {
        auto vendor = std::make_shared<CVendor>();
        vendor->SetName(name);
        library.AddVendor(vendor);
        vendors.push_back(std::move(vendor));
    }
    std::size_t next = 0;
    for (const auto& material : library.GetMaterials())
        for (const auto& row : material->GetSizeCosts())
            row->SetVendor(vendors[next++ % vendors.size()]);
}

// A vendor as the library's file holds it: a deleted one is stored without
// its name and read back as a live vendor of none, so that "<Deleted>"
// before a read anew shows as no name after it.
QString VendorText(const MaterialsBase& library, const CVendorPtr& vendor)
{
    if (!vendor)
        return QStringLiteral("no vendor");
    const QString name = vendor->IsDeleted() ? QString() : vendor->GetName();
    const VendorList& listed = const_cast<MaterialsBase&>(library).GetVendors();
    // A row of the library on a named vendor it does not list stores a
    // vendor of its own, which no edit of the library's vendors reaches.
    const bool ofTheLibrary
        = name.isEmpty() || std::find(listed.begin(), listed.end(), vendor) != listed.end();
    return QStringLiteral("vendor \"%1\"%2").arg(name, ofTheLibrary ? QString() : QStringLiteral(" (not listed)"));
}

QString Dimension(const CDimension& dimension)
{
    return dimension.IsValid() ? QString::number(dimension.GetUnits()) : QStringLiteral("none");
}

QString Identity(const UniqueStamp& stamp)
{
    return stamp.IsSet() ? QStringLiteral("%1/%2").arg(stamp.GetTime()).arg(stamp.GetRandom())
                         : QStringLiteral("none");
}

// Every field the library file holds, one line each, in the file's order:
// the vendors listed, then each material with its saw setup, grain and
// rows. Identities are given apart (LibraryFileIdentities): one given
// after the last store, without a change of the library, is no fault.
QStringList LibraryFileFields(MaterialsBase& library)
{
    QStringList fields;
    for (const auto& vendor : library.GetVendors())
        fields << QStringLiteral("vendor listed: \"%1\"")
                      .arg(vendor->IsDeleted() ? QString() : vendor->GetName());
    for (const auto& material : library.GetMaterials()) {
        const QString name = material->GetStoredName();
        const CSawSetupEx& saw = material->GetSawSetup();
        const GrainInfo& grain = material->GetGrainInfo();
        fields << QStringLiteral("material \"%1\"%2")
                      .arg(name, material->IsPlaceholder() ? " (placeholder)" : "")
               << QStringLiteral("  saw: kerf %1, padding %2, first cut %3 %4, layout %5")
                      .arg(Dimension(saw.GetKerf()), Dimension(saw.GetPadding()))
                      .arg(saw.GetFirstCutSet())
                      .arg(saw.GetFirstCutWithGrain())
                      .arg(saw.GetLayoutStyle())
               << QStringLiteral("  grain: %1 %2 %3")
                      .arg(grain.GetHasGrain())
                      .arg(grain.GetLongSideHorizontal())
                      .arg(grain.GetGrainDirection());
        for (const auto& row : material->GetSizeCosts()) {
            const CSGSizeCost& record = row->GetRecord();
            const SheetDimensions& sheet = record.GetSheetDimensions();
            fields << QStringLiteral("  row %1 x %2 x %3, trims %4 %5")
                          .arg(Dimension(record.GetThickness()), Dimension(sheet.GetWidth()),
                              Dimension(sheet.GetLength()), Dimension(sheet.GetTopBottomTrim()),
                              Dimension(sheet.GetLeftRightTrim()))
                   << QStringLiteral("    at %1 per %2, %3, inventory %4")
                          .arg(record.GetUnitCost().GetCount())
                          .arg(QLatin1String(record.GetPricingScheme()->GetClassName()),
                              record.IsUnlimited() ? QStringLiteral("unlimited") : QStringLiteral("limited"))
                          .arg(record.GetInventory())
                   << QStringLiteral("    mode %1, off-cut %2, can buy more %3, notes \"%4\", bin \"%5\"")
                          .arg(record.GetModeWord())
                          .arg(record.IsOffCut())
                          .arg(record.GetCanBuyMoreFlag())
                          .arg(record.GetSpecialNotes(), record.GetBin())
                   << QStringLiteral("    ") + VendorText(library, record.GetVendor());
        }
    }
    return fields;
}

// The identity of each material and row the file holds one for, by place.
QStringList LibraryFileIdentities(MaterialsBase& library)
{
    QStringList identities;
    for (const auto& material : library.GetMaterials()) {
        identities << QStringLiteral("material \"%1\": %2")
                          .arg(material->GetStoredName(), Identity(material->GetID()));
        int place = 0;
        for (const auto& row : material->GetSizeCosts())
            identities << QStringLiteral("  row %1: %2").arg(++place).arg(Identity(row->GetID()));
    }
    return identities;
}

} // namespace

void EditSequenceWorld::StoreLibraryAsThePauseDoes()
{
    // The store the program makes once the user pauses after a step: the
    // library as shown, when that differs from what its file got last.
    if (!StoreLibraryAsShown())
        Fail(QStringLiteral("the library is stored as the pause stores it"),
            QStringLiteral("the store failed"));
}

void EditSequenceWorld::CheckLibraryFileHoldsTheLibraryShown()
{
    const QString path = MaterialsFiles::PathIn(m_library->GetFolder(), MaterialsFiles::kLibraryFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("the library file holds the library shown"),
            path + QStringLiteral(" cannot be read"));
        return;
    }
    CMaterials read(true);
    try {
        read.FromBytes(file.readAll(), path);
    } catch (const std::exception& error) {
        Fail(QStringLiteral("the library file holds the library shown"), QString::fromUtf8(error.what()));
        return;
    }
    const QStringList stored = LibraryFileFields(read);
    const QStringList shown = LibraryFileFields(*m_library);
    if (stored != shown) {
        Fail(QStringLiteral("the library file holds the library shown"),
            QStringLiteral("the file:\n%1\nshown:\n%2").arg(stored.join('\n'), shown.join('\n')));
        return;
    }
    // Where the file gives an identity, the library shown bears it.
    const QStringList storedIdentities = LibraryFileIdentities(read);
    const QStringList shownIdentities = LibraryFileIdentities(*m_library);
    for (qsizetype i = 0; i < storedIdentities.size(); ++i)
        if (!storedIdentities[i].endsWith(QStringLiteral(": none"))
            && storedIdentities[i] != shownIdentities.value(i)) {
            Fail(QStringLiteral("the library file holds the library shown"),
                QStringLiteral("the file's identities:\n%1\nshown:\n%2")
                    .arg(storedIdentities.join('\n'), shownIdentities.join('\n')));
            return;
        }
}

QString EditSequenceWorld::LibraryState(bool unpinnedSheets)
{
    NoteLibraryLoads();
    QStringList vendors;
    for (const auto& vendor : m_library->GetVendors())
        vendors << QStringLiteral("\"%1\"").arg(vendor->GetDisplayName());
    vendors.sort();
    QStringList lines { QStringLiteral("vendors listed: ") + vendors.join(QStringLiteral(", ")) };
    // Each material and each of its rows as the file stores them: size,
    // price, stock and vendor. A material that joined the library on the
    // way (a part's material the file read lacked) stays when the step is
    // undone.
    QStringList materials;
    for (const auto& material : m_library->GetMaterials()) {
        if (HasJoinedTheLibrary(material))
            continue;
        materials << QStringLiteral("material %1").arg(material->GetName());
        for (const auto& row : material->GetSizeCosts()) {
            if (row->IsRemoved())
                continue;
            const SheetDimensions sheet = row->GetSheetDimensions();
            materials << QStringLiteral("material %1: a row of %2 x %3 at %4, %5%6, %7")
                             .arg(material->GetName())
                             .arg(sheet.GetWidth().GetInches())
                             .arg(sheet.GetLength().GetInches())
                             .arg(row->GetUnitCost().AsReal())
                             .arg(row->IsUnlimited()
                                     ? QStringLiteral("unlimited")
                                     : QStringLiteral("%1 in stock").arg(row->GetInventoryValue()))
                             .arg(row->IsOffCut() ? QStringLiteral(", an off-cut") : QString())
                             .arg(VendorText(*m_library, row->GetVendor()));
        }
    }
    materials.sort();
    lines << materials;
    // The vendor each output shows; without the unpinned sheets, only their
    // headers: the bill's lines count the sheets a run works out anew.
    QStringList shown;
    if (unpinnedSheets)
        for (const MaterialBOMPtr& bill : m_doc->GetBOMOptMgr()->GetSheetGoodsBOM()->GetMaterialBOMsByName())
            for (unsigned i = 0; i < bill->GetLineItemCount(); ++i)
                if (const OptimizedLineItemPtr line = bill->GetLineItem(i)) {
                    const auto row = line->GetSizeCost();
                    const bool deleted = row && row->GetVendor() && row->GetVendor()->IsDeleted();
                    shown << QStringLiteral("the bill of %1: a line of vendor \"%2\"")
                                 .arg(bill->GetName(), deleted ? QString() : line->GetVendorName());
                }
    StackList stacks;
    m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
    for (const StackPtr& stack : stacks) {
        if (!unpinnedSheets && stack->IsNotPinned())
            continue;
        // The header shows the vendor's name; a locked sheet's row may be
        // the library's own after an unlock and its undo, of the same name.
        const StockSpec& stock = stack->GetStockSpec();
        const CVendorPtr vendor = stock.size ? stock.size->GetVendor() : nullptr;
        shown << QStringLiteral("a diagram of %1 headed vendor \"%2\"")
                     .arg(stock.GetMaterialName(),
                         vendor && !vendor->IsDeleted() ? vendor->GetName() : QString());
    }
    shown.sort();
    lines << shown;
    return lines.join(QLatin1Char('\n'));
}

EditSequenceWorld::ListedVendors EditSequenceWorld::ListedVendorNames()
{
    NoteLibraryLoads();
    ListedVendors listed { {}, m_libraryReads };
    for (const auto& vendor : m_library->GetVendors())
        listed.vendors.push_back(vendor);
    return listed;
}

void EditSequenceWorld::NoteJoinedVendors(const ListedVendors& before)
{
    const ListedVendors now = ListedVendorNames();
    // A library read anew lists the vendors of its file; of those it did not
    // list before, one that only rows of materials that joined it name came
    // with them.
    const auto namedByJoinsAlone = [this](const QString& name) {
        bool byJoins = false;
        for (const auto& material : m_library->GetMaterials())
            for (const auto& row : material->GetSizeCosts())
                if (row->GetVendor() && row->GetVendor()->GetDisplayName() == name) {
                    if (!HasJoinedTheLibrary(material))
                        return false;
                    byJoins = true;
                }
        return byJoins;
    };
    for (const auto& vendor : now.vendors)
        if (std::find(before.vendors.begin(), before.vendors.end(), vendor) == before.vendors.end()
            && (now.reads == before.reads || namedByJoinsAlone(vendor->GetDisplayName())))
            m_joinedVendorNames.insert(vendor->GetDisplayName());
}

bool EditSequenceWorld::SameState(const QString& later, const QString& earlier) const
{
    if (later == earlier)
        return true;
    const auto joined = [this](const QString& line) {
        return line.startsWith(QStringLiteral("material "))
            && std::any_of(m_joinedNames.begin(), m_joinedNames.end(), [&line](const QString& name) {
                   return line == QStringLiteral("material %1").arg(name)
                       || line.startsWith(QStringLiteral("material %1: ").arg(name));
               });
    };
    const auto isRow = [](const QString& line) {
        return line.startsWith(QStringLiteral("material ")) && line.contains(QStringLiteral(": a row of "));
    };
    // A vendor that joined the library with a row is left out of its list
    // (the row itself is one more).
    const auto withoutJoinedVendors = [this](const QString& line) {
        const QString prefix = QStringLiteral("vendors listed: ");
        if (!line.startsWith(prefix))
            return line;
        QStringList kept;
        for (const QString& vendor : line.mid(prefix.size()).split(QStringLiteral(", ")))
            if (!std::any_of(m_joinedVendorNames.begin(), m_joinedVendorNames.end(),
                    [&vendor](const QString& name) { return vendor == QStringLiteral("\"%1\"").arg(name); }))
                kept << vendor;
        return prefix + kept.join(QStringLiteral(", "));
    };
    QStringList laterKept;
    QStringList laterRows;
    for (const QString& line : later.split(QLatin1Char('\n')))
        if (!joined(line))
            (isRow(line) ? laterRows : laterKept) << withoutJoinedVendors(line);
    QStringList earlierKept;
    for (const QString& line : earlier.split(QLatin1Char('\n'))) {
        if (joined(line))
            continue;
        if (!isRow(line)) {
            earlierKept << withoutJoinedVendors(line);
            continue;
        }
        // A row the earlier state listed is there as it was; a row more is
        // one a pinned sheet brought into the library, which stays.
        const auto found = std::find(laterRows.begin(), laterRows.end(), line);
        if (found == laterRows.end())
            return false;
        laterRows.erase(found);
    }
    return laterKept == earlierKept;
}

QString EditSequenceWorld::LibraryFolder(int which) const
{
    static const QString names[]
        = { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("odd") };
    return m_sequenceFolder->filePath(names[which]);
}

void EditSequenceWorld::PutLibrariesInFolders()
{
    for (int which = 0; which < 3; ++which)
        QDir().mkpath(LibraryFolder(which));
    NameVendors(*m_library);
    m_library->SetFolder(LibraryFolder(1));
    const auto prices = ChangePrices(*m_library, [](std::int64_t price) { return price + kOtherPriceAdded; });
    m_library->Store();
    PutBackPrices(*m_library, prices);
    PutOddLibraryInFolder();
    m_library->SetFolder(LibraryFolder(0));
    m_library->Store();
    Prefs().SetString(kPrefMaterialsFolder, LibraryFolder(0));
}

void EditSequenceWorld::PutOddLibraryInFolder()
{
    // The project's last material left out, its first (or the library's
    // first other material) renamed: the same identities otherwise.
    SheetGoodList& listed = m_library->GetMaterials();
    const SheetGoodList all = listed;
    const std::vector<std::shared_ptr<CSheetGoodEx>> project = ProjectMaterials();
    const std::shared_ptr<CSheetGoodEx> missing = project.empty() ? nullptr : project.back();
    std::shared_ptr<CSheetGoodEx> renamed = project.size() > 1 ? project.front() : nullptr;
    for (const auto& material : all)
        if (!renamed && material != missing)
            renamed = material;
    std::erase(listed, missing);
    const QString name = renamed ? renamed->GetStoredName() : QString();
    if (renamed)
        renamed->SetName(name + QStringLiteral(" Odd"));
    // 1.37 % higher and nine ten-thousandths more: four decimals.
    const auto prices
        = ChangePrices(*m_library, [](std::int64_t price) { return (price * 10137 + 5000) / 10000 + 9; });
    m_library->SetFolder(LibraryFolder(2));
    m_library->Store();
    PutBackPrices(*m_library, prices);
    if (renamed)
        renamed->SetName(name);
    listed = all;
}

void EditSequenceWorld::MoveMaterialsFolder(int which)
{
    GeneralSettings settings = TakeGeneralSettingsSnapshot();
    if (settings.materialsFolder == LibraryFolder(which))
        return;
    settings.materialsFolder = LibraryFolder(which);
    Do(std::make_shared<GeneralSettingsEditCmd>(settings));
}

namespace {
template <typename T> bool Holds(const std::vector<std::weak_ptr<T>>& held, const std::shared_ptr<T>& object)
{
    return std::any_of(
        held.begin(), held.end(), [&](const std::weak_ptr<T>& one) { return one.lock() == object; });
}

template <typename T> void Add(std::vector<std::weak_ptr<T>>& held, const std::shared_ptr<T>& object)
{
    if (object && !Holds(held, object))
        held.push_back(object);
}
} // namespace

bool EditSequenceWorld::HasJoinedTheLibrary(const std::shared_ptr<CSheetGoodEx>& material) const
{
    return material->HasJoinedALibrary() || Holds(m_joinedMaterials, material);
}

void EditSequenceWorld::NoteLibraryLoads()
{
    // A load replaces every vendor and every material of the library at
    // once but those that join it from the project; an edit of the library
    // adds or takes away one.
    const SheetGoodList& now = m_library->GetMaterials();
    const VendorList& vendors = m_library->GetVendors();
    const bool vendorsReadAnew = !vendors.empty() && !m_lastLoadVendors.empty()
        && std::none_of(vendors.begin(), vendors.end(),
            [&](const auto& vendor) { return Holds(m_lastLoadVendors, vendor); });
    const bool readAnew
        = !now.empty() && (vendorsReadAnew || std::none_of(now.begin(), now.end(), [&](const auto& material) {
              return Holds(m_lastLoad, material);
          }));
    if (readAnew) {
        for (const auto& held : m_lastLoad)
            if (const auto material = held.lock(); material && !Holds(m_joinedMaterials, material)
                && std::find(now.begin(), now.end(), material) == now.end()) {
                m_goneMaterials.push_back(material);
                for (const auto& row : material->GetSizeCosts())
                    m_goneRows.push_back(row);
            }
        m_loadMaterials.clear();
        ++m_libraryReads;
    }
    // A material first seen in the library was read from its file or added
    // by the user; one seen before elsewhere (of a load that is gone, or
    // under a part) joined it.
    for (const auto& material : now)
        if (!Holds(m_loadMaterials, material)) {
            if (Holds(m_seenMaterials, material))
                Add(m_joinedMaterials, material);
            else
                Add(m_loadMaterials, material);
        }
    for (const auto& material : now) {
        Add(m_seenMaterials, material);
        if (HasJoinedTheLibrary(material))
            m_joinedNames.insert(material->GetName());
    }
    for (const CMilledPart* part : m_doc->GetPartList())
        Add(m_seenMaterials, part->GetMaterial());
    m_lastLoad.assign(now.begin(), now.end());
    m_lastLoadVendors.assign(vendors.begin(), vendors.end());
}

void EditSequenceWorld::ForgetLibraryLoads()
{
    m_lastLoad.assign(m_library->GetMaterials().begin(), m_library->GetMaterials().end());
    m_lastLoadVendors.assign(m_library->GetVendors().begin(), m_library->GetVendors().end());
    m_goneMaterials.clear();
    m_goneRows.clear();
    m_seenMaterials.assign(m_lastLoad.begin(), m_lastLoad.end());
    m_loadMaterials = m_seenMaterials;
    m_joinedMaterials.clear();
    m_joinedNames.clear();
    m_joinedVendorNames.clear();
    for (const CMilledPart* part : m_doc->GetPartList())
        Add(m_seenMaterials, part->GetMaterial());
}

void EditSequenceWorld::CheckCutFromTheLibraryNow()
{
    NoteLibraryLoads();
    // A locked project's parts and sheets hold the project's own copies.
    if (m_failure || m_doc->IsProjectLocked())
        return;
    // The objects of the loads that are gone, those still alive: an output
    // that names one keeps the price and size that load had. One that
    // joined the library of now since (a part's material the file read
    // lacked, brought back by an undo) is the library's own again.
    std::set<const void*> ofNow;
    for (const auto& material : m_library->GetMaterials()) {
        ofNow.insert(material.get());
        for (const auto& row : material->GetSizeCosts())
            ofNow.insert(row.get());
    }
    std::vector<std::shared_ptr<const void>> alive;
    std::set<const void*> gone;
    for (const auto& held : m_goneMaterials)
        if (auto material = held.lock(); material && !ofNow.count(material.get())) {
            gone.insert(material.get());
            alive.push_back(std::move(material));
        }
    for (const auto& held : m_goneRows)
        if (auto row = held.lock(); row && !ofNow.count(row.get())) {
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
