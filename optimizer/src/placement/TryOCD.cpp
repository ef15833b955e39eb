#include "placement/TryOCD.h"

#include "geometry/FreeRectangleSearch.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"
#include "memory/TryOCDMemo.h"
#include "placement/Placement.h"
#include "placement/RetryPruning.h"
#include "policy/LayoutOrders.h"
#include "state/OptRunState.h"
#include "state/ParallelOptimizer.h"
#include "stops/CheckStop.h"

#include <nestcore/StockProxy.h>

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace optimization {

namespace {

template <class Node> void Traverse(Node* node, std::vector<Node*>& out)
{
    if (node == nullptr || !node->CanHoldChildren())
        return;
    out.push_back(node);
    Traverse<Node>(node->GetBlock(), out);
    Traverse<Node>(node->GetLengthRemainder(), out);
    Traverse<Node>(node->GetWidthRemainder(), out);
}

void CollectParts(const OptLayout* node, std::vector<const PartProxy*>& out)
{
    if (node == nullptr)
        return;
    if (!node->CanHoldChildren()) {
        if (node->GetPart() != nullptr)
            out.push_back(node->GetPart());
        return;
    }
    CollectParts(node->GetBlock(), out);
    CollectParts(node->GetLengthRemainder(), out);
    CollectParts(node->GetWidthRemainder(), out);
}

double PartArea(const PartProxy& part)
{
    return part.GetDescriptor().width.GetInches() * part.GetDescriptor().length.GetInches();
}

// Adds the area of every part of the tree, in the order CollectParts lists
// them (a sum of doubles depends on its order).
void AddPartAreas(const OptLayout* node, double& sum)
{
    if (node == nullptr)
        return;
    if (!node->CanHoldChildren()) {
        if (node->GetPart() != nullptr)
            sum += PartArea(*node->GetPart());
        return;
    }
    AddPartAreas(node->GetBlock(), sum);
    AddPartAreas(node->GetLengthRemainder(), sum);
    AddPartAreas(node->GetWidthRemainder(), sum);
}

// The most area that copies may cover on the sheet's stock (with the
// 2-count tolerance of the edges).
double CoverLimit(const OptTopLevelLayout& sheet)
{
    // The stock's usable size bounds every layout of the sheet; its inches
    // are computed before any worker starts.
    const CanvasDescriptor& canvas = sheet.GetStockProxy()->GetCanvas();
    const double slack = 4.0 / OptDim::DIM_SCALE_FACTOR;
    const double room
        = (canvas.GetTrimmedWidth().GetInches() + slack) * (canvas.GetTrimmedLength().GetInches() + slack);
    return room * (1.0 + 1e-9);
}

// Whether copies covering this area may fit the sheet's stock.
bool CoversNoMoreThanStock(const OptTopLevelLayout& sheet, double covered)
{
    return covered <= CoverLimit(sheet);
}

// The sum, the sum of absolute values and the count of the tree's part
// areas, in AddPartAreas' order.
void AddPartAreaBounds(const OptLayout* node, double& sum, double& magnitude, double& count)
{
    if (node == nullptr)
        return;
    if (!node->CanHoldChildren()) {
        if (node->GetPart() != nullptr) {
            const double area = PartArea(*node->GetPart());
            sum += area;
            magnitude += std::abs(area);
            count += 1.0;
        }
        return;
    }
    AddPartAreaBounds(node->GetBlock(), sum, magnitude, count);
    AddPartAreaBounds(node->GetLengthRemainder(), sum, magnitude, count);
    AddPartAreaBounds(node->GetWidthRemainder(), sum, magnitude, count);
}

void WarmLengths(const OptLayout* node)
{
    if (node == nullptr)
        return;
    node->GetWidth().GetInches();
    node->GetLength().GetInches();
    node->GetFurtherLength().GetInches();
    WarmLengths(node->GetBlock());
    WarmLengths(node->GetLengthRemainder());
    WarmLengths(node->GetWidthRemainder());
}

bool Eligible(const NodeRecord& record, bool forcing)
{
    if (record.firstCutRestriction != 0 || record.rebuiltBranch != 0)
        return false;
    if (record.rootMark != 0)
        return record.stripDirection == 0 && (forcing || record.itemState != 1);
    return record.itemState != 2 && (forcing || record.itemState != 1);
}

TryOCDResultUnit Failure(std::size_t index, bool cancelled = false)
{
    TryOCDResultUnit result;
    result.index = index;
    result.cancelled = cancelled;
    return result;
}

} // namespace

bool LeavesRoomFor(const OptTopLevelLayout& sheet, const PartProxy& part)
{
    double covered = PartArea(part);
    AddPartAreas(&sheet, covered);
    return CoversNoMoreThanStock(sheet, covered);
}

bool LeavesRoomFor(
    const OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& parts, const PartProxy& part)
{
    double covered = PartArea(part);
    for (const PartProxy* other : parts)
        covered += PartArea(*other);
    return CoversNoMoreThanStock(sheet, covered);
}

SheetRoom::SheetRoom(const OptTopLevelLayout& sheet)
    : m_sheet(&sheet)
    , m_limit(CoverLimit(sheet))
{
    // The parts the memory kept of the tree are its leaves' in the walk's
    // order, side by side: the sums come out the same, without the walk
    // through a large set's scattered nodes.
    if (const OptTopLevelLayout::KeptTree* kept = sheet.GetKeptTree()) {
        AddAreaBounds(*kept->parts);
        return;
    }
    AddPartAreaBounds(&sheet, m_covered, m_magnitude, m_count);
}

SheetRoom::SheetRoom(const OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& parts)
    : m_sheet(&sheet)
    , m_limit(CoverLimit(sheet))
{
    AddAreaBounds(parts);
}

void SheetRoom::AddAreaBounds(const std::vector<const PartProxy*>& parts)
{
    for (const PartProxy* part : parts) {
        const double area = PartArea(*part);
        m_covered += area;
        m_magnitude += std::abs(area);
        m_count += 1.0;
    }
}

double SheetRoom::AreaOf(const PartProxy& part)
{
    return PartArea(part);
}

bool SheetRoom::LeavesRoomFor(const PartProxy& part, double area) const
{
    const double margin = MarginScale() * (std::abs(area) + m_magnitude + m_limit);
    const double estimate = area + m_covered;
    if (estimate + margin <= m_limit)
        return true;
    if (estimate - margin > m_limit)
        return false;
    return optimization::LeavesRoomFor(*m_sheet, part);
}

bool SheetRoom::RefusedInAnyOrder(double area) const
{
    const double margin = MarginScale() * (std::abs(area) + m_magnitude + m_limit);
    return area + m_covered - margin > m_limit;
}

void WarmTreeLengths(const OptLayout& tree)
{
    WarmLengths(&tree);
}

std::vector<TryOCDWorkUnit> MakeTryOCDWorkUnits(const OptTopLevelLayout& sheet)
{
    std::vector<const OptLayout*> nodes;
    Traverse<const OptLayout>(&sheet, nodes);
    std::vector<TryOCDWorkUnit> units;
    units.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        units.push_back({ nodes[i], i });
    return units;
}

TryOCDResultUnit EvaluateTryOCDUnit(
    const OptTopLevelLayout& sheet, const TryOCDWorkUnit& unit, const TryOCDContext& context)
{
    ParallelOptimizer& optimizer = *context.optimizer;
    // A unit copies and rebuilds a whole sheet: after a cancel none starts.
    if (optimizer.IsCancelRequested())
        return Failure(unit.index, true);
    const bool forcing = context.forcedPart != nullptr;
    const OptLayout& branch = *unit.node;
    if (!Eligible(branch.Record(), forcing))
        return Failure(unit.index);

    // The branch's parts are read off the sheet itself, so that an empty
    // branch fails without the cost of a copy.
    std::vector<const PartProxy*> parts;
    CollectParts(&branch, parts);
    if (parts.empty())
        return Failure(unit.index);
    if (forcing)
        parts.push_back(context.forcedPart);
    const std::int32_t kind = optimizer.Job().RunState().GetPartOrderKind();
    SortPartSequence(parts, kind);

    // The parts go in one after the other in this order; the first that
    // does not go in fails the unit. Up to that point the forced part plays
    // no part when it comes after it (it comes last among its ties of its
    // number, being added last), so the same sheet content fails there again
    // for every forced part that comes after it. A failure at or after the
    // forced part holds for every forced part alike with as many unalike
    // ties before it in the branch (TryOCDMemo.h).
    std::size_t forcedAt = parts.size();
    if (forcing)
        for (std::size_t i = parts.size(); i-- > 0;)
            if (parts[i] == context.forcedPart) {
                forcedAt = i;
                break;
            }
    TryOCDMemo* memo = context.sheetKey ? &optimizer.Job().RunState().FailureMemo() : nullptr;
    MemoKey unitKey;
    MemoKey forcedKey;
    std::int64_t knownAt = -1;
    bool knownByLikeness = false;
    if (memo) {
        unitKey = WithNumber(*context.sheetKey, unit.index);
        knownAt = memo->KnownUnitFailure(unitKey);
        if (knownAt >= 0 && forcedAt <= std::size_t(knownAt))
            knownAt = -1;
        if (knownAt >= 0) {
            memo->Count(MemoCount::UnitsByPlace);
        } else if (forcing) {
            std::uint32_t tiesBefore = 0;
            if (!optimizer.Job().RunState().HasOnlyAlikeTies(context.forcedPart, kind))
                for (std::size_t i = 0; i < forcedAt; ++i)
                    if (UnalikeTieBefore(*parts[i], *context.forcedPart, kind))
                        ++tiesBefore;
            forcedKey = WithForcedPart(unitKey, *context.forcedPart, tiesBefore);
            knownAt = memo->KnownUnitFailure(forcedKey);
            knownByLikeness = knownAt >= 0;
            if (knownByLikeness)
                memo->Count(MemoCount::UnitsByLikeness);
        }
        if (knownAt >= 0 && !memo->CheckMode())
            return Failure(unit.index);
    }
    auto failAt = [&](std::size_t position) {
        if (memo && !optimizer.IsCancelRequested()) {
            if (knownAt >= 0 && std::size_t(knownAt) != position) {
                if (knownByLikeness)
                    CheckStop(
                        "EvaluateTryOCDUnit", "a work unit failed at another part than for a part alike");
                CheckStop("EvaluateTryOCDUnit", "a work unit failed at another part than remembered");
            }
            if (forcedAt > position)
                memo->RememberUnitFailure(unitKey, position);
            else
                memo->RememberUnitFailure(forcedKey, position);
        }
        return Failure(unit.index);
    };

    // The copy is cleared in part and relaid below; it needs no lists or
    // regions before that, nor the branch that is cleared.
    if (memo)
        memo->Count(MemoCount::UnitCopies);
    OptLayout* node = const_cast<OptLayout*>(unit.node);
    std::shared_ptr<OptTopLevelLayout> copy(sheet.BareIsolatedCopy(&node));
    copy->SetTriedMark(nullptr);
    if (node == unit.node)
        return Failure(unit.index);
    const std::int32_t direction = node->Record().cutDirection;
    node->Clear();
    copy->RebuildLists();
    copy->Relay();

    // With a block left, only regions of the other direction take part.
    RegionFilter filter;
    filter.byDirection = !copy->HasNoBlock();
    filter.wantDirection1 = direction != CutLengthFirst;
    filter.skipExcluded = optimizer.Job().Policy().localOpt.GetOption();
    CFreeRectangle* chosen = SelectFreeRectangle(copy->GetRegions(), *parts.front(), nullptr, filter);
    if (chosen == nullptr)
        return failAt(0);
    CFreeRectangle region = *chosen;
    region.owner->ChangeRecord().rebuiltBranch = 1;
    // An empty node takes the other direction here; beside a block the
    // insertion sets the direction the region was made for (the same, by the
    // filter), and a new strip must leave the direction of the content it
    // moves aside as it was laid, or that content's regions come out wrong.
    if (region.side == SideWholeNode)
        region.owner->ChangeRecord().cutDirection
            = direction == CutLengthFirst ? CutWidthFirst : CutLengthFirst;
    InsertPart(region, parts.front());

    PlacementRequest request;
    request.searchExistingSheets = true;
    request.sheets = { copy.get() };
    request.noTryOCD = true;
    request.optimizer = &optimizer;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        request.part = parts[i];
        const bool placed = PlacePart(request);
        if (optimizer.IsCancelRequested())
            return Failure(unit.index, true);
        if (!placed)
            return failAt(i);
    }
    if (knownAt >= 0) {
        if (knownByLikeness)
            CheckStop("EvaluateTryOCDUnit", "a work unit placed all its parts, yet failed for a part alike");
        CheckStop("EvaluateTryOCDUnit", "a work unit remembered as failing placed all its parts");
    }
    if (!forcing && sheet.Policy().CompareSameParts(sheet, *copy) != 1)
        return Failure(unit.index);

    TryOCDResultUnit success;
    success.index = unit.index;
    success.sheet = std::move(copy);
    success.success = true;
    return success;
}

TryOCDResultUnit ReduceTryOCD(TryOCDResultUnit a, TryOCDResultUnit b)
{
    if (a.success && b.success)
        return a.index < b.index ? a : b;
    if (a.success)
        return a;
    if (b.success)
        return b;
    b.cancelled = a.cancelled || b.cancelled;
    return b;
}

bool TryOCD(OptTopLevelLayout& sheet, const TryOCDContext& context)
{
    const std::shared_ptr<OptTopLevelLayout> rebuilt = TryOCDRebuilt(sheet, context);
    if (!rebuilt)
        return false;
    sheet.AssignFrom(*rebuilt);
    sheet.Relay();
    return true;
}

std::shared_ptr<OptTopLevelLayout> TryOCDRebuilt(const OptTopLevelLayout& sheet, const TryOCDContext& context)
{
    if (sheet.HasNoBlock())
        return nullptr;
    ParallelOptimizer& optimizer = *context.optimizer;
    const OptRunState& state = optimizer.Job().RunState();
    const std::int32_t kind = state.GetPartOrderKind();
    TryOCDMemo& memo = state.FailureMemo();
    const OptTopLevelLayout::KeptTree& kept = memo.Kept(sheet);
    const MemoKey treeHash { kept.a, kept.b };
    // A sheet without room for the part's area takes no part of that area;
    // nor does one whose wide copies leave the part no room in their file
    // (the check mode rebuilds it all the same, to see that none takes it).
    std::uint32_t tiesBefore = 0;
    bool noFile = false;
    if (context.forcedPart != nullptr) {
        if (!LeavesRoomFor(sheet, *kept.parts, *context.forcedPart))
            return nullptr;
        noFile = WideCopiesLeaveNoRoom(*sheet.GetStockProxy(), *kept.parts, *context.forcedPart);
        if (noFile)
            memo.Count(MemoCount::WideFileRefusals);
        if (noFile && !memo.CheckMode())
            return nullptr;
        if (!state.HasOnlyAlikeTies(context.forcedPart, kind))
            tiesBefore = UnalikeTiesBefore(*kept.parts, *context.forcedPart, kind);
    }

    // A part alike with as many unalike ties before it among the sheet's
    // parts that failed on the same content fails again (TryOCDMemo.h): the
    // memory answers without a rebuild.
    const MemoKey sheetKey
        = SheetContentKey(sheet, kind, optimizer.Job().Policy().localOpt.GetOption(), treeHash);
    if (context.forcedPart != nullptr)
        memo.Count(MemoCount::ForcedProbes);
    const bool byLikeness = context.forcedPart != nullptr;
    const MemoKey failureKey
        = byLikeness ? WithForcedPart(sheetKey, *context.forcedPart, tiesBefore) : MemoKey {};
    const bool knownFailure = byLikeness && memo.KnownFailure(failureKey);
    if (knownFailure)
        memo.Count(MemoCount::ProbesAnswered);
    if (knownFailure && !memo.CheckMode())
        return nullptr;
    TryOCDContext withMemo = context;
    withMemo.sheetKey = &sheetKey;

    const std::vector<TryOCDWorkUnit> units = MakeTryOCDWorkUnits(sheet);
    TryOCDResultUnit result = Failure(std::numeric_limits<std::size_t>::max());
    if (units.size() < kTryOCDParallelFrom) {
        for (const TryOCDWorkUnit& unit : units) {
            result = ReduceTryOCD(result, EvaluateTryOCDUnit(sheet, unit, withMemo));
            if (result.success || result.cancelled)
                break;
        }
    } else {
        WarmLengths(&sheet);
        tbb::combinable<TryOCDResultUnit> local(
            [] { return Failure(std::numeric_limits<std::size_t>::max()); });
        // A cancelled unit stops the units not yet started as well. A unit
        // after one that already succeeded can no longer win: it is skipped.
        tbb::task_group_context group;
        std::atomic<std::size_t> firstSuccess { std::numeric_limits<std::size_t>::max() };
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, units.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) {
                TryOCDResultUnit& mine = local.local();
                for (std::size_t i = range.begin(); i != range.end(); ++i) {
                    if (i > firstSuccess.load(std::memory_order_relaxed))
                        return;
                    mine = ReduceTryOCD(std::move(mine), EvaluateTryOCDUnit(sheet, units[i], withMemo));
                    if (mine.success) {
                        std::size_t seen = firstSuccess.load(std::memory_order_relaxed);
                        while (mine.index < seen
                            && !firstSuccess.compare_exchange_weak(
                                seen, mine.index, std::memory_order_relaxed)) { }
                    }
                    if (mine.cancelled) {
                        group.cancel_group_execution();
                        return;
                    }
                }
            },
            tbb::auto_partitioner(), group);
        local.combine_each([&](const TryOCDResultUnit& r) { result = ReduceTryOCD(std::move(result), r); });
    }
    const bool cancelled = result.cancelled || optimizer.IsCancelRequested();
    if (!cancelled && knownFailure && result.success)
        CheckStop("TryOCDRebuilt", "a part alike failed on the same sheet content, yet this one goes in");
    if (!cancelled && noFile && result.success)
        CheckStop("TryOCDRebuilt", "a sheet whose wide copies leave a part no room in their file took it");
    if (!cancelled && byLikeness && !result.success)
        memo.RememberFailure(failureKey);
    if (cancelled || !result.success)
        return nullptr;
    return std::move(result.sheet);
}

} // namespace optimization
