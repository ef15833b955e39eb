#pragma once
// A number for each sheet of a set, found again by the sheet: a flat table
// of open addressing, read for every sheet of the set after each sheet a
// pass works on, so kept in one piece. The sheet's address only finds it
// again; nothing is ordered by it.

#include <cstdint>
#include <vector>

namespace optimization {

class OptTopLevelLayout;

class SheetNumbers
{
public:
    // Empty, with room for this many sheets.
    void Reset(std::size_t sheets);
    void Note(const OptTopLevelLayout* sheet, std::uint32_t number);
    // Gives a sheet noted before another number; false when it was not
    // noted.
    bool Renumber(const OptTopLevelLayout* sheet, std::uint32_t number);
    // The sheet's number, or -1 when it was not noted.
    std::int64_t Of(const OptTopLevelLayout* sheet) const;
    std::size_t Noted() const { return m_noted; }
    // Asks for the sheet's slot to be brought near ahead of Of: a listing
    // looks up thousands of sheets in turn, each slot far from the last.
    void Prefetch(const OptTopLevelLayout* sheet) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(sheet)]);
    }

private:
    struct Slot
    {
        const OptTopLevelLayout* sheet = nullptr;
        std::uint32_t number = 0;
    };
    std::size_t Home(const OptTopLevelLayout* sheet) const;

    std::vector<Slot> m_slots;
    std::size_t m_noted = 0;
    int m_shift = 60;
};

} // namespace optimization
