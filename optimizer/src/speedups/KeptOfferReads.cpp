/*
 * Reuses one reading of a sheet set for every part offered. Changed marks the reading stale. Read
 * rebuilds the waste order and the area rooms, keeping the style reads of sheets that were not
 * touched. List reads when needed, then splits the sheets by room.
 */
#include "speedups/KeptOfferReads.h"

#include "memory/TryOCDMemo.h"
#include "policy/LayoutOrders.h"
#include "state/OptimizationJob.h"
#include "state/ParallelOptimizer.h"

#include <algorithm>
#include <utility>

namespace optimization {

void KeptOfferReads::Changed(const OptTopLevelLayout* taker)
{
    m_stale = true;
    m_changed.push_back(taker);
}

bool KeptOfferReads::Read(const std::vector<OptTopLevelLayout*>& set, ParallelOptimizer& optimizer)
{
    TryOCDMemo& memo = optimizer.Job().RunState().FailureMemo();
    // A null taker names no sheet, so every kept style read is dropped.
    const bool unnamed = std::find(m_changed.begin(), m_changed.end(), nullptr) != m_changed.end();
    if (!m_read || unnamed || set != m_set) {
        m_set = set;
        m_kept.clear();
        m_kept.resize(set.size());
    } else {
        // Only the sheets that took a copy lose their style reads.
        for (std::size_t place = 0; place < set.size(); ++place)
            if (std::find(m_changed.begin(), m_changed.end(), set[place]) != m_changed.end())
                m_kept[place] = Kept {};
    }
    m_read = true;
    m_stale = false;
    m_changed.clear();
    for (std::size_t place = 0; place < set.size(); ++place) {
        Kept& kept = m_kept[place];
        // A sheet now on another map of variants, or a freshly reset entry, has its style reads
        // started anew.
        if (kept.map != set[place]->GetStyleMap()) {
            kept.map = set[place]->GetStyleMap();
            kept.styles = SheetStyles {};
        }
    }
    // The search's order (SortSheetsByWaste), each sheet ranked by its
    // waste and its place in the set.
    std::vector<std::pair<double, std::size_t>> keyed;
    keyed.reserve(set.size());
    for (std::size_t place = 0; place < set.size(); ++place)
        keyed.emplace_back(set[place]->GetWaste(), place);
    std::vector<std::pair<double, std::size_t>> scratch;
    StableSortByKey(keyed, scratch);
    m_places.clear();
    m_ranks.clear();
    m_rooms.clear();
    for (const auto& [waste, place] : keyed) {
        // Reading thousands of sheets takes a while (a sheet's tree may be
        // read for its copies): a cancel is answered between any two
        // sheets. The reading is then dropped, to be done anew.
        if (!m_rooms.empty() && optimizer.IsCancelRequested()) {
            m_read = false;
            return false;
        }
        const OptTopLevelLayout& sheet = *set[place];
        m_places.push_back(place);
        m_ranks.push_back(RoomlessSheets::Rank { waste, place });
        // Places, ranks and rooms stay aligned by index in the search's order.
        m_rooms.emplace_back(sheet, *memo.Kept(sheet).parts);
    }
    return true;
}

void KeptOfferReads::List(const std::vector<OptTopLevelLayout*>& set, const PartProxy& part,
    ParallelOptimizer& optimizer, Offer& out, RoomlessSheets& roomless)
{
    out.sheets.clear();
    out.styles.clear();
    out.ranks.clear();
    roomless.Clear();
    // Reads only when no reading stands, a copy was placed since, or the set differs.
    if ((!m_read || m_stale || set != m_set) && !Read(set, optimizer))
        return;
    const double area = SheetRoom::AreaOf(part);
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        OptTopLevelLayout* sheet = m_set[m_places[i]];
        // Sheets without room go, with their ranks, to roomless and skip the search.
        if (!m_rooms[i].LeavesRoomFor(part, area)) {
            roomless.Add(sheet, m_ranks[i]);
            continue;
        }
        out.sheets.push_back(sheet);
        out.styles.push_back(&m_kept[m_places[i]].styles);
        out.ranks.push_back(m_ranks[i]);
    }
}

} // namespace optimization
