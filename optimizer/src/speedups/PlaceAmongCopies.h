#pragma once
// Where a part comes among the copies of one layout, as the failure memory's
// keys of the retries read it (WithPartInEveryOrder, TryOCDMemo.h): per part
// order, its count of unalike ties before it; and, where the layout may be
// laid anew with it, its place in the strips (the unalike copies before it
// that may share a strip group with it, the copies alike before it and not
// above it in number, and its own copies).
//
// All of it but the part's number, its rank and its identity reads only the
// part's likeness, so it is worked out once for the copies and a likeness,
// and each part alike then costs a few searches in sorted lists: the retries
// offer one changed sheet to many parts alike.

#include "memory/TryOCDMemo.h"

#include <cstdint>
#include <vector>

namespace optimization {

class OptRunState;
class PartProxy;

class PlaceAmongCopies
{
public:
    // For `copies` and the parts alike `part`; `laidAnew` adds the place in
    // the strips.
    PlaceAmongCopies(const std::vector<const PartProxy*>& copies, const PartProxy& part, bool laidAnew);

    // Where `part`, alike the part given above, comes among the copies.
    struct Place
    {
        std::uint32_t ties[4] {};
        StripPlace strips;
        bool operator==(const Place& other) const;
    };
    Place Of(const PartProxy& part, const OptRunState& state) const;
    // Whether `part`, alike the part given above, comes after every copy in
    // number and in rank, and no unalike copy ties with it: then its place
    // is that of every other part alike that does (the retries' lines still
    // pending mostly come after a sheet's copies).
    bool AfterEveryCopy(const PartProxy& part) const;
    // The key extended by that place.
    MemoKey Key(MemoKey key, const PartProxy& part, const Place& place) const;
    MemoKey Key(MemoKey key, const PartProxy& part, const OptRunState& state) const
    {
        return Key(key, part, Of(part, state));
    }

private:
    static constexpr std::size_t kKinds = 4;
    // Per part order, the numbers of the copies unalike the part that tie
    // with it, sorted.
    std::vector<std::int32_t> m_tieNumbers[kKinds];
    bool m_laidAnew = false;
    // The unalike copies that may share a strip group with the part, and the
    // copies alike it, each sorted by rank; the numbers of the latter sorted.
    std::vector<const PartProxy*> m_linked;
    std::vector<const PartProxy*> m_alike;
    std::vector<std::int32_t> m_alikeNumbers;
    // For AfterEveryCopy: whether some unalike copy ties with the part, the
    // highest number of the copies alike, and the copy that ranks last among
    // those that the place reads by rank.
    bool m_anyTie = false;
    std::int32_t m_lastNumber = 0;
    const PartProxy* m_lastRanked = nullptr;
};

} // namespace optimization
