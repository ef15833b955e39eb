/*
 * Keeps each optimization target's part list and optimized flag, and ties the target's criteria,
 * stock sizes and pinned stacks to the shared PinnedUsage counts. Any change to the parts or the
 * stock clears the optimized flag. Both resets run in a fixed order. First, this target's pinned
 * stacks withdraw their sheets from the usage. Then the parts are reset and the stacks count
 * again. The stock is refreshed last, because the stock offered depends on what pinned stacks
 * already use.
 */
#include "optimization/OptimizationTarget.h"

#include "foundation/IdentityMapper.h"
#include "model/CMilledPart.h"
#include "model/IMaterialData.h"
#include "model/IOptimizableMaterial.h"
#include "model/IOptimizableSize.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/MaterialBOM.h"
#include "optimization/PinnedUsage.h"
#include "optimization/StockSpec.h"

#include <algorithm>

void OptTargetBase::AddPart(CMilledPart* part)
{
    m_parts.push_back(part);
    SetOptimized(false);
}

void OptTargetBase::RemovePart(const CMilledPart* part)
{
    // std::erase drops every copy of the pointer, and the flag is cleared even when the part was
    // not in the list.
    std::erase(m_parts, part);
    SetOptimized(false);
}

bool OptTargetBase::ContainsPart(const CMilledPart* part) const
{
    return std::find(m_parts.begin(), m_parts.end(), part) != m_parts.end();
}

void OptTargetBase::ResetPartPlacement()
{
    for (CMilledPart* part : m_parts)
        part->ClearHandPlacedCopies();
    SetOptimized(false);
}

void OptTargetBase::ClearParts()
{
    // Placement is cleared before the list is emptied, because ResetPartPlacement walks m_parts.
    ResetPartPlacement();
    m_parts.clear();
}

// The stock stays empty until a load or RefreshStock fills it.
OptimizationTarget::OptimizationTarget()
    : m_criteria(std::make_shared<ThicknessBasedOptTarget>())
{ }

OptimizationTarget::OptimizationTarget(std::shared_ptr<OptTargetCriteria> criteria, const PinnedUsage& usage)
    : m_criteria(std::move(criteria))
{
    RefreshStock(usage);
}

OptimizationTarget::~OptimizationTarget() = default;

std::shared_ptr<IOptimizableMaterial> OptimizationTarget::GetMaterial() const
{
    return m_criteria ? m_criteria->GetMaterial() : nullptr;
}

QString OptimizationTarget::GetMaterialName() const
{
    const auto material = GetMaterial();
    const IMaterialData* data = material ? material->AsMaterialData() : nullptr;
    return data ? data->GetName() : QString();
}

int OptimizationTarget::GetMaterialKind() const
{
    const auto material = GetMaterial();
    return material ? material->GetKind() : 0;
}

std::shared_ptr<IOptimizedMaterialBOM> OptimizationTarget::CreateMaterialBOM() const
{
    const auto material = GetMaterial();
    return material ? std::dynamic_pointer_cast<IOptimizedMaterialBOM>(material->CreateBOM()) : nullptr;
}

void OptimizationTarget::RemovePinnedLayout(const StackPtr& stack)
{
    std::erase(m_pinned, stack);
}

// A stack absent from shown gets place shown.size(), so it sorts last, and the stable sort keeps
// such stacks in their old order. Example: pinned A,B,C with shown C,A gives places 1,2,0 and the
// order C,A,B. The result is A,B,C, which SetPinnedLayoutOrder can put back.
StackList OptimizationTarget::ListPinnedLayoutsAs(const StackList& shown)
{
    StackList before = m_pinned;
    const auto place = [&shown](const StackPtr& stack) {
        return std::find(shown.begin(), shown.end(), stack) - shown.begin();
    };
    std::stable_sort(m_pinned.begin(), m_pinned.end(),
        [&place](const StackPtr& a, const StackPtr& b) { return place(a) < place(b); });
    return before;
}

bool OptimizationTarget::MatchesStock(const StockSpec& stock) const
{
    return m_criteria && CriteriaMatchesStock(*m_criteria, stock);
}

bool OptimizationTarget::CriteriaEquals(const std::shared_ptr<OptTargetCriteria>& criteria) const
{
    return m_criteria && m_criteria->Equals(criteria);
}

QString OptimizationTarget::FormatThickness() const
{
    return m_criteria ? m_criteria->FormatThickness() : QString();
}

void OptimizationTarget::RefreshStock(const PinnedUsage& usage)
{
    // The list is cleared first, so a target with no criteria or no material ends with no stock. A
    // material found means m_criteria is set, since GetMaterial answers null without criteria.
    m_stock.clear();
    if (const auto material = GetMaterial())
        m_stock = material->GetStockSizes(*m_criteria, usage.GetStockUsage());
    SetOptimized(false);
}

void OptimizationTarget::RenewCriteria()
{
    if (m_criteria)
        m_criteria = m_criteria->Clone();
    for (const StackPtr& stack : m_pinned)
        stack->RelinkStock();
}

void OptimizationTarget::ReapplyPinnedLayouts(PinnedUsage& usage)
{
    for (const StackPtr& stack : m_pinned)
        stack->ApplyPinnedUsage(usage);
}

void OptimizationTarget::WithdrawPinnedLayouts(PinnedUsage& usage)
{
    for (const StackPtr& stack : m_pinned)
        stack->WithdrawPinnedUsage(usage);
}

void OptimizationTarget::RestorePinnedLayouts(PinnedUsage& usage)
{
    for (const StackPtr& stack : m_pinned)
        if (stack->IsPinned())
            stack->RestorePinnedUsage(usage);
}

void OptimizationTarget::ResetParts(bool keepParts)
{
    if (keepParts) {
        ResetPartPlacement();
    } else {
        ClearParts();
        RenewCriteria();
    }
}

void OptimizationTarget::ResetForReoptimization(PinnedUsage& usage, bool keepParts)
{
    WithdrawPinnedLayouts(usage);
    // A kept part's hand-placed copies left after the withdrawal lie on
    // pinned sheets of other targets, which stay: only this target's own
    // pinned sheets are withdrawn and put back.
    if (keepParts)
        SetOptimized(false);
    else
        ResetParts(false);
    // Reapplied after ResetParts, which may renew the criteria and relink the stacks, and before
    // RefreshStock, which subtracts the usage these stacks add.
    ReapplyPinnedLayouts(usage);
    RefreshStock(usage);
}

void OptimizationTarget::RestoreAfterLoad(PinnedUsage& usage, bool keepParts)
{
    // A locked project's target keeps the results it was saved with, and a
    // locked project never runs again: only the pinned sheets and the
    // hand-placed copies are counted anew, and the target stays as optimized
    // as the file says.
    const bool optimized = keepParts && IsOptimized();
    // ResetParts and RefreshStock both clear the flag, so it is captured before them and set back
    // last. Example: a locked project saved optimized, with keepParts true, stays optimized. With
    // keepParts false it ends pending.
    ResetParts(keepParts);
    RestorePinnedLayouts(usage);
    RefreshStock(usage);
    SetOptimized(optimized);
}

bool CriteriaMatchesStock(const OptTargetCriteria& criteria, const StockSpec& stock)
{
    // The material is matched by object identity, not by name. A spec that lacks either its
    // material or its size never matches.
    return stock.material && stock.size && criteria.GetMaterial() == stock.material
        && criteria.MatchesThickness(*stock.size);
}

std::shared_ptr<IManagedIdentity> MakeCriteriaFromTypeCode(std::uint32_t typeCode)
{
    if (typeCode == ThicknessBasedOptTarget::kTypeCode)
        return std::make_shared<ThicknessBasedOptTarget>();
    return nullptr;
}
