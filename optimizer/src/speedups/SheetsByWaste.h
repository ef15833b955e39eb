#pragma once

#include <cstddef>
#include <vector>

namespace optimization {

class OptTopLevelLayout;

// The sheets of a set in the order a placement tries them (by waste, ties
// in the order of the set), kept in step while copies are placed one at a
// time: only the sheet that took a copy changes its waste, so a refill of
// many sheets does not sort them all again for every copy.
class SheetsByWaste
{
public:
    explicit SheetsByWaste(const std::vector<OptTopLevelLayout*>& sheets);
    const std::vector<OptTopLevelLayout*>& Sheets() const { return m_sheets; }
    // The sheet's copies changed: it moves to its place in the order.
    void Changed(OptTopLevelLayout* sheet);

private:
    struct Entry
    {
        double waste;
        std::size_t place; // in the set
    };
    static bool Before(const Entry& a, const Entry& b)
    {
        return a.waste < b.waste || (!(b.waste < a.waste) && a.place < b.place);
    }
    std::vector<Entry> m_entries;
    std::vector<OptTopLevelLayout*> m_sheets;
};

} // namespace optimization
