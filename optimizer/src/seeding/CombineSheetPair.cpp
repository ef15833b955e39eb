/*
 * Implements the combine attempt and the end-to-end join. CombineSheetPair finds a same-size
 * partner in the run's layout set, then tries each usable stock about twice that size in one
 * direction. It first places both sheets' copies one by one onto a fresh sheet of that stock and
 * falls back to JoinSideBySide when not all fit, then lets the layouts comparer judge.
 * JoinSideBySide moves both root trees under new nodes via TakeOverChildren, which ClipToBox
 * trims. The first stock that passes replaces both sheets.
 */
#include "seeding/CombineSheetPair.h"

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"
#include "placement/Placement.h"
#include "policy/LayoutOrders.h"
#include "records/UsageTrackers.h"
#include "state/LayoutGrouping.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"

#include <algorithm>
#include <cstdlib>

namespace optimization {

namespace {

// Two encoded counts of slack, used for every size match and fit test in this file.
constexpr std::int32_t kTolerance = 2; // counts

std::int32_t Counts(const OptDim& length)
{
    return length.ToEncodedInt();
}

// The cut direction the sheet's root is held to, 0 when free.
std::int32_t FixedDirection(const OptTopLevelLayout& sheet)
{
    // An explicit first-cut restriction wins; otherwise the record's cut direction counts only for
    // item states 1 and 2.
    const NodeRecord& record = sheet.Record();
    if (record.firstCutRestriction != 0)
        return record.firstCutRestriction;
    if (record.itemState == 1 || record.itemState == 2)
        return record.cutDirection;
    return 0;
}

// Cuts a moved subtree back to the box it now lives in: empty remainders
// that reached beyond are shortened, or dropped when nothing is left of
// them. Content never reaches beyond the box, since the box was sized from
// the content's extent.
void ClipToBox(OptLayout& node, std::int32_t maxX, std::int32_t maxY)
{
    // Each slot pairs a child's getter with its releaser, so that the three children are handled
    // by one loop.
    struct Slot
    {
        OptLayout* (OptLayout::*get)() const;
        std::unique_ptr<OptLayout> (OptLayout::*release)();
    };
    const Slot slots[] = {
        { &OptLayout::GetBlock, &OptLayout::ReleaseBlock },
        { &OptLayout::GetLengthRemainder, &OptLayout::ReleaseLengthRemainder },
        { &OptLayout::GetWidthRemainder, &OptLayout::ReleaseWidthRemainder },
    };
    for (const Slot& slot : slots) {
        OptLayout* child = (node.*slot.get)();
        if (!child || !child->CanHoldChildren())
            continue;
        // Length runs along X and width along Y; each room is measured from the child's own origin
        // to the box's far edge.
        const std::int32_t roomX = maxX - child->GetX();
        const std::int32_t roomY = maxY - child->GetY();
        // Example: with a box edge maxX of 1000, an empty child at X 998 gives roomX 2, which is
        // within the tolerance, so the child is released and destroyed.
        if (child->HasNoBlock() && (roomX <= kTolerance || roomY <= kTolerance)) {
            (node.*slot.release)(); // an empty remainder wholly beyond the box
            continue;
        }
        // Example: a child at X 900 with length 150 and roomX 100 is cut to length 100; its own
        // children are then clipped against the same absolute box.
        if (Counts(child->GetLength()) > roomX)
            child->SetLength(OptDim::FromInternalRep(roomX));
        if (Counts(child->GetWidth()) > roomY)
            child->SetWidth(OptDim::FromInternalRep(roomY));
        ClipToBox(*child, maxX, maxY);
    }
}

// A new node of `combined` that takes over the children of `sheet`, moved
// by (dx, dy) and cut back to the node's box.
std::unique_ptr<OptLayout> TakeOverChildren(OptTopLevelLayout& combined, OptTopLevelLayout::ChildKind kind,
    OptTopLevelLayout& sheet, const OptDim& width, const OptDim& length, std::int32_t dx, std::int32_t dy)
{
    std::unique_ptr<OptLayout> node
        = combined.MakeChild(kind, width, length, combined.GetX() + dx, combined.GetY() + dy);
    // The node keeps the cut direction of the old root, over the children it takes from that root.
    node->ChangeRecord().cutDirection = sheet.Record().cutDirection;
    std::unique_ptr<OptLayout> block = sheet.ReleaseBlock();
    std::unique_ptr<OptLayout> lengthRem = sheet.ReleaseLengthRemainder();
    std::unique_ptr<OptLayout> widthRem = sheet.ReleaseWidthRemainder();
    for (OptLayout* child : { block.get(), lengthRem.get(), widthRem.get() })
        if (child && (dx != 0 || dy != 0))
            child->MoveBy(dx, dy);
    node->SetBlock(std::move(block));
    node->SetLengthRemainder(std::move(lengthRem));
    node->SetWidthRemainder(std::move(widthRem));
    ClipToBox(*node, node->GetX() + Counts(node->GetLength()), node->GetY() + Counts(node->GetWidth()));
    return node;
}

// The first sheet of `stock` in the set, other than `except`, not marked
// within inventory, receives the mark.
void HandOnInventoryMark(CLayoutSet& set, const StockProxy* stock, const OptTopLevelLayout* except)
{
    for (OptTopLevelLayout* layout : set.Layouts()) {
        if (layout != except && layout->GetStockProxy() == stock && layout->GetWithinInventory() == 0) {
            layout->SetWithinInventory(1);
            return;
        }
    }
}

} // namespace

bool JoinSideBySide(bool alongLength, OptTopLevelLayout& combined, OptTopLevelLayout& x, OptTopLevelLayout& y)
{
    // Along the length, the root must not be held to CutLengthFirst; along the width, it must be
    // held to CutLengthFirst or be free. The combined root's direction is then set to match:
    // CutWidthFirst along the length and CutLengthFirst along the width.
    const std::int32_t fixed = FixedDirection(combined);
    if (fixed != 0 && (alongLength ? fixed == CutLengthFirst : fixed != CutLengthFirst))
        return false;

    const std::int32_t extentX = std::max(0, Counts(x.GetContentExtent(alongLength)));
    const std::int32_t extentY = std::max(0, Counts(y.GetContentExtent(alongLength)));
    const std::int32_t kerf = Counts(combined.Kerf());
    const std::int32_t side = Counts(alongLength ? combined.GetLength() : combined.GetWidth());
    // Example: with side 2440 and kerf 4, extents of 1200 and 1236 need 2440, which is within 2440
    // plus 2, so they fit.
    if (extentX + kerf + extentY > side + kTolerance)
        return false;

    // Continuing the example: 1200 is less than 1236 minus 2, so x goes first, the offset is 1204,
    // and the second box gets 2440 - 1204 = 1236.
    const bool xFirst = extentX < extentY - kTolerance;
    OptTopLevelLayout& first = xFirst ? x : y;
    OptTopLevelLayout& second = xFirst ? y : x;
    const std::int32_t firstExtent = xFirst ? extentX : extentY;
    const std::int32_t offset = firstExtent + kerf;

    // Every check comes before this point, so a false return leaves all three sheets untouched;
    // from here on the join always succeeds.
    combined.Clear();
    const OptDim width = combined.GetWidth();
    const OptDim length = combined.GetLength();
    const OptDim firstSize = OptDim::FromInternalRep(firstExtent);
    const OptDim secondSize = OptDim::FromInternalRep(std::max(0, side - offset));
    if (alongLength) {
        combined.SetBlock(
            TakeOverChildren(combined, OptLayout::ChildKind::Block, first, width, firstSize, 0, 0));
        combined.SetLengthRemainder(TakeOverChildren(
            combined, OptLayout::ChildKind::LengthRemainder, second, width, secondSize, offset, 0));
        combined.ChangeRecord().cutDirection = CutWidthFirst;
    } else {
        combined.SetBlock(
            TakeOverChildren(combined, OptLayout::ChildKind::Block, first, firstSize, length, 0, 0));
        combined.SetWidthRemainder(TakeOverChildren(
            combined, OptLayout::ChildKind::WidthRemainder, second, secondSize, length, 0, offset));
        combined.ChangeRecord().cutDirection = CutLengthFirst;
    }
    for (OptTopLevelLayout* sheet : { &first, &second }) {
        sheet->RebuildLists();
        sheet->Relay();
    }
    combined.RebuildLists();
    combined.Relay();
    return true;
}

bool CombineSheetPair(ParallelOptimizer& optimizer, std::unique_ptr<OptTopLevelLayout>& sheet, bool flag)
{
    OptimizationJob& job = optimizer.Job();
    OptRunState& state = job.RunState();
    CLayoutSet& set = state.Layouts();
    const StockTrackerMap& trackers = state.StockTrackers();
    if (trackers.size() == 1)
        return false;

    OptTopLevelLayout& s = *sheet;
    OptTopLevelLayout* partner = set.FindSameSize(s, true);
    if (!partner)
        return false;
    OptTopLevelLayout& r = *partner;
    StockUsageTracker& sTracker = *TrackerOf(trackers, s.GetStockProxy());
    StockUsageTracker& rTracker = *TrackerOf(trackers, r.GetStockProxy());

    const JobPolicy& policy = job.Policy();
    const ParStockComparer& comparer = *policy.stockComparer;
    const ParLocalOpt policyCopy(policy.localOpt);
    const std::int64_t sheetLength = Counts(s.GetLength());
    const std::int64_t sheetWidth = Counts(s.GetWidth());
    // The size match uses the kerf from the job's rules, while JoinSideBySide uses the combined
    // sheet's own kerf.
    const std::int64_t kerf = Counts(job.Rules().GetKerf());
    auto within = [](std::int64_t value, std::int64_t low, std::int64_t high) {
        return value >= low && value <= high;
    };

    for (const auto& [stock, tracker] : trackers) {
        if (!tracker->IsUsable())
            continue;
        const std::int64_t stockLength = Counts(stock->GetCanvas().GetTrimmedLength());
        const std::int64_t stockWidth = Counts(stock->GetCanvas().GetTrimmedWidth());
        // Example: for a sheet of length 1220 and width 1220 with kerf 4, a stock qualifies along
        // the length with a trimmed length of 2438 to 2446 and a width of 1218 to 1222.
        const bool alongLength
            = within(stockLength, 2 * sheetLength - kTolerance, 2 * sheetLength + kerf + kTolerance)
            && std::llabs(stockWidth - sheetWidth) <= kTolerance;
        const bool alongWidth
            = within(stockWidth, 2 * sheetWidth - kTolerance, 2 * sheetWidth + kerf + kTolerance)
            && std::llabs(stockLength - sheetLength) <= kTolerance;
        if (!alongLength && !alongWidth)
            continue;
        if (comparer.RefusesCombine(sTracker, rTracker, *tracker))
            continue;

        auto combined = std::make_unique<OptTopLevelLayout>(stock, state.GetPartOrderKind(), policy.localOpt);
        combined->SetWithinInventory(tracker->HasSheetsLeft() ? 1 : 0);
        combined->Relay();

        // The partner's copies come first, then the sheet's, then all are sorted by the run's part
        // order; nothing is counted in this function.
        std::vector<const PartProxy*> copies = r.GetPlacedCopies();
        copies.insert(copies.end(), s.GetPlacedCopies().begin(), s.GetPlacedCopies().end());
        SortPartSequence(copies, state.GetPartOrderKind());
        PlacementRequest request;
        request.searchExistingSheets = false; // the regions of the new sheet alone
        request.sheets = { combined.get() };
        request.optimizer = &optimizer;
        const bool allPlaced = PlaceEach(request, copies);
        // Snapshots are taken before any join, which empties s and r; they serve both the
        // comparison and a later restore.
        const std::unique_ptr<OptTopLevelLayout> sCopy = s.Copy();
        const std::unique_ptr<OptTopLevelLayout> rCopy = r.Copy();

        bool joined = false;
        if (!allPlaced) {
            // The join clears combined first, which discards whatever the one-by-one placement put
            // there.
            if (!JoinSideBySide(alongLength, *combined, s, r))
                continue;
            joined = true;
        }
        if (policy.layoutsComparer.CompareCombineLayouts(
                *sCopy, *rCopy, *combined, policyCopy, comparer, trackers)
            == -1) {
            if (!joined && comparer.GetKind() != 2) {
                // Placed one by one it loses; cut as the two old trees end to
                // end it is taken without asking again.
                if (!JoinSideBySide(alongLength, *combined, s, r))
                    continue;
            } else {
                if (joined) {
                    // A rejected join has emptied both sheets, so their trees are put back from
                    // the snapshots.
                    s.AssignFrom(*sCopy);
                    r.AssignFrom(*rCopy);
                }
                continue;
            }
        }

        // The combined sheet replaces both.
        rTracker.SetSheetsUsed(rTracker.GetSheetsUsed() - 1);
        if (OptTopLevelLayout* master = s.GetMaster(); master && !flag)
            master->SetDuplicateCount(master->GetDuplicateCount() - 1);
        // The partner's duplicates get a master of their own before it goes.
        TakeOutOfGroup(r, set, false);
        // Order matters here: the partner leaves its group and then the set, and its mark and
        // stock are read before it is deleted.
        auto& layouts = set.Layouts();
        layouts.erase(std::find(layouts.begin(), layouts.end(), partner));
        const bool partnerWithin = r.GetWithinInventory() != 0;
        const StockProxy* partnerStock = r.GetStockProxy();
        delete partner;
        // Assigning to the unique_ptr deletes the old sheet.
        sheet = std::move(combined);
        // The partner's stock now counts one sheet fewer, so its within-inventory mark passes to
        // the first sheet of that stock in the set that is still marked outside.
        if (partnerWithin)
            HandOnInventoryMark(set, partnerStock, nullptr);
        return true;
    }
    return false;
}

} // namespace optimization
