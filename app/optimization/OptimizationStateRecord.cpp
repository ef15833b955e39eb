#include "optimization/OptimizationStateRecord.h"

#include "foundation/IdentityMapper.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"
#include "model/ThicknessBasedOptTarget.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/NamedSheetGoodBOM.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// The record taken or put back last: the project stands as it says, so the
// next record shares the states of the sheets that have not changed since.
std::weak_ptr<const OptimizationStateRecord>& LastTaken()
{
    static std::weak_ptr<const OptimizationStateRecord> last;
    return last;
}

// A sheet keeps its statistics as they were copied to it: the same values
// are the same bits.
bool SameStats(const GeoStatsList& a, const GeoStatsList& b)
{
    static_assert(std::is_trivially_copyable_v<GeometryBasedStats>);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && std::memcmp(&x.second, &y.second, sizeof(GeometryBasedStats)) == 0;
    });
}

} // namespace

std::shared_ptr<const OptimizationStateRecord> OptimizationStateRecord::Take(
    const BOMOptMgr& manager, const OptimizationStateRecord* earlier)
{
    std::shared_ptr<OptimizationStateRecord> record(new OptimizationStateRecord());
    const std::shared_ptr<const OptimizationStateRecord> last = LastTaken().lock();
    if (earlier)
        record->m_sharedWith.push_back(earlier);
    if (last && last.get() != earlier)
        record->m_sharedWith.push_back(last.get());
    record->TakeAll(manager, earlier);
    record->m_sharedWith.clear();
    // Cleared, a set keeps its buckets: one for every object of the project,
    // kept by every step of the history.
    std::unordered_set<const void*>().swap(record->m_seen);
    LastTaken() = record;
    return record;
}

void OptimizationStateRecord::TakeAll(const BOMOptMgr& manager, const OptimizationStateRecord* earlier)
{
    m_billList = manager.m_topLevelBOM->m_boms;
    m_targetList = manager.m_targets->GetTargetList();
    m_usage = manager.m_pinnedUsage;
    // The targets first: their parts are then taken with them, not one by
    // one from the sheets that show them.
    for (const auto& base : m_targetList)
        TakeTarget(std::dynamic_pointer_cast<OptimizationTarget>(base));
    for (const auto& bill : m_billList)
        TakeBill(bill);
    if (earlier) {
        for (const SheetStatePtr& sheet : earlier->m_sheets)
            TakeSheet(sheet->stack);
        for (const TargetStatePtr& target : earlier->m_targets)
            for (CMilledPart* part : target->parts)
                TakePart(part);
        for (const auto& part : earlier->m_parts)
            TakePart(part.first);
    }
}

// Each object is taken once, however many lists name it.
bool OptimizationStateRecord::FirstSight(const void* object)
{
    return object && m_seen.insert(object).second;
}

void OptimizationStateRecord::TakeBill(const std::shared_ptr<NamedSheetGoodBOM>& bill)
{
    if (!bill)
        return;
    m_bills.push_back({ bill, bill->m_material, bill->m_results, bill->m_lineItems, *bill->GetTotals() });
    for (const auto& line : bill->m_lineItems)
        TakeLine(line);
    for (const OptimizationResultsPtr& entry : bill->m_results) {
        m_entries.push_back({ entry, entry->m_stacks, entry->m_lineItems });
        for (const StackPtr& stack : entry->m_stacks)
            TakeSheet(stack);
        for (const OptimizedLineItemPtr& line : entry->m_lineItems)
            TakeLine(line);
        TakeTarget(entry->m_target);
    }
}

OptimizationStateRecord::TargetState::TargetState(const OptimizationTargetPtr& taken)
    : target(taken)
    , criteria(taken->m_criteria)
    , material(criteria ? criteria->GetMaterial() : nullptr)
    , parts(taken->GetParts())
    , pinned(taken->m_pinned)
    , stock(taken->m_stock)
    , optimized(taken->IsOptimized())
{
    placements.reserve(parts.size());
    for (const CMilledPart* part : parts)
        placements.push_back(part->GetPlacement());
}

OptimizationStateRecord::TargetStatePtr OptimizationStateRecord::FindTarget(
    const OptimizationTarget* target) const
{
    for (const TargetStatePtr& state : m_targets)
        if (state->target.get() == target)
            return state;
    return nullptr;
}

void OptimizationStateRecord::TakeTarget(const OptimizationTargetPtr& target)
{
    if (!FirstSight(target.get()))
        return;
    TargetStatePtr state = std::make_shared<const TargetState>(target);
    for (const OptimizationStateRecord* other : m_sharedWith)
        if (TargetStatePtr shared = other->FindTarget(target.get()); shared && *shared == *state) {
            state = std::move(shared);
            break;
        }
    // The target's parts are taken with it; a part it holds twice once.
    for (CMilledPart* part : state->parts)
        m_seen.insert(part);
    m_targets.push_back(state);
    for (const StackPtr& stack : target->m_pinned)
        TakeSheet(stack);
}

OptimizationStateRecord::SheetState::SheetState(const StackPtr& taken)
    : stack(taken)
    , stock(taken->m_diagram->m_stock)
    , count(taken->m_count)
    , style(taken->m_geoStyle)
    , pinned(taken->m_pinned)
    , flags(taken->m_flags)
    , geometries(*taken->m_diagram->m_geometries)
    , stats(taken->m_diagram->m_stats)
{
    for (const auto& [layoutStyle, parts] : geometries)
        for (const DrawnPartPtr& part : parts)
            if (part)
                drawn.emplace_back(part, *part);
}

bool OptimizationStateRecord::SheetState::Equals(const SheetState& other) const
{
    return stack == other.stack && stock.material == other.stock.material && stock.size == other.stock.size
        && stock.matType == other.stock.matType && count == other.count && style == other.style
        && pinned == other.pinned && flags == other.flags && geometries == other.geometries
        && SameStats(stats, other.stats) && drawn == other.drawn;
}

void OptimizationStateRecord::TakeSheet(const StackPtr& stack)
{
    if (!FirstSight(stack.get()))
        return;
    SheetStatePtr state = std::make_shared<const SheetState>(stack);
    for (const OptimizationStateRecord* other : m_sharedWith) {
        const auto it = other->m_sheetIndex.find(stack.get());
        if (it != other->m_sheetIndex.end() && it->second->Equals(*state)) {
            state = it->second;
            break;
        }
    }
    for (const auto& [drawn, placement] : state->drawn)
        TakePart(placement.GetPart());
    m_sheetIndex.emplace(stack.get(), state);
    m_sheets.push_back(std::move(state));
}

void OptimizationStateRecord::TakeLine(const OptimizedLineItemPtr& item)
{
    const auto line = std::dynamic_pointer_cast<SGBOMLineItem>(item);
    if (!FirstSight(line.get()))
        return;
    m_lines.push_back({ line, line->m_row, line->m_proRatedNeeded, line->m_proRatedFromStock,
        line->m_sheetsFromStock, line->m_layouts });
    for (const StackPtr& stack : line->m_layouts)
        TakeSheet(stack);
}

void OptimizationStateRecord::TakePart(CMilledPart* part)
{
    if (!FirstSight(part))
        return;
    m_parts.emplace_back(part, part->GetPlacement());
}

const OptimizationStateRecord::SheetState* OptimizationStateRecord::FindSheet(
    const IdenticalDiagramStack* stack) const
{
    const auto it = m_sheetIndex.find(stack);
    return it == m_sheetIndex.end() ? nullptr : it->second.get();
}

int OptimizationStateRecord::StyleOf(const IdenticalDiagramStack* stack) const
{
    const SheetState* state = FindSheet(stack);
    return state ? state->style : -1;
}

bool OptimizationStateRecord::StylesStillShown() const
{
    return std::all_of(m_sheets.begin(), m_sheets.end(),
        [](const SheetStatePtr& state) { return state->stack->m_geoStyle == state->style; });
}

void OptimizationStateRecord::PutBackSheet(const SheetState& state, const OptimizationStateRecord* left)
{
    IdenticalDiagramStack& stack = *state.stack;
    Diagram& diagram = *stack.m_diagram;
    const int shown = stack.m_geoStyle;
    const bool userPicked = left && left->StyleOf(&stack) >= 0 && left->StyleOf(&stack) != shown;
    diagram.m_stock = state.stock;
    diagram.SetGeometries(state.geometries, state.stats);
    // Where a part was last drawn on screen is the view's, not the edit's.
    for (const auto& [drawn, placement] : state.drawn)
        placement.CopyPlacement(*drawn);
    stack.m_count = state.count;
    stack.m_pinned = state.pinned;
    stack.m_flags = state.flags;
    stack.m_geoStyle = userPicked && diagram.HasGeometry(shown) ? shown : state.style;
}

void OptimizationStateRecord::PutBack(BOMOptMgr& manager, const OptimizationStateRecord* left) const
{
    manager.m_topLevelBOM->m_boms = m_billList;
    manager.m_targets->GetTargets()->GetTargetListForEdit() = m_targetList;
    manager.m_pinnedUsage = m_usage;
    for (const BillState& state : m_bills) {
        state.bill->m_material = state.material;
        state.bill->m_results = state.results;
        state.bill->m_lineItems = state.lines;
        *state.bill->GetTotals() = state.totals;
    }
    for (const EntryState& state : m_entries) {
        state.entry->m_stacks = state.stacks;
        state.entry->m_lineItems = state.lines;
    }
    for (const LineState& state : m_lines) {
        state.line->m_row = state.row;
        state.line->m_proRatedNeeded = state.proRatedNeeded;
        state.line->m_proRatedFromStock = state.proRatedFromStock;
        state.line->m_sheetsFromStock = state.sheetsFromStock;
        state.line->m_layouts = state.layouts;
    }
    for (const TargetStatePtr& state : m_targets) {
        OptimizationTarget& target = *state->target;
        target.m_criteria = state->criteria;
        // A lock moves the criteria to the locked copy of the material in place.
        if (state->criteria && state->material && state->criteria->GetMaterial() != state->material)
            ApplyResolvedReference(
                *state->criteria, std::dynamic_pointer_cast<IManagedIdentity>(state->material));
        target.m_parts = state->parts;
        target.m_pinned = state->pinned;
        target.m_stock = state->stock;
        target.SetOptimized(state->optimized);
    }
    for (const SheetStatePtr& state : m_sheets)
        PutBackSheet(*state, left);
    for (const TargetStatePtr& state : m_targets)
        for (std::size_t i = 0; i < state->parts.size(); ++i)
            state->parts[i]->SetPlacement(state->placements[i]);
    for (const auto& [part, placement] : m_parts)
        part->SetPlacement(placement);
    // The letters, the numbering and the project's totals follow the
    // targets and results put back.
    manager.m_targets->PublishToDiagramIndex();
    manager.AfterOptimizationRun();
    LastTaken() = weak_from_this();
}
