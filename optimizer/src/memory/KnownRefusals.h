#pragma once
// The parts, by likeness and count of unalike ties before them, that the
// memory was found to turn away from one sheet as it stands. An improvement
// pass offers parts alike to the same sheets again and again; for the
// repeats no key is hashed and no table of the memory is read. A refusal
// stays known while the memory forgets nothing, as the memory's answer
// does; the caller drops the table when the sheet changes.

#include <array>
#include <cstdint>
#include <vector>

namespace optimization {

class KnownRefusals
{
public:
    // `forgettings`: the memory's count of forgettings now (Has), or when
    // the refusal was found, read before the memory was asked (Add).
    bool Has(std::uint32_t likeness, std::uint32_t ties, std::uint64_t forgettings);
    void Add(std::uint32_t likeness, std::uint32_t ties, std::uint64_t forgettings);
    void Clear();

private:
    static std::uint64_t Word(std::uint32_t likeness, std::uint32_t ties)
    {
        return (std::uint64_t(likeness) << 32) | ties;
    }
    void Insert(std::uint64_t word);

    std::uint64_t m_forgettings = 0;
    // Each refusal as its word plus one: the first few side by side, looked
    // through one by one (a sheet mostly refuses few likenesses); past them
    // a table of open addressing (zero marks a free slot).
    std::array<std::uint64_t, 6> m_few {};
    std::vector<std::uint64_t> m_slots;
    std::size_t m_used = 0;
};

} // namespace optimization
