/*
 * Lays a sheet's copies anew on an empty sheet of the same stock. RelayoutParts is the loop: each
 * try starts a fresh trial sheet and places a growing priority list first. It then keeps grouping
 * the remaining copies by equal dimensions, picks a strip over the free regions with ChooseStrip
 * and lays it with LayGroup. When a copy or strip finds no room, one copy moves to the priority
 * list and the next try starts. RebuiltSheet first tries four part orders with PlaceAllInto and
 * then runs the loop; RebuildSheet copies that result over the sheet, while the run state's part
 * order kind is set by the loop and restored by RebuiltSheet.
 */
#include "placement/RelayoutSheet.h"

#include "geometry/FreeRectangleSearch.h"
#include "geometry/IsoDimGroup.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"
#include "geometry/RegionFit.h"
#include "placement/Placement.h"
#include "policy/LayoutOrders.h"
#include "state/ParallelOptimizer.h"

#include <algorithm>
#include <utility>

namespace optimization {

namespace {

// Policy and kind are set after EmptyCopy, so a kept-style trial still takes the caller's values;
// the other branch builds from the stock alone and carries over only the inventory setting.
std::unique_ptr<OptTopLevelLayout> NewTrialSheet(
    const OptTopLevelLayout& sheet, const ParLocalOpt& policy, std::int32_t kind, const RelayoutFlags& flags)
{
    std::unique_ptr<OptTopLevelLayout> trial;
    if (flags.keepStyle) {
        trial = sheet.EmptyCopy();
        trial->Policy() = policy;
        trial->SetPartOrderKind(kind);
    } else {
        trial = std::make_unique<OptTopLevelLayout>(sheet.GetStockProxy(), kind, policy);
        trial->SetWithinInventory(sheet.GetWithinInventory());
    }
    if (flags.rulesOrientation)
        trial->ChangeRecord().cutDirection = trial->Record().firstCutRestriction;
    trial->Relay();
    return trial;
}

// Removes only the first matching pointer, since one part may appear once per copy; an absent part
// leaves the list unchanged.
void EraseOne(std::vector<const PartProxy*>& parts, const PartProxy* part)
{
    auto it = std::find(parts.begin(), parts.end(), part);
    if (it != parts.end())
        parts.erase(it);
}

} // namespace

// With `found` false the search starts from nothing; otherwise it starts from `chosen`, and when
// no offered strip beats it, `chosen` stays as it was and `found` is returned. Each region is
// offered the width groups before the length groups.
bool ChooseStrip(const RegionList& regions, const IsoDimGroupMap& byWidth, const IsoDimGroupMap& byLength,
    CFreeRectangle& chosen, bool found)
{
    StripSearch search(found ? &chosen : nullptr);
    StripSearch::Groups widthGroups;
    StripSearch::Groups lengthGroups;
    StripSearch::List(byWidth, widthGroups);
    StripSearch::List(byLength, lengthGroups);
    for (const CFreeRectangle& region : regions)
        for (const StripSearch::Groups* groups : { &widthGroups, &lengthGroups })
            search.Offer(region, *groups);
    if (!search.Chose())
        return found;
    search.Take(chosen);
    return true;
}

namespace {

// The loop on a list of parts; `input` (may be null) is what the result is
// compared with.
std::unique_ptr<OptTopLevelLayout> RelayoutParts(const ParLocalOpt& policy, std::int32_t kind,
    const OptTopLevelLayout& templ, std::vector<const PartProxy*> remaining, const OptTopLevelLayout* input,
    ParallelOptimizer& optimizer, const RelayoutFlags& flags)
{
    // The run's kind is set only when it differs; RelayoutSheet leaves it changed, while
    // RebuiltSheet puts it back through KeepRunPartOrder.
    OptRunState& state = optimizer.Job().RunState();
    if (state.GetPartOrderKind() != kind)
        state.SetPartOrderKind(kind);
    SortPartSequence(remaining, kind);

    // `priority` gains one copy per restart and is placed first on every fresh trial;
    // `promotedLast` and `anyGroupSeen` carry over from try to try.
    std::vector<const PartProxy*> priority;
    const PartProxy* promotedLast = nullptr;
    bool anyGroupSeen = false;
    // Each restart promotes one copy, so the fiftieth try places up to 49 copies first; a restart
    // there ends the loop with null.
    for (int iteration = 0; iteration < kRelayoutMaxIterations; ++iteration) {
        if (optimizer.IsCancelRequested())
            return nullptr;
        std::unique_ptr<OptTopLevelLayout> trial = NewTrialSheet(templ, policy, kind, flags);
        if (!PlaceAllInto(*trial, priority, optimizer))
            return nullptr;

        // `remaining` loses only promoted copies; strips and single placements erase from this
        // per-try list.
        std::vector<const PartProxy*> left = remaining;
        bool restart = false;
        // The part goes to the end of the priority list and the next try begins.
        auto promote = [&](const PartProxy* part) {
            promotedLast = part;
            priority.push_back(part);
            EraseOne(remaining, part);
            restart = true;
        };
        while (!left.empty() && !restart) {
            // A sheet of many copies takes many strips: a cancel is answered
            // between them, not only between iterations.
            if (optimizer.IsCancelRequested())
                return nullptr;
            IsoDimGroupMap byWidth;
            IsoDimGroupMap byLength;
            BuildIsoDimGroups(left, byWidth, byLength);
            // With no equal-dimension groups left, the loop answers null if no group was ever seen
            // in any try; otherwise the leftovers are placed one by one in sort order, and the
            // first that fails is promoted.
            if (byWidth.empty() && byLength.empty()) {
                if (!anyGroupSeen)
                    return nullptr;
                SortPartSequence(left, kind);
                PlacementRequest request;
                request.sheets = { trial.get() };
                request.optimizer = &optimizer;
                for (std::size_t i = 0; i < left.size(); ++i) {
                    if (optimizer.IsCancelRequested())
                        return nullptr;
                    request.part = left[i];
                    if (!PlacePart(request)) {
                        promote(left[i]);
                        break;
                    }
                }
                // Every leftover copy was placed, so the while loop ends with `left` empty.
                if (!restart)
                    left.clear();
                break;
            }
            anyGroupSeen = true;
            CFreeRectangle chosen;
            // No region takes any strip, so the first copy in sort order is promoted.
            if (!ChooseStrip(trial->GetRegions(), byWidth, byLength, chosen, false)) {
                SortPartSequence(left, kind);
                promote(left.front());
                break;
            }
            // A strip led by the very copy the last restart promoted (possible when other copies
            // share its pointer) makes the loop answer null; any other strip clears the marker.
            const PartProxy* first = chosen.group.GetMembers().begin()->first;
            if (first == promotedLast)
                return nullptr;
            promotedLast = nullptr;
            const std::vector<const PartProxy*> laid = LayGroup(chosen);
            // Lists are rebuilt after every strip so the next ChooseStrip reads the regions
            // LayGroup left.
            trial->RebuildLists();
            if (laid.empty()) {
                // The strip found no room after all: treat it as no strip.
                SortPartSequence(left, kind);
                promote(left.front());
                break;
            }
            for (const PartProxy* part : laid)
                EraseOne(left, part);
        }
        if (restart)
            continue;

        // The result is dropped when the comparison of it against the input returns 1.
        if (flags.compare && input != nullptr && policy.CompareSameParts(*trial, *input) == 1)
            return nullptr;
        trial->Relay();
        return trial;
    }
    return nullptr;
}

} // namespace

bool PlaceAllInto(
    OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& parts, ParallelOptimizer& optimizer)
{
    // One request serves every copy; a cancel or a failing copy stops at once, leaving the copies
    // before it placed in `sheet`.
    PlacementRequest request;
    request.sheets = { &sheet };
    request.optimizer = &optimizer;
    // Placing a sheet's worth of copies one by one takes long on a sheet of
    // many copies: a cancel is answered between them.
    for (const PartProxy* part : parts) {
        if (optimizer.IsCancelRequested())
            return false;
        request.part = part;
        if (!PlacePart(request))
            return false;
    }
    return true;
}

std::unique_ptr<OptTopLevelLayout> RelayoutSheet(const ParLocalOpt& policy, std::int32_t partOrderKind,
    const OptTopLevelLayout& sheet, ParallelOptimizer& optimizer, const RelayoutFlags& flags)
{
    // The sheet is both template and comparison input, and its placed copies are the list laid.
    return RelayoutParts(policy, partOrderKind, sheet, sheet.GetPlacedCopies(), &sheet, optimizer, flags);
}

namespace {

// A rebuild tries several part orders; the run's own order is put back
// afterwards so that rebuilding one sheet does not reorder the parts of the
// passes that follow.
class KeepRunPartOrder
{
public:
    // The kind is captured at construction and written back on destruction only if it changed.
    explicit KeepRunPartOrder(OptRunState& state)
        : m_state(state)
        , m_kind(state.GetPartOrderKind())
    { }
    ~KeepRunPartOrder()
    {
        if (m_state.GetPartOrderKind() != m_kind)
            m_state.SetPartOrderKind(m_kind);
    }
    KeepRunPartOrder(const KeepRunPartOrder&) = delete;
    KeepRunPartOrder& operator=(const KeepRunPartOrder&) = delete;

private:
    OptRunState& m_state;
    std::int32_t m_kind;
};

} // namespace

bool RebuildSheet(
    OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& parts, ParallelOptimizer& optimizer)
{
    // `kind` and the sheet change only on success, so a false answer leaves `sheet` untouched.
    std::int32_t kind = 0;
    const std::unique_ptr<OptTopLevelLayout> rebuilt = RebuiltSheet(sheet, parts, optimizer, kind);
    if (!rebuilt)
        return false;
    sheet.AssignFrom(*rebuilt);
    sheet.SetPartOrderKind(kind);
    return true;
}

std::unique_ptr<OptTopLevelLayout> RebuiltSheet(const OptTopLevelLayout& sheet,
    const std::vector<const PartProxy*>& parts, ParallelOptimizer& optimizer, std::int32_t& partOrderKind)
{
    // The guard puts back the run's kind on every return path, including the cancel and null
    // answers.
    const KeepRunPartOrder keep(optimizer.Job().RunState());
    std::unique_ptr<OptTopLevelLayout> rebuilt;
    std::int32_t wonKind = 0;
    // Orders that sort the parts alike place them alike: a sequence that
    // failed once is not placed again.
    std::vector<std::vector<const PartProxy*>> failed;
    for (std::int32_t kind : { OrderLargestFirst, OrderWidestFirst, OrderLongestFirst, OrderIterative }) {
        std::vector<const PartProxy*> ordered = parts;
        SortPartSequence(ordered, kind);
        // Example: if widest-first and longest-first give the same pointer sequence and the first
        // failed, the second is skipped.
        if (std::find(failed.begin(), failed.end(), ordered) != failed.end())
            continue;
        std::unique_ptr<OptTopLevelLayout> trial = sheet.EmptyCopy();
        // The sheet's list of placed records is sized for every copy once.
        trial->PlacedParts().reserve(ordered.size());
        if (PlaceAllInto(*trial, ordered, optimizer)) {
            rebuilt = std::move(trial);
            wonKind = kind;
            break;
        }
        // A failure during a cancel ends the whole rebuild with null rather than trying further
        // orders.
        if (optimizer.IsCancelRequested())
            return nullptr;
        failed.push_back(std::move(ordered));
    }
    // When no order won, `wonKind` stays 0 and the loop runs without comparison, so its result
    // alone decides; when one won, the loop's sheet replaces it unless the comparison returns 1.
    const bool won = rebuilt != nullptr;
    std::unique_ptr<OptTopLevelLayout> templ = sheet.EmptyCopy();
    templ->SetPartOrderKind(wonKind);

    RelayoutFlags flags;
    flags.compare = won;
    flags.keepStyle = true;
    std::unique_ptr<OptTopLevelLayout> relaid
        = RelayoutParts(templ->Policy(), wonKind, *templ, parts, rebuilt.get(), optimizer, flags);
    if (relaid)
        rebuilt = std::move(relaid);
    else if (!won)
        return nullptr;
    partOrderKind = wonKind;
    return rebuilt;
}

} // namespace optimization
