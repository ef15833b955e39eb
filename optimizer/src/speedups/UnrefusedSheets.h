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
//
// A part that ties in the part order with parts unalike it is refused by
// its likeness and the count of those ties before it on the sheet, which
// its number decides: its list is that of its line (its likeness and its
// number), which its later copies read. A pass offers the lines one after
// another, so only the few lines offered last keep their lists: a sheet
// read anew goes back into every list.

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace optimization {

class UnrefusedSheets
{
public:
    // Whose list: a likeness, or one line of it (a part number).
    struct Key
    {
        std::uint32_t likeness;
        bool ofLine = false;
        std::int32_t number = 0; // of the line
        bool operator<(const Key& other) const
        {
            return std::tuple(likeness, ofLine, number) < std::tuple(other.likeness, other.ofLine, other.number);
        }
    };
    // How many lines keep their lists at most; the one read longest ago
    // goes first.
    static constexpr std::size_t kLineLists = 8;

    // What the refusals stand on now; a change empties every list (each
    // starts anew from every sheet).
    void StandOn(std::int32_t kind, std::uint64_t forgettings);
    // The sheet's reads were made anew: it may take a part of any likeness
    // again.
    void Reopen(std::uint32_t number);
    // The sheets' reads went (their numbers start over).
    void Clear();

    // Calls `visit(number)` for every number below `kept` that may still take
    // a part of `key` (in no fixed order); a sheet for which `visit`
    // returns false turns every part of it away from now on and leaves its
    // list. The numbers of sheets first kept since the last call come in.
    template <typename Visit> void ForEach(Key key, std::uint32_t kept, Visit&& visit)
    {
        List& list = ListOf(key);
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
    // Whether the sheet is still listed for the key (a sheet first kept
    // since the last ForEach of it is).
    bool Lists(Key key, std::uint32_t number) const;

private:
    struct List
    {
        std::vector<std::uint32_t> numbers; // of those below `upTo`, the ones left
        std::uint32_t upTo = 0; // the numbers below this were listed
        std::uint64_t read = 0; // when a line's list was last read
    };
    // The key's list, made where there is none (a line's then takes the
    // place of the line read longest ago, where too many are kept).
    List& ListOf(Key key);

    std::map<Key, List> m_lists;
    std::size_t m_lines = 0; // of the lists, those of lines
    std::uint64_t m_reads = 0;
    std::int32_t m_kind = 0;
    std::uint64_t m_forgettings = 0;
};

} // namespace optimization
