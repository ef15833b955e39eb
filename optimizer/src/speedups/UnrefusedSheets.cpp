/*
 * Keeps one list of sheet numbers per key, below a mark past which every number counts as listed.
 * StandOn and Clear drop all lists, Reopen puts a sheet back, and ListOf bounds how many line
 * lists live.
 */
#include "speedups/UnrefusedSheets.h"

namespace optimization {

void UnrefusedSheets::StandOn(std::int32_t kind, std::uint64_t forgettings)
{
    // With the same kind and forgettings the refusals still hold, so the lists stay.
    if (kind == m_kind && forgettings == m_forgettings)
        return;
    Clear();
    m_kind = kind;
    m_forgettings = forgettings;
}

void UnrefusedSheets::Reopen(std::uint32_t number)
{
    // Only a list whose mark has passed the number can have lost it; above the mark it counts as
    // listed anyway.
    for (auto& [key, list] : m_lists)
        if (number < list.upTo
            && std::find(list.numbers.begin(), list.numbers.end(), number) == list.numbers.end())
            list.numbers.push_back(number);
}

void UnrefusedSheets::Clear()
{
    m_lists.clear();
    m_lines = 0;
}

bool UnrefusedSheets::Lists(Key key, std::uint32_t number) const
{
    const auto found = m_lists.find(key);
    // With no list yet, or a number not yet visited, the sheet is still a candidate.
    if (found == m_lists.end() || number >= found->second.upTo)
        return true;
    const std::vector<std::uint32_t>& numbers = found->second.numbers;
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

UnrefusedSheets::List& UnrefusedSheets::ListOf(Key key)
{
    const bool line = key.ofLine;
    auto [at, made] = m_lists.try_emplace(key);
    // Each read of a line takes a new, higher stamp, so no two stamps tie.
    if (line)
        at->second.read = ++m_reads;
    if (!made || !line)
        return at->second;
    if (++m_lines > kLineLists) {
        // No two lines were read at once: the one read longest ago is
        // the only one with the least.
        auto oldest = m_lists.end();
        for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
            if (it->first.ofLine
                && (oldest == m_lists.end() || it->second.read < oldest->second.read))
                oldest = it;
        // The new list holds the highest stamp and is never the one erased, and erasing another
        // element of the map leaves `at` valid. A ninth line list brings the count to 9 and back
        // to 8.
        m_lists.erase(oldest);
        --m_lines;
    }
    return at->second;
}

} // namespace optimization
