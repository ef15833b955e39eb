/*
 * Keeps a set's sheets in waste order, ties broken by place in the set, and moves one changed
 * sheet to its new slot instead of sorting again. The sorted sheets and their entries (waste,
 * place in the set) stay parallel, index for index.
 */
#include "speedups/SheetsByWaste.h"

#include "geometry/OptTopLevelLayout.h"
#include "policy/LayoutOrders.h"

#include <algorithm>
#include <utility>

namespace optimization {

SheetsByWaste::SheetsByWaste(const std::vector<OptTopLevelLayout*>& sheets)
    : m_sheets(sheets)
{
    // A stable sort by waste is the sort by waste and place.
    SortSheetsByWaste(m_sheets);
    // Pairs sorted by pointer let each sorted sheet find its place in the set by binary search.
    std::vector<std::pair<const OptTopLevelLayout*, std::size_t>> places;
    places.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i)
        places.emplace_back(sheets[i], i);
    std::sort(places.begin(), places.end());
    m_entries.reserve(m_sheets.size());
    for (const OptTopLevelLayout* sheet : m_sheets) {
        const auto at = std::lower_bound(places.begin(), places.end(), std::make_pair(sheet, std::size_t(0)));
        m_entries.push_back(Entry { sheet->GetWaste(), at->second });
    }
}

void SheetsByWaste::Changed(OptTopLevelLayout* sheet)
{
    const auto it = std::find(m_sheets.begin(), m_sheets.end(), sheet);
    if (it == m_sheets.end())
        return;
    const std::size_t from = static_cast<std::size_t>(it - m_sheets.begin());
    Entry entry = m_entries[from];
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(from));
    m_sheets.erase(it);
    entry.waste = sheet->GetWaste();
    // The search runs with the sheet already out, by new waste and old place: wastes 1, 3, 5 with
    // the first rising to 4 leave 3, 5 and put it at index 1.
    const auto to = std::lower_bound(m_entries.begin(), m_entries.end(), entry, Before);
    const std::ptrdiff_t at = to - m_entries.begin();
    m_entries.insert(to, entry);
    m_sheets.insert(m_sheets.begin() + at, sheet);
}

} // namespace optimization
