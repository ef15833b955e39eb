#include "speedups/WasteOrder.h"

#include "policy/LayoutOrders.h"

#include <algorithm>
#include <cmath>

namespace optimization {

void WasteOrder::Clear()
{
    m_waste.clear();
    m_ranked = false;
    m_rank.clear();
}

void WasteOrder::Finish()
{
    m_ranked = std::any_of(m_waste.begin(), m_waste.end(), [](double waste) { return std::isnan(waste); });
    if (!m_ranked)
        return;
    // No order of the wastes holds with such a one among them: the places
    // take the ranks the sort gives them.
    std::vector<std::pair<double, std::uint32_t>> keyed;
    keyed.reserve(m_waste.size());
    for (std::size_t place = 0; place < m_waste.size(); ++place)
        keyed.emplace_back(m_waste[place], std::uint32_t(place));
    std::vector<std::pair<double, std::uint32_t>> scratch;
    StableSortByKey(keyed, scratch);
    m_rank.assign(m_waste.size(), 0);
    for (std::size_t rank = 0; rank < keyed.size(); ++rank)
        m_rank[keyed[rank].second] = std::uint32_t(rank);
}

void WasteOrder::FinishSorted()
{
    m_ranked = true;
    m_rank.resize(m_waste.size());
    for (std::size_t place = 0; place < m_rank.size(); ++place)
        m_rank[place] = std::uint32_t(place);
}

void WasteOrder::Sort(std::vector<std::size_t>& places) const
{
    // No two places tie: any sort gives the one order.
    std::sort(places.begin(), places.end(), [this](std::size_t a, std::size_t b) { return Before(a, b); });
}

} // namespace optimization
