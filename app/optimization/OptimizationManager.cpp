/*
 * Runs one target's optimizer and turns its answer into results for the material bill and into
 * per-part usage. Run drives the rest. On success it builds stacks from the optimizer's layouts,
 * adds the target's pinned stacks, groups them into line items by stock row and stores them in the
 * sink, then copies each part's placed count and skip reason. On a failure that was not a cancel,
 * it stores results holding only the pinned stacks and marks the parts undetermined. With a null
 * sink nothing is stored, and the target stays unoptimized.
 */
#include "optimization/OptimizationManager.h"

#include "foundation/SessionLog.h"
#include "model/CMilledPart.h"
#include "model/CSkippedPartInfo.h"
#include "model/IOptimizableMaterial.h"
#include "model/ISGSC.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/OptimizedBOMLineItem.h"

#include <nestcore/IOptProgressDlg.h>
#include <nestcore/ITopLevelLayout.h>

#include <algorithm>

OptimizationManager::OptimizationManager(MaterialBOMPtr sink, OptimizationTargetPtr target, StockProxyList stocks,
                                         PartProxyList parts,
                                         std::unique_ptr<optimization::IParallelOptimizer> optimizer,
                                         OptimizationJobInputs inputs)
    : m_sink(std::move(sink)), m_target(std::move(target)), m_inputs(std::move(inputs)), m_stocks(std::move(stocks)),
      m_parts(std::move(parts)), m_optimizer(std::move(optimizer))
{ }

OptimizationManager::~OptimizationManager() = default;

void OptimizationManager::Run()
{
    // A null optimizer counts as a failed run. It counts as cancelled only when the dialog reports
    // a cancel.
    const bool ok = m_optimizer && m_optimizer->Run();
    if (!ok) {
        if (!WasCancelled())
            StoreFailure();
        return;
    }
    // Results are stored before part usage is copied, so the bill already holds the new stacks
    // when the parts take their counts.
    StoreResults(BuildOptimizationResults());
    CopyPartUsage();
}

bool OptimizationManager::WasCancelled() const
{
    // Without a progress dialog no run counts as cancelled, so every false answer goes to
    // StoreFailure.
    return m_inputs.progress && m_inputs.progress->IsCancelRequested();
}

OptimizationResultsPtr OptimizationManager::BuildOptimizationResults() const
{
    std::vector<optimization::ITopLevelLayout*> layouts;
    // With no optimizer the layouts stay empty, and the results hold only the pinned stacks.
    if (m_optimizer)
        m_optimizer->GetLayouts(layouts);
    StackList stacks;
    BuildDiagramStacks(layouts, m_inputs.build, stacks);
    return MakeResults(std::move(stacks));
}

OptimizationResultsPtr OptimizationManager::MakeResults(StackList stacks) const
{
    const StackList& pinned = m_target->GetPinnedLayouts();
    // Pinned stacks go after the new ones. A stack whose line item comes back null stays in the
    // stack list but belongs to no line item.
    stacks.insert(stacks.end(), pinned.begin(), pinned.end());
    OptimizedLineItemList items;
    for (const StackPtr& stack : stacks) {
        if (const OptimizedLineItemPtr item = FindOrCreateLineItem(stack, items))
            item->AddLayout(stack);
    }
    auto results = std::make_shared<OptimizationResults>(m_target, std::move(stacks), std::move(items));
    results->ApplyStyleToUnpinned(m_inputs.preferredStyle);
    return results;
}

void OptimizationManager::StoreResults(const OptimizationResultsPtr& results)
{
    if (!m_sink)
        return;
    m_sink->SetResults(results);
    m_target->SetOptimized(true);
}

void OptimizationManager::CopyPartUsage()
{
    if (!m_optimizer)
        return;
    // The map is ordered by the proxies' places in the job, so every run
    // updates the parts alike.
    for (const auto& [proxy, tracker] : m_optimizer->GetPartUsage()) {
        CMilledPart* part = PartOfProxy(proxy);
        // A proxy without a part or without a tracker is skipped, and its part keeps the skip
        // reason and count it had.
        if (!part || !tracker)
            continue;
        part->SetSkipReason(SkipReasonOf(*proxy, *tracker));
        part->SetOptimizerPlacedCopies(tracker->GetPlacedCopiesCount());
    }
}

std::uint32_t OptimizationManager::SkipReasonOf(
    const optimization::PartProxy& proxy, const optimization::PartUsageTracker& tracker) const
{
    // A part the run had no copies of to place (all of them on pinned
    // sheets) had none skipped, whatever the library said of the whole
    // target for want of stock.
    if (proxy.GetDescriptor().copies == 0)
        return CSkippedPartInfo::None;
    const auto reason = static_cast<std::uint32_t>(tracker.GetSkipReason());
    // The copies left lack inventory, as the run that cut the pinned sheets
    // said; a run after the pin (the open's, or one an edit starts) must not
    // call it a want of stock of their thickness.
    if (reason == CSkippedPartInfo::NoStockThickness && m_inputs.pinnedSheetsTookTheStock)
        return CSkippedPartInfo::NoInventory;
    return reason;
}

void OptimizationManager::StoreFailure()
{
    StoreResults(MakeResults({}));
    // Every proxy's part is reset, including parts the optimizer may have placed in part, since no
    // layouts of the run are kept.
    for (const auto& proxy : m_parts) {
        if (CMilledPart* part = PartOfProxy(proxy.get())) {
            part->SetSkipReason(CSkippedPartInfo::Undetermined);
            part->SetOptimizerPlacedCopies(0);
        }
    }
    const auto criteria = m_target->GetCriteria();
    SessionLog::Instance().Write(SessionLog::Error,
                                 QStringLiteral("Optimization failed: %1")
                                     .arg(criteria ? criteria->GetDisplayText() : m_target->GetMaterialName()));
}

OptimizedLineItemPtr FindOrCreateLineItem(const StackPtr& stack, OptimizedLineItemList& items)
{
    const StockSpec& stock = stack->GetStockSpec();
    const auto row = std::dynamic_pointer_cast<ISGSC>(stock.size);
    // Rows are compared by pointer, so stacks on the same row object share one line item, while
    // equal but distinct rows get one each.
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&row](const OptimizedLineItemPtr& item) { return item->GetSizeCost() == row; });
    if (found != items.end())
        return *found;
    if (!stock.material || !row)
        return nullptr;
    auto item = std::dynamic_pointer_cast<IOptimizedBOMLineItem>(stock.material->CreateBOMLineItem(row));
    // When the material makes no optimized line item, the list stays unchanged and the stack is
    // counted in no line item.
    if (item)
        items.push_back(item);
    return item;
}
