#pragma once
// What sheets refused while sheets are filled one after another. Whether a
// sheet takes a copy of a part, by a region or by a rebuild of one of its
// branches, follows from the sheet's content and the part's likeness, with
// the count of unalike ties before it among the sheet's parts (TryOCDMemo.h
// tells why); the key of an offer holds all three. A creator offers every
// left-over part to every sheet it fills, and the left-over lines of a
// large job are mostly alike: a sheet then searches once for each likeness
// it is offered, and a sheet that comes to hold what an earlier one held
// searches not at all for what that one refused. The answers stay those a
// search gives.

#include "memory/TryOCDMemo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace optimization {

class SheetRefusals
{
public:
    // The memory starts afresh when it holds this many refusals: a creator
    // meets again mostly what it met last.
    static constexpr std::size_t kBound = std::size_t(1) << 18;

    bool Refused(const MemoKey& offer) const;
    void Remember(const MemoKey& offer);

private:
    // A table of open addressing, its slots a power of two in number, grown
    // by doubling while at most half full. Starting afresh only marks every
    // slot empty: the offers are not freed one by one, which at the bound
    // took a creator tens of milliseconds between two cancel questions.
    // The slot of the offer, or the empty slot where it would go.
    std::size_t Find(const MemoKey& offer) const;
    void Grow();

    std::vector<MemoKey> m_keys;
    std::vector<std::uint8_t> m_used;
    std::size_t m_count = 0;
};

} // namespace optimization
