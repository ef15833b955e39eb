#pragma once
// A sheet's parts by number, for counting the unalike ties before many
// parts in turn (UnalikeTiesBefore, TryOCDMemo.h): only parts numbered no
// higher can be such ties, and they are looked at alone. Where every part
// is of the run, each one's key in the part order and its likeness class
// are kept beside its number, so that the count reads no part: a part ties
// unalike with another exactly when their keys are equal and their classes
// differ.

#include <cstdint>
#include <vector>

namespace optimization {

class OptRunState;
class PartProxy;

class PartsByNumber
{
public:
    // The part asked about, read once for many sheets.
    struct Asked
    {
        Asked(const PartProxy& part, std::int32_t kind, const OptRunState& state);
        const PartProxy& part;
        std::int32_t kind;
        std::int32_t number;
        std::int64_t likeness;
        std::uint64_t key;
        // Every tie of the part in the run is alike it: no sheet holds an
        // unalike tie of it (OptRunState::HasOnlyAlikeTies).
        bool onlyAlikeTies;
    };

    void Read(const std::vector<const PartProxy*>& parts, std::int32_t kind, const OptRunState& state);
    // UnalikeTiesBefore(parts, asked.part, asked.kind) for the parts read;
    // 0 without a look where the part has only ties alike it.
    std::uint32_t UnalikeTiesBefore(const Asked& asked) const;

private:
    struct Entry
    {
        std::int32_t number;
        std::int64_t likeness;
        std::uint64_t key;
        const PartProxy* part;
    };
    std::vector<Entry> m_parts;
    std::int32_t m_kind = 0;
    bool m_byClass = false; // every part read has a likeness class
};

} // namespace optimization
