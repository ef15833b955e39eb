/*
 * Numbers each sheet in the order it is first kept, and finds it again by its address through the
 * index; Forget sets a flag that makes the sheet's next keep report it fresh.
 */
#include "speedups/KeptSheetNumbers.h"

#include <algorithm>

namespace optimization {

KeptSheetNumbers::Kept KeptSheetNumbers::Keep(const OptTopLevelLayout& sheet)
{
    const std::int64_t known = m_index.Of(&sheet);
    if (known >= 0)
        return Found(std::uint32_t(known));
    // When full, the capacity goes from 0 to 64 and then doubles (64 to 128), and every kept sheet
    // is noted again at its number after the reset.
    if (m_sheets.size() == m_capacity) {
        m_capacity = std::max<std::size_t>(64, 2 * m_capacity);
        m_index.Reset(m_capacity);
        for (std::size_t k = 0; k < m_sheets.size(); ++k)
            m_index.Note(m_sheets[k], std::uint32_t(k));
    }
    const std::uint32_t number = std::uint32_t(m_sheets.size());
    m_index.Note(&sheet, number);
    m_sheets.push_back(&sheet);
    m_forgotten.push_back(0);
    return Kept { number, true };
}

void KeptSheetNumbers::Forget(const OptTopLevelLayout& sheet)
{
    const std::int64_t known = m_index.Of(&sheet);
    if (known >= 0)
        m_forgotten[std::size_t(known)] = 1;
}

void KeptSheetNumbers::Clear()
{
    m_sheets.clear();
    m_forgotten.clear();
    m_index.Reset(m_capacity);
}

} // namespace optimization
