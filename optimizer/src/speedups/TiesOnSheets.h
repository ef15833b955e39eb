#pragma once
// Where the copies that tie with a likeness in a part order, being unalike
// it, lie among the sheets of a set. A part's count of such ties before it
// among a sheet's copies (those whose number is not above its own) is what
// the failure memory's keys read of its place there (TryOCDMemo.h); two
// parts alike have the same count on every sheet but those holding such a
// copy numbered between theirs. The first retry reads the refusal of one
// part alike as every other's on all the other sheets.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

class TiesOnSheets
{
public:
    // Reads the copies of `sheets` for the parts alike `part` in the part
    // order `kind`.
    TiesOnSheets(const std::vector<OptTopLevelLayout*>& sheets, const PartProxy& part, std::int32_t kind);

    // The places in the set of the sheets on which parts alike numbered `a`
    // and `b` count different unalike ties before them: those holding an
    // unalike tie numbered above the lower number and not above the higher.
    // In the set's order, each once.
    std::vector<std::size_t> Between(std::int32_t a, std::int32_t b) const;

private:
    // The number of each unalike tie and the place of its sheet, sorted.
    std::vector<std::pair<std::int32_t, std::size_t>> m_ties;
};

} // namespace optimization
