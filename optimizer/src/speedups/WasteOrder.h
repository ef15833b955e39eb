#pragma once
// The order of the sheets an improvement pass lists, by waste smallest
// first, ties in the order listed, as a stable sort of them by waste would
// give it, without sorting them: an offer hands only a few of the listed
// sheets on, and only those need their order. The sheets are known by their
// places in the listing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace optimization {

class WasteOrder
{
public:
    // A new listing.
    void Clear();
    // The wastes of this many places, written by place instead of added.
    double* Places(std::size_t count)
    {
        m_waste.resize(count);
        return m_waste.data();
    }
    // The waste of the sheet at the next place.
    void Add(double waste) { m_waste.push_back(waste); }
    // Every sheet is added: where a waste is no number, the places are
    // ranked by the sort itself.
    void Finish();
    // Every sheet is added, listed in the order of the sort already.
    void FinishSorted();
    // Whether the sheet at place `a` comes before the one at `b`.
    bool Before(std::size_t a, std::size_t b) const
    {
        if (m_ranked)
            return m_rank[a] < m_rank[b];
        const double wa = m_waste[a];
        const double wb = m_waste[b];
        return wa < wb || (!(wb < wa) && a < b);
    }
    // Puts the places in that order.
    void Sort(std::vector<std::size_t>& places) const;
    std::size_t Size() const { return m_waste.size(); }

private:
    std::vector<double> m_waste; // by place
    bool m_ranked = false;
    std::vector<std::uint32_t> m_rank; // by place, where ranked
};

} // namespace optimization
