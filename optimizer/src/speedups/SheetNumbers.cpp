/*
 * Open addressing keyed by sheet address: a multiplicative hash picks a home slot and linear
 * probing walks on from it. No slot is ever cleared, so an empty slot ends every search.
 */
#include "speedups/SheetNumbers.h"

namespace optimization {

void SheetNumbers::Reset(std::size_t sheets)
{
    // The table is a power of two at least twice the sheets, and the shift keeps as many top hash
    // bits as it has index bits: e.g. 20 sheets give 64 slots and a shift of 58.
    std::size_t slots = 16;
    m_shift = 60;
    while (slots < 2 * sheets) {
        slots *= 2;
        --m_shift;
    }
    m_slots.assign(slots, Slot {});
    m_noted = 0;
}

std::size_t SheetNumbers::Home(const OptTopLevelLayout* sheet) const
{
    // Only the product's top bits are kept, so the home always falls within the table.
    return std::size_t((reinterpret_cast<std::uintptr_t>(sheet) * 0x9e3779b97f4a7c15ULL) >> m_shift);
}

void SheetNumbers::Note(const OptTopLevelLayout* sheet, std::uint32_t number)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Home(sheet);
    // Probes to the next empty slot, wrapping at the end by the mask.
    while (m_slots[i].sheet != nullptr)
        i = (i + 1) & mask;
    m_slots[i] = Slot { sheet, number };
    ++m_noted;
}

bool SheetNumbers::Renumber(const OptTopLevelLayout* sheet, std::uint32_t number)
{
    if (m_slots.empty())
        return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(sheet);; i = (i + 1) & mask) {
        if (m_slots[i].sheet == sheet) {
            m_slots[i].number = number;
            return true;
        }
        if (m_slots[i].sheet == nullptr)
            return false;
    }
}

std::int64_t SheetNumbers::Of(const OptTopLevelLayout* sheet) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(sheet);; i = (i + 1) & mask) {
        if (m_slots[i].sheet == sheet)
            return m_slots[i].number;
        if (m_slots[i].sheet == nullptr)
            return -1;
    }
}

} // namespace optimization
