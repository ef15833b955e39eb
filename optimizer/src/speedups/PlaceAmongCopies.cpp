#include "speedups/PlaceAmongCopies.h"

#include "geometry/IsoDimGroup.h"
#include "geometry/OptPartLayout.h"
#include "policy/LayoutOrders.h"
#include "state/OptRunState.h"

#include <nestcore/PartProxy.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace optimization {

namespace {

constexpr std::int32_t kKindsInOrder[] { OrderLargestFirst, OrderWidestFirst, OrderLongestFirst,
    OrderIterative };

// The dimensions, across the strip, with which a part enters the groups of
// each map: its placed widths (map 0) and lengths (map 1) in the ways it may
// lie.
struct Across
{
    std::int32_t dimensions[2][2];
    std::uint8_t count[2] = { 0, 0 };
};

Across AcrossOf(const PartProxy& part)
{
    Across across;
    for (std::int32_t turned : { 0, 1 }) {
        if (!LiesInGroups(part, turned))
            continue;
        across.dimensions[0][across.count[0]++] = OptPartLayout::PlacedWidth(part, turned).ToEncodedInt();
        across.dimensions[1][across.count[1]++] = OptPartLayout::PlacedLength(part, turned).ToEncodedInt();
    }
    return across;
}

// The chain through one of the part's dimensions in one map, as the span
// of dimensions it reaches: a chain runs through the sorted dimensions of
// the copies and of the part, each within the merging distance of the next,
// and breaks at any wider gap; so a dimension lies in the chain exactly
// when it lies within the span.
struct Span
{
    std::int64_t low;
    std::int64_t high;
    bool Holds(std::int64_t dimension) const { return low <= dimension && dimension <= high; }
};

// Widens the span by every dimension within the merging distance of it
// until none is: the chain, found without sorting the dimensions.
void Reach(Span& span, const std::vector<Across>& dimensions, std::size_t map)
{
    for (bool grew = true; grew;) {
        grew = false;
        for (const Across& across : dimensions)
            for (std::uint8_t i = 0; i < across.count[map]; ++i) {
                const std::int64_t dimension = across.dimensions[map][i];
                if (dimension < span.low && span.low - dimension <= OptDim::INTERNAL_EPSILON) {
                    span.low = dimension;
                    grew = true;
                } else if (dimension > span.high && dimension - span.high <= OptDim::INTERNAL_EPSILON) {
                    span.high = dimension;
                    grew = true;
                }
            }
    }
}

bool ByRank(const PartProxy* a, const PartProxy* b)
{
    return a->RanksBefore(*b);
}

std::uint32_t NotAbove(const std::vector<std::int32_t>& sorted, std::int32_t number)
{
    return static_cast<std::uint32_t>(
        std::upper_bound(sorted.begin(), sorted.end(), number) - sorted.begin());
}

} // namespace

PlaceAmongCopies::PlaceAmongCopies(
    const std::vector<const PartProxy*>& copies, const PartProxy& part, bool laidAnew)
    : m_laidAnew(laidAnew)
{
    for (const PartProxy* copy : copies) {
        if (SameLikeness(*copy, part)) {
            m_alike.push_back(copy);
            m_alikeNumbers.push_back(copy->GetDescriptor().partNumber);
            continue;
        }
        for (std::size_t k = 0; k < kKinds; ++k)
            if (!PartByKind(*copy, part, kKindsInOrder[k]) && !PartByKind(part, *copy, kKindsInOrder[k]))
                m_tieNumbers[k].push_back(copy->GetDescriptor().partNumber);
    }
    for (std::vector<std::int32_t>& numbers : m_tieNumbers)
        std::sort(numbers.begin(), numbers.end());
    std::sort(m_alike.begin(), m_alike.end(), ByRank);
    std::sort(m_alikeNumbers.begin(), m_alikeNumbers.end());
    for (const std::vector<std::int32_t>& numbers : m_tieNumbers)
        m_anyTie = m_anyTie || !numbers.empty();
    m_lastNumber = m_alikeNumbers.empty() ? std::numeric_limits<std::int32_t>::min() : m_alikeNumbers.back();
    if (!m_alike.empty())
        m_lastRanked = m_alike.back();
    if (!laidAnew)
        return;
    // Only an unalike copy that may share a strip group with the part, or
    // found the key of one, changes where the part comes in a strip: one
    // with a dimension in a chain of the part's own (or linked to one by a
    // chain of the copies' dimensions). The copies' dimensions are read
    // once into storage the thread keeps.
    thread_local std::vector<Across> dimensions;
    dimensions.clear();
    const Across own = AcrossOf(part);
    dimensions.push_back(own);
    for (const PartProxy* copy : copies)
        dimensions.push_back(AcrossOf(*copy));
    Span spans[2][2];
    for (std::size_t map = 0; map < 2; ++map)
        for (std::uint8_t i = 0; i < own.count[map]; ++i) {
            spans[map][i] = Span { own.dimensions[map][i], own.dimensions[map][i] };
            Reach(spans[map][i], dimensions, map);
        }
    for (std::size_t c = 0; c < copies.size(); ++c) {
        const Across& across = dimensions[c + 1];
        bool linked = false;
        for (std::size_t map = 0; map < 2 && !linked; ++map)
            for (std::uint8_t i = 0; i < across.count[map] && !linked; ++i)
                for (std::uint8_t k = 0; k < own.count[map] && !linked; ++k)
                    linked = spans[map][k].Holds(across.dimensions[map][i]);
        if (linked && !SameLikeness(*copies[c], part))
            m_linked.push_back(copies[c]);
    }
    std::sort(m_linked.begin(), m_linked.end(), ByRank);
    if (!m_linked.empty() && (!m_lastRanked || ByRank(m_lastRanked, m_linked.back())))
        m_lastRanked = m_linked.back();
}

bool PlaceAmongCopies::AfterEveryCopy(const PartProxy& part) const
{
    // Every count of the place is then the whole of its list, and its own
    // copies none.
    return !m_anyTie && part.GetDescriptor().partNumber > m_lastNumber
        && (!m_lastRanked || m_lastRanked->RanksBefore(part));
}

bool PlaceAmongCopies::Place::operator==(const Place& other) const
{
    return std::equal(std::begin(ties), std::end(ties), std::begin(other.ties))
        && strips.unalikeBefore == other.strips.unalikeBefore
        && strips.alikeBefore == other.strips.alikeBefore
        && strips.alikeNotAbove == other.strips.alikeNotAbove && strips.own == other.strips.own;
}

PlaceAmongCopies::Place PlaceAmongCopies::Of(const PartProxy& part, const OptRunState& state) const
{
    Place place;
    // An unalike tie comes before the part when its number is not above the
    // part's.
    const std::int32_t number = part.GetDescriptor().partNumber;
    for (std::size_t k = 0; k < kKinds; ++k)
        if (!state.HasOnlyAlikeTies(&part, kKindsInOrder[k]))
            place.ties[k] = NotAbove(m_tieNumbers[k], number);
    if (!m_laidAnew)
        return place;
    // A re-layout's strips order their members, and found their merged keys,
    // by rank in the part list, not by number; it also compares the parts
    // themselves, so where the part comes among the copies alike it, in both
    // orders, and its own copies count too. The rank is strict and unique per
    // part: the copies of the part itself rank neither before nor after it.
    const auto rankedBefore = [&](const std::vector<const PartProxy*>& sorted) {
        return std::partition_point(
            sorted.begin(), sorted.end(), [&](const PartProxy* copy) { return copy->RanksBefore(part); });
    };
    const auto alikeBefore = rankedBefore(m_alike);
    const auto alikeUpTo = std::partition_point(
        alikeBefore, m_alike.end(), [&](const PartProxy* copy) { return !part.RanksBefore(*copy); });
    place.strips.own = static_cast<std::uint32_t>(alikeUpTo - alikeBefore);
    place.strips.alikeBefore = static_cast<std::uint32_t>(alikeBefore - m_alike.begin());
    place.strips.alikeNotAbove = NotAbove(m_alikeNumbers, number) - place.strips.own;
    place.strips.unalikeBefore = static_cast<std::uint32_t>(rankedBefore(m_linked) - m_linked.begin());
    return place;
}

MemoKey PlaceAmongCopies::Key(MemoKey key, const PartProxy& part, const Place& place) const
{
    key = WithForcedPart(key, part, place.ties[0]);
    for (std::size_t k = 1; k < kKinds; ++k)
        key = WithNumber(key, place.ties[k]);
    return m_laidAnew ? WithPlaceInStrips(key, place.strips) : key;
}

} // namespace optimization
