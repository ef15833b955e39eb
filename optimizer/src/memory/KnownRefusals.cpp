/*
 * Keeps a set of refused likeness and tie-count pairs, each packed into one 64-bit word, valid
 * only for one forgettings count of the memory: Has drops the set when the count differs, Add when
 * it is higher. Up to six words sit in a flat array searched one by one; the seventh distinct word
 * moves them into a table of sixteen slots with linear probing, which doubles to stay at most half
 * full.
 */
#include "memory/KnownRefusals.h"

#include <algorithm>

namespace optimization {

namespace {

// Multiplies to mix the word's bits, keeps the bits from 32 up and masks them to the table size
// less one, which keeps the home inside a power-of-two table.
std::size_t Home(std::uint64_t word, std::size_t mask)
{
    return std::size_t((word * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
}

} // namespace

bool KnownRefusals::Has(std::uint32_t likeness, std::uint32_t ties, std::uint64_t forgettings)
{
    if (forgettings != m_forgettings) {
        Clear();
        m_forgettings = forgettings;
    }
    if (m_used == 0)
        return false;
    const std::uint64_t word = Word(likeness, ties) + 1;
    if (m_slots.empty())
        return std::find(m_few.begin(), m_few.begin() + m_used, word) != m_few.begin() + m_used;
    const std::size_t mask = m_slots.size() - 1;
    // The loop always ends, on the key or on an empty slot, because Insert never lets the table
    // pass half full.
    for (std::size_t i = Home(word, mask);; i = (i + 1) & mask) {
        if (m_slots[i] == 0)
            return false;
        if (m_slots[i] == word)
            return true;
    }
}

void KnownRefusals::Add(std::uint32_t likeness, std::uint32_t ties, std::uint64_t forgettings)
{
    // Found before a forgetting that came since: the memory may no longer
    // know it. (The count only grows.)
    if (forgettings < m_forgettings)
        return;
    if (forgettings > m_forgettings) {
        Clear();
        m_forgettings = forgettings;
    }
    const std::uint64_t word = Word(likeness, ties) + 1;
    if (m_slots.empty()) {
        if (std::find(m_few.begin(), m_few.begin() + m_used, word) != m_few.begin() + m_used)
            return;
        if (m_used < m_few.size()) {
            m_few[m_used++] = word;
            return;
        }
        // Too many to look through: a table from here on.
        m_used = 0;
        m_slots.assign(16, 0);
        for (std::uint64_t kept : m_few)
            Insert(kept);
    }
    Insert(word);
}

void KnownRefusals::Insert(std::uint64_t word)
{
    // Example: with 16 slots and 8 used, 2 * 9 > 16, so the ninth word first doubles the table to
    // 32 and re-inserts the eight.
    if (2 * (m_used + 1) > m_slots.size()) {
        std::vector<std::uint64_t> old(2 * m_slots.size(), 0);
        old.swap(m_slots);
        m_used = 0;
        for (std::uint64_t kept : old)
            if (kept != 0)
                Insert(kept);
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Home(word, mask);
    while (m_slots[i] != 0 && m_slots[i] != word)
        i = (i + 1) & mask;
    if (m_slots[i] == 0) {
        m_slots[i] = word;
        ++m_used;
    }
}

void KnownRefusals::Clear()
{
    m_slots.clear();
    m_used = 0;
}

} // namespace optimization
