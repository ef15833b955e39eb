#pragma once
// The alternative layouts of one sheet in the layout styles: the two cut
// orientations (styles 1 and 2) and the two off-cut styles (3 keeps an
// off-cut at the end of the length, 4 along the width). They are kept in the
// sheet's style map, where the program reads them, and the per-sheet special
// local steps choose the style the sheet itself takes.
//
// Reads the job policy's local-optimization mode and layout comparison, the
// first-cut rule of the cutting rules and the run state's part order kind.

#include <nestcore/CuttingRules.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace optimization {

class OptRunState;
class OptTopLevelLayout;
class ParallelOptimizer;

// Styles that the first-cut rule admits: 1 admits 0, 1 and 4;
// 2 admits 0, 2 and 3; none admits all.
bool IsStyleAdmitted(GeometryStyle style, FirstCutSpecification firstCut);

// Gives every duplicate of `sheet` (found in the running set) its own copy of
// the variant, then gives the sheet the variant's tree and policy. Group
// links, counts and within-inventory marks stay as they are. A cancel stops
// it between blocks of duplicates.
void PutVariantInPlace(
    OptTopLevelLayout& sheet, const OptTopLevelLayout& variant, ParallelOptimizer& optimizer);

// Orientation 1 gives style 1, orientation 0 style 2. True when the variant
// exists (built now or found in the map) and, unless keepInMapOnly, was put
// in the sheet's place.
bool MakeOrientationVariant(int orientation, OptTopLevelLayout& sheet, ParallelOptimizer& optimizer,
    bool compare, bool keepInMapOnly);

// Setting 0 gives style 3, setting 1 style 4; `offCutMeasure` receives the
// off-cut's area in square inches.
bool MakeOffcutVariant(int setting, OptTopLevelLayout& sheet, ParallelOptimizer& optimizer,
    bool keepInMapOnly, double& offCutMeasure);

// Builds the four variants into the map and lets the sheet take one style.
// Stops after the first cancel. The variants the map lacks are built side by
// side (each on a scratch optimizer) and filed in the serial order.
void RunSpecialLocalSteps(OptTopLevelLayout& sheet, ParallelOptimizer& optimizer);

// The per-sheet special local steps of the sheets of one trial set, run
// only when something reads what they make. A sheet that took a copy has its
// map emptied but for itself as style 0; its other styles and the style the
// sheet itself takes come from the steps. Many trials are thrown away, and
// many of their sheets take a further copy in style 0 before anything reads
// the other styles: then the steps are never run.
//
// The steps are recorded with the part order kind they would have read and
// run later, on a scratch optimizer of that kind, on the same sheet: until
// they run the sheet does not change (a change drops the record), so they
// make the same variants. What could tell a recorded sheet from a built one
// is ruled out up front: a built sheet may have taken a variant's tree, so
//  - its done mark would be 1 (the steps are recorded only for a sheet
//    marked done already);
//  - its copies would be listed in another order, which only area sums read
//    (recorded only when every such sum of the run's copies is exact, see
//    MayDeferStyleSteps);
//  - its root could differ, which only grouping reads (a sheet that could be
//    grouped with a recorded one has that one built first).
// The trial's own readers build a sheet before they read its other styles
// (BuildBefore...), and the whole set is built before it is taken.
class DeferredStyleSteps
{
public:
    explicit DeferredStyleSteps(bool allowed = false)
        : m_allowed(allowed)
    { }

    // For a sheet that just took a copy, alone in its group: runs the steps
    // now, or records them.
    void RunOrRecord(OptTopLevelLayout& sheet, ParallelOptimizer& optimizer);
    // The sheet changes again: its recorded steps go unrun.
    void Drop(const OptTopLevelLayout& sheet);
    // Runs the recorded steps of the sheet, if any. Different sheets may be
    // built side by side (the records are only read meanwhile).
    void Build(const OptTopLevelLayout& sheet, const ParallelOptimizer& optimizer);
    // Builds every recorded sheet that `sheet` could be grouped with.
    void BuildAlike(const OptTopLevelLayout& sheet, const ParallelOptimizer& optimizer);
    // Builds every recorded sheet, in the order of `sheets`.
    void BuildAll(const std::vector<OptTopLevelLayout*>& sheets, const ParallelOptimizer& optimizer);

private:
    struct Record
    {
        OptTopLevelLayout* sheet = nullptr;
        std::int32_t kind = 0;
        bool pending = false;
    };
    bool m_allowed;
    std::unordered_map<const OptTopLevelLayout*, Record> m_records;
};

// True when a trial of this run may record the steps: the part sequence of
// a kind does not depend on the kinds set before (a scratch optimizer sets
// kinds where the trial's own would have), and every area of a copy is a
// whole multiple of one power of two with all copies together small enough
// that every sum of them, in any order, is exact.
bool MayDeferStyleSteps(const OptRunState& state);

// Empties the style-map entries whose layout no longer holds the sheet's
// parts (the sheet changed since they were made): the program reads them as
// the sheet's other styles, and a pass must never place into them.
void DropStaleVariants(OptTopLevelLayout& sheet);

} // namespace optimization
