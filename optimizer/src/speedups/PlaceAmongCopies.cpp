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
// one map: its placed widths (`widths`) or lengths in the ways it may lie.
void GroupDimensions(const PartProxy& part, bool widths, std::vector<std::int32_t>& out)
{
    for (std::int32_t turned : { 0, 1 })
        if (LiesInGroups(part, turned))
            out.push_back((
                widths ? OptPartLayout::PlacedWidth(part, turned) : OptPartLayout::PlacedLength(part, turned))
                              .ToEncodedInt());
}

// Every dimension of the copies and of the part in one map, sorted and
// without repeats, each with the number of its chain: a chain runs through
// dimensions each within the merging distance of the next, and breaks at
// any wider gap.
struct Chains
{
    std::vector<std::int32_t> sorted;
    std::vector<std::uint32_t> chain;

    void Link()
    {
        chain.resize(sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i)
            chain[i] = i == 0 ? 0
                : std::int64_t(sorted[i]) - sorted[i - 1] > OptDim::INTERNAL_EPSILON ? chain[i - 1] + 1
                                                                                   : chain[i - 1];
    }
    // The chain of a dimension that `sorted` holds.
    std::uint32_t Of(std::int32_t dimension) const
    {
        return chain[std::size_t(std::lower_bound(sorted.begin(), sorted.end(), dimension) - sorted.begin())];
    }
};

// Whether the copy shares a group of one map with `part`, or may change the
// key of a group that `part` joins: a dimension of it is linked to one of
// the part's by a chain of the copies' dimensions, each within the merging
// distance of the next. `partChains` holds the chains of the part's own
// dimensions (GroupDimensions).
bool LinkedInGroups(const PartProxy& copy, const std::vector<std::uint32_t>& partChains, bool widths,
    const Chains& chains, std::vector<std::int32_t>& scratch)
{
    scratch.clear();
    GroupDimensions(copy, widths, scratch);
    for (std::int32_t dimension : scratch) {
        const std::uint32_t chain = chains.Of(dimension);
        for (std::uint32_t partChain : partChains)
            if (chain == partChain)
                return true;
    }
    return false;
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
    // found the key of one, changes where the part comes in a strip.
    Chains chains[2];
    std::vector<std::uint32_t> partChains[2];
    std::vector<std::int32_t> scratch;
    for (bool widths : { true, false }) {
        Chains& map = chains[widths ? 0 : 1];
        // A part enters a map with at most two dimensions.
        map.sorted.reserve(2 * (copies.size() + 1));
        GroupDimensions(part, widths, map.sorted);
        for (const PartProxy* copy : copies)
            GroupDimensions(*copy, widths, map.sorted);
        std::sort(map.sorted.begin(), map.sorted.end());
        map.sorted.erase(std::unique(map.sorted.begin(), map.sorted.end()), map.sorted.end());
        map.Link();
        scratch.clear();
        GroupDimensions(part, widths, scratch);
        for (std::int32_t dimension : scratch)
            partChains[widths ? 0 : 1].push_back(map.Of(dimension));
    }
    for (const PartProxy* copy : copies)
        if (!SameLikeness(*copy, part)
            && (LinkedInGroups(*copy, partChains[0], true, chains[0], scratch)
                || LinkedInGroups(*copy, partChains[1], false, chains[1], scratch)))
            m_linked.push_back(copy);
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
