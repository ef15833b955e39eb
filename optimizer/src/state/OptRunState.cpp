/*
 * Holds the working state of one run and the part orders it reuses. The constructor builds the
 * trackers, keeps them in map order and derives from that order, once, the sorted positions for
 * each part order kind, the likeness classes and the tie flags; every clone shares these
 * read-only, along with the failure memo. Changing the kind swaps in a stored order when ties
 * allow it, and otherwise re-sorts the sequence in place. The clone methods differ in how much
 * they copy: every sheet with its group links, empty sheets, no sheets, or the kind alone.
 */
#include "state/OptRunState.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/SheetQuestions.h"
#include "policy/LayoutOrders.h"
#include "records/StockUsageTracker.h"
#include "state/LaterRelease.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace optimization {

// Members are built in declaration order, so m_mapOrder copies m_partSequence after it is filled,
// and MakePartOrders reads the finished m_mapOrder. Reordering these fields in the header would
// break that.
OptRunState::OptRunState(const std::vector<std::shared_ptr<StockProxy>>& stocks,
    const std::vector<std::shared_ptr<PartProxy>>& parts)
    : m_stockTrackers(BuildStockTrackers(stocks))
    , m_partTrackers(BuildPartTrackers(parts))
    , m_partSequence(AllTrackers(m_partTrackers))
    , m_mapOrder(m_partSequence)
    , m_partOrders(MakePartOrders(m_mapOrder))
    , m_memo(std::make_shared<TryOCDMemo>())
{
    // Kind 0 is taken from its stored order, built from map order; the sort runs only for a kind
    // the stored orders do not cover.
    if (!ArrangeByStoredOrder(m_partOrderKind, true))
        SortPartSequence(m_partSequence, m_partOrderKind);
}

OptRunState::~OptRunState() = default;

std::shared_ptr<const OptRunState::PartOrders> OptRunState::MakePartOrders(const PartTrackerList& mapOrder)
{
    auto orders = std::make_shared<PartOrders>();
    // Each tracker's index in map order, so that a sorted list can be stored as indexes into
    // m_mapOrder.
    std::unordered_map<const PartUsageTracker*, std::uint32_t> position;
    position.reserve(mapOrder.size());
    for (std::size_t i = 0; i < mapOrder.size(); ++i)
        position.emplace(mapOrder[i].get(), std::uint32_t(i));
    // Parts are numbered from 0 by the factory; a part of another number
    // (made outside a run) is left out.
    for (const auto& tracker : mapOrder) {
        const PartProxy* part = tracker->GetPartProxy();
        // partAt is sized by the largest position kept, so it holds at most twice the part count.
        // Gaps stay null and are skipped by the later loops, and when two parts share a position
        // the later one wins.
        if (part->GetPosition() < 2 * mapOrder.size()) {
            if (orders->partAt.size() <= part->GetPosition())
                orders->partAt.resize(part->GetPosition() + 1, nullptr);
            orders->partAt[part->GetPosition()] = part;
        }
    }
    // The parts alike share a class: found by the hash of their likeness,
    // and the likeness itself compared, so that two unalike parts never share
    // one.
    {
        std::unordered_map<std::uint64_t, std::vector<std::pair<const PartProxy*, std::uint32_t>>> byHash;
        std::uint32_t classes = 0;
        orders->likeness.assign(orders->partAt.size(), 0);
        for (std::size_t at = 0; at < orders->partAt.size(); ++at) {
            const PartProxy* part = orders->partAt[at];
            if (part == nullptr)
                continue;
            const MemoKey key = LikenessKey(*part);
            // Classes are numbered from 0 in position order: parts at positions 0, 1 and 2, where
            // 0 and 2 are alike, get classes 0, 1 and 0. A hash collision only lengthens the
            // bucket, because SameLikeness decides.
            auto& bucket = byHash[MemoKeyHash {}(key)];
            const auto same = std::find_if(bucket.begin(), bucket.end(),
                [&](const auto& entry) { return SameLikeness(*entry.first, *part); });
            if (same != bucket.end()) {
                orders->likeness[at] = same->second;
            } else {
                bucket.emplace_back(part, classes);
                orders->likeness[at] = classes++;
            }
        }
    }
    for (std::int32_t kind = 0; kind < PartOrders::kKinds; ++kind) {
        // positions[kind] lists, in the kind's order, each tracker's index in map order.
        PartTrackerList sorted = mapOrder;
        SortPartSequence(sorted, kind);
        std::vector<std::uint32_t>& positions = orders->positions[kind];
        positions.reserve(sorted.size());
        bool anyOrder = true;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            positions.push_back(position.at(sorted[i].get()));
            if (i == 0)
                continue;
            // Ties of a strict weak order lie side by side once sorted.
            const PartProxy& a = *sorted[i - 1]->GetPartProxy();
            const PartProxy& b = *sorted[i]->GetPartProxy();
            // Here a tie also needs the same part number. One such pair clears anyOrder, and
            // ArrangeByStoredOrder then accepts the kind's stored order only when arranging from
            // map order.
            if (a.GetDescriptor().partNumber == b.GetDescriptor().partNumber && !PartByKind(a, b, kind)
                && !PartByKind(b, a, kind))
                anyOrder = false;
        }
        orders->anyOrder[kind] = anyOrder;

        // Parts that tie lie side by side once sorted. In a run of ties of
        // one likeness every part's ties are alike it; in a run of two or
        // more, every part has a tie of another likeness.
        std::vector<std::uint8_t>& onlyAlike = orders->onlyAlikeTies[kind];
        onlyAlike.assign(orders->partAt.size(), 0);
        // A run grows while the next part is not after its first part, and it ignores part
        // numbers, unlike anyOrder. A lone part forms a run of one and is marked 1. A part is
        // marked only if partAt holds it at its own position.
        std::size_t begin = 0;
        while (begin < sorted.size()) {
            const PartProxy& first = *sorted[begin]->GetPartProxy();
            std::size_t end = begin + 1;
            bool alike = true;
            while (end < sorted.size() && !PartByKind(first, *sorted[end]->GetPartProxy(), kind)) {
                alike = alike && SameLikeness(first, *sorted[end]->GetPartProxy());
                ++end;
            }
            for (std::size_t i = begin; i < end; ++i) {
                const PartProxy* part = sorted[i]->GetPartProxy();
                if (part->GetPosition() < onlyAlike.size() && orders->partAt[part->GetPosition()] == part)
                    onlyAlike[part->GetPosition()] = alike ? 1 : 0;
            }
            begin = end;
        }
    }
    return orders;
}

bool OptRunState::ArrangeByStoredOrder(std::int32_t kind, bool fromMapOrder)
{
    // A size mismatch means m_mapOrder is not the list the stored positions index. That is the
    // case in a CloneKindOnly copy, whose map order is empty.
    if (!m_partOrders || kind < 0 || kind >= PartOrders::kKinds
        || m_mapOrder.size() != m_partOrders->positions[kind].size())
        return false;
    // With ties the outcome of a sort depends on the order sorted; the
    // stored order is that of the map order only.
    if (!fromMapOrder && !m_partOrders->anyOrder[kind])
        return false;
    if (m_arrangedKind == kind)
        return true;
    // The sequence of the kind before is kept aside: a rebuild sets each
    // kind in turn and back, and copying every tracker each time was a large
    // share of the retries of many part lines.
    PartTrackerList previous;
    // The current sequence is moved out. If it holds a stored order (m_arrangedKind set), it is
    // filed under that kind; otherwise it is dropped along with `previous`.
    previous.swap(m_partSequence);
    if (m_arrangedKind >= 0)
        m_arranged[m_arrangedKind].swap(previous);
    const std::vector<std::uint32_t>& positions = m_partOrders->positions[kind];
    PartTrackerList& kept = m_arranged[kind];
    // A cached list of the right size is reused as it is; otherwise, as at a kind's first use, the
    // list is rebuilt from the positions. Either way the slot is left empty, because its content
    // now lives in m_partSequence.
    if (kept.size() == positions.size()) {
        m_partSequence.swap(kept);
    } else {
        m_partSequence.resize(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            m_partSequence[i] = m_mapOrder[positions[i]];
    }
    kept.clear();
    m_arrangedKind = kind;
    return true;
}

void OptRunState::CloneTrackersInto(OptRunState& copy) const
{
    // The copy's cache of arranged orders starts empty. Its map order is read from its own cloned
    // trackers and indexed by the shared positions as they stand.
    copy.m_partOrderKind = m_partOrderKind;
    for (const auto& [stock, tracker] : m_stockTrackers)
        copy.m_stockTrackers.emplace(stock, tracker->Clone());
    for (const auto& [part, tracker] : m_partTrackers)
        copy.m_partTrackers.emplace(part, tracker->Clone());
    copy.m_mapOrder = AllTrackers(copy.m_partTrackers);
    copy.m_partOrders = m_partOrders;
    copy.m_memo = m_memo;
    if (!copy.ArrangeByStoredOrder(copy.m_partOrderKind, true)) {
        copy.m_partSequence = copy.m_mapOrder;
        SortPartSequence(copy.m_partSequence, copy.m_partOrderKind);
    }
}

std::unique_ptr<OptRunState> OptRunState::CloneFull() const
{
    // new is used because the default constructor is private, and make_unique cannot reach it.
    std::unique_ptr<OptRunState> copy(new OptRunState);
    CloneTrackersInto(*copy);
    const auto& source = m_layouts.Layouts();
    std::map<const OptTopLevelLayout*, OptTopLevelLayout*> counterpart;
    // Every twin is made before any link is restored, so a master is found wherever it sits in the
    // set.
    for (const OptTopLevelLayout* sheet : source) {
        std::unique_ptr<OptTopLevelLayout> twin = sheet->IsolatedCopy();
        counterpart[sheet] = twin.get();
        copy->m_layouts.Add(twin.release());
    }
    // Restore the groups among the copies: a copy's links must point into
    // its own set, never back into this one.
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The copy's i-th sheet is taken as the twin of source[i], since the twins were added in
        // that order.
        OptTopLevelLayout* twin = copy->m_layouts.Layouts()[i];
        twin->SetDuplicateCount(source[i]->GetDuplicateCount());
        if (const OptTopLevelLayout* master = source[i]->GetMaster()) {
            auto found = counterpart.find(master);
            // A master outside this set has no counterpart; the copy then keeps the duplicate
            // count but gets no master link.
            if (found != counterpart.end()) {
                twin->SetMaster(found->second);
                twin->ShareStyleMap(found->second->GetStyleMap());
            }
        }
    }
    return copy;
}

std::unique_ptr<OptRunState> OptRunState::CloneDetached(const std::function<bool()>& cancelled) const
{
    std::unique_ptr<OptRunState> copy(new OptRunState);
    CloneTrackersInto(*copy);
    const std::vector<OptTopLevelLayout*>& sheets = m_layouts.Layouts();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // On cancel, the half-built copy (its trackers and the empty sheets made so far) is handed
        // to ReleaseLater, and the caller gets null.
        if (StopsAtSheet(i, cancelled)) {
            ReleaseLater(std::move(copy));
            return nullptr;
        }
        // Empty copies are added with no links or counts, so each stands alone.
        copy->m_layouts.Add(sheets[i]->EmptyCopy().release());
    }
    return copy;
}

bool OptRunState::FreeSheetsUnlessCancelled(const std::function<bool()>& cancelled)
{
    std::vector<OptTopLevelLayout*>& sheets = m_layouts.Layouts();
    std::size_t freed = 0;
    for (; freed < sheets.size(); ++freed) {
        if (StopsAtSheet(freed, cancelled))
            break;
        // A set that does not own its sheets only drops the pointers.
        if (m_layouts.OwnsLayouts())
            delete sheets[freed];
    }
    // The freed prefix leaves the vector in a single erase, so a cancelled call leaves exactly the
    // sheets not yet visited. An empty set returns true at once.
    sheets.erase(sheets.begin(), sheets.begin() + static_cast<std::ptrdiff_t>(freed));
    return sheets.empty();
}

std::unique_ptr<OptRunState> OptRunState::CloneWithoutSheets() const
{
    std::unique_ptr<OptRunState> copy(new OptRunState);
    CloneTrackersInto(*copy);
    return copy;
}

std::unique_ptr<OptRunState> OptRunState::CloneKindOnly() const
{
    std::unique_ptr<OptRunState> copy(new OptRunState);
    // With m_mapOrder empty, a stored order fails its size check unless the run has no parts, so
    // SetPartOrderKind on this copy only sorts its empty sequence.
    copy->m_partOrderKind = m_partOrderKind;
    copy->m_partOrders = m_partOrders;
    copy->m_memo = m_memo;
    return copy;
}

bool OptRunState::HasOnlyAlikeTies(const PartProxy* part, std::int32_t kind) const
{
    if (!m_partOrders || kind < 0 || kind >= PartOrders::kKinds)
        return false;
    // Checking that partAt holds this very pointer tells a part of the run from another part that
    // carries the same position number.
    const std::uint64_t at = part->GetPosition();
    return at < m_partOrders->partAt.size() && m_partOrders->partAt[at] == part
        && m_partOrders->onlyAlikeTies[kind][at] != 0;
}

std::int64_t OptRunState::LikenessClass(const PartProxy* part) const
{
    if (!m_partOrders)
        return -1;
    const std::uint64_t at = part->GetPosition();
    if (at >= m_partOrders->partAt.size() || m_partOrders->partAt[at] != part)
        return -1;
    return m_partOrders->likeness[at];
}

bool OptRunState::KindOrdersIgnoreHistory() const
{
    // Without stored orders nothing is known, so the answer is false.
    if (!m_partOrders)
        return false;
    for (bool anyOrder : m_partOrders->anyOrder)
        if (!anyOrder)
            return false;
    return true;
}

void OptRunState::SetPartOrderKind(std::int32_t kind)
{
    m_partOrderKind = kind;
    // Starting from the current sequence, a stored order is used only when the kind has no ties.
    // Otherwise the sequence is sorted as it stands, so with ties the result depends on the kinds
    // set before. m_arrangedKind becomes -1 so that this sorted sequence is never filed as a
    // stored order at the next change.
    if (!ArrangeByStoredOrder(m_partOrderKind, false)) {
        SortPartSequence(m_partSequence, m_partOrderKind);
        m_arrangedKind = -1;
    }
}

void OptRunState::MarkInventory()
{
    for (auto& [stock, tracker] : m_stockTrackers)
        tracker->SetSheetsUsed(0);
    for (OptTopLevelLayout* sheet : m_layouts.Layouts()) {
        // The sheet's stock must have a tracker. The mark is read before the sheet is counted, so
        // the first sheet of each stock sees 0 sheets used.
        StockUsageTracker& tracker = *TrackerOf(m_stockTrackers, sheet->GetStockProxy());
        sheet->SetWithinInventory(tracker.HasSheetsLeft() ? 1 : 0);
        tracker.SetSheetsUsed(tracker.GetSheetsUsed() + 1);
    }
}

void OptRunState::Discard()
{
    m_layouts.DeleteAll();
    for (auto& [stock, tracker] : m_stockTrackers)
        tracker->SetSheetsUsed(0);
    for (auto& [part, tracker] : m_partTrackers)
        while (tracker->GetPlacedCopiesCount() > 0)
            tracker->DecrementPlacedCount();
}

} // namespace optimization
