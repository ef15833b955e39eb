/*
 * Decides whether and how a part fits a free rectangle and ranks rectangles against each other, in
 * encoded integer units with an epsilon tolerance. FitPart tries both orientations and chooses by
 * grid count when that limits the copies, otherwise by the flag score of ScoreOrientation. It
 * writes the choice, score and block marks back into the region for InsertPart. RemainderTest
 * measures the room left beside a node's block. IsPreferred orders candidate regions by grade,
 * avoid marks, equal-dimension strips, flags and area.
 */
#include "geometry/RegionFit.h"

#include "geometry/OptLayout.h"
#include "geometry/OptPartLayout.h"
#include "geometry/OptTopLevelLayout.h"

#include <nestcore/PartProxy.h>
#include <nestcore/StockProxy.h>

#include <algorithm>
#include <cstdlib>

namespace optimization {

namespace {

// Every encoded-length comparison here allows this tolerance; Same treats values within it as
// equal.
constexpr std::int64_t kEps = OptDim::INTERNAL_EPSILON;

bool Same(std::int64_t a, std::int64_t b)
{
    return std::llabs(a - b) <= kEps;
}

std::int64_t Counts(const OptDim& d)
{
    return d.ToEncodedInt();
}

// value is 1 only when the part spans the region in the chosen dimension. Each flag added
// outweighs all smaller ones combined, so comparing flags as one number works like a priority
// list.
struct Score
{
    std::int32_t value = 0;
    std::uint32_t flags = 0;
};

// Scores the part lying `turned` in the region (higher flags are better).
Score ScoreOrientation(const CFreeRectangle& rect, const PartProxy& part, std::int32_t turned)
{
    const std::int64_t pw = Counts(OptPartLayout::PlacedWidth(part, turned));
    const std::int64_t pl = Counts(OptPartLayout::PlacedLength(part, turned));
    const std::int64_t rw = Counts(rect.width);
    const std::int64_t rl = Counts(rect.length);

    // R1 runs in the region's own cut direction, R2 in the other.
    const std::int64_t size1 = rect.directionFlag ? rw : rl;
    const std::int64_t size2 = rect.directionFlag ? rl : rw;
    const std::int64_t part1 = rect.directionFlag ? pw : pl;
    const std::int64_t part2 = rect.directionFlag ? pl : pw;
    const std::int64_t r1 = size1 - part1;
    const std::int64_t r2 = size2 - part2;

    Score score;
    // acrossIsWidth follows the direction flag except on remainder sides, which fix it.
    bool acrossIsWidth = rect.directionFlag;
    if (rect.side == SideLengthRemainder)
        acrossIsWidth = true;
    else if (rect.side == SideWidthRemainder)
        acrossIsWidth = false;
    score.value = (acrossIsWidth ? Same(pw, rw) : Same(pl, rl)) ? 1 : 0;

    // The +1 flag is withheld only when the turn is blocked and the sixth word is non-zero.
    if (!(rect.turnBlocked && rect.policy.GetSixthWord() != 0))
        score.flags += 1;
    std::int32_t neighbours = 0;
    if (rect.owner) {
        if (const OptTopLevelLayout* top = rect.owner->GetTopLevel()) {
            OptRect at;
            at.left = rect.x;
            at.top = rect.y;
            // The part's footprint at the region corner: length runs along x, width along y.
            at.right = rect.x + std::int32_t(pl);
            at.bottom = rect.y + std::int32_t(pw);
            neighbours = top->AlignedNeighboursOf(at);
        }
    }
    const bool large = rect.policy.IsLineMinded();
    // Line-minded policies put alignment with neighbours above every fit flag.
    if (neighbours >= 2)
        score.flags += large ? 1024 : 4;
    else if (neighbours == 1)
        score.flags += large ? 512 : 2;
    if (Same(r2, 0))
        score.flags += 256;
    if (Same(r1, 0))
        score.flags += 128;
    if (r2 > part2 + kEps)
        score.flags += 64;
    if (r1 > part1 + kEps)
        score.flags += 32;
    if (r2 <= size2 / 16 + kEps)
        score.flags += 16;
    if (r1 <= size1 / 16 + kEps)
        score.flags += 8;
    return score;
}

bool Fits(const OptDim& width, const OptDim& length, const PartProxy& part, std::int32_t turned)
{
    const std::int32_t orientation = part.GetDescriptor().orientation;
    if (turned == 0 && orientation == OrientationTurnedOnly)
        return false;
    if (turned == 1 && orientation == OrientationAsGiven)
        return false;
    return Counts(OptPartLayout::PlacedWidth(part, turned)) <= Counts(width) + kEps
        && Counts(OptPartLayout::PlacedLength(part, turned)) <= Counts(length) + kEps;
}

bool Fits(const CFreeRectangle& rect, const PartProxy& part, std::int32_t turned)
{
    return Fits(rect.width, rect.length, part, turned);
}

// Counts a kerf-spaced grid as one part plus as many part-plus-kerf steps as fit in the rest. For
// example, width 1000, part 300 and kerf 5 give 700 / 305 + 1 = 3 across.
std::int64_t Grid(const CFreeRectangle& rect, const PartProxy& part, std::int32_t turned)
{
    const std::int64_t kerf = rect.owner ? Counts(rect.owner->Kerf()) : 0;
    const std::int64_t pw = Counts(OptPartLayout::PlacedWidth(part, turned));
    const std::int64_t pl = Counts(OptPartLayout::PlacedLength(part, turned));
    // A part of no size would fill the region without end; count it once.
    const std::int64_t across = pw + kerf > 0 ? (Counts(rect.width) - pw) / (pw + kerf) + 1 : 1;
    const std::int64_t along = pl + kerf > 0 ? (Counts(rect.length) - pl) / (pl + kerf) + 1 : 1;
    return std::max<std::int64_t>(across, 0) * std::max<std::int64_t>(along, 0);
}

// Writes kerf plus twice the padding into out (zero without an owner) and returns it; the caller's
// storage keeps the reference valid.
const OptDim& Spacing(const CFreeRectangle& rect, OptDim& out)
{
    out = OptDim();
    if (rect.owner) {
        out = rect.owner->Kerf();
        out += rect.owner->Padding() * 2u;
    }
    return out;
}

// -1 when a wins, 1 when b wins, 0 undecided.
std::int32_t Decide(bool aWins, bool bWins)
{
    if (aWins && !bWins)
        return -1;
    if (bWins && !aWins)
        return 1;
    return 0;
}

} // namespace

// Takes kerf and doubled padding from the node itself.
RemainderResult RemainderTest(const OptLayout& node, std::int32_t direction, std::int32_t blockOrientation,
    std::int32_t side, bool strict)
{
    return RemainderTest(
        node, direction, blockOrientation, side, strict, Counts(node.Kerf()), 2 * Counts(node.Padding()));
}

// Measures side 1 (length, beyond the block along x) or side 2 (width, beyond it along y) after
// one kerf, with the block turned to blockOrientation. Direction 1 gives a length remainder the
// block's width and a width remainder the node's length; other directions do the reverse. A
// default result is returned without a block.
RemainderResult RemainderTest(const OptLayout& node, std::int32_t direction, std::int32_t blockOrientation,
    std::int32_t side, bool strict, std::int64_t kerf, std::int64_t twicePad)
{
    RemainderResult result;
    const OptLayout* block = node.GetBlock();
    if (!block)
        return result;
    const bool swap = blockOrientation != block->GetTurned();
    const std::int64_t bw = Counts(swap ? block->GetLength() : block->GetWidth());
    const std::int64_t bl = Counts(swap ? block->GetWidth() : block->GetLength());
    const std::int64_t freeW = Counts(node.GetWidth()) - bw;
    const std::int64_t freeL = Counts(node.GetLength()) - bl;
    // Strict mode rejects a block that overflows the node, and room after kerf not exceeding twice
    // the padding.
    if (strict) {
        if (freeW + kEps < 0 || freeL + kEps < 0)
            return result;
        const std::int64_t room = std::max<std::int64_t>(0, (side == 2 ? freeW : freeL) - kerf);
        if (twicePad + kEps >= room)
            return result;
    }
    // For example, node length 2000, block length 1500 and kerf 5 give a side-1 length of 495 at x
    // + 1505.
    if (side == 1) {
        result.length = OptDim::FromInternalRep(std::int32_t(freeL - kerf));
        result.width = direction == 1 ? OptDim::FromInternalRep(std::int32_t(bw)) : node.GetWidth();
        result.x = node.GetX() + std::int32_t(bl + kerf);
        result.y = node.GetY();
        result.passes = freeL - kerf > kEps;
    } else {
        result.width = OptDim::FromInternalRep(std::int32_t(freeW - kerf));
        result.length = direction == 1 ? node.GetLength() : OptDim::FromInternalRep(std::int32_t(bl));
        result.x = node.GetX();
        result.y = node.GetY() + std::int32_t(bw + kerf);
        result.passes = freeW - kerf > kEps;
    }
    return result;
}

bool FitPart(CFreeRectangle& rect, const PartProxy& part, std::int32_t onlyOrientation)
{
    rect.standsOut = false;
    rect.turnsBlock = false;
    rect.countDecided = false;
    // onlyOrientation 0 or 1 restricts the trial to that orientation; any other value tries both.
    const bool unturned = onlyOrientation != 1 && Fits(rect, part, 0);
    const bool turned = onlyOrientation != 0 && Fits(rect, part, 1);
    if (!unturned && !turned)
        return false;

    std::int32_t chosen = unturned ? 0 : 1;
    Score score = ScoreOrientation(rect, part, chosen);
    if (unturned && turned) {
        const Score turnedScore = ScoreOrientation(rect, part, 1);
        const std::int64_t gridU = Grid(rect, part, 0);
        const std::int64_t gridT = Grid(rect, part, 1);
        const std::int64_t copies = part.GetDescriptor().copies;
        // When the grids differ and the smaller cannot hold every copy, the grid decides and
        // countDecided is set; for example, grids 4 and 6 for 5 copies pick 6. Otherwise the
        // turned orientation needs strictly higher flags, so ties stay unturned.
        if (gridU != gridT && std::min(gridU, gridT) < copies) {
            rect.countDecided = true;
            if (gridT > gridU) {
                chosen = 1;
                score = turnedScore;
            }
        } else if (turnedScore.flags > score.flags) {
            chosen = 1;
            score = turnedScore;
        }
    }
    rect.chosenOrientation = chosen;
    rect.value = score.value;
    rect.flags = score.flags;

    // For a region beside a block, turnsBlock notes that the block must be re-oriented. standsOut
    // notes that the part reaches past the block along the cut, which InsertBesideBlock may answer
    // by swapping them.
    if (rect.besideBlock && rect.owner && rect.owner->GetBlock()) {
        const OptLayout* block = rect.owner->GetBlock();
        rect.turnsBlock = block->GetTurned() != rect.blockOrientation;
        const bool swap = rect.blockOrientation != block->GetTurned();
        const std::int64_t blockW = Counts(swap ? block->GetLength() : block->GetWidth());
        const std::int64_t blockL = Counts(swap ? block->GetWidth() : block->GetLength());
        const std::int64_t partW = Counts(OptPartLayout::PlacedWidth(part, chosen));
        const std::int64_t partL = Counts(OptPartLayout::PlacedLength(part, chosen));
        if (rect.directionFlag && rect.side == SideWidthRemainder && blockL + kEps < partL)
            rect.standsOut = true;
        if (!rect.directionFlag && rect.side == SideLengthRemainder && blockW + kEps < partW)
            rect.standsOut = true;
    }
    return true;
}

bool FitsEitherWay(const CFreeRectangle& rect, const PartProxy& part)
{
    return FitsEitherWay(rect.width, rect.length, part);
}

bool FitsEitherWay(const OptDim& width, const OptDim& length, const PartProxy& part)
{
    return PartReach(part).FitsEitherWay(Counts(width), Counts(length));
}

PartReach::PartReach(const PartProxy& part)
{
    // Records which orientations the descriptor allows and the placed size in each.
    const std::int32_t orientation = part.GetDescriptor().orientation;
    m_allowed[0] = orientation != OrientationTurnedOnly;
    m_allowed[1] = orientation != OrientationAsGiven;
    for (std::int32_t turned : { 0, 1 }) {
        m_width[turned] = Counts(OptPartLayout::PlacedWidth(part, turned));
        m_length[turned] = Counts(OptPartLayout::PlacedLength(part, turned));
    }
}

bool FitsStock(const PartProxy& part, const StockProxy& stock)
{
    // The region has no owner, so kerf, padding and neighbours count as zero in the fit and
    // scoring.
    CFreeRectangle whole;
    whole.width = stock.GetCanvas().GetTrimmedWidth();
    whole.length = stock.GetCanvas().GetTrimmedLength();
    return FitPart(whole, part);
}

std::uint32_t GridCount(const CFreeRectangle& rect, const PartProxy& part)
{
    std::int64_t best = 0;
    // Takes the larger grid over the orientations that fit, capped to 32 bits; 0 when neither
    // fits.
    for (std::int32_t turned : { 0, 1 })
        if (Fits(rect, part, turned))
            best = std::max(best, Grid(rect, part, turned));
    return std::uint32_t(std::min<std::int64_t>(best, 0xffffffff));
}

bool IsPreferred(const CFreeRectangle& candidate, const CFreeRectangle& best)
{
    // Each region's own group serves as its strip, partial as the group reports.
    return IsPreferred(candidate, StripOf { candidate.group, candidate.group.IsPartial() }, best,
        StripOf { best.group, best.group.IsPartial() });
}

bool IsPreferred(const CFreeRectangle& candidate, const StripOf& candidateStrip, const CFreeRectangle& best,
    const StripOf& bestStrip)
{
    // Answers true when candidate should replace best; the first criterion in the order below that
    // differs decides.
    const ParLocalOpt& policy = candidate.policy;
    const bool styled = policy.GetStyleWord() == PreferRipCuts || policy.GetStyleWord() == PreferCrossCuts;

    // 1. Grade.
    std::int32_t gradeC = candidate.grade;
    std::int32_t gradeB = best.grade;
    // Under a strip-preferring style and a strip-evaluated candidate, grade 1 counts as 0 on both
    // sides.
    if (styled && candidate.stripEvaluated) {
        if (gradeC == 1)
            gradeC = 0;
        if (gradeB == 1)
            gradeB = 0;
    }
    if (gradeC != gradeB)
        return gradeC < gradeB;

    // 2. Avoid marks.
    if (policy.IsLineMinded()) {
        if (std::int32_t r = Decide(!candidate.CarriesAvoidMarks(), !best.CarriesAvoidMarks()))
            return r < 0;
    }

    // 3. Strips of equal-dimension groups.
    if (candidate.stripEvaluated) {
        const IsoDimGroup& gc = candidateStrip.group;
        const IsoDimGroup& gb = bestStrip.group;
        // Two empty groups answer true, so the candidate wins that tie; a non-empty group beats an
        // empty one.
        if (gc.IsEmpty() && gb.IsEmpty())
            return true;
        if (gc.IsEmpty() != gb.IsEmpty())
            return gb.IsEmpty();
        if (candidate.groupEvaluationType == 1) {
            if (styled) {
                const bool alongStyle = policy.GetStyleWord() == PreferCrossCuts;
                if (std::int32_t r
                    = Decide(gc.GetDirectionFlag() == alongStyle, gb.GetDirectionFlag() == alongStyle))
                    return r < 0;
                if (std::int32_t r = Decide(!candidate.turnsBlock, !best.turnsBlock))
                    return r < 0;
                if (gc.GetKey() == gb.GetKey() && candidateStrip.partial != bestStrip.partial)
                    return !candidateStrip.partial;
                if (candidate.grade != best.grade)
                    return candidate.grade < best.grade;
                if (gc.GetKey() != gb.GetKey()) {
                    // The larger key wins unless a member of its group lies
                    // across the strip; then the run length decides.
                    const bool candidateLarger = gb.GetKey() < gc.GetKey();
                    const IsoDimGroup& larger = candidateLarger ? gc : gb;
                    if (!larger.HasMemberLyingAcross())
                        return candidateLarger;
                }
                OptDim spacingC, spacingB;
                const OptDim runC = gc.GetRunLength(Spacing(candidate, spacingC));
                const OptDim runB = gb.GetRunLength(Spacing(best, spacingB));
                if (runC != runB)
                    return runB < runC;
            }
            if (gc.GetMembers().size() != gb.GetMembers().size())
                return gc.GetMembers().size() > gb.GetMembers().size();
        }
    }

    // 4. and 5. Flags word, then area.
    if (candidate.flags != best.flags)
        return candidate.flags > best.flags;
    // Equal areas keep best. A candidate with spare room beyond the part (flag 64 or 32) prefers
    // the larger region, otherwise the tighter one.
    if (candidate.Area() == best.Area())
        return false;
    if (candidate.flags & (64u | 32u))
        return candidate.Area() > best.Area();
    return candidate.Area() < best.Area();
}

} // namespace optimization
