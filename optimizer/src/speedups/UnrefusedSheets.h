#pragma once
// For each likeness of part offered, the sheets (by their numbers among the
// sheets whose reads a pass keeps) that may still take a part of it. CLEANUP
// offers the copies of one sheet after another to every following sheet, and
// in a large set nearly all of those turn the part away one by one: they
// leave it no room by area, or the memory turned a part alike away from
// every variant of theirs (a refusal kept with the sheet's reads). Parts
// alike have the same area and the same refusals, so a sheet found to turn
// one away turns every later one away too, as long as what the refusal
// stands on stands: the part order kind, the memory's forgettings and the
// sheet's reads. Such a sheet leaves the likeness's list, and an offer reads
// only the sheets left instead of every following sheet.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace optimization {

class UnrefusedSheets
{
public:
    // What the refusals stand on now; a change empties every list (each
    // starts anew from every sheet).
    void StandOn(std::int32_t kind, std::uint64_t forgettings);
    // The sheet's reads were made anew: it may take a part of any likeness
    // again.
    void Reopen(std::uint32_t number);
    // The sheets' reads went (their numbers start over).
    void Clear();

    // Calls `visit(number)` for every number below `kept` that may still take
    // a part of `likeness` (in no fixed order); a sheet for which `visit`
    // returns false turns every part of it away from now on and leaves its
    // list. The numbers of sheets first kept since the last call come in.
    template <typename Visit> void ForEach(std::uint32_t likeness, std::uint32_t kept, Visit&& visit)
    {
        List& list = m_lists[likeness];
        std::size_t left = 0;
        for (std::size_t k = 0; k < list.numbers.size(); ++k) {
            const std::uint32_t number = list.numbers[k];
            if (visit(number))
                list.numbers[left++] = number;
        }
        list.numbers.resize(left);
        for (std::uint32_t number = list.upTo; number < kept; ++number)
            if (visit(number))
                list.numbers.push_back(number);
        list.upTo = std::max(list.upTo, kept);
        // A list holds the few sheets left, not room for every sheet.
        if (list.numbers.capacity() > 2 * list.numbers.size() + 64)
            list.numbers.shrink_to_fit();
    }
    // Whether the sheet is still listed for the likeness (a sheet first kept
    // since the last ForEach of it is).
    bool Lists(std::uint32_t likeness, std::uint32_t number) const;

private:
    struct List
    {
        std::vector<std::uint32_t> numbers; // of those below `upTo`, the ones left
        std::uint32_t upTo = 0; // the numbers below this were listed
    };

    std::unordered_map<std::uint32_t, List> m_lists;
    std::int32_t m_kind = 0;
    std::uint64_t m_forgettings = 0;
};

} // namespace optimization
