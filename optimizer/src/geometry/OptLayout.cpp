/*
 * Nodes of a cutting tree: each node holds up to three children (a block, a length remainder and a
 * width remainder) and knows its parent, its sheet (the top-level layout) and its depth, where the
 * root's depth is 1. Every change to a node's place, record or children first calls Touch, which
 * makes the sheet forget its kept tree. Relay and RelayUpward rebuild the regions: nodes refresh
 * their own regions children first, then the root gathers all of them into one list. A RelayScope
 * numbers each outermost relay so that GetContentExtent can reuse extents only within that relay.
 * Cut counts, cut lengths and the admitted cut direction are read recursively from the records.
 */
#include "geometry/OptLayout.h"

#include "geometry/OptPartLayout.h"
#include "geometry/OptTopLevelLayout.h"

#include <nestcore/StockProxy.h>

#include <algorithm>
#include <atomic>

namespace optimization {

namespace {
// Kerf and Padding return a reference, so a node without a stock needs an object of static
// lifetime to refer to.
const OptDim kNoLength;

// Every relay gets its own number, unique across threads, so that a cached
// extent is only trusted within the relay that computed it.
std::atomic<std::uint64_t> g_nextRelay { 1 };
// Zero means no relay is running on this thread; GetContentExtent then neither reads nor writes
// its cache.
thread_local std::uint64_t t_relay = 0;

// Marks the outermost relay of the calling thread.
class RelayScope
{
public:
    // Only the outermost scope on a thread takes a new number, so a nested relay reuses the
    // extents its caller cached. The counter starts at 1, which keeps 0 free to mean no relay;
    // relaxed order is enough because only uniqueness is needed.
    RelayScope()
        : m_outer(t_relay == 0)
    {
        if (m_outer)
            t_relay = g_nextRelay.fetch_add(1, std::memory_order_relaxed);
    }
    // An inner scope leaves the number alone, so the outer relay keeps it until its own scope
    // ends.
    ~RelayScope()
    {
        if (m_outer)
            t_relay = 0;
    }
    RelayScope(const RelayScope&) = delete;
    RelayScope& operator=(const RelayScope&) = delete;

private:
    bool m_outer;
};
} // namespace

// A root has no sheet from its parent and depth 1; a child takes its parent's sheet and its
// parent's depth plus one.
OptLayout::OptLayout(
    const OptDim& width, const OptDim& length, std::int32_t x, std::int32_t y, OptLayout* parent)
    : m_width(width)
    , m_length(length)
    , m_x(x)
    , m_y(y)
    , m_parent(parent)
    , m_top(parent ? parent->m_top : nullptr)
    , m_depth(parent ? parent->m_depth + 1 : 1)
{ }

OptLayout::~OptLayout() = default;

std::uint64_t OptLayout::CurrentRelay()
{
    return t_relay;
}

void OptLayout::Touch()
{
    if (m_top)
        m_top->ForgetKeptTree();
}

std::unique_ptr<OptLayout> OptLayout::CopyTree(OptLayout* parent, OptLayout** cursor, bool bareCursor) const
{
    auto copy = std::make_unique<OptLayout>(m_width, m_length, m_x, m_y, parent);
    CopyNodeInto(*copy, cursor, bareCursor);
    return copy;
}

// `cursor` points at a node of the source tree. When the walk reaches that node, `cursor` is
// redirected to its copy, and with `bareCursor` that copy keeps no children. Regions and cached
// extents are not copied.
void OptLayout::CopyNodeInto(OptLayout& copy, OptLayout** cursor, bool bareCursor) const
{
    // The copy is a node made for it: a sheet that copies a tree keeps or
    // takes over the content key itself.
    copy.m_width = m_width;
    copy.m_length = m_length;
    copy.m_x = m_x;
    copy.m_y = m_y;
    copy.m_record = m_record;
    copy.m_further = m_further;
    copy.m_depth = m_depth;
    // Regions point at their owner nodes, so they are collected afresh on
    // the copy rather than copied.
    copy.DeleteChildren();
    if (cursor && *cursor == this) {
        *cursor = &copy;
        // A branch that its caller empties at once is not copied only to be
        // deleted.
        if (bareCursor)
            return;
    }
    if (m_block)
        copy.m_block = m_block->CopyTree(&copy, cursor, bareCursor);
    if (m_lengthRem)
        copy.m_lengthRem = m_lengthRem->CopyTree(&copy, cursor, bareCursor);
    if (m_widthRem)
        copy.m_widthRem = m_widthRem->CopyTree(&copy, cursor, bareCursor);
}

OptTopLevelLayout* OptLayout::GetTopLevel()
{
    return m_top;
}

const OptTopLevelLayout* OptLayout::GetTopLevel() const
{
    return m_top;
}

void OptLayout::SetParent(OptLayout* parent)
{
    m_parent = parent;
    SetTopLevel(parent ? parent->m_top : nullptr);
}

void OptLayout::SetTopLevel(OptTopLevelLayout* top)
{
    m_top = top;
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->SetTopLevel(top);
}

// Example along the length: a block at offset 0 reaching 100 and a length remainder at x offset
// 120 whose block reaches 50 give a reach of 170. A node without children reaches 0 here. Each
// axis has its own cache slot.
OptDim OptLayout::GetContentExtent(bool alongLength) const
{
    const int axis = alongLength ? 1 : 0;
    if (t_relay != 0 && m_extentRelay[axis] == t_relay)
        return OptDim::FromInternalRep(m_extent[axis]);
    // How far the content reaches from this node's origin.
    std::int32_t reach = 0;
    for (const OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() }) {
        if (!child || (child != m_block.get() && !child->m_block))
            continue; // an empty remainder holds no content
        const std::int32_t offset = alongLength ? child->m_x - m_x : child->m_y - m_y;
        reach = std::max(reach, offset + child->GetContentExtent(alongLength).ToEncodedInt());
    }
    if (t_relay != 0) {
        m_extentRelay[axis] = t_relay;
        m_extent[axis] = reach;
    }
    return OptDim::FromInternalRep(reach);
}

// When this node is its parent's width remainder and the parent's length remainder still has
// remainders, the walk descends from that length remainder. At each step it prefers the width
// remainder over the length remainder, takes only one that has remainders, and stops once the
// depth passes 6. Otherwise the result is the parent, or null at the root.
OptLayout* OptLayout::GetContinuationNode()
{
    if (!m_parent)
        return nullptr;
    OptLayout* lengthRem = m_parent->m_lengthRem.get();
    if (m_parent->m_widthRem.get() == this && lengthRem && lengthRem->HasRemainders()) {
        // The depth limit counts from here, so the length remainder's depths are set from the
        // parent before the walk. SetDepth touches the sheet only where a depth changes.
        lengthRem->SetDepth(m_parent->m_depth + 1);
        OptLayout* node = lengthRem;
        while (node->m_depth <= 6) {
            OptLayout* next = nullptr;
            if (node->m_widthRem && node->m_widthRem->HasRemainders())
                next = node->m_widthRem.get();
            else if (node->m_lengthRem && node->m_lengthRem->HasRemainders())
                next = node->m_lengthRem.get();
            if (!next)
                break;
            node = next;
        }
        return node;
    }
    return m_parent;
}

// The search is depth first in block, length, width order and answers the parent of the first leaf
// (a node that cannot hold children) showing the part. It answers null when no leaf shows it.
OptLayout* OptLayout::FindLeafParent(const PartProxy* part)
{
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() }) {
        if (!child)
            continue;
        if (!child->CanHoldChildren() && child->GetPart() == part)
            return this;
        if (OptLayout* found = child->FindLeafParent(part))
            return found;
    }
    return nullptr;
}

// Matches the placed copy by address, so of two copies of one part only the given one is found.
OptLayout* OptLayout::FindLeafParent(const PlacedPart* placed)
{
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() }) {
        if (!child)
            continue;
        if (auto* leaf = dynamic_cast<OptPartLayout*>(child); leaf && &leaf->GetPlaced() == placed)
            return this;
        if (OptLayout* found = child->FindLeafParent(placed))
            return found;
    }
    return nullptr;
}

const StockProxy* OptLayout::GetStock() const
{
    const OptTopLevelLayout* top = GetTopLevel();
    return top ? top->GetStockProxy() : nullptr;
}

const OptDim& OptLayout::Kerf() const
{
    const StockProxy* stock = GetStock();
    return stock ? stock->GetRules().GetKerf() : kNoLength;
}

const OptDim& OptLayout::Padding() const
{
    const StockProxy* stock = GetStock();
    return stock ? stock->GetRules().GetPartPadding() : kNoLength;
}

void OptLayout::SetOrigin(std::int32_t x, std::int32_t y)
{
    Touch();
    m_x = x;
    m_y = y;
}

// The item state is 1 for a copy as given and 2 for a turned one. MarkClosed uses 3 and 4 and
// clears the strip direction, so EffectiveDirection treats a closed node as free.
void OptLayout::MarkPlaced(std::int32_t value, bool turned)
{
    Touch();
    m_record.stripDirection = value;
    m_record.itemState = turned ? 2 : 1;
}

void OptLayout::MarkClosed(bool turned)
{
    Touch();
    m_record.itemState = turned ? 4 : 3;
    m_record.stripDirection = 0;
}

// Passes the copy up the parent chain; at a node without a parent this version does nothing with
// it.
void OptLayout::RegisterPlaced(PlacedPart* placed)
{
    if (m_parent)
        m_parent->RegisterPlaced(placed);
}

void OptLayout::CollectPlacedParts()
{
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->CollectPlacedParts();
}

void OptLayout::CollectPlacedCopies()
{
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->CollectPlacedCopies();
}

void OptLayout::RefreshAndCollect()
{
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->RefreshAndCollect();
}

// The node's own region lists stay; Clear empties them too.
void OptLayout::DeleteChildren()
{
    Touch();
    m_block.reset();
    m_lengthRem.reset();
    m_widthRem.reset();
}

void OptLayout::Clear()
{
    DeleteChildren();
    m_regions.clear();
    m_ownRegions.clear();
}

// Must run before reading the list: each node's own regions are refreshed children first, and only
// a root rebuilds m_regions. A non-root node's list is returned as it stands.
const RegionList& OptLayout::Relay()
{
    const RelayScope scope;
    CollectSubtreeRegions();
    if (m_parent == nullptr)
        GatherRegions(m_regions);
    return m_regions;
}

void OptLayout::CollectSubtreeRegions()
{
    // Leaves are passed over, since they cannot hold children. The length remainder, width
    // remainder and block refresh before this node's own regions, which depend on theirs.
    for (OptLayout* child : { m_lengthRem.get(), m_widthRem.get(), m_block.get() })
        if (child && child->CanHoldChildren())
            child->CollectSubtreeRegions();
    CollectOwnRegions();
}

void OptLayout::GatherRegions(RegionList& out) const
{
    // Each node's own regions, then its length remainder's, width
    // remainder's and block's, depth first.
    if (&out == &m_regions) {
        out.clear();
        // A fresh copy of a sheet gathers into an empty list: size it once
        // rather than grow it; a list that kept its storage needs no count.
        if (out.capacity() == 0)
            out.reserve(CountRegions());
    }
    out.insert(out.end(), m_ownRegions.begin(), m_ownRegions.end());
    for (const OptLayout* child : { m_lengthRem.get(), m_widthRem.get(), m_block.get() })
        if (child)
            child->GatherRegions(out);
}

std::size_t OptLayout::CountRegions() const
{
    std::size_t count = m_ownRegions.size();
    for (const OptLayout* child : { m_lengthRem.get(), m_widthRem.get(), m_block.get() })
        if (child)
            count += child->CountRegions();
    return count;
}

// Unlike Relay, each ancestor refreshes only its own regions, bottom up; the ancestors' other
// subtrees are not refreshed. The root then regathers everything.
void OptLayout::RelayUpward()
{
    // The ancestors' own regions depend on their children; only the root
    // keeps the list of all regions of its tree.
    const RelayScope scope;
    CollectSubtreeRegions();
    OptLayout* root = this;
    for (OptLayout* node = m_parent; node; node = node->m_parent) {
        node->CollectOwnRegions();
        root = node;
    }
    root->GatherRegions(root->m_regions);
}

// Shifts the whole subtree by the same offset, touching at every node.
void OptLayout::MoveBy(std::int32_t dx, std::int32_t dy)
{
    Touch();
    m_x += dx;
    m_y += dy;
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->MoveBy(dx, dy);
}

void OptLayout::PassFurtherLength(const OptDim& length)
{
    Touch();
    m_further = length;
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->PassFurtherLength(length);
}

// Sets the parent and, through SetTopLevel, gives the whole subtree the parent's sheet and
// consecutive depths.
void OptLayout::Adopt(OptLayout& child)
{
    child.SetParent(this);
    child.SetDepth(m_depth + 1);
}

// Replacing a child destroys the old one together with its subtree.
void OptLayout::SetBlock(std::unique_ptr<OptLayout> child)
{
    Touch();
    if (child)
        Adopt(*child);
    m_block = std::move(child);
}

void OptLayout::SetLengthRemainder(std::unique_ptr<OptLayout> child)
{
    Touch();
    if (child)
        Adopt(*child);
    m_lengthRem = std::move(child);
}

void OptLayout::SetWidthRemainder(std::unique_ptr<OptLayout> child)
{
    Touch();
    if (child)
        Adopt(*child);
    m_widthRem = std::move(child);
}

std::unique_ptr<OptLayout> OptLayout::ReleaseBlock()
{
    Touch();
    return std::move(m_block);
}

std::unique_ptr<OptLayout> OptLayout::ReleaseLengthRemainder()
{
    Touch();
    return std::move(m_lengthRem);
}

std::unique_ptr<OptLayout> OptLayout::ReleaseWidthRemainder()
{
    Touch();
    return std::move(m_widthRem);
}

// The child points at this node as its parent but is not held by it until it is passed to a
// setter. A remainder on the far side of this node's first cut is one stage deeper: a length
// remainder after a length-first cut, a width remainder after a width-first cut.
std::unique_ptr<OptLayout> OptLayout::MakeChild(
    ChildKind kind, const OptDim& width, const OptDim& length, std::int32_t x, std::int32_t y) const
{
    auto child = std::make_unique<OptLayout>(width, length, x, y, const_cast<OptLayout*>(this));
    NodeRecord& rec = child->m_record;
    rec.stageLevel = m_record.stageLevel;
    switch (kind) {
    case ChildKind::Block:
        rec.inheritedDirection = m_record.cutDirection;
        break;
    case ChildKind::LengthRemainder:
        rec.inheritedDirection = 2;
        if (m_record.cutDirection == CutLengthFirst)
            rec.stageLevel += 1;
        break;
    case ChildKind::WidthRemainder:
        rec.inheritedDirection = 1;
        if (m_record.cutDirection == CutWidthFirst)
            rec.stageLevel += 1;
        break;
    case ChildKind::StripAlongY:
        rec.inheritedDirection = 1;
        break;
    case ChildKind::StripAlongX:
        rec.inheritedDirection = 2;
        break;
    }
    return child;
}

// Applies MakeChild's rules for the block and both remainders to the children already present,
// after this node's cut direction or stage changed.
void OptLayout::RenewChildRecords()
{
    Touch();
    const std::int32_t level = m_record.stageLevel;
    if (m_block) {
        m_block->m_record.stageLevel = level;
        m_block->m_record.inheritedDirection = m_record.cutDirection;
    }
    if (m_lengthRem) {
        m_lengthRem->m_record.stageLevel = level + (m_record.cutDirection == CutLengthFirst ? 1 : 0);
        m_lengthRem->m_record.inheritedDirection = 2;
    }
    if (m_widthRem) {
        m_widthRem->m_record.stageLevel = level + (m_record.cutDirection == CutWidthFirst ? 1 : 0);
        m_widthRem->m_record.inheritedDirection = 1;
    }
}

void OptLayout::SetDepth(std::int32_t depth)
{
    if (m_depth != depth)
        Touch();
    m_depth = depth;
    for (OptLayout* child : { m_block.get(), m_lengthRem.get(), m_widthRem.get() })
        if (child)
            child->SetDepth(depth + 1);
}

// A node counts as lying in its own subtree.
bool OptLayout::IsInSubtreeOf(const OptLayout* ancestor) const
{
    for (const OptLayout* node = this; node; node = node->m_parent)
        if (node == ancestor)
            return true;
    return false;
}

namespace {

// Whether the cut beside a block parts material: the block and what lies
// beyond it (a remainder or the rest of the node) both have a size across
// the cut, and the cut has a length. Beside a block of no size the cut would
// run on the node's own edge, which is a line already cut or the sheet's
// edge; where the block reaches the node's far edge, so would the cut.
bool CutsMaterial(const OptDim& block, const OptDim& node, const OptDim& cutLength)
{
    // Example: a node 1000 wide with a block 1000 wide leaves 0 beyond the block, so no cut is
    // counted; a block 0 wide gives none either.
    const std::int32_t blockSize = block.ToEncodedInt();
    return blockSize > OptDim::INTERNAL_EPSILON && node.ToEncodedInt() - blockSize > OptDim::INTERNAL_EPSILON
        && cutLength.ToEncodedInt() > OptDim::INTERNAL_EPSILON;
}

} // namespace

// A node without a block has no cuts. With a length-first cut, the cut beside the width remainder
// spans the node's whole length, otherwise only the block's length; the cut beside the length
// remainder spans the node's whole width after a width-first cut, otherwise only the block's
// width.
std::int32_t OptLayout::CutCount() const
{
    if (!m_block)
        return 0;
    std::int32_t count = m_block->CutCount();
    if (m_widthRem)
        count += m_widthRem->CutCount();
    if (CutsMaterial(m_block->m_width, m_width,
            m_record.cutDirection == CutLengthFirst ? m_length : m_block->m_length))
        count += 1;
    if (m_lengthRem)
        count += m_lengthRem->CutCount();
    if (CutsMaterial(
            m_block->m_length, m_length, m_record.cutDirection == CutWidthFirst ? m_width : m_block->m_width))
        count += 1;
    return count;
}

// Follows the same two cuts and spans as CutCount, summing their lengths in inches, plus the
// lengths inside the block and both remainders.
double OptLayout::CutLengthInches() const
{
    if (!m_block)
        return 0.0;
    double total = m_block->CutLengthInches();
    // The cut between block and width remainder runs along x.
    const OptDim& alongX = m_record.cutDirection == CutLengthFirst ? m_length : m_block->m_length;
    if (CutsMaterial(m_block->m_width, m_width, alongX))
        total += alongX.GetInches();
    if (m_widthRem)
        total += m_widthRem->CutLengthInches();
    // The cut between block and length remainder runs along y.
    const OptDim& alongY = m_record.cutDirection == CutWidthFirst ? m_width : m_block->m_width;
    if (CutsMaterial(m_block->m_length, m_length, alongY))
        total += alongY.GetInches();
    if (m_lengthRem)
        total += m_lengthRem->CutLengthInches();
    return total;
}

// The checks run in order: a first-cut restriction wins, then a rebuilt branch's cut direction,
// then the root's strip direction. A copy placed turned gives its strip direction, or is barred
// where it has none, and every other node is free.
std::int32_t OptLayout::EffectiveDirection() const
{
    const NodeRecord& r = m_record;
    if (r.firstCutRestriction != 0)
        return r.firstCutRestriction;
    if (r.rebuiltBranch)
        return r.cutDirection;
    if (r.rootMark)
        return r.stripDirection; // 0 is free
    if (r.itemState == 2)
        return r.stripDirection != 0 ? r.stripDirection : DirectionBarred;
    return DirectionFree;
}

// A free node admits any direction; otherwise only its effective one.
bool OptLayout::AdmitsDirection(std::int32_t direction) const
{
    const std::int32_t effective = EffectiveDirection();
    if (effective == DirectionFree)
        return true;
    return effective == direction;
}

} // namespace optimization
