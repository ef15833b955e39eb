/*
 * Implements the comparisons of the local-optimization policy. Each comparison asks a chain of
 * measures in order through LargerWins and returns the first non-zero verdict; a tie moves on to
 * the next measure. Mode 1 adds a leading largest-free-rectangle test. The styles PreferRipCuts
 * and PreferCrossCuts make the strip count the final measure of CompareSameParts.
 */
#include "geometry/ParLocalOpt.h"

#include "geometry/CLayoutSet.h"
#include "geometry/CompareValues.h"
#include "geometry/OptTopLevelLayout.h"

namespace optimization {

ParLocalOpt::~ParLocalOpt() = default;

std::unique_ptr<ParLocalOpt> ParLocalOpt::Clone() const
{
    return std::make_unique<ParLocalOpt>(*this);
}

void ParLocalOpt::SetMode(std::int32_t mode)
{
    // Mode and option are coupled: any mode other than 1 clears the option, and it stays cleared
    // until SetOption sets it again.
    m_mode = mode;
    if (mode != 1)
        m_option = false;
}

bool ParLocalOpt::IsLineMinded() const
{
    // Any one of the conditions is enough; since m_mode starts at 0, a default-constructed policy
    // is line-minded.
    return m_style == PreferRipCuts || m_style == PreferCrossCuts || m_fourth != 0 || m_mode == 0;
}

std::int32_t ParLocalOpt::CompareSameParts(const OptTopLevelLayout& a, const OptTopLevelLayout& b) const
{
    if (m_mode == 1) {
        if (std::int32_t r = LargerWins(a.LargestFreeRectangleArea(), b.LargestFreeRectangleArea()))
            return r;
    }
    // Under a strip-preferring style the strip count settles the result, ties included, and the
    // edge and neighbour measures are never asked.
    if (m_style == PreferRipCuts || m_style == PreferCrossCuts)
        return LargerWins(a.StripCount(), b.StripCount());
    if (std::int32_t r = LargerWins(a.AlignedPartEdges(), b.AlignedPartEdges()))
        return r;
    return LargerWins(a.TotalAlignedNeighbours(), b.TotalAlignedNeighbours());
}

std::int32_t ParLocalOpt::CompareSheets(const OptTopLevelLayout& a, const OptTopLevelLayout& b) const
{
    // One-member sets let CompareSheets reuse CompareSets, mode 1 SameParts check included; Add
    // takes a non-const pointer, hence the casts.
    CLayoutSet setA;
    CLayoutSet setB;
    setA.Add(const_cast<OptTopLevelLayout*>(&a));
    setB.Add(const_cast<OptTopLevelLayout*>(&b));
    return CompareSets(setA, setB);
}

std::int32_t ParLocalOpt::CompareSets(
    const CLayoutSet& a, const CLayoutSet& b, const std::function<bool()>& cancelled) const
{
    // In mode 1 the free-area test runs only when SameParts holds; otherwise the comparison starts
    // at aligned part edges.
    if (m_mode == 1 && a.SameParts(b, cancelled)) {
        if (std::int32_t r
            = LargerWins(a.LargestFreeRectangleArea(cancelled), b.LargestFreeRectangleArea(cancelled)))
            return r;
    }
    if (std::int32_t r = LargerWins(a.AlignedPartEdges(cancelled), b.AlignedPartEdges(cancelled)))
        return r;
    return LargerWins(a.AlignedNeighbours(cancelled), b.AlignedNeighbours(cancelled));
}

std::int32_t ParLocalOpt::CompareCombine(
    const OptTopLevelLayout& a, const OptTopLevelLayout& b, const OptTopLevelLayout& combined) const
{
    // The separate pieces are summed against the combination; for example, 3 and 4 aligned edges
    // give 7, which is set against a combined count of 9.
    if (std::int32_t r = LargerWins(a.AlignedPartEdges() + b.AlignedPartEdges(), combined.AlignedPartEdges()))
        return r;
    return LargerWins(
        a.TotalAlignedNeighbours() + b.TotalAlignedNeighbours(), combined.TotalAlignedNeighbours());
}

} // namespace optimization
