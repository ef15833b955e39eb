#pragma once

#include "geometry/CLayoutSet.h"
#include "placement/RetryPruning.h"

namespace optimization {

// Marks every sheet of the set as tried with a part, as a walk over them all
// that placed nothing leaves them. Of many parts in a row refused so without
// a walk only the last one's marks stay, so the marks are written once
// something reads the sheets again (or the pass ends), not for each part.
class MarksOfTheLast
{
public:
    explicit MarksOfTheLast(CLayoutSet& set)
        : m_set(set)
    { }
    ~MarksOfTheLast() { Write(); }
    MarksOfTheLast(const MarksOfTheLast&) = delete;
    MarksOfTheLast& operator=(const MarksOfTheLast&) = delete;

    void MarkAll(const PartProxy* part) { m_part = part; }
    void Write()
    {
        if (m_part)
            MarkTriedWith(m_part, m_set.Layouts());
        m_part = nullptr;
    }

private:
    CLayoutSet& m_set;
    const PartProxy* m_part = nullptr;
};

} // namespace optimization
