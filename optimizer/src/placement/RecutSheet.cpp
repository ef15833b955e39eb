#include "placement/RecutSheet.h"

#include "geometry/OptPartLayout.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"

#include <nestcore/PartProxy.h>
#include <nestcore/ProxyOrder.h>
#include <nestcore/StockProxy.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace optimization {

namespace {

constexpr std::int64_t kTolerance = OptDim::INTERNAL_EPSILON;

// A rectangle of the sheet by axis: 0 is x (along the length), 1 is y.
struct Box
{
    std::array<std::int64_t, 2> lo {};
    std::array<std::int64_t, 2> hi {};

    std::int64_t Size(int axis) const { return hi[axis] - lo[axis]; }
};

// One copy as the new tree holds it.
struct Copy
{
    const PartProxy* part = nullptr;
    std::int32_t turned = 0;
    Box box;
};

Box BoxOf(const OptRect& r)
{
    return Box { { r.left, r.top }, { r.right, r.bottom } };
}

Box BoxOf(const OptLayout& node)
{
    const std::int64_t x = node.GetX();
    const std::int64_t y = node.GetY();
    return Box { { x, y }, { x + node.GetLength().ToEncodedInt(), y + node.GetWidth().ToEncodedInt() } };
}

// The direction value of a node whose first cut parts it along `axis`: a
// cut of equal x leaves the length remainder beside the block across the
// whole width (width-wise first), a cut of equal y the width remainder
// across the whole length (length-wise first).
std::int32_t CutDirectionAlong(int axis)
{
    return axis == 0 ? CutWidthFirst : CutLengthFirst;
}

// The axis along which the stock's first-cut rule parts a sheet first, as
// the root's first-cut restriction reads it; -1 either way.
int FirstCutAxis(const StockProxy& stock)
{
    switch (stock.GetRules().GetFirstCutSpecification()) {
    case FirstCutNone:
        return -1;
    case FirstCutWithGrain:
        return 1;
    default:
        return 0;
    }
}

// Sorts the copies along the axis and answers where each group of copies
// that a through cut one kerf wide parts from the ones before begins.
std::vector<std::size_t> GroupStarts(std::vector<Copy>& copies, int axis, std::int64_t kerf)
{
    std::stable_sort(copies.begin(), copies.end(), [axis](const Copy& a, const Copy& b) {
        return std::tie(a.box.lo[axis], a.box.hi[axis]) < std::tie(b.box.lo[axis], b.box.hi[axis]);
    });
    std::vector<std::size_t> starts;
    if (copies.empty())
        return starts;
    starts.push_back(0);
    std::int64_t reach = copies.front().box.hi[axis];
    for (std::size_t k = 1; k < copies.size(); ++k) {
        if (reach + kerf <= copies[k].box.lo[axis] + kTolerance)
            starts.push_back(k);
        reach = std::max(reach, copies[k].box.hi[axis]);
    }
    return starts;
}

std::int64_t ReachOf(const std::vector<Copy>& copies, std::size_t from, std::size_t to, int axis)
{
    std::int64_t reach = copies[from].box.hi[axis];
    for (std::size_t k = from; k < to; ++k)
        reach = std::max(reach, copies[k].box.hi[axis]);
    return reach;
}

// Room for one copy of a part beside copies, as a saw leaves it.
class RoomSearch
{
public:
    RoomSearch(const PartProxy& part, std::int64_t kerf)
        : m_part(part)
        , m_kerf(kerf)
    { }

    // Where a copy goes in `area` beside `copies`: the strips beside their
    // extent, then the areas parted off by the through cuts between groups
    // of them, along `onlyAxis` alone when it is 0 or 1 (the cuts within
    // those areas are free again). With `everyAxis` clear only the first
    // axis along which a cut parts the copies is followed; with it set
    // every such axis is. Either search is bounded in the copies it looks
    // at (one per way of cutting around each), so that a sheet of many
    // copies costs no more than a few milliseconds.
    bool Find(const Box& area, std::vector<Copy> copies, int onlyAxis, bool everyAxis, Copy& spot)
    {
        m_budget = everyAxis ? kEveryAxisBudget : kFirstAxisBudget;
        return Search(area, std::move(copies), onlyAxis, everyAxis, spot);
    }

private:
    static constexpr std::size_t kFirstAxisBudget = std::size_t(1) << 20;
    static constexpr std::size_t kEveryAxisBudget = std::size_t(1) << 18;

    bool Search(const Box& area, std::vector<Copy> copies, int onlyAxis, bool everyAxis, Copy& spot)
    {
        if (area.Size(0) <= 0 || area.Size(1) <= 0 || !FitsSomeWay(area))
            return false;
        if (copies.empty())
            return FitAt(area, spot);
        if (m_budget < copies.size())
            return false;
        m_budget -= copies.size();
        Box extent = copies.front().box;
        for (const Copy& c : copies) {
            for (int axis = 0; axis < 2; ++axis) {
                extent.lo[axis] = std::min(extent.lo[axis], c.box.lo[axis]);
                extent.hi[axis] = std::max(extent.hi[axis], c.box.hi[axis]);
            }
        }
        for (int axis = 0; axis < 2; ++axis) {
            if (onlyAxis >= 0 && axis != onlyAxis)
                continue;
            Box before = area;
            before.hi[axis] = extent.lo[axis] - m_kerf;
            Box after = area;
            after.lo[axis] = extent.hi[axis] + m_kerf;
            if (FitAt(before, spot) || FitAt(after, spot))
                return true;
        }
        for (int axis = 0; axis < 2; ++axis) {
            if (onlyAxis >= 0 && axis != onlyAxis)
                continue;
            const std::vector<std::size_t> starts = GroupStarts(copies, axis, m_kerf);
            if (starts.size() < 2 && onlyAxis < 0)
                continue;
            // Each group keeps the area up to the cut after it; a lone group
            // under a first-cut rule is parted from the strips beside it.
            std::int64_t from = area.lo[axis];
            for (std::size_t g = 0; g < starts.size(); ++g) {
                const std::size_t end = g + 1 < starts.size() ? starts[g + 1] : copies.size();
                const std::int64_t reach = ReachOf(copies, starts[g], end, axis);
                Box sub = area;
                sub.lo[axis] = starts.size() == 1 ? copies[starts[g]].box.lo[axis] : from;
                sub.hi[axis] = g + 1 < starts.size() || starts.size() == 1 ? std::min(reach, area.hi[axis])
                                                                           : area.hi[axis];
                std::vector<Copy> group(copies.begin() + static_cast<std::ptrdiff_t>(starts[g]),
                    copies.begin() + static_cast<std::ptrdiff_t>(end));
                if (Search(sub, std::move(group), -1, everyAxis, spot))
                    return true;
                from = reach + m_kerf;
            }
            if (!everyAxis)
                return false;
        }
        return false;
    }

    std::int64_t Extent(std::int32_t turned, int axis) const
    {
        const OptDim& size = axis == 0 ? OptPartLayout::PlacedLength(m_part, turned)
                                       : OptPartLayout::PlacedWidth(m_part, turned);
        return size.ToEncodedInt();
    }

    bool Allows(std::int32_t turned) const
    {
        const std::int32_t orientation = m_part.GetDescriptor().orientation;
        return turned == 0 ? orientation != OrientationTurnedOnly : orientation != OrientationAsGiven;
    }

    bool Fits(const Box& region, std::int32_t turned) const
    {
        return Allows(turned) && Extent(turned, 0) <= region.Size(0) && Extent(turned, 1) <= region.Size(1);
    }

    bool FitsSomeWay(const Box& region) const { return Fits(region, 0) || Fits(region, 1); }

    // The copy at the region's corner, unturned when it may lie so.
    bool FitAt(const Box& region, Copy& spot) const
    {
        for (std::int32_t turned : { 0, 1 }) {
            if (!Fits(region, turned))
                continue;
            spot.part = &m_part;
            spot.turned = turned;
            for (int axis = 0; axis < 2; ++axis) {
                spot.box.lo[axis] = region.lo[axis];
                spot.box.hi[axis] = region.lo[axis] + Extent(turned, axis);
            }
            return true;
        }
        return false;
    }

    const PartProxy& m_part;
    std::int64_t m_kerf;
    std::size_t m_budget = 0; // copies the search may still look at
};

// Builds a cutting tree around copies that through cuts part, each copy a
// leaf where it lies.
class TreeBuilder
{
public:
    explicit TreeBuilder(std::int64_t kerf)
        : m_kerf(kerf)
    { }

    // Fills the empty `node` with the copies. With `ruleAxis` 0 or 1 the
    // node is parted along that axis first, and so is the remainder after
    // each cut (the first cuts of a sheet under a first-cut rule). False
    // when the copies are not parted so.
    bool Build(OptLayout& node, std::vector<Copy> copies, int ruleAxis)
    {
        if (copies.empty())
            return true;
        const Box area = BoxOf(node);
        if (ruleAxis >= 0) {
            const std::vector<std::size_t> starts = GroupStarts(copies, ruleAxis, m_kerf);
            if (starts.size() >= 2)
                return SplitAfter(node, ruleAxis, std::move(copies), starts[1], ruleAxis);
            const std::int64_t lo = copies.front().box.lo[ruleAxis];
            if (lo - area.lo[ruleAxis] > kTolerance)
                return SplitBefore(node, ruleAxis, std::move(copies), lo, ruleAxis);
            const std::int64_t reach = ReachOf(copies, 0, copies.size(), ruleAxis);
            const std::int64_t end = std::min(reach, area.hi[ruleAxis]);
            if (area.hi[ruleAxis] - (end + m_kerf) > kTolerance)
                return Split(node, ruleAxis, end, end + m_kerf, std::move(copies), {}, -1);
            // The copies reach across: the first cut is a trim at most.
            node.ChangeRecord().cutDirection = CutDirectionAlong(ruleAxis);
            auto block = node.MakeChild(
                OptLayout::ChildKind::Block, node.GetWidth(), node.GetLength(), node.GetX(), node.GetY());
            OptLayout* whole = block.get();
            node.SetBlock(std::move(block));
            return Build(*whole, std::move(copies), -1);
        }
        for (int axis = 0; axis < 2; ++axis) {
            const std::vector<std::size_t> starts = GroupStarts(copies, axis, m_kerf);
            if (starts.size() >= 2)
                return SplitAfter(node, axis, std::move(copies), starts[1], -1);
        }
        if (copies.size() == 1 && copies.front().box.lo[0] - area.lo[0] <= kTolerance
            && copies.front().box.lo[1] - area.lo[1] <= kTolerance) {
            PlaceLeaf(node, copies.front());
            return true;
        }
        for (int axis = 0; axis < 2; ++axis) {
            std::int64_t lo = copies.front().box.lo[axis];
            for (const Copy& c : copies)
                lo = std::min(lo, c.box.lo[axis]);
            if (lo - area.lo[axis] > kTolerance)
                return SplitBefore(node, axis, std::move(copies), lo, -1);
        }
        return false; // copies that no through cut parts
    }

private:
    // The first group (copies[0, k), sorted along the axis) goes into the
    // block, the rest into the remainder that starts where they do.
    bool SplitAfter(OptLayout& node, int axis, std::vector<Copy> copies, std::size_t k, int restRule)
    {
        const std::int64_t restFrom = copies[k].box.lo[axis];
        std::vector<Copy> rest(copies.begin() + static_cast<std::ptrdiff_t>(k), copies.end());
        copies.resize(k);
        return Split(node, axis, restFrom - m_kerf, restFrom, std::move(copies), std::move(rest), restRule);
    }

    // An empty block before the copies, which start at `lo` in the remainder.
    bool SplitBefore(OptLayout& node, int axis, std::vector<Copy> copies, std::int64_t lo, int restRule)
    {
        return Split(node, axis, lo - m_kerf, lo, {}, std::move(copies), restRule);
    }

    // Parts the node along the axis by a cut from `cut` to `restFrom`: the
    // block before it (free within), the remainder after it.
    bool Split(OptLayout& node, int axis, std::int64_t cut, std::int64_t restFrom, std::vector<Copy> first,
        std::vector<Copy> rest, int restRule)
    {
        const Box area = BoxOf(node);
        const std::int64_t blockSize = cut - area.lo[axis];
        const std::int64_t restSize = area.hi[axis] - restFrom;
        if (blockSize <= 0 || restSize <= 0)
            return false;
        node.ChangeRecord().cutDirection = CutDirectionAlong(axis);
        const OptDim blockDim = OptDim::FromInternalRep(static_cast<std::int32_t>(blockSize));
        const OptDim restDim = OptDim::FromInternalRep(static_cast<std::int32_t>(restSize));
        const auto at = static_cast<std::int32_t>(restFrom);
        std::unique_ptr<OptLayout> block;
        std::unique_ptr<OptLayout> remainder;
        if (axis == 0) {
            block = node.MakeChild(
                OptLayout::ChildKind::Block, node.GetWidth(), blockDim, node.GetX(), node.GetY());
            remainder = node.MakeChild(
                OptLayout::ChildKind::LengthRemainder, node.GetWidth(), restDim, at, node.GetY());
        } else {
            block = node.MakeChild(
                OptLayout::ChildKind::Block, blockDim, node.GetLength(), node.GetX(), node.GetY());
            remainder = node.MakeChild(
                OptLayout::ChildKind::WidthRemainder, restDim, node.GetLength(), node.GetX(), at);
        }
        OptLayout* blockNode = block.get();
        OptLayout* restNode = remainder.get();
        node.SetBlock(std::move(block));
        if (axis == 0)
            node.SetLengthRemainder(std::move(remainder));
        else
            node.SetWidthRemainder(std::move(remainder));
        return Build(*blockNode, std::move(first), -1) && Build(*restNode, std::move(rest), restRule);
    }

    // The copy as the node's block, where it lies (at the node's corner,
    // within the tolerance), with the records a placed block gets.
    static void PlaceLeaf(OptLayout& node, const Copy& copy)
    {
        auto leaf = std::make_unique<OptPartLayout>(copy.part, copy.turned, &node,
            static_cast<std::int32_t>(copy.box.lo[0]), static_cast<std::int32_t>(copy.box.lo[1]));
        leaf->ChangeRecord().stageLevel = node.Record().stageLevel;
        leaf->ChangeRecord().inheritedDirection = node.Record().cutDirection;
        node.SetBlock(std::move(leaf));
    }

    std::int64_t m_kerf;
};

Copy CopyOf(const PlacedPart& placed)
{
    return Copy { placed.GetPartProxy(), placed.IsRotated() ? 1 : 0, BoxOf(placed.GetRect()) };
}

// Whether two lists hold the same copies in the same places, in any order.
bool SameCopies(std::vector<Copy> a, std::vector<Copy> b)
{
    const auto before = [](const Copy& x, const Copy& y) {
        if (x.box.lo != y.box.lo)
            return x.box.lo < y.box.lo;
        if (x.box.hi != y.box.hi)
            return x.box.hi < y.box.hi;
        if (x.turned != y.turned)
            return x.turned < y.turned;
        return x.part != y.part && ProxyOrder()(x.part, y.part);
    };
    const auto same = [](const Copy& x, const Copy& y) {
        return x.box.lo == y.box.lo && x.box.hi == y.box.hi && x.turned == y.turned && x.part == y.part;
    };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

} // namespace

std::unique_ptr<OptTopLevelLayout> RecutWithPart(
    const OptTopLevelLayout& layout, const PartProxy& part, bool* roomFound)
{
    const StockProxy& stock = *layout.GetStockProxy();
    const std::int64_t kerf = layout.Kerf().ToEncodedInt();
    const int ruleAxis = FirstCutAxis(stock);
    auto recut = std::make_unique<OptTopLevelLayout>(&stock, layout.GetPartOrderKind(), layout.Policy());
    recut->SetWithinInventory(layout.GetWithinInventory());

    std::vector<Copy> copies;
    for (const PlacedPart* placed : layout.GetPlacedParts())
        copies.push_back(CopyOf(*placed));
    Copy spot;
    RoomSearch search(part, kerf);
    const Box area = BoxOf(*recut);
    if (!search.Find(area, copies, ruleAxis, false, spot) && !search.Find(area, copies, ruleAxis, true, spot))
        return nullptr;
    if (roomFound)
        *roomFound = true;
    copies.push_back(spot);

    if (!TreeBuilder(kerf).Build(*recut, copies, ruleAxis))
        return nullptr;
    recut->RebuildLists();
    recut->Relay();
    ResetRegionEvaluation(*recut);

    // Every copy where it was, and the new one where room was found.
    std::vector<Copy> built;
    for (const PlacedPart* placed : recut->GetPlacedParts())
        built.push_back(CopyOf(*placed));
    if (!SameCopies(std::move(built), std::move(copies)))
        return nullptr;
    return recut;
}

} // namespace optimization
