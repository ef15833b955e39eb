/*
 * Implements the sheet at the root of the cutting tree. It holds the stock, the policy, the lists
 * of placed records and part copies, and a map of layouts filed per geometry style. A light copy
 * borrows the lender's three children without owning them. Methods that change or relay the tree
 * first copy those children (CopyBorrowedTree) or drop them (ReleaseBorrowedTree), so the lender's
 * nodes are never changed or deleted through the borrower. Full copies deep-copy the tree, rebuild
 * the lists and relay. CopiesChanged caches the area sums, and within a relay the
 * aligned-neighbour counts switch to a hashed edge index once enough queries arrive.
 */
#include "geometry/OptTopLevelLayout.h"

#include "geometry/OptPartLayout.h"

#include <nestcore/PartProxy.h>
#include <nestcore/ProxyOrder.h>
#include <nestcore/StockProxy.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <thread>

namespace optimization {

namespace {

constexpr double kAreaEpsilon = 0.00001;

bool SameCount(std::int32_t a, std::int32_t b)
{
    // Widening to 64 bits keeps the difference of two large coordinates from overflowing before it
    // is compared with the tolerance.
    return std::llabs(std::int64_t(a) - b) <= OptDim::INTERNAL_EPSILON;
}

std::int32_t RestrictionFromRules(const StockProxy* stock)
{
    // The stock's first-cut rule becomes the root's restriction: none gives 0 (free), with grain
    // gives 1 (CutLengthFirst), anything else gives 2 (CutWidthFirst).
    const FirstCutSpecification firstCut = stock->GetRules().GetFirstCutSpecification();
    if (firstCut == FirstCutNone)
        return 0;
    return firstCut == FirstCutWithGrain ? 1 : 2;
}

// The leaves' records and copies in the order RebuildLists collects them,
// read without touching the tree.
void CollectInTreeOrder(
    OptLayout* node, std::vector<PlacedPart*>& placed, std::vector<const PartProxy*>& copies)
{
    // A node that cannot hold children is taken as a leaf; a cleared leaf with no part adds
    // nothing to either list.
    if (!node->CanHoldChildren()) {
        auto* leaf = static_cast<OptPartLayout*>(node);
        if (const PartProxy* part = leaf->GetPart()) {
            placed.push_back(&leaf->GetPlaced());
            copies.push_back(part);
        }
        return;
    }
    // Block first, then length remainder, then width remainder, depth first.
    for (OptLayout* child : { node->GetBlock(), node->GetLengthRemainder(), node->GetWidthRemainder() })
        if (child)
            CollectInTreeOrder(child, placed, copies);
}

std::vector<const PartProxy*> SortedByFactoryOrder(std::vector<const PartProxy*> copies)
{
    // The sort is stable, so copies that ProxyOrder ranks equal keep their collected order; the
    // list is taken by value, so the caller's list is left as it was.
    std::stable_sort(copies.begin(), copies.end(), ProxyOrder());
    return copies;
}

} // namespace

OptTopLevelLayout::OptTopLevelLayout(
    const StockProxy* stock, std::int32_t partOrderKind, const ParLocalOpt& policy)
    : OptLayout(stock->GetCanvas().GetTrimmedWidth(), stock->GetCanvas().GetTrimmedLength(), 0, 0, nullptr)
    , m_stock(stock)
    , m_policy(policy)
    , m_styleMap(std::make_shared<StyleMap>())
    , m_partOrderKind(partOrderKind)
{
    // The sheet is its own top, so GetTopLevel on the root answers the root.
    m_top = this;
    ResetRootRecord();
}

OptTopLevelLayout::~OptTopLevelLayout()
{
    // The leaves' records go with the tree; nothing refers to them after this.
    m_placedParts.clear();
    // Releasing a borrowed tree first keeps the base destructor from deleting the lender's nodes.
    ReleaseBorrowedTree();
}

void OptTopLevelLayout::ReleaseBorrowedTree()
{
    if (!m_borrowsTree)
        return;
    // The pointers are let go without deleting: the nodes belong to the lender.
    static_cast<void>(m_block.release());
    static_cast<void>(m_lengthRem.release());
    static_cast<void>(m_widthRem.release());
    m_borrowsTree = false;
    m_lender = nullptr;
}

void OptTopLevelLayout::CopyBorrowedTree()
{
    if (!m_borrowsTree)
        return;
    // The copies are made while the borrowed pointers are still in place and are parented to this
    // sheet; only then are the borrowed pointers released and the copies installed.
    std::unique_ptr<OptLayout> block = m_block ? m_block->CopyTree(this, nullptr) : nullptr;
    std::unique_ptr<OptLayout> lengthRem = m_lengthRem ? m_lengthRem->CopyTree(this, nullptr) : nullptr;
    std::unique_ptr<OptLayout> widthRem = m_widthRem ? m_widthRem->CopyTree(this, nullptr) : nullptr;
    ReleaseBorrowedTree();
    m_block = std::move(block);
    m_lengthRem = std::move(lengthRem);
    m_widthRem = std::move(widthRem);
    // The records listed were the lender's; the copies keep their order.
    m_placedParts.clear();
    OptLayout::CollectPlacedParts();
}

void OptTopLevelLayout::OwnTree()
{
    if (!m_borrowsTree)
        return;
    CopyBorrowedTree();
    // Relay fills the region lists from the tree the sheet now owns.
    Relay();
}

std::unique_ptr<OptTopLevelLayout> OptTopLevelLayout::LightCopy() const
{
    auto copy = std::make_unique<OptTopLevelLayout>(m_stock, m_partOrderKind, m_policy);
    copy->m_width = m_width;
    copy->m_length = m_length;
    copy->m_x = m_x;
    copy->m_y = m_y;
    copy->m_record = m_record;
    copy->m_further = m_further;
    copy->m_depth = m_depth;
    CopyFieldsInto(*copy);
    // The children are shared, not copied. m_borrowsTree makes the destructor, Clear and
    // AssignFrom release them and the changing methods copy them before any change.
    copy->m_block.reset(m_block.get());
    copy->m_lengthRem.reset(m_lengthRem.get());
    copy->m_widthRem.reset(m_widthRem.get());
    copy->m_borrowsTree = true;
    copy->m_lender = this;
    // The lists are read straight from the shared tree, because RebuildLists would copy the
    // borrowed tree at once; their order matches what RebuildLists collects.
    CollectInTreeOrder(copy.get(), copy->m_placedParts, copy->m_placedCopies);
    copy->CopiesChanged();
    PassKeptTreeTo(*copy);
    return copy;
}

const RegionList& OptTopLevelLayout::Relay()
{
    CopyBorrowedTree();
    return OptLayout::Relay();
}

void OptTopLevelLayout::ResetRootRecord()
{
    m_record.rootMark = 1;
    m_record.firstCutRestriction = RestrictionFromRules(m_stock);
}

const OptTopLevelLayout::KeptTree& OptTopLevelLayout::KeepTree(KeptTree kept) const
{
    while (m_keepLock.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    // Only the first tree kept is stored, and later calls return that one. The spin lock keeps two
    // threads from storing at once, and the flag is published with release order after the store.
    if (!m_treeKept.load(std::memory_order_relaxed)) {
        m_keptTree = std::move(kept);
        m_treeKept.store(true, std::memory_order_release);
    }
    m_keepLock.clear(std::memory_order_release);
    // A borrower's kept tree is the lender's tree too, so it is handed on to the lender.
    if (m_lender && m_borrowsTree)
        m_lender->KeepTree(m_keptTree);
    return m_keptTree;
}

void OptTopLevelLayout::PassKeptTreeTo(OptTopLevelLayout& copy) const
{
    if (const KeptTree* kept = GetKeptTree())
        copy.KeepTree(*kept);
}

void OptTopLevelLayout::CopyFieldsInto(OptTopLevelLayout& copy) const
{
    copy.m_withinInventory = m_withinInventory;
    copy.m_tried = m_tried;
    copy.m_duplicateCount = GetDuplicateCount();
    copy.m_master = GetMaster();
    copy.m_policy = m_policy;
    copy.m_done = m_done;
    copy.m_styleMap = m_styleMap;
    copy.m_partOrderKind = m_partOrderKind;
}

std::unique_ptr<OptTopLevelLayout> OptTopLevelLayout::Copy() const
{
    auto copy = std::make_unique<OptTopLevelLayout>(m_stock, m_partOrderKind, m_policy);
    CopyNodeInto(*copy, nullptr);
    CopyFieldsInto(*copy);
    // Lists are rebuilt before the relay, so the copy's records come from its own leaves and not
    // from the source's.
    copy->RebuildLists();
    copy->Relay();
    PassKeptTreeTo(*copy);
    return copy;
}

// The parent argument is ignored: a sheet is always a root.
std::unique_ptr<OptLayout> OptTopLevelLayout::CopyTree(OptLayout*, OptLayout** cursor, bool bareCursor) const
{
    auto copy = std::make_unique<OptTopLevelLayout>(m_stock, m_partOrderKind, m_policy);
    CopyNodeInto(*copy, cursor, bareCursor);
    CopyFieldsInto(*copy);
    copy->RebuildLists();
    copy->Relay();
    PassKeptTreeTo(*copy);
    return copy;
}

std::unique_ptr<OptTopLevelLayout> OptTopLevelLayout::IsolatedCopy() const
{
    auto copy = Copy();
    // The copy keeps no master, counts no duplicates and starts with an empty style map, so it
    // shares no filed layouts with the source.
    copy->m_master = nullptr;
    copy->m_duplicateCount = 0;
    copy->ResetStyleMap();
    return copy;
}

std::unique_ptr<OptTopLevelLayout> OptTopLevelLayout::BareIsolatedCopy(OptLayout** emptied) const
{
    auto copy = std::make_unique<OptTopLevelLayout>(m_stock, m_partOrderKind, m_policy);
    // With emptied given, the node it points to is copied without children and the pointer moves
    // to that copy. Lists and regions are not rebuilt here; that is left to the caller.
    CopyNodeInto(*copy, emptied, emptied != nullptr);
    CopyFieldsInto(*copy);
    copy->m_master = nullptr;
    copy->m_duplicateCount = 0;
    copy->ResetStyleMap();
    PassKeptTreeTo(*copy);
    return copy;
}

std::unique_ptr<OptTopLevelLayout> OptTopLevelLayout::EmptyCopy() const
{
    auto copy = std::make_unique<OptTopLevelLayout>(m_stock, m_partOrderKind, m_policy);
    copy->m_withinInventory = m_withinInventory;
    // States 1 and 2 set the cut orientation anew without filing a style layout; states 3 and 4
    // close the copy the same way.
    const std::int32_t state = m_record.itemState;
    if (state == 1 || state == 2) {
        // A strip direction of 1 asks for length-first, though a first-cut restriction from the
        // rules still overrides it.
        copy->SetCutOrientation(m_record.stripDirection == 1, state == 2, false);
    } else if (state == 3 || state == 4) {
        copy->MarkClosed(state == 4);
        // A shortened usable region (an off-cut trial) is kept.
        copy->m_width = m_width;
        copy->m_length = m_length;
    }
    copy->Relay();
    return copy;
}

void OptTopLevelLayout::AssignFrom(OptTopLevelLayout& other)
{
    if (&other == this)
        return;
    if (other.m_borrowsTree) {
        // The lender keeps its tree: a full copy moves instead, and the
        // light copy is left empty as a moved-from sheet is.
        std::unique_ptr<OptTopLevelLayout> own = other.Copy();
        // The light copy drops its kept tree and its borrowed children, then rebuilds empty lists
        // and regions.
        other.ForgetKeptTree();
        other.ReleaseBorrowedTree();
        other.RebuildLists();
        other.Relay();
        // This recursion goes one level only, because the full copy owns its tree.
        AssignFrom(*own);
        return;
    }
    Touch();
    ReleaseBorrowedTree();
    // This sheet's own children are deleted before the other's are adopted; the other sheet is
    // left with no children.
    DeleteChildren();
    m_width = other.m_width;
    m_length = other.m_length;
    m_record = other.m_record;
    m_further = other.m_further;
    SetBlock(other.ReleaseBlock());
    SetLengthRemainder(other.ReleaseLengthRemainder());
    SetWidthRemainder(other.ReleaseWidthRemainder());
    // Both sheets rebuild their lists and regions: this one from the adopted tree, the other from
    // its now empty root.
    RebuildLists();
    other.RebuildLists();
    Relay();
    other.Relay();
}

bool OptTopLevelLayout::HasStyleLayout(GeometryStyle style) const
{
    auto it = m_styleMap->find(style);
    // An entry emptied by FileStyleLayout(style, nullptr) counts as no layout.
    return it != m_styleMap->end() && it->second != nullptr;
}

ITopLevelLayout* OptTopLevelLayout::GetStyleLayout(GeometryStyle style) const
{
    // Nothing is thrown across the library boundary: a style never entered
    // answers null like an empty entry.
    auto it = m_styleMap->find(style);
    if (it == m_styleMap->end() || !it->second)
        return nullptr;
    try {
        // The copy is released to the caller, who then owns it; it gets an empty style map and
        // this sheet's master.
        auto copy = it->second->Copy();
        copy->ResetStyleMap();
        copy->m_master = GetMaster();
        copy->m_duplicateCount = IsDuplicate() ? 0 : GetDuplicateCount();
        return copy.release();
    } catch (...) {
        // Out of memory while copying: the program gets no copy rather
        // than an exception from inside the library.
        return nullptr;
    }
}

std::int32_t OptTopLevelLayout::GetNumberOfCuts(bool withPadding) const
{
    // The tree's cuts plus two per trim pair and four per placed record with padding: 5 tree cuts,
    // both trims and 3 padded parts give 5 + 2 + 2 + 12 = 21.
    std::int32_t cuts = CutCount();
    const CanvasDescriptor& canvas = m_stock->GetCanvas();
    if (canvas.HasTBTrim())
        cuts += 2;
    if (canvas.HasLRTrim())
        cuts += 2;
    if (withPadding && m_stock->GetRules().GetPartPadding() != OptDim::Zero)
        cuts += 4 * std::int32_t(m_placedParts.size());
    return cuts;
}

double OptTopLevelLayout::GetCutLengthInches(bool withPadding) const
{
    double total = 0.0;
    const CanvasDescriptor& canvas = m_stock->GetCanvas();
    // Top and bottom trims each run the rough length, left and right trims each run the trimmed
    // width.
    if (canvas.HasTBTrim())
        total += 2.0 * canvas.GetRoughLength().GetInches();
    if (canvas.HasLRTrim())
        total += 2.0 * m_width.GetInches();
    total += CutLengthInches();
    if (withPadding && m_stock->GetRules().GetPartPadding() != OptDim::Zero) {
        // With padding, each placed part adds twice its length and twice its further length.
        for (const PlacedPart* placed : m_placedParts) {
            const PartDescriptor& d = placed->GetPartProxy()->GetDescriptor();
            total += 2.0 * d.length.GetInches() + 2.0 * d.furtherLength.GetInches();
        }
    }
    return total;
}

void OptTopLevelLayout::MarkClosed(bool turned)
{
    // The layout is filed under the policy's style only when that style has no entry yet, so the
    // first one filed stays. The filed copy is taken before the base marks this sheet closed.
    CopyBorrowedTree();
    const GeometryStyle style = m_policy.GetStyleWord();
    if (m_styleMap->find(style) == m_styleMap->end())
        FileStyleLayout(style, this);
    OptLayout::MarkClosed(turned);
}

void OptTopLevelLayout::RegisterPlaced(PlacedPart* placed)
{
    m_placedParts.push_back(placed);
}

void OptTopLevelLayout::Clear()
{
    Touch();
    // A borrowed tree is released before the base clears, so the lender's nodes are left
    // untouched.
    ReleaseBorrowedTree();
    OptLayout::Clear();
    m_placedParts.clear();
    m_placedCopies.clear();
    CopiesChanged();
    m_tried = nullptr;
    m_done = 0;
    m_record.firstCutRestriction = RestrictionFromRules(m_stock);
    ResetStyleMap();
}

void OptTopLevelLayout::SetCutOrientation(bool dirFlag, bool turnedState, bool file)
{
    if (file)
        FileStyleLayout(m_policy.GetStyleWord(), this);
    Touch();
    // A restriction from the rules overrides the flag: with restriction 2, dirFlag true still
    // yields CutWidthFirst.
    const std::int32_t restriction = m_record.firstCutRestriction;
    const std::int32_t direction
        = restriction != 0 ? restriction : (dirFlag ? CutLengthFirst : CutWidthFirst);
    m_record.cutDirection = direction;
    m_record.stripDirection = direction;
    m_record.itemState = turnedState ? 2 : 1;
}

void OptTopLevelLayout::RebuildLists()
{
    // A borrowed tree is copied first, so the records listed belong to this sheet's own leaves.
    CopyBorrowedTree();
    m_placedParts.clear();
    m_placedCopies.clear();
    OptLayout::CollectPlacedParts();
    OptLayout::CollectPlacedCopies();
    CopiesChanged();
}

void OptTopLevelLayout::CopiesChanged()
{
    // Sums the area and padded area of every copy once, so PlacedArea and PaddedPlacedArea read
    // cached values until the list changes.
    double area = 0.0;
    double padded = 0.0;
    for (const PartProxy* part : m_placedCopies) {
        area += part->GetDescriptor().area;
        padded += part->GetDescriptor().paddedArea;
    }
    m_placedArea = area;
    m_paddedPlacedArea = padded;
    m_copiesSummed = true;
    // Any change to the list may break its order, so the next SortPlacedCopies checks again.
    m_copiesSorted = false;
    MarkLeadChanged();
}

void OptTopLevelLayout::SortPlacedCopies()
{
    // Most lists are sorted already: the check costs no buffer and leaves
    // a sorted list untouched.
    if (m_copiesSorted)
        return;
    if (!std::is_sorted(m_placedCopies.begin(), m_placedCopies.end(), ProxyOrder())) {
        std::stable_sort(m_placedCopies.begin(), m_placedCopies.end(), ProxyOrder());
        // The sums follow the list's order.
        CopiesChanged();
    }
    m_copiesSorted = true;
}

void OptTopLevelLayout::FileStyleLayout(GeometryStyle style, const OptTopLevelLayout* layout)
{
    StyleMap& map = *m_styleMap;
    // A null layout empties the entry but keeps its key.
    if (!layout) {
        map[style].reset();
        return;
    }
    // For the preferred style, a layout already filed under another style is moved rather than
    // copied. Its old entry is left null, and its policy takes the preferred style word.
    if (style == m_stock->GetRules().GetPreferredGeometryStyle()) {
        for (auto& entry : map) {
            if (entry.first != style && entry.second.get() == layout) {
                auto moved = std::move(entry.second);
                moved->m_policy.SetStyleWord(style);
                map[style] = std::move(moved);
                return;
            }
        }
    }
    // In every other case the map gets an isolated copy, so later changes to layout do not reach
    // the filed one.
    auto copy = layout->IsolatedCopy();
    if (style == StandardLayout)
        copy->m_policy.SetStyleWord(StandardLayout);
    map[style] = std::move(copy);
}

bool OptTopLevelLayout::TakeCopyOut(const PartProxy* part)
{
    CopyBorrowedTree();
    // FindLeafParent gives the node whose child holds the part; TakeLeafOut then checks that
    // node's three children.
    OptLayout* parent = FindLeafParent(part);
    if (!parent)
        return false;
    return TakeLeafOut(*parent,
        [part](const OptLayout& child) { return !child.CanHoldChildren() && child.GetPart() == part; });
}

bool OptTopLevelLayout::TakeCopyOut(const PlacedPart* placed)
{
    CopyBorrowedTree();
    OptLayout* parent = FindLeafParent(placed);
    if (!parent)
        return false;
    return TakeLeafOut(*parent, [placed](const OptLayout& child) {
        // The exact record is matched, so one copy is picked out among several copies of the same
        // part.
        const auto* leaf = dynamic_cast<const OptPartLayout*>(&child);
        return leaf && &leaf->GetPlaced() == placed;
    });
}

bool OptTopLevelLayout::TakeLeafOut(
    OptLayout& parentNode, const std::function<bool(const OptLayout&)>& isLeaf)
{
    OptLayout* parent = &parentNode;
    std::unique_ptr<OptLayout> leaf;
    int slot = 0;
    // Slots are tried as block, length remainder, then width remainder; slot remembers which one
    // to refill.
    if (parent->GetBlock() && isLeaf(*parent->GetBlock())) {
        leaf = parent->ReleaseBlock();
    } else if (parent->GetLengthRemainder() && isLeaf(*parent->GetLengthRemainder())) {
        leaf = parent->ReleaseLengthRemainder();
        slot = 1;
    } else if (parent->GetWidthRemainder() && isLeaf(*parent->GetWidthRemainder())) {
        leaf = parent->ReleaseWidthRemainder();
        slot = 2;
    } else {
        return false;
    }
    // The leaf is replaced by an empty node of the same size and place. That node keeps the leaf's
    // cut direction, any rebuilt-branch mark and its further length.
    auto empty = std::make_unique<OptLayout>(
        leaf->GetWidth(), leaf->GetLength(), leaf->GetX(), leaf->GetY(), parent);
    empty->ChangeRecord().cutDirection = leaf->Record().cutDirection;
    if (leaf->Record().rebuiltBranch)
        empty->ChangeRecord().rebuiltBranch = leaf->Record().rebuiltBranch;
    empty->SetFurtherLength(leaf->GetFurtherLength());
    // The depth is read before the leaf is freed and set again after the setter, which gives the
    // adopted node a depth of its own.
    const std::int32_t depth = leaf->GetDepth();
    leaf.reset();
    if (slot == 0)
        parent->SetBlock(std::move(empty));
    else if (slot == 1)
        parent->SetLengthRemainder(std::move(empty));
    else
        parent->SetWidthRemainder(std::move(empty));
    (slot == 0          ? parent->GetBlock()
            : slot == 1 ? parent->GetLengthRemainder()
                        : parent->GetWidthRemainder())
        ->SetDepth(depth);
    // The leaf's record left the sheet with it.
    RebuildLists();
    return true;
}

double OptTopLevelLayout::PlacedArea() const
{
    // Without cached sums, the copies are summed again on each call.
    if (m_copiesSummed)
        return m_placedArea;
    double area = 0.0;
    for (const PartProxy* part : m_placedCopies)
        area += part->GetDescriptor().area;
    return area;
}

double OptTopLevelLayout::PaddedPlacedArea() const
{
    if (m_copiesSummed)
        return m_paddedPlacedArea;
    double area = 0.0;
    for (const PartProxy* part : m_placedCopies)
        area += part->GetDescriptor().paddedArea;
    return area;
}

double OptTopLevelLayout::FreeArea() const
{
    // Free area is the trimmed area minus the padded area of the copies placed.
    return m_stock->GetCanvas().GetTrimmedArea() - PaddedPlacedArea();
}

double OptTopLevelLayout::GetWaste() const
{
    const double rough = m_stock->GetCanvas().GetRoughArea();
    // A rough area no larger than kAreaEpsilon counts as all waste instead of being divided by,
    // and a placed area beyond the rough area counts as none. Example: rough area 100 and placed
    // area 75 give a waste of 0.25.
    if (rough <= kAreaEpsilon)
        return 1.0;
    const double placed = PlacedArea();
    if (placed > rough)
        return 0.0;
    return 1.0 - placed / rough;
}

namespace {
// Two edges as one sortable key. Edges lie well within 32 bits (lengths up to
// the largest the optimizer represents, plus a kerf and the tolerance); the
// offset keeps a small negative value in order.
constexpr std::int64_t kKeyOffset = std::int64_t(1) << 30;
std::uint64_t PackEdges(std::int64_t first, std::int64_t second)
{
    // Each edge is offset by 2^30 and takes 32 bits, so keys order by the first edge and then the
    // second: (5, -3) gives a high word of 2^30 + 5 and a low word of 2^30 - 3.
    return (std::uint64_t(first + kKeyOffset) << 32) | std::uint64_t(second + kKeyOffset);
}
} // namespace

void OptTopLevelLayout::AlignIndex::Reset(std::size_t entries)
{
    // Capacity is a power of two, at least 16 and at least four times the entries: 10 entries give
    // 64. Shift is 64 minus log2 of the capacity, 58 for 64, so Home lands in 0 to 63.
    std::size_t capacity = 16;
    while (capacity < 4 * entries)
        capacity *= 2;
    slots.assign(capacity, Slot { kEmpty, 0 });
    shift = 64;
    for (std::size_t c = capacity; c > 1; c /= 2)
        --shift;
}

std::size_t OptTopLevelLayout::AlignIndex::Home(std::uint64_t key) const
{
    // Fibonacci hashing: the top bits of the product spread nearby edges.
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift);
}

void OptTopLevelLayout::AlignIndex::Add(std::uint64_t key)
{
    const std::size_t mask = slots.size() - 1;
    // Linear probing: one more is counted on a key already present, and the first empty slot takes
    // a new key. The capacity keeps at least one slot empty, so the loop ends.
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.key == key) {
            ++slot.count;
            return;
        }
        if (slot.key == kEmpty) {
            slot = Slot { key, 1 };
            return;
        }
    }
}

std::uint32_t OptTopLevelLayout::AlignIndex::Count(std::uint64_t key) const
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        // Nothing is ever removed, so the first empty slot on the probe path proves the key
        // absent.
        if (slot.key == key)
            return slot.count;
        if (slot.key == kEmpty)
            return 0;
    }
}

void OptTopLevelLayout::MakeAlignIndex(AlignIndex& index) const
{
    const std::int64_t kerf = m_stock->GetRules().GetKerf().ToEncodedInt();
    // Both kinds of entry in one table: the lowest bit tells them apart.
    index.Reset(2 * m_placedParts.size());
    for (const PlacedPart* placed : m_placedParts) {
        const OptRect& p = placed->GetRect();
        index.Add(PackEdges(std::int64_t(p.right) + kerf, p.bottom) << 1);
        index.Add((PackEdges(std::int64_t(p.bottom) + kerf, p.right) << 1) | 1);
    }
}

std::int32_t OptTopLevelLayout::CountAligned(const AlignIndex& index, const OptRect& rect)
{
    // Entries whose first edge lies within the tolerance of `first` and whose
    // second edge within that of `second`: every pair of edges in that box
    // is looked up exactly.
    auto count = [&index](std::uint64_t tag, std::int64_t first, std::int64_t second) {
        std::int64_t n = 0;
        // With a tolerance of e, this makes (2e + 1)^2 exact lookups per kind. A stored pair
        // matches exactly when both of its edges lie within the tolerance, as the scan's SameCount
        // tests require.
        for (std::int64_t a = first - OptDim::INTERNAL_EPSILON; a <= first + OptDim::INTERNAL_EPSILON; ++a)
            for (std::int64_t b = second - OptDim::INTERNAL_EPSILON; b <= second + OptDim::INTERNAL_EPSILON;
                 ++b)
                n += index.Count((PackEdges(a, b) << 1) | tag);
        return n;
    };
    return static_cast<std::int32_t>(count(0, rect.left, rect.bottom) + count(1, rect.top, rect.right));
}

std::int32_t OptTopLevelLayout::AlignedNeighboursOf(const OptRect& rect) const
{
    // Within a relay the question may come for many copies: after a few
    // the index pays.
    if (const std::uint64_t relay = CurrentRelay(); relay != 0 && m_placedParts.size() > kAlignIndexFrom) {
        if (m_alignRelay != relay) {
            m_alignRelay = relay;
            m_alignQueries = 0;
        }
        if (++m_alignQueries == kAlignIndexAfter)
            MakeAlignIndex(m_alignIndex);
        if (m_alignQueries >= kAlignIndexAfter)
            return CountAligned(m_alignIndex, rect);
    }
    // Each record can count twice: once as the neighbour just before along x, once as the
    // neighbour just before along y.
    const std::int32_t kerf = m_stock->GetRules().GetKerf().ToEncodedInt();
    std::int32_t count = 0;
    for (const PlacedPart* placed : m_placedParts) {
        const OptRect& p = placed->GetRect();
        if (SameCount(p.right + kerf, rect.left) && SameCount(p.bottom, rect.bottom))
            ++count;
        if (SameCount(p.bottom + kerf, rect.top) && SameCount(p.right, rect.right))
            ++count;
    }
    return count;
}

std::int32_t OptTopLevelLayout::TotalAlignedNeighbours() const
{
    // Small sheets go through AlignedNeighboursOf, which scans or uses the shared index.
    if (m_placedParts.size() <= kAlignIndexFrom) {
        std::int32_t total = 0;
        for (const PlacedPart* placed : m_placedParts)
            total += AlignedNeighboursOf(placed->GetRect());
        return total;
    }
    // A local index: the sheet may be read by several threads at once.
    AlignIndex index;
    MakeAlignIndex(index);
    std::int32_t total = 0;
    for (const PlacedPart* placed : m_placedParts)
        total += CountAligned(index, placed->GetRect());
    return total;
}

std::int32_t OptTopLevelLayout::AlignedPartEdges() const
{
    // Exact edges as keys: a tolerant key would not be a strict weak order.
    std::map<std::int32_t, std::int32_t> bottoms;
    std::map<std::int32_t, std::int32_t> rights;
    for (const PlacedPart* placed : m_placedParts) {
        // Each part counts once per exact bottom edge and once per exact right edge. Every edge
        // shared by two or more parts adds all of them: bottoms {100, 100, 200} with distinct
        // rights give 2.
        ++bottoms[placed->GetRect().bottom];
        ++rights[placed->GetRect().right];
    }
    std::int32_t total = 0;
    for (const auto* groups : { &bottoms, &rights })
        for (const auto& group : *groups)
            if (group.second >= 2)
                total += group.second;
    return total;
}

namespace {
std::int32_t StripChain(const OptLayout* node)
{
    // One strip per node along the chain of width remainders whose node is cut length-first. A
    // node cut length-first whose width remainder has no width remainder of its own gives 2.
    std::int32_t strips = 1;
    if (node->GetWidthRemainder() && node->Record().cutDirection == CutLengthFirst)
        strips += StripChain(node->GetWidthRemainder());
    return strips;
}
} // namespace

std::int32_t OptTopLevelLayout::StripCount() const
{
    // With grain, the chain starts at the root. Otherwise only a root cut width-first counts more
    // than one strip: its length remainder's chain plus one.
    if (m_stock->GetRules().GetFirstCutSpecification() == FirstCutWithGrain)
        return StripChain(this);
    if (!GetLengthRemainder() || m_record.cutDirection != CutWidthFirst)
        return 1;
    return 1 + StripChain(GetLengthRemainder());
}

std::int64_t OptTopLevelLayout::LargestFreeRectangleArea() const
{
    std::int64_t largest = 0;
    // The root's list covers every free region of the tree as of the last relay.
    for (const CFreeRectangle& rect : GetRegions())
        largest = std::max(largest, rect.Area());
    return largest;
}

bool OptTopLevelLayout::ContainsPartsOf(const OptTopLevelLayout& other) const
{
    const auto mine = SortedByFactoryOrder(m_placedCopies);
    const auto theirs = SortedByFactoryOrder(other.m_placedCopies);
    // Both lists are sorted by ProxyOrder, and std::includes counts repeats, so two copies of a
    // part in the other sheet need two in this one.
    return std::includes(mine.begin(), mine.end(), theirs.begin(), theirs.end(), ProxyOrder());
}

bool OptTopLevelLayout::SamePartsAs(const OptTopLevelLayout& other) const
{
    const std::vector<const PartProxy*>& mine = m_placedCopies;
    const std::vector<const PartProxy*>& theirs = other.m_placedCopies;
    if (mine.size() != theirs.size())
        return false;
    // Lists in the same order sort alike.
    if (mine == theirs)
        return true;
    // A few copies are sorted in place, stably by insertion as the stable
    // sort would, without a buffer from the heap.
    constexpr std::size_t kFew = 48;
    if (mine.size() <= kFew) {
        std::array<const PartProxy*, kFew> a;
        std::array<const PartProxy*, kFew> b;
        const std::size_t n = mine.size();
        auto sortFew
            = [n](std::array<const PartProxy*, kFew>& list, const std::vector<const PartProxy*>& from) {
                  for (std::size_t i = 0; i < n; ++i) {
                      std::size_t j = i;
                      // The strict comparison stops at an equal element, so equal copies keep
                      // their list order.
                      while (j > 0 && ProxyOrder()(from[i], list[j - 1])) {
                          list[j] = list[j - 1];
                          --j;
                      }
                      list[j] = from[i];
                  }
              };
        sortFew(a, mine);
        sortFew(b, theirs);
        return std::equal(a.begin(), a.begin() + n, b.begin());
    }
    return SortedByFactoryOrder(mine) == SortedByFactoryOrder(theirs);
}

bool OptTopLevelLayout::SameRootSize(const OptTopLevelLayout& other) const
{
    // Compares the root's own width and length, which can differ from the stock's after a
    // shortened off-cut trial.
    return m_width == other.m_width && m_length == other.m_length;
}

} // namespace optimization
