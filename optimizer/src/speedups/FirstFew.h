#pragma once
// The first few items of a pool in a strict order, kept while items join and
// leave the pool, without ordering the rest. Every kept item comes before
// every item of the pool that is not kept; an item that joins is kept only
// when it comes before the last one kept. Once every kept item has left, the
// first of the pool is no longer known and the owner orders the pool itself.
// Choosing the few is one pass over the pool, where ordering all of it
// costs a log for each item: worth it where only the first few answers are
// asked for.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace optimization {

template <class Before> class FirstFew
{
public:
    FirstFew(std::size_t capacity, Before before)
        : m_capacity(std::max<std::size_t>(capacity, 1))
        , m_before(before)
    { }

    // Keeps the first items of `pool` among those for which `member` holds;
    // an item listed more than once counts once.
    template <class Pool, class Member> void Choose(const Pool& pool, Member member)
    {
        m_kept.clear();
        for (std::size_t item : pool)
            if (member(item))
                Offer(item, true);
    }
    // `item` joined the pool (or came back with a new place in the order
    // after it left).
    void Join(std::size_t item) { Offer(item, false); }
    void Leave(std::size_t item)
    {
        const auto kept = std::find(m_kept.begin(), m_kept.end(), item);
        if (kept != m_kept.end())
            m_kept.erase(kept);
    }
    // True when the first of the pool is not known.
    bool Empty() const { return m_kept.empty(); }
    std::size_t First() const { return m_kept.front(); }
    void Clear() { m_kept.clear(); }

private:
    void Offer(std::size_t item, bool choosing)
    {
        // While choosing, the kept items are the first of those seen, and
        // one after them all is kept while there is room. Afterwards an
        // item after the last kept one may come after items that were
        // never kept.
        const bool room = choosing && m_kept.size() < m_capacity;
        if (!room && (m_kept.empty() || !m_before(item, m_kept.back())))
            return;
        if (std::find(m_kept.begin(), m_kept.end(), item) != m_kept.end())
            return;
        m_kept.insert(std::upper_bound(m_kept.begin(), m_kept.end(), item, m_before), item);
        if (m_kept.size() > m_capacity)
            m_kept.pop_back();
    }

    std::size_t m_capacity;
    Before m_before;
    std::vector<std::size_t> m_kept; // in order
};

} // namespace optimization
