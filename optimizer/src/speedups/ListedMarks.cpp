/*
 * Holds one part as the mark of every listed sheet except those that keep their own, which are
 * told apart by the round in which they were handed on. Start begins a listing, MarkAllBut begins
 * a round, Hand makes a sheet keep its own mark, and Write stores the held part into all the rest.
 */
#include "speedups/ListedMarks.h"

#include "geometry/OptTopLevelLayout.h"

#include <algorithm>

namespace optimization {

void ListedMarks::Start(const std::vector<OptTopLevelLayout*>& sheets)
{
    m_holding = false;
    m_sheets = &sheets;
    m_own.assign(sheets.size(), 0);
    m_round = 0;
    m_ownPlaces.clear();
    m_ownSorted = true;
}

const PartProxy* ListedMarks::SheetMark(std::size_t place) const
{
    return (*m_sheets)[place]->GetTriedMark();
}

void ListedMarks::Hand(std::size_t place)
{
    if (Own(place))
        return;
    (*m_sheets)[place]->SetTriedMark(m_part);
    m_own[place] = m_round;
    // The places stay flagged sorted only while they arrive rising: 2, 5 stays sorted, but 2, 5, 3
    // does not, so OwnPlaces sorts only when it must.
    m_ownSorted = m_ownSorted && (m_ownPlaces.empty() || m_ownPlaces.back() < place);
    m_ownPlaces.push_back(place);
}

void ListedMarks::MarkAllBut(const PartProxy* part, const std::vector<std::size_t>& handed)
{
    // A new round: every sheet but the ones handed on takes the part.
    if (++m_round == 0) {
        m_own.assign(m_own.size(), 0);
        m_round = 1;
    }
    m_part = part;
    m_holding = true;
    m_ownPlaces.clear();
    m_ownSorted = true;
    for (std::size_t place : handed) {
        if (m_own[place] == m_round)
            continue;
        m_own[place] = m_round;
        m_ownSorted = m_ownSorted && (m_ownPlaces.empty() || m_ownPlaces.back() < place);
        m_ownPlaces.push_back(place);
    }
}

const std::vector<std::size_t>& ListedMarks::OwnPlaces()
{
    if (!m_ownSorted) {
        std::sort(m_ownPlaces.begin(), m_ownPlaces.end());
        m_ownSorted = true;
    }
    return m_ownPlaces;
}

void ListedMarks::Write()
{
    if (!m_holding)
        return;
    for (std::size_t place = 0; place < m_own.size(); ++place)
        if (m_own[place] != m_round)
            (*m_sheets)[place]->SetTriedMark(m_part);
    m_holding = false;
}

} // namespace optimization
