/*
 * Keeps refused offers as whole keys in a table with linear probing and a used flag per slot, so a
 * key of any value can be stored. Remember empties the table in place once it holds kBound offers,
 * and grows it before an insert would leave it more than half full.
 */
#include "memory/SheetRefusals.h"

#include <algorithm>

namespace optimization {

std::size_t SheetRefusals::Find(const MemoKey& offer) const
{
    const std::size_t mask = m_keys.size() - 1;
    std::size_t at = MemoKeyHash()(offer) & mask;
    while (m_used[at] != 0 && !(m_keys[at] == offer))
        at = (at + 1) & mask;
    return at;
}

bool SheetRefusals::Refused(const MemoKey& offer) const
{
    // The count test also keeps Find off a table that was never allocated, where its size less one
    // would wrap.
    return m_count != 0 && m_used[Find(offer)] != 0;
}

void SheetRefusals::Remember(const MemoKey& offer)
{
    if (m_count >= kBound) {
        std::fill(m_used.begin(), m_used.end(), std::uint8_t(0));
        m_count = 0;
    }
    if (2 * (m_count + 1) > m_keys.size())
        Grow();
    const std::size_t at = Find(offer);
    if (m_used[at] != 0)
        return;
    m_keys[at] = offer;
    m_used[at] = 1;
    ++m_count;
}

void SheetRefusals::Grow()
{
    std::vector<MemoKey> keys(std::max<std::size_t>(64, 2 * m_keys.size()));
    std::vector<std::uint8_t> used(keys.size(), 0);
    keys.swap(m_keys);
    used.swap(m_used);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (used[i] != 0) {
            const std::size_t at = Find(keys[i]);
            m_keys[at] = keys[i];
            m_used[at] = 1;
        }
}

} // namespace optimization
