#include "speedups/UnrefusedSheets.h"

namespace optimization {

void UnrefusedSheets::StandOn(std::int32_t kind, std::uint64_t forgettings)
{
    if (kind == m_kind && forgettings == m_forgettings)
        return;
    m_lists.clear();
    m_kind = kind;
    m_forgettings = forgettings;
}

void UnrefusedSheets::Reopen(std::uint32_t number)
{
    for (auto& [likeness, list] : m_lists) {
        if (number >= list.upTo || list.in[number])
            continue;
        list.in[number] = 1;
        list.numbers.push_back(number);
    }
}

void UnrefusedSheets::Clear()
{
    m_lists.clear();
}

bool UnrefusedSheets::Lists(std::uint32_t likeness, std::uint32_t number) const
{
    const auto found = m_lists.find(likeness);
    return found == m_lists.end() || number >= found->second.upTo || found->second.in[number] != 0;
}

UnrefusedSheets::List& UnrefusedSheets::ListOf(std::uint32_t likeness, std::uint32_t kept)
{
    List& list = m_lists[likeness];
    if (kept > list.upTo) {
        list.in.resize(kept, 1);
        for (std::uint32_t number = list.upTo; number < kept; ++number)
            list.numbers.push_back(number);
        list.upTo = kept;
    }
    return list;
}

} // namespace optimization
