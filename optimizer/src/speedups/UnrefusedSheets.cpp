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
    for (auto& [likeness, list] : m_lists)
        if (number < list.upTo
            && std::find(list.numbers.begin(), list.numbers.end(), number) == list.numbers.end())
            list.numbers.push_back(number);
}

void UnrefusedSheets::Clear()
{
    m_lists.clear();
}

bool UnrefusedSheets::Lists(std::uint32_t likeness, std::uint32_t number) const
{
    const auto found = m_lists.find(likeness);
    if (found == m_lists.end() || number >= found->second.upTo)
        return true;
    const std::vector<std::uint32_t>& numbers = found->second.numbers;
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

} // namespace optimization
