#include "speedups/RoomOnSheets.h"

#include "geometry/OptTopLevelLayout.h"

#include <nestcore/StockProxy.h>

#include <algorithm>

namespace optimization {

RoomOnSheets::RoomOnSheets(const std::vector<OptTopLevelLayout*>& sheets)
{
    m_sheets.reserve(sheets.size());
    for (const OptTopLevelLayout* sheet : sheets)
        m_sheets.push_back(Sheet { SheetRoom(*sheet), sheet->GetStockProxy()->GetInventory().offCut });
    // Only the answer counts, not which sheet gives it: the sheets most
    // likely to have room are asked first.
    std::stable_sort(m_sheets.begin(), m_sheets.end(),
        [](const Sheet& a, const Sheet& b) { return a.room.Left() > b.room.Left(); });
    m_tails.resize(m_sheets.size());
    RoomMargins tail;
    for (std::size_t i = m_sheets.size(); i-- > 0;) {
        tail.Add(m_sheets[i].room);
        m_tails[i] = tail;
    }
}

RoomOnSheets::Answer RoomOnSheets::Ask(
    const PartProxy& part, const OptTopLevelLayout* self, bool offCutOnly) const
{
    const double area = SheetRoom::AreaOf(part);
    Answer answer;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const Sheet& entry = m_sheets[i];
        ++answer.read;
        // The sheets after this one leave less room: once the part outgrows
        // this one's by more than the largest margin of the rest, every one
        // of them refuses it below.
        if (m_tails[i].Outgrows(area, entry.room.Left()))
            return answer;
        if (&entry.room.Sheet() == self || (offCutOnly && !entry.offCut))
            continue;
        if (entry.room.LeavesRoomFor(part, area)) {
            answer.room = true;
            return answer;
        }
    }
    return answer;
}

} // namespace optimization
