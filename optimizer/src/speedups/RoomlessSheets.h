#pragma once
// The sheets of one offer of the last retry that have no room for the part
// whatever the layout: their copies leave too little area beside them
// however the areas are summed (SheetRoom::RefusedInAnyOrder), or their wide
// copies leave it no room in their file (WideCopiesLeaveNoRoom). No style of
// theirs takes the part, no free region of theirs holds it and no variant of
// theirs laid anew does, so they are neither asked of the memory nor handed
// to the search: a line of a size of its own meets every sheet of a large
// set, most of them full.
//
// The search would have marked each of them as having refused the part as
// it reached it: every one when no style took the copy, else those before
// the sheet that took it in its order (by waste before the search, ties in
// the order offered), as with the memory off. Mark leaves the same marks.

#include <cstddef>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

class RoomlessSheets
{
public:
    // Where a sheet stands in the search's order: its waste before the
    // search and its place in the offer.
    struct Rank
    {
        double waste = 0.0;
        std::size_t place = 0;
    };

    void Clear() { m_sheets.clear(); }
    void Add(OptTopLevelLayout* sheet, const Rank& rank) { m_sheets.push_back(Entry { sheet, rank }); }
    bool Empty() const { return m_sheets.empty(); }

    // The marks the search leaves them: `taker` is the rank of the sheet
    // that took the copy in some style, null when none did.
    void Mark(const PartProxy* part, const Rank* taker) const;

    // Whether the search reaches `a` before `b`.
    static bool Before(const Rank& a, const Rank& b)
    {
        return a.waste < b.waste || (!(b.waste < a.waste) && a.place < b.place);
    }

private:
    struct Entry
    {
        OptTopLevelLayout* sheet;
        Rank rank;
    };
    std::vector<Entry> m_sheets;
};

} // namespace optimization
