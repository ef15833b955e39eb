#include "memory/SheetRefusals.h"

namespace optimization {

void SheetRefusals::Remember(const MemoKey& offer)
{
    if (m_refused.size() >= kBound)
        m_refused.clear();
    m_refused.insert(offer);
}

} // namespace optimization
