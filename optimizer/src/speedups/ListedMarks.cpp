#include "speedups/ListedMarks.h"

#include "geometry/OptTopLevelLayout.h"

namespace optimization {

void ListedMarks::Start(const std::vector<OptTopLevelLayout*>& sheets)
{
    m_holding = false;
    m_sheets = &sheets;
    m_own.assign(sheets.size(), 0);
    m_round = 0;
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
    for (std::size_t place : handed)
        m_own[place] = m_round;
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
