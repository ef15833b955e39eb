#include "optimization/OptimizationStateArchive.h"

#include "foundation/ArchiveWrapper.h"
#include "foundation/SchemaVersion.h"
#include "optimization/DiagramIndex.h"
#include "optimization/OptTargetsMgr.h"
#include "optimization/OptimizationTarget.h"
#include "optimization/PinnedUsage.h"
#include "optimization/StackOrders.h"
#include "optimization/TopLevelBOM.h"

namespace {

constexpr std::uint32_t kStateSchema = 2;

// An unlocked project's run at the open adds each target's pinned layouts in
// the order its list has them, and sheets that sort alike keep that order:
// written in the order the results show them (as the numbering sorts them),
// they come back with the labels they had, whatever order they were pinned
// in. The targets keep their own order once the file is written.
class PinnedLayoutsListedAsShown
{
public:
    PinnedLayoutsListedAsShown(const SheetGoodsBOM& bom, const OptTargetsMgr& targets)
    {
        StackList shown;
        const int count = static_cast<int>(bom.GetCount());
        for (int i = 0; i < count; ++i)
            for (const OptimizationResultsPtr& entry : bom.GetMaterialBOM(i)->GetResultsList()) {
                StackList stacks = entry->GetStacks();
                SortStacksForResults(stacks);
                shown.insert(shown.end(), stacks.begin(), stacks.end());
            }
        for (const auto& base : targets.GetTargetList())
            if (const auto target = std::dynamic_pointer_cast<OptimizationTarget>(base))
                m_kept.emplace_back(target, target->ListPinnedLayoutsAs(shown));
    }
    ~PinnedLayoutsListedAsShown()
    {
        for (auto& [target, pinned] : m_kept)
            target->SetPinnedLayoutOrder(std::move(pinned));
    }
    PinnedLayoutsListedAsShown(const PinnedLayoutsListedAsShown&) = delete;
    PinnedLayoutsListedAsShown& operator=(const PinnedLayoutsListedAsShown&) = delete;

private:
    std::vector<std::pair<OptimizationTargetPtr, StackList>> m_kept;
};

void LoadState(ArchiveWrapper& ar, const std::shared_ptr<IdentityMapper>& mapper, SheetGoodsBOM& bom,
    OptTargetsMgr& targets, PinnedUsage& usage)
{
    ReadOrThrowInRange(ar, kStateSchema, kStateSchema);
    SheetGoodsBOM loadedBOM;
    loadedBOM.Serialize(ar, mapper);
    OptTargetsMgr loadedTargets;
    PinnedUsage loadedUsage;
    loadedTargets.Serialize(ar, true, mapper, loadedUsage);

    bom = loadedBOM;
    targets.GetTargets()->GetTargetListForEdit() = loadedTargets.GetTargetList();
    usage = loadedUsage;
}

} // namespace

void SerializeOptimizationState(ArchiveWrapper& ar, bool locked,
    const std::shared_ptr<IdentityMapper>& mapper, SheetGoodsBOM& bom, OptTargetsMgr& targets,
    PinnedUsage& usage)
{
    if (ar.IsStoring()) {
        const PinnedLayoutsListedAsShown listed(bom, targets);
        ar.Write(kStateSchema);
        bom.Serialize(ar, mapper);
        targets.Serialize(ar, locked, mapper, usage);
        return;
    }
    // Results read so far are numbered as they come; a failed load must not
    // leave the numbering holding its half-read stacks and targets.
    const DiagramIndex numbering = GetDiagramIndex();
    try {
        LoadState(ar, mapper, bom, targets, usage);
    } catch (...) {
        GetDiagramIndex() = numbering;
        throw;
    }
}

void ResolveOptimizationStateReferences(
    const std::shared_ptr<IdentityMapper>& mapper, SheetGoodsBOM& bom, OptTargetsMgr& targets)
{
    const int count = static_cast<int>(bom.GetCount());
    for (int i = 0; i < count; ++i) {
        const MaterialBOMPtr materialBOM = bom.GetMaterialBOM(i);
        materialBOM->ResolveReferences(mapper);
        // Results of a target an unlocked file did not list among its targets.
        for (const OptimizationResultsPtr& entry : materialBOM->GetResultsList())
            entry->GetTarget()->ResolveReferences(mapper);
    }
    for (const auto& target : targets.GetTargetList())
        target->ResolveReferences(mapper);
}
