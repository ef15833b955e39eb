#pragma once
// Fitting a part into a free region and choosing between two regions.
// The remainder test decides whether a block leaves room beside it; the fit
// test scores a part in a region; the preference picks the better of two
// evaluated regions for the same part.

#include "geometry/CFreeRectangle.h"

#include <cstdint>

namespace optimization {

class OptLayout;
class PartProxy;
class StockProxy;

struct RemainderResult
{
    bool passes = false;
    OptDim width;
    OptDim length;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Room beside node's block for cut direction `direction`, with the block in
// orientation `blockOrientation`, on side 1 (length remainder) or 2 (width
// remainder). The strict form also refuses slivers no wider than twice the
// part padding.
RemainderResult RemainderTest(const OptLayout& node, std::int32_t direction, std::int32_t blockOrientation,
    std::int32_t side, bool strict);
// The same with the node's kerf and twice its padding, in counts, given by
// a caller that tests several sides of one node.
RemainderResult RemainderTest(const OptLayout& node, std::int32_t direction, std::int32_t blockOrientation,
    std::int32_t side, bool strict, std::int64_t kerf, std::int64_t twicePad);

// Fits `part` into `rect` and records the chosen orientation, value, flags
// word and the block marks on it. False when the part fits neither way.
// With `onlyOrientation` 0 or 1 the part is tried lying that way alone
// (a strip lays each copy as its group says).
bool FitPart(CFreeRectangle& rect, const PartProxy& part, std::int32_t onlyOrientation = -1);

// True exactly when FitPart (either way) would take the part; records
// nothing, so a search can pass over a region before copying it.
bool FitsEitherWay(const CFreeRectangle& rect, const PartProxy& part);
// The same test for a region of that size.
bool FitsEitherWay(const OptDim& width, const OptDim& length, const PartProxy& part);

// FitsEitherWay for many regions and one part: the part's placed size both
// ways is worked out once. Region sizes are given in encoded counts
// (OptDim::ToEncodedInt).
class PartReach
{
public:
    explicit PartReach(const PartProxy& part);
    bool FitsEitherWay(std::int64_t width, std::int64_t length) const
    {
        // As Fits, one way and the other.
        for (std::int32_t turned : { 0, 1 })
            if (m_allowed[turned] && m_width[turned] <= width + OptDim::INTERNAL_EPSILON
                && m_length[turned] <= length + OptDim::INTERNAL_EPSILON)
                return true;
        return false;
    }

private:
    bool m_allowed[2];
    std::int64_t m_width[2];
    std::int64_t m_length[2];
};

// True when a copy of `part` fits an empty sheet of `stock` (no free region
// of a sheet is larger than its trimmed size).
bool FitsStock(const PartProxy& part, const StockProxy& stock);

// Copies that fit as a grid in the better orientation (0 when none fits).
std::uint32_t GridCount(const CFreeRectangle& rect, const PartProxy& part);

// True when `candidate` is preferred to `best` (both evaluated for the
// same part); on a tie the best stays.
bool IsPreferred(const CFreeRectangle& candidate, const CFreeRectangle& best);

// The group of a region's strip evaluation and its partial mark, read where
// they stand rather than on the region: a search that tries many groups
// through one region compares them without copying each into it.
struct StripOf
{
    const IsoDimGroup& group;
    bool partial = false;
};
// IsPreferred with each side's strip given apart; the regions' own groups
// are not read.
bool IsPreferred(const CFreeRectangle& candidate, const StripOf& candidateStrip, const CFreeRectangle& best,
    const StripOf& bestStrip);

} // namespace optimization
