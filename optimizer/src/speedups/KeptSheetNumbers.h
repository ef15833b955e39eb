#pragma once
// The numbers an improvement pass gives the sheets whose reads it keeps from
// one sheet worked on to the next: each sheet keeps the number it took when
// first kept, found again by the sheet. A copy that moves changes the sheet
// it left and the sheet that took it, and no other: those two are forgotten,
// and their reads are made anew when they are next kept, while every other
// sheet's reads stay.

#include "speedups/SheetNumbers.h"

#include <cstdint>
#include <vector>

namespace optimization {

class OptTopLevelLayout;

class KeptSheetNumbers
{
public:
    struct Kept
    {
        std::uint32_t number;
        // Whether the sheet's reads are to be made: it was first kept just
        // now, or forgotten since it was last kept.
        bool fresh;
    };
    Kept Keep(const OptTopLevelLayout& sheet);
    // The same, where `guess` may be the sheet's number (any number, or
    // kNoGuess): a right guess spares looking the sheet up.
    static constexpr std::uint32_t kNoGuess = ~std::uint32_t(0);
    Kept Keep(const OptTopLevelLayout& sheet, std::uint32_t guess)
    {
        if (Numbers(sheet, guess))
            return Found(guess);
        return Keep(sheet);
    }
    // Whether `guess` is the sheet's number.
    bool Numbers(const OptTopLevelLayout& sheet, std::uint32_t guess) const { return Looked().Numbers(sheet, guess); }
    // Whether `guess` is the sheet's number and the sheet was not forgotten
    // since it was last kept: keeping it again would change nothing.
    bool KeptAs(const OptTopLevelLayout& sheet, std::uint32_t guess) const { return Looked().KeptAs(sheet, guess); }
    // What KeptAs reads, for a walk that asks it of many sheets: it follows
    // Forget and the keeps of sheets kept before, and is valid until a new
    // sheet is kept or the numbers start over.
    struct Look
    {
        const OptTopLevelLayout* const* sheets;
        const char* forgotten;
        std::size_t count;
        bool Numbers(const OptTopLevelLayout& sheet, std::uint32_t guess) const
        {
            return guess < count && sheets[guess] == &sheet;
        }
        bool KeptAs(const OptTopLevelLayout& sheet, std::uint32_t guess) const
        {
            return Numbers(sheet, guess) && forgotten[guess] == 0;
        }
    };
    Look Looked() const { return Look { m_sheets.data(), m_forgotten.data(), m_sheets.size() }; }
    // Keep(sheet) follows soon.
    void Prefetch(const OptTopLevelLayout& sheet) const { m_index.Prefetch(&sheet); }
    // The sheet changed: its reads go at its next keep. A sheet not kept
    // has none.
    void Forget(const OptTopLevelLayout& sheet);
    // Every sheet's reads went: the numbers start over.
    void Clear();
    // How many sheets are kept: their numbers lie below.
    std::uint32_t Count() const { return std::uint32_t(m_sheets.size()); }
    const OptTopLevelLayout& Sheet(std::uint32_t number) const { return *m_sheets[number]; }

private:
    // A sheet kept before, by its number: kept again.
    Kept Found(std::uint32_t number)
    {
        char& forgotten = m_forgotten[number];
        const bool fresh = forgotten != 0;
        forgotten = 0;
        return Kept { number, fresh };
    }

    std::vector<const OptTopLevelLayout*> m_sheets; // by number
    std::vector<char> m_forgotten; // by number
    SheetNumbers m_index; // each sheet's number
    std::size_t m_capacity = 0;
};

} // namespace optimization
