#include "PooledRegionIndex.h"

#include "OptTopLevelLayout.h"
#include "RegionFit.h"

#include <optional>

namespace optimization {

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

PooledRegionIndex::PooledRegionIndex(
    const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter)
    : m_order(Order { &m_slots })
    , m_filter(filter)
{
    m_slots.resize(sheets.size());
    m_places.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        m_slots[i].sheet = sheets[i];
        m_places.emplace(sheets[i], i);
        if (!sheets[i]->IsDuplicate())
            m_leaders.insert(i);
    }
}

void PooledRegionIndex::UsePart(const PartProxy* part)
{
    if (part == m_part)
        return;
    m_part = part;
    m_order.clear();
    m_ordered = false;
    m_asked = false;
    m_candidates.clear();
    // A duplicate is never indexed: it left the index as it became one.
    for (auto leader = m_leaders.begin(); leader != m_leaders.end() && m_sound; ++leader) {
        m_slots[*leader].member = false;
        m_slots[*leader].indexed = false;
        Evaluate(*leader, true);
    }
}

CFreeRectangle* PooledRegionIndex::Best()
{
    if (!m_ordered) {
        const Order before { &m_slots };
        if (!m_asked) {
            // Most parts are lines of one copy: the first answer is the
            // first region in order, found without ordering the rest.
            m_asked = true;
            std::optional<std::size_t> first;
            for (std::size_t place : m_candidates)
                if (m_slots[place].indexed && (!first || before(place, *first)))
                    first = place;
            return first ? &m_slots[*first].best : nullptr;
        }
        for (std::size_t place : m_candidates)
            if (m_slots[place].indexed)
                m_order.insert(place);
        m_candidates.clear();
        m_ordered = true;
    }
    if (m_order.empty())
        return nullptr;
    return &m_slots[*m_order.begin()].best;
}

void PooledRegionIndex::Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir)
{
    const std::size_t place = m_places.at(sheet);
    Leave(place);
    m_slots[place].read = false;
    m_slots[place].reach.read = false;
    if (!sheet->IsDuplicate())
        Evaluate(place, false);
    else
        m_leaders.erase(place);
    if (heir != nullptr) {
        const std::size_t heirPlace = m_places.at(heir);
        m_leaders.insert(heirPlace);
        if (m_sound)
            Evaluate(heirPlace, false);
    }
}

void PooledRegionIndex::Leave(std::size_t place)
{
    Slot& slot = m_slots[place];
    if (slot.indexed && m_ordered)
        m_order.erase(place);
    slot.member = false;
    slot.indexed = false;
}

void PooledRegionIndex::Evaluate(std::size_t place, bool byReach)
{
    Slot& slot = m_slots[place];
    slot.member = true;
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
    if (slot.reach.read && !MayTake(slot.reach, *m_part))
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
    if (m_ordered)
        m_order.insert(place);
    else
        m_candidates.push_back(place);
}

} // namespace optimization
