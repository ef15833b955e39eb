#pragma once
// TryOCD: forces a part into a sheet (or just improves the sheet) by
// rebuilding one branch of its cut tree in the other cut direction. Every
// inner node of the tree is one candidate (work unit): its parts are taken
// out, the first goes into a region of the other direction and the rest are
// placed again. The candidate with the lowest traversal index that succeeds
// wins, whether the units run one by one or, from 15 units on, in parallel;
// so the answer never depends on the number of threads.
//
// Reads the run state's part order kind, the policy's mode option and the
// sheet's own policy (its same-parts comparison decides when no part is
// forced in).

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace optimization {

class OptLayout;
class OptTopLevelLayout;
class ParallelOptimizer;
class PartProxy;

struct MemoKey;

struct TryOCDContext
{
    ParallelOptimizer* optimizer = nullptr;
    const PartProxy* forcedPart = nullptr; // null: improve only
    // The content key of the sheet (TryOCDMemo.h): when given, the units
    // consult and feed the run's memory of failed probes.
    const MemoKey* sheetKey = nullptr;
};

struct TryOCDWorkUnit
{
    const OptLayout* node = nullptr;
    std::size_t index = 0; // place in the traversal order
};

struct TryOCDResultUnit
{
    std::size_t index = 0;
    std::shared_ptr<OptTopLevelLayout> sheet; // the rebuilt copy on success
    bool success = false;
    bool cancelled = false;
};

// From this many work units on they are evaluated in parallel.
constexpr std::size_t kTryOCDParallelFrom = 15;

// The inner nodes of the sheet's tree in traversal order (a node, then its
// block, length remainder and width remainder), numbered from 0.
std::vector<TryOCDWorkUnit> MakeTryOCDWorkUnits(const OptTopLevelLayout& sheet);

// False when the part's area exceeds what the sheet's stock leaves beside
// the copies on the sheet: copies never overlap, so no layout of the sheet,
// however rebuilt, takes the part. (The 2-count tolerance of the edges is
// allowed for.)
bool LeavesRoomFor(const OptTopLevelLayout& sheet, const PartProxy& part);
// The same from the sheet's parts listed in tree order (the order of the
// sum, which decides its last bits).
bool LeavesRoomFor(
    const OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& parts, const PartProxy& part);

// LeavesRoomFor for one sheet that stays as it is meanwhile, asked for many
// parts: the sheet's copies are summed once, and its tree is walked again
// only where the part's area is too close to the sheet's room for that sum
// to tell (the walk's sum starts from the part's area, so its last bits may
// differ). The answers are LeavesRoomFor's.
class SheetRoom
{
public:
    // The copies summed from the tree, or from its parts listed in tree
    // order.
    explicit SheetRoom(const OptTopLevelLayout& sheet);
    SheetRoom(const OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& parts);
    // `area` is the part's area as AreaOf works it out (once for many
    // sheets).
    bool LeavesRoomFor(const PartProxy& part, double area) const;
    // True only where LeavesRoomFor is false however the copies' areas are
    // summed: for this sheet and for every variant of it, which holds the
    // same copies on the same stock in another order.
    bool RefusedInAnyOrder(double area) const;
    static double AreaOf(const PartProxy& part);
    const OptTopLevelLayout& Sheet() const { return *m_sheet; }
    // The area left beside the copies, as summed.
    double Left() const { return m_limit - m_covered; }
    // What the sums' rounding margin is made of: a scale, times the part's
    // area plus Magnitude plus Limit. Either sum of n + 1 terms lies within
    // n + 1 rounding units of the magnitude of the exact one; four times
    // both is allowed for.
    double MarginScale() const { return 8.0 * (m_count + 2.0) * std::numeric_limits<double>::epsilon(); }
    double Covered() const { return m_covered; }
    double Magnitude() const { return m_magnitude; }
    double Limit() const { return m_limit; }

private:
    // Adds the parts' areas in the order listed.
    void AddAreaBounds(const std::vector<const PartProxy*>& parts);

    const OptTopLevelLayout* m_sheet;
    double m_covered = 0.0; // the copies' areas summed from nought in tree order
    double m_magnitude = 0.0; // the same of their absolute values
    double m_count = 0.0; // how many copies
    double m_limit = 0.0; // the most area the stock lets them cover
};

// Evaluates one unit on its own copy of the sheet; the sheet is only read.
TryOCDResultUnit EvaluateTryOCDUnit(
    const OptTopLevelLayout& sheet, const TryOCDWorkUnit& unit, const TryOCDContext& context);

// A success beats a failure; of two successes the lower index wins; of two
// failures the second stays (carrying a cancellation of either).
TryOCDResultUnit ReduceTryOCD(TryOCDResultUnit a, TryOCDResultUnit b);

// True when the sheet was replaced by a better rebuilt copy (with the forced
// part in it, when one was given).
bool TryOCD(OptTopLevelLayout& sheet, const TryOCDContext& context);
// TryOCD's search alone: the rebuilt copy that TryOCD would move into the
// sheet, or null; the sheet is only read. A caller that searches a sheet it
// must not change (a stored variant) copies it only when this succeeds.
// Another thread may search the same sheet meanwhile only once its lengths
// are warm (WarmTreeLengths).
std::shared_ptr<OptTopLevelLayout> TryOCDRebuilt(const OptTopLevelLayout& sheet, const TryOCDContext& context);
// Fills the lazily computed inches of every length of the tree, so that the
// searches that read it from several threads never write to it.
void WarmTreeLengths(const OptLayout& tree);

} // namespace optimization
