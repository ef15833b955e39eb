/*
 * Builds an optimization job for one target. FillFactoryArgs turns the project's optimization
 * settings, the material's cutting rules, the target's stock sizes and its parts into the
 * optimizer's argument record. Each stock's inventory is reduced by the sheets already pinned on
 * it. The parts are then ordered as the document lists them. The parallel optimizer made from
 * those arguments is handed, with the stocks, parts and build inputs, to a manager that delivers
 * results to the sink bill.
 */
#include "optimization/OptJobFactory.h"

#include "model/CMilledPart.h"
#include "model/IOptimizableMaterial.h"
#include "model/IOptimizableSize.h"
#include "model/OptimizationSettings.h"
#include "model/ProjectSettings.h"
#include "optimization/CuttingRulesFactory.h"
#include "optimization/IOptimizationDoc.h"
#include "optimization/PinnedUsage.h"
#include "optimization/StockSpec.h"

#include <nestcore/IParallelOptFactory.h>
#include <nestcore/OptProgressDlgBase.h>

#include <algorithm>
#include <unordered_map>

namespace {

// Rows of the target's thickness there are when no sheet is pinned.
bool HasStockWithoutPins(const OptimizationTarget& target)
{
    // Without a material or criteria, the answer is false.
    const std::shared_ptr<IOptimizableMaterial> material = target.GetMaterial();
    const auto criteria = target.GetCriteria();
    if (!material || !criteria)
        return false;
    // A size counts only when it has both width and length, the same test MakeStockProxies applies
    // to the target's stock list.
    const auto offered = material->GetStockSizes(*criteria, {});
    return std::any_of(offered.begin(), offered.end(),
        [](const std::shared_ptr<IOptimizableSize>& size) { return size && HasWidthAndLength(*size); });
}

} // namespace

std::shared_ptr<IOptJobFactory> OptimizationTarget::GetJobFactory()
{
    // shared_from_this requires the target to be owned by a shared_ptr already.
    return std::make_shared<OptJobFactory>(shared_from_this());
}

std::shared_ptr<IOptimizationMgr> OptJobFactory::CreateJob(const MaterialBOMPtr& sink, const PinnedUsage& usage,
                                                           const IOptimizationDoc& doc)
{
    optimization::OptFactoryArgs args;
    FillFactoryArgs(args, usage);
    // Ordering follows filling, because the part proxies exist only once FillFactoryArgs has made
    // them.
    OrderAsListed(args.parts, doc.GetPartList());
    args.progressDlg = doc.GetProgressDialog();

    OptimizationJobInputs inputs;
    inputs.build.material = m_target->GetMaterial();
    inputs.build.initialFlags = MakeInitialDrawnPartFlags(inputs.build.material.get());
    inputs.preferredStyle = static_cast<int>(args.rules.GetPreferredGeometryStyle());
    inputs.progress = args.progressDlg;
    // True only when the job has no stock proxy although the material offers sized rows for the
    // target's criteria.
    inputs.pinnedSheetsTookTheStock = args.stocks.empty() && HasStockWithoutPins(*m_target);

    // The optimizer is created from the address of args and owned here, then moved into the
    // manager.
    std::unique_ptr<optimization::IParallelOptimizer> optimizer(
        optimization::IParallelOptFactory::CreateOptimizer(&args));
    return std::make_shared<OptimizationManager>(sink, m_target, args.stocks, args.parts, std::move(optimizer),
                                                 std::move(inputs));
}

void OptJobFactory::FillFactoryArgs(optimization::OptFactoryArgs& args, const PinnedUsage& usage) const
{
    const ProjectSettings* project = GetCurrentProjectSettings();
    // Without project settings, the default settings are used.
    const OptimizationSettings settings = project ? project->GetOptimizationSettings() : OptimizationSettings();
    const std::uint32_t packing = settings.GetWordByCode(OptimizationSettings::PackingCode);

    // Packing 3 selects PartDistributionPrimary, and any other packing selects
    // StockSelectionPrimary.
    args.primaryObjective = packing == 3 ? optimization::PartDistributionPrimary : optimization::StockSelectionPrimary;
    // MinimizeWaste gives 0, MinimizeTotalCost gives 1, and any other objective gives 2.
    args.stockComparerKind = settings.objective == OptimizationSettings::MinimizeWaste       ? 0
                             : settings.objective == OptimizationSettings::MinimizeTotalCost ? 1
                                                                                             : 2;
    args.offcutsFirst = settings.useOffCutsFirst;
    args.inventoryFirst = settings.useInventoryFirst;
    // Packing 2 or 3 gives local mode 0 and any other packing 1; modeOption is set only for
    // packing 1.
    args.localOptMode = packing == 2 || packing == 3 ? 0 : 1;
    args.modeOption = packing == 1;

    const std::shared_ptr<IOptimizableMaterial> material = m_target->GetMaterial();
    args.rules = MakeCuttingRules(material.get());
    args.stocks = MakeStockProxies(usage, *m_target);
    args.parts = MakePartProxies(*m_target, args.rules);
    // The target proxy is flagged when the material is missing or unspecified.
    args.target = optimization::OptTargetProxy(m_target.get(), m_target->GetIdentity(),
                                               IsMaterialUnspecifiedOrDeleted(material.get()));
}

StockProxyList MakeStockProxies(const PinnedUsage& usage, const OptimizationTarget& target)
{
    const std::shared_ptr<IOptimizableMaterial> material = target.GetMaterial();
    StockProxyList proxies;
    for (const auto& size : target.GetStockList()) {
        // Null sizes, and sizes without both width and length, make no proxy.
        if (size && HasWidthAndLength(*size))
            proxies.push_back(MakeStockProxy(usage, *size, material.get()));
    }
    return proxies;
}

optimization::InitialInventory MakeInitialInventory(const PinnedUsage& usage, const IOptimizableSize& size)
{
    optimization::InitialInventory inventory;
    inventory.unlimited = size.IsUnlimited();
    if (!inventory.unlimited) {
        // More pinned sheets than the inventory holds leave none, not an
        // unsigned count that wraps round to billions.
        const std::uint32_t pinned = usage.GetPinnedCount(&size);
        const std::uint32_t count = size.GetAvailable();
        inventory.available = count > pinned ? count - pinned : 0;
    }
    inventory.usableBeyondCount = size.CanBuyMore();
    inventory.offCut = size.IsOffCut();
    return inventory;
}

std::shared_ptr<optimization::StockProxy> MakeStockProxy(const PinnedUsage& usage, const IOptimizableSize& size,
                                                         const IOptimizableMaterial* material)
{
    optimization::CanvasDescriptorArgs canvas;
    canvas.trimmedWidth = OptDimFromDimension(size.GetTrimmedWidth());
    canvas.trimmedLength = OptDimFromDimension(size.GetTrimmedLength());
    canvas.roughWidth = OptDimFromDimension(size.GetRoughWidth());
    canvas.roughLength = OptDimFromDimension(size.GetRoughLength());
    canvas.fullStockCost = size.GetFullCost().AsReal();
    canvas.tbTrim = OptDimFromDimension(size.GetTopBottomTrim());
    canvas.lrTrim = OptDimFromDimension(size.GetLeftRightTrim());
    // Each stock proxy gets its own cutting rules from MakeCuttingRules rather than sharing those
    // in args.
    return std::make_shared<optimization::StockProxy>(&size, material, optimization::CanvasDescriptor(canvas),
                                                      MakeInitialInventory(usage, size), MakeCuttingRules(material));
}

PartProxyList MakePartProxies(const OptimizationTarget& target, const optimization::CuttingRules& rules)
{
    const PartList parts = target.GetParts();
    PartProxyList proxies;
    proxies.reserve(parts.size());
    for (const CMilledPart* part : parts) {
        // Null parts are skipped, so there may be fewer proxies than parts.
        if (part)
            proxies.push_back(std::make_shared<optimization::PartProxy>(part, MakePartDescriptor(*part, rules)));
    }
    return proxies;
}

void OrderAsListed(PartProxyList& proxies, const std::vector<CMilledPart*>& listed)
{
    std::unordered_map<const CMilledPart*, std::size_t> position;
    // emplace keeps the first position of a part listed twice.
    for (std::size_t i = 0; i < listed.size(); ++i)
        position.emplace(listed[i], i);
    const auto placeOf = [&](const std::shared_ptr<optimization::PartProxy>& proxy) {
        const auto found = position.find(proxy->GetPart());
        // An unlisted part gets listed.size() and sorts after every listed part, and stable_sort
        // keeps unlisted parts in their own order. For example, listed [P, Q] and proxies [X, Q,
        // P] give [P, Q, X].
        return found == position.end() ? listed.size() : found->second;
    };
    std::stable_sort(proxies.begin(), proxies.end(),
        [&](const auto& a, const auto& b) { return placeOf(a) < placeOf(b); });
}

optimization::PartDescriptor MakePartDescriptor(const CMilledPart& part, const optimization::CuttingRules& rules)
{
    optimization::PartDescriptor d;
    d.partNumber = part.GetID().GetNumber();
    d.copies = part.GetCopiesForOptimizer();
    d.width = OptDimFromDimension(part.GetWidth());
    d.length = OptDimFromDimension(part.GetLength());
    d.excluded = 0;
    // Width is widened to 64 bits before the multiply, so the product is formed in 64 bits.
    d.areaCounts = static_cast<std::int64_t>(d.width.ToEncodedInt()) * d.length.ToEncodedInt();
    // A part may turn unless its grain binds it (a square part never is).
    d.orientation = part.HasGrainConstraint() ? optimization::OrientationAsGiven : optimization::OrientationFree;
    // The kerf passes from the rules' encoded value to units and then to inches before it pads the
    // part's area.
    d.paddedArea = part.GetPaddedArea(CDimension::FromUnits(rules.GetKerf().ToEncodedInt()).GetInches());
    d.area = part.GetArea();
    d.furtherLength = d.width;
    return d;
}

bool IsMaterialUnspecifiedOrDeleted(const IOptimizableMaterial* material)
{
    // A missing material counts as unspecified.
    return !material || material->IsUnspecified();
}
