#pragma once
// The tried marks of the sheets an improvement pass offers one sheet's
// copies to. An offer that moves no copy marks every listed sheet with the
// part offered, save those it handed to the placement (which mark them
// themselves), and the next offer marks them all again: written sheet by
// sheet, the marks cost a write into every listed sheet for every copy
// offered. Here the part is held for all the listed sheets but the ones
// handed on, each of which holds its own mark, and written to the sheets
// once, when the listing ends. What the offers read of a mark is what the
// sheet would hold.

#include <cstdint>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

class ListedMarks
{
public:
    ListedMarks() = default;
    ListedMarks(const ListedMarks&) = delete;
    ListedMarks& operator=(const ListedMarks&) = delete;
    ~ListedMarks() { Write(); }

    // A new listing (what was held for the last one written before its
    // sheets changed); the listed sheets (kept by the caller while listed)
    // hold their own marks.
    void Start(const std::vector<OptTopLevelLayout*>& sheets);
    // The mark of the listed sheet at `place`.
    const PartProxy* Of(std::size_t place) const { return Own(place) ? SheetMark(place) : m_part; }
    // The sheet at `place` is handed to a placement, which reads and writes
    // its mark: it holds its own from now on.
    void Hand(std::size_t place);
    // An offer of `part` moved nothing: every listed sheet but those at
    // `handed` (each handed on before) is marked with it.
    void MarkAllBut(const PartProxy* part, const std::vector<std::size_t>& handed);
    // Writes the part held into every sheet that does not hold its own.
    void Write();
    // Whether every listed sheet but those that hold their own mark is
    // marked with `part`; and the places of those, in order.
    bool Holds(const PartProxy* part) const { return m_holding && m_part == part; }
    const std::vector<std::size_t>& OwnPlaces();

private:
    bool Own(std::size_t place) const { return !m_holding || m_own[place] == m_round; }
    const PartProxy* SheetMark(std::size_t place) const;

    const std::vector<OptTopLevelLayout*>* m_sheets = nullptr;
    const PartProxy* m_part = nullptr;
    bool m_holding = false;
    // By place: the round of MarkAllBut in which the sheet holds its own
    // mark; only the current round's count.
    std::vector<std::uint32_t> m_own;
    std::uint32_t m_round = 0;
    // The places of this round's sheets that hold their own mark.
    std::vector<std::size_t> m_ownPlaces;
    bool m_ownSorted = true;
};

} // namespace optimization
