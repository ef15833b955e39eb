#include "speedups/PooledRegionIndex.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"
#include "geometry/SheetQuestions.h"

#include <algorithm>
#include <optional>

namespace optimization {

namespace {

// Most parts are lines of one copy or of a few: the first few places in
// order answer them all, and the rest are ordered only for a part of more.
constexpr std::size_t kFirstKept = 4;

// A block of sheets read for a new part takes milliseconds on a loaded
// machine (each sheet's regions walked): a cancel is answered within it too,
// every few of its members.
constexpr std::size_t kMembersPerQuestion = 16;

} // namespace

bool PooledRegionIndex::Order::operator()(std::size_t a, std::size_t b) const
{
    const Slot& sa = (*slots)[a];
    const Slot& sb = (*slots)[b];
    if (IsPreferred(sa.best, sb.best))
        return true;
    if (IsPreferred(sb.best, sa.best))
        return false;
    // As the pooled search walks the sheets: by waste, ties in set order.
    return sa.waste < sb.waste || (!(sb.waste < sa.waste) && a < b);
}

PooledRegionIndex::PooledRegionIndex(const std::vector<OptTopLevelLayout*>& sheets,
    const RegionFilter& filter, const std::function<bool()>& cancelled, std::size_t blockSize)
    : m_blockSize(std::max<std::size_t>(blockSize, 1))
    , m_blocks((sheets.size() + m_blockSize - 1) / m_blockSize)
    , m_order(Order { &m_slots })
    , m_first(kFirstKept, Order { &m_slots })
    , m_filter(filter)
{
    m_slots.resize(sheets.size());
    m_places.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (StopsAtSheet(i, cancelled)) {
            Stop();
            return;
        }
        m_slots[i].sheet = sheets[i];
        m_places.emplace(sheets[i], i);
        if (!sheets[i]->IsDuplicate()) {
            m_leaders.insert(i);
            m_slots[i].leads = true;
        }
    }
}

bool PooledRegionIndex::UsePart(const PartProxy* part, const std::function<bool()>& cancelled)
{
    if (m_stopped)
        return false;
    if (part == m_part)
        return true;
    m_part = part;
    m_partReach.emplace(*part);
    // Only the places the last part listed can be indexed.
    for (std::size_t place : m_candidates)
        m_slots[place].indexed = false;
    for (std::size_t place : m_order)
        m_slots[place].indexed = false;
    m_order.clear();
    m_ordered = false;
    m_asked = false;
    m_candidates.clear();
    m_first.Clear();
    // A duplicate is never indexed: it left the index as it became one.
    auto leader = m_leaders.begin();
    while (leader != m_leaders.end() && m_sound) {
        const std::size_t next = (*leader / m_blockSize + 1) * m_blockSize;
        Block& block = m_blocks[*leader / m_blockSize];
        if (block.whole && Refuses(block)) {
            leader = m_leaders.lower_bound(next);
            continue;
        }
        // A block's members take a while to read (every sheet's regions, for
        // the first part): a cancel is answered before each block.
        if (cancelled && cancelled()) {
            Stop();
            return false;
        }
        // Its members one by one, as the pooled search asks them; the
        // block's reach is read anew on the way.
        block.reach.Clear();
        block.unread.clear();
        std::size_t read = 0;
        for (; leader != m_leaders.end() && *leader < next && m_sound; ++leader, ++read) {
            if (read > 0 && read % kMembersPerQuestion == 0 && cancelled && cancelled()) {
                Stop();
                return false;
            }
            ++m_looks;
            Evaluate(*leader, true);
            Slot& slot = m_slots[*leader];
            slot.inReach = slot.reach.read;
            block.reach.Join(slot.reach);
        }
        block.whole = m_sound;
    }
    return true;
}

bool PooledRegionIndex::Refuses(Block& block)
{
    // A member that changed since had its order read then; its reach waits
    // for a new part.
    for (std::size_t place : block.unread) {
        Slot& slot = m_slots[place];
        if (!slot.leads || slot.inReach)
            continue;
        if (!slot.reach.read)
            ReadReach(slot.sheet->GetRegions(), m_filter, slot.reach);
        slot.inReach = true;
        block.reach.Read(slot.reach);
    }
    block.unread.clear();
    return block.reach.Refuses(*m_partReach, [&] {
        // Every member's reach is read by now.
        block.reach.Clear();
        const auto first = static_cast<std::size_t>(&block - m_blocks.data()) * m_blockSize;
        for (auto member = m_leaders.lower_bound(first);
             member != m_leaders.end() && *member < first + m_blockSize; ++member)
            block.reach.Join(m_slots[*member].reach);
    });
}

CFreeRectangle* PooledRegionIndex::Best(const std::function<bool()>& cancelled)
{
    if (m_stopped)
        return nullptr;
    if (!m_ordered) {
        if (!m_asked) {
            m_asked = true;
            m_first.Choose(m_candidates, [this](std::size_t place) { return m_slots[place].indexed; });
        }
        if (!m_first.Empty()) {
            m_answered = m_first.First();
            return &m_slots[m_answered].best;
        }
        for (std::size_t i = 0; i < m_candidates.size(); ++i) {
            if (StopsAtSheet(i, cancelled)) {
                Stop();
                return nullptr;
            }
            if (m_slots[m_candidates[i]].indexed)
                m_order.insert(m_candidates[i]);
        }
        m_candidates.clear();
        m_ordered = true;
    }
    if (m_order.empty())
        return nullptr;
    m_answered = *m_order.begin();
    return &m_slots[m_answered].best;
}

void PooledRegionIndex::Stop()
{
    m_sound = false;
    m_stopped = true;
}

std::size_t PooledRegionIndex::PlaceOf(const OptTopLevelLayout* sheet) const
{
    // Mostly the sheet of the last answer, found without a look-up.
    if (m_answered < m_slots.size() && m_slots[m_answered].sheet == sheet)
        return m_answered;
    return m_places.at(sheet);
}

void PooledRegionIndex::Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir)
{
    const std::size_t place = PlaceOf(sheet);
    Leave(place);
    Part(place);
    m_slots[place].read = false;
    m_slots[place].reach.read = false;
    if (!sheet->IsDuplicate()) {
        Join(place);
        Evaluate(place, false);
    } else {
        m_leaders.erase(place);
    }
    if (heir != nullptr) {
        const std::size_t heirPlace = m_places.at(heir);
        if (m_leaders.insert(heirPlace).second)
            Join(heirPlace);
        if (m_sound)
            Evaluate(heirPlace, false);
    }
}

void PooledRegionIndex::Join(std::size_t place)
{
    Slot& slot = m_slots[place];
    Block& block = m_blocks[place / m_blockSize];
    slot.leads = true;
    slot.inReach = slot.reach.read;
    block.reach.Join(slot.reach);
    if (!slot.inReach)
        block.unread.push_back(place);
}

void PooledRegionIndex::Part(std::size_t place)
{
    Slot& slot = m_slots[place];
    if (!slot.leads)
        return;
    m_blocks[place / m_blockSize].reach.Leave(slot.inReach);
    slot.leads = false;
    slot.inReach = false;
}

void PooledRegionIndex::Leave(std::size_t place)
{
    Slot& slot = m_slots[place];
    if (slot.indexed && m_ordered)
        m_order.erase(place);
    else if (slot.indexed)
        m_first.Leave(place);
    slot.indexed = false;
}

void PooledRegionIndex::Evaluate(std::size_t place, bool byReach)
{
    Slot& slot = m_slots[place];
    if (!slot.read) {
        slot.read = true;
        slot.keepsOrder = true;
        for (const CFreeRectangle& region : slot.sheet->GetRegions()) {
            const bool lineMinded = region.policy.IsLineMinded();
            if (!m_lineMindedSeen) {
                m_lineMindedSeen = true;
                m_lineMinded = lineMinded;
            }
            if (region.stripEvaluated || lineMinded != m_lineMinded) {
                slot.keepsOrder = false;
                break;
            }
        }
    }
    if (!slot.keepsOrder) {
        m_sound = false;
        return;
    }
    // A sheet that changed is searched again for the same part at once: its
    // reach waits for a part that asks every sheet.
    if (byReach && !slot.reach.read)
        ReadReach(slot.sheet->GetRegions(), m_filter, slot.reach);
    if (slot.reach.read && !MayTake(slot.reach, *m_partReach))
        return;
    ++m_evaluations;
    OptTopLevelLayout* const one[] = { slot.sheet };
    if (!SelectPooledFreeRectangle(one, *m_part, m_filter, slot.best))
        return;
    // A strip evaluation could come with the copy of a region only.
    if (slot.best.stripEvaluated) {
        m_sound = false;
        return;
    }
    slot.waste = slot.sheet->GetWaste();
    slot.indexed = true;
    if (m_ordered) {
        m_order.insert(place);
    } else {
        m_candidates.push_back(place);
        if (m_asked)
            m_first.Join(place);
    }
}

} // namespace optimization
