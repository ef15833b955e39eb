/*
 * Walks the non-duplicate sheets in (waste, place) order for one part at a time, handing out the
 * first sheet's fitting region and marking each refusal. Take merges the leaders at or past the
 * cursor with the sheets set aside behind it after they changed. Next reads a sheet's reach, then
 * searches its regions. Changed rekeys a sheet that took a copy, and its heir. UsePart must come
 * before Next for each part.
 */
#include "SheetWalk.h"

#include "OptTopLevelLayout.h"

#include <limits>

namespace optimization {

SheetWalk::SheetWalk(const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter)
    : m_sheets(sheets)
    , m_filter(filter)
    , m_waste(sheets.size())
    , m_reach(sheets.size())
{
    m_places.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        m_places.emplace(sheets[i], i);
        // Keep skips duplicates, so only group leaders enter the order.
        Keep(i);
    }
}

void SheetWalk::Keep(std::size_t place)
{
    if (m_sheets[place]->IsDuplicate())
        return;
    m_waste[place] = m_sheets[place]->GetWaste();
    m_leaders.emplace(m_waste[place], place);
}

void SheetWalk::UsePart(const PartProxy* part)
{
    m_part = part;
    // Minus infinity puts the cursor before every key, so the whole order is walked again.
    m_cursor = Key { -std::numeric_limits<double>::infinity(), 0 };
    m_aside.clear();
}

void SheetWalk::Offer(std::size_t place)
{
    const OptTopLevelLayout* sheet = m_sheets[place];
    if (sheet->IsDuplicate() || sheet->GetTriedMark() == m_part)
        return;
    const Key key { m_waste[place], place };
    // One at or after the cursor is met there.
    if (key < m_cursor)
        m_aside.insert(key);
}

std::optional<std::size_t> SheetWalk::Take()
{
    auto ahead = m_leaders.lower_bound(m_cursor);
    while (ahead != m_leaders.end() && m_sheets[ahead->second]->GetTriedMark() == m_part)
        ++ahead;
    // The refusals passed over stay behind the cursor.
    m_cursor = ahead == m_leaders.end() ? Key { std::numeric_limits<double>::infinity(), 0 } : *ahead;
    // A sheet set aside is returned first when it sorts before the next leader, so the walk stays
    // in (waste, place) order.
    if (!m_aside.empty() && (ahead == m_leaders.end() || *m_aside.begin() < *ahead)) {
        const std::size_t place = m_aside.begin()->second;
        m_aside.erase(m_aside.begin());
        return place;
    }
    if (ahead == m_leaders.end())
        return std::nullopt;
    // The cursor moves just past the taken key (same waste, next place), so this sheet is not met
    // again unless it is offered anew.
    m_cursor = Key { ahead->first, ahead->second + 1 };
    return ahead->second;
}

CFreeRectangle* SheetWalk::Next()
{
    while (const std::optional<std::size_t> place = Take()) {
        OptTopLevelLayout* sheet = m_sheets[*place];
        RegionReach& reach = m_reach[*place];
        if (!reach.read)
            ReadReach(sheet->GetRegions(), m_filter, reach);
        if (MayTake(reach, *m_part)) {
            ++m_searches;
            if (CFreeRectangle* region = SelectFreeRectangle(sheet->GetRegions(), *m_part, nullptr, m_filter))
                return region;
        }
        // Reached both when the reach rules the part out and when no region holds it.
        sheet->SetTriedMark(m_part);
    }
    return nullptr;
}

void SheetWalk::Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir)
{
    const std::size_t place = m_places.at(sheet);
    // Erased under the waste it was keyed by, before Keep reads the new waste; the reach is reset
    // so its regions are read again.
    m_leaders.erase(Key { m_waste[place], place });
    m_reach[place].read = false;
    Keep(place);
    Offer(place);
    if (heir != nullptr) {
        const std::size_t heirPlace = m_places.at(heir);
        Keep(heirPlace);
        Offer(heirPlace);
    }
}

} // namespace optimization
