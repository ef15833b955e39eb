/*
 * Moves copies of a part that stand isolated on a sheet onto other sheets that have room, so the
 * source sheets can be relaid without them. An isolated copy is either alone in both its row and
 * its column, or one of a joined pair that is alone along the other axis. Gatherer::Run works on a
 * copy of the running layout set and handles each placed part in order of descending area count.
 * Each part gets a singles phase and then a pairs phase through Exchange, which commits each
 * successful exchange into the saved set, and HandlePart starts each part from that set. A cancel,
 * thrown as Cancelled during placement or rebuilding, drops both working sets and leaves the
 * running layouts as they were; otherwise the saved set replaces the running one only if something
 * changed.
 */
#include "passes/GatherIsolatedCopies.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"
#include "placement/Placement.h"
#include "placement/RelayoutSheet.h"
#include "state/LayoutGrouping.h"
#include "state/ParallelOptimizer.h"

#include <nestcore/PlacedPart.h>
#include <nestcore/ProxyOrder.h>
#include <nestcore/StockProxy.h>

#include <algorithm>
#include <map>

namespace optimization {

namespace {

using Records = std::vector<const PlacedPart*>;

// Marks, for each copy of one line (a row or a column), whether it stands
// alone in it, and collects the runs of exactly two joined copies. `start`
// and `end` give a copy's extent along the line.
template <typename Start, typename End>
void WalkLine(Records line, std::int64_t gap, Start start, End end, std::map<const PlacedPart*, bool>& alone,
    std::vector<std::pair<const PlacedPart*, const PlacedPart*>>& twoRuns)
{
    // The line is taken by value so the caller's records keep their order; sorting by end lets one
    // pass join neighbours.
    std::stable_sort(
        line.begin(), line.end(), [&](const PlacedPart* a, const PlacedPart* b) { return end(a) < end(b); });
    std::size_t i = 0;
    while (i < line.size()) {
        // Copies that do not overlap by more than the gap are joined.
        std::size_t j = i;
        while (j + 1 < line.size() && std::int64_t(end(line[j])) - start(line[j + 1]) <= gap)
            ++j;
        // Example: three joined copies give a run of 3, so none is alone and no pair is recorded;
        // a lone copy gives a run of 1 and is marked alone.
        const std::size_t run = j - i + 1;
        alone[line[i]] = run == 1;
        for (std::size_t k = i + 1; k <= j; ++k)
            alone[line[k]] = false;
        // Only runs of exactly two are recorded; longer runs count as neither singles nor pairs.
        if (run == 2)
            twoRuns.emplace_back(line[i], line[j]);
        i = j + 1;
    }
}

bool IsOffCut(const OptTopLevelLayout& sheet)
{
    return sheet.GetStockProxy()->GetInventory().offCut;
}

// A sheet with no master is its own head, so comparing heads tells whether two sheets belong to
// the same group.
OptTopLevelLayout* GroupHead(OptTopLevelLayout* sheet)
{
    return sheet->GetMaster() ? sheet->GetMaster() : sheet;
}

// std::partition keeps no relative order within either side, so sheet order after this call is not
// the set's original order.
void NonDuplicatesFirst(CLayoutSet& set)
{
    std::partition(set.Layouts().begin(), set.Layouts().end(),
        [](const OptTopLevelLayout* sheet) { return !sheet->IsDuplicate(); });
}

// A duplicate takes its master's counts.
IsolatedCopies CountsOf(OptTopLevelLayout* sheet, const PartProxy* part)
{
    return CountIsolatedCopies(*GroupHead(sheet), part);
}

// Removes every occurrence of the sheet from the list.
void Erase(std::vector<OptTopLevelLayout*>& list, OptTopLevelLayout* sheet)
{
    list.erase(std::remove(list.begin(), list.end(), sheet), list.end());
}

// Thrown by CheckCancel to unwind out of HandlePart and Exchange back to Run, which discards both
// working sets.
struct Cancelled
{
};

class Gatherer
{
public:
    explicit Gatherer(ParallelOptimizer& optimizer)
        : m_optimizer(optimizer)
        , m_comparer(*optimizer.Job().Policy().stockComparer)
    { }

    // False when cancelled.
    bool Run();

private:
    enum class Phase { Singles, Pairs };
    void HandlePart(const PartProxy* part);
    std::vector<OptTopLevelLayout*> Sources(
        const std::map<OptTopLevelLayout*, std::int64_t>& wanted, const PartProxy* part) const;
    void Exchange(std::vector<OptTopLevelLayout*>& sources, const PartProxy* part, Phase phase,
        std::int64_t phaseTotal);
    std::int64_t Wanted(OptTopLevelLayout* sheet, const PartProxy* part, Phase phase) const;
    void CheckCancel() const
    {
        if (m_optimizer.IsCancelRequested())
            throw Cancelled();
    }
    void SortByRoom(std::vector<OptTopLevelLayout*>& sheets, const PartProxy* part, bool largestFirst) const;

    ParallelOptimizer& m_optimizer;
    const ParStockComparer& m_comparer;
    // The last committed state: first a copy of the running set, then a copy of m_work after each
    // exchange that commits. m_work is rebuilt from it for every part.
    CLayoutSet m_saved { true };
    CLayoutSet m_work { true };
    // Sheets that may receive copies of the current part; a source that has given copies is
    // dropped from it.
    std::vector<OptTopLevelLayout*> m_targets;
    // Set once any exchange commits; Run replaces the running set only when it is true.
    bool m_changed = false;
};

void Gatherer::SortByRoom(
    std::vector<OptTopLevelLayout*>& sheets, const PartProxy* part, bool largestFirst) const
{
    // Ties keep the sheets' order in the set, so every run gives the same order.
    std::map<const OptTopLevelLayout*, std::int64_t> room;
    // Room is computed once per sheet, so the comparator does not call PartRoom on every
    // comparison.
    for (OptTopLevelLayout* sheet : sheets)
        room[sheet] = PartRoom(*sheet, part);
    std::stable_sort(
        sheets.begin(), sheets.end(), [&](const OptTopLevelLayout* a, const OptTopLevelLayout* b) {
            return largestFirst ? room[a] > room[b] : room[a] < room[b];
        });
}

std::int64_t Gatherer::Wanted(OptTopLevelLayout* sheet, const PartProxy* part, Phase phase) const
{
    const IsolatedCopies counts = CountsOf(sheet, part);
    // In the pairs phase a source wants its singles plus both members of each pair; e.g. 1 single
    // and 2 pairs want 5 copies moved.
    return phase == Phase::Singles ? counts.singles : counts.singles + 2 * std::int64_t(counts.pairs);
}

std::vector<OptTopLevelLayout*> Gatherer::Sources(
    const std::map<OptTopLevelLayout*, std::int64_t>& wanted, const PartProxy* part) const
{
    std::vector<OptTopLevelLayout*> sources;
    // wanted.at throws if a work sheet has no entry, so the map must cover every sheet of m_work,
    // as the maps built in HandlePart do.
    for (OptTopLevelLayout* sheet : m_work.Layouts())
        if (wanted.at(sheet) > 0)
            sources.push_back(sheet);
    // The room order is applied first and the stock comparer's order last.
    SortByRoom(sources, part, false);
    m_comparer.SortSheets(sources, false);
    return sources;
}

void Gatherer::Exchange(
    std::vector<OptTopLevelLayout*>& sources, const PartProxy* part, Phase phase, std::int64_t phaseTotal)
{
    // With the unit-area flag set, copies may only move to stock that costs no more per unit area
    // than the source's.
    const bool costRestriction = m_comparer.GetUnitAreaFlag();
    std::size_t position = 0;
    while (position < sources.size()) {
        OptTopLevelLayout* source = sources[position];
        std::int64_t wanted = Wanted(source, part, phase);
        bool sourceDone = false;
        while (wanted > 0 && !sourceDone) {
            OptTopLevelLayout* head = GroupHead(source);
            // An off-cut source under an off-cuts-first comparer may only give copies to other
            // off-cuts.
            const bool offCutRestriction = m_comparer.IsOffCutsFirst() && IsOffCut(*source);
            const double sourceCost = source->GetStockProxy()->GetCanvas().GetUnitAreaCost();
            std::vector<const PartProxy*> keep = source->GetPlacedCopies();
            std::vector<const PartProxy*> moved;

            const std::vector<OptTopLevelLayout*> targets = m_targets;
            for (OptTopLevelLayout* target : targets) {
                if (std::int64_t(moved.size()) >= wanted)
                    break;
                // Sheets in the source's own group are skipped, which also excludes the source
                // itself.
                if (GroupHead(target) == head)
                    continue;
                if (offCutRestriction && !IsOffCut(*target))
                    continue;
                if (costRestriction && target->GetStockProxy()->GetCanvas().GetUnitAreaCost() > sourceCost)
                    continue;
                const auto& onTarget = target->GetPlacedCopies();
                // When the phase has a single copy to move in total, only sheets that already hold
                // the part are tried.
                if (phaseTotal == 1 && std::find(onTarget.begin(), onTarget.end(), part) == onTarget.end())
                    continue;
                // A pair needs room for at least two copies.
                if (phase == Phase::Pairs && PartRoom(*target, part) < 2)
                    continue;

                // Placement goes onto a copy, so a target that takes nothing is left as it was.
                std::unique_ptr<OptTopLevelLayout> copy = target->Copy();
                PlacementRequest request;
                request.part = part;
                request.searchExistingSheets = false;
                request.sheets = { copy.get() };
                request.optimizer = &m_optimizer;
                std::int64_t took = 0;
                // Each placement moves one copy out of keep, until the source's wanted count is
                // reached or the copy takes no more.
                while (std::int64_t(moved.size()) < wanted) {
                    const bool placed = PlacePart(request);
                    CheckCancel();
                    if (!placed)
                        break;
                    keep.erase(std::find(keep.begin(), keep.end(), part));
                    moved.push_back(part);
                    ++took;
                }
                if (took == 0)
                    continue;
                // A target that took copies stops being a source. The position is stepped back
                // when that target stood before it, so it still points at the current source.
                auto it = std::find(sources.begin(), sources.end(), target);
                if (it != sources.end()) {
                    if (std::size_t(it - sources.begin()) < position)
                        --position;
                    sources.erase(it);
                }
                // The changed copy no longer matches its group, so it is detached from its master,
                // loses its duplicate count and is rebuilt before it replaces the target in place.
                copy->SetMaster(nullptr);
                copy->SetDuplicateCount(0);
                copy->ResetStyleMap();
                RebuildSheet(*copy, copy->GetPlacedCopies(), m_optimizer);
                CheckCancel();
                target->AssignFrom(*copy);
                TakeOutOfGroup(*target, m_work, false);
                target->ResetStyleMap();
            }
            if (moved.empty()) {
                // A source that already gave copies has left the list, and
                // the next sheet stands at this position now.
                if (position < sources.size() && sources[position] == source)
                    ++position;
                sourceDone = true;
                break;
            }

            // The source is rebuilt from the copies it keeps; if that fails, the layout saved here
            // beforehand has the moved copies removed and is used instead.
            std::unique_ptr<OptTopLevelLayout> fallback = source->Copy();
            if (!RebuildSheet(*source, keep, m_optimizer)) {
                RemoveCopies(*fallback, moved);
                source->AssignFrom(*fallback);
            }
            CheckCancel();
            TakeOutOfGroup(*source, m_work, false);
            source->ResetStyleMap();
            // Commits the exchange: the saved set becomes a copy of the work set, so later parts
            // start from this state.
            m_saved.DeleteAll();
            m_work.CopyInto(m_saved, true);
            // Counts are taken again since the rebuilt source may hold new isolated copies; the
            // source also stops being a target.
            wanted = Wanted(source, part, phase);
            Erase(m_targets, source);
            // The next sheet moves up to the current position.
            auto it = std::find(sources.begin(), sources.end(), source);
            if (it != sources.end())
                sources.erase(it);
            m_changed = true;
            // The inner loop keeps working on this source while it still wants copies, even though
            // it has left the sources list.
            if (wanted <= 0)
                sourceDone = true;
        }
    }
}

void Gatherer::HandlePart(const PartProxy* part)
{
    const std::shared_ptr<PartUsageTracker>& tracker
        = TrackerOf(m_optimizer.Job().RunState().PartTrackers(), part);
    if (tracker->GetUnplacedCopiesCount() == 1)
        return;
    // The work set starts from the saved set, so exchanges made for earlier parts carry over.
    m_work.DeleteAll();
    m_saved.CopyInto(m_work, true);
    NonDuplicatesFirst(m_work);

    std::map<OptTopLevelLayout*, std::int64_t> singles;
    std::int64_t total = 0;
    for (OptTopLevelLayout* sheet : m_work.Layouts()) {
        singles[sheet] = CountsOf(sheet, part).singles;
        total += singles[sheet];
    }
    // All sheets are targets, sources included; the group-head check in Exchange stops a sheet
    // from giving copies to its own group.
    m_targets = m_work.Layouts();
    if (total > 0) {
        // Targets are sorted by room only when there are singles; the pairs phase reuses this
        // order, minus sources that have given copies.
        SortByRoom(m_targets, part, true);
        std::vector<OptTopLevelLayout*> sources = Sources(singles, part);
        Exchange(sources, part, Phase::Singles, total);
    }

    // Counts are taken again because the singles phase may have changed the sheets.
    NonDuplicatesFirst(m_work);
    std::map<OptTopLevelLayout*, std::int64_t> pairs;
    std::int64_t pairTotal = 0;
    for (OptTopLevelLayout* sheet : m_work.Layouts()) {
        const IsolatedCopies counts = CountsOf(sheet, part);
        pairs[sheet] = counts.pairs;
        pairTotal += counts.pairs;
    }
    if (pairTotal > 0) {
        std::vector<OptTopLevelLayout*> sources = Sources(pairs, part);
        Exchange(sources, part, Phase::Pairs, pairTotal);
    }
}

bool Gatherer::Run()
{
    // The running set is copied, so every change happens on copies until the end.
    CLayoutSet& running = m_optimizer.Job().RunState().Layouts();
    running.CopyInto(m_saved, true);

    // One entry per placed copy; the second stable sort makes area count (descending) the main
    // key, with part number breaking ties.
    std::vector<const PartProxy*> order;
    for (const OptTopLevelLayout* sheet : running.Layouts())
        for (const PartProxy* part : sheet->GetPlacedCopies())
            order.push_back(part);
    std::stable_sort(order.begin(), order.end(), [](const PartProxy* a, const PartProxy* b) {
        return a->GetDescriptor().partNumber < b->GetDescriptor().partNumber;
    });
    std::stable_sort(order.begin(), order.end(), [](const PartProxy* a, const PartProxy* b) {
        return a->GetDescriptor().areaCounts > b->GetDescriptor().areaCounts;
    });
    // Entries that repeat the part just handled are skipped, so a part whose entries are adjacent
    // is handled once.
    const PartProxy* handled = nullptr;
    try {
        for (const PartProxy* part : order) {
            if (part == handled)
                continue;
            handled = part;
            HandlePart(part);
        }
    } catch (const Cancelled&) {
        // On a cancel both working sets are dropped and the running set stays untouched.
        m_work.DeleteAll();
        m_saved.DeleteAll();
        return false;
    }
    m_work.DeleteAll();
    if (!m_changed) {
        m_saved.DeleteAll();
        return true;
    }
    // The running layouts are deleted and swapped for the saved ones; sheets without a block are
    // removed, identical sheets are grouped again and the inventory is marked.
    running.DeleteAll();
    running.Layouts().swap(m_saved.Layouts());
    running.RemoveLayoutsWithoutBlock();
    GroupIdenticalSheets(running);
    m_optimizer.Job().RunState().MarkInventory();
    return true;
}

} // namespace

IsolatedCopies CountIsolatedCopies(const OptTopLevelLayout& sheet, const PartProxy* part)
{
    // The gap is the kerf in encoded units plus one.
    const std::int64_t gap = std::int64_t(sheet.GetStockProxy()->GetRules().GetKerf().ToEncodedInt()) + 1;
    std::map<std::int32_t, Records> rows;
    std::map<std::int32_t, Records> columns;
    for (const PlacedPart* placed : sheet.GetPlacedParts()) {
        if (placed->GetPart() != part)
            continue;
        // Copies sharing a bottom edge form a row; those sharing a right edge form a column.
        rows[placed->GetRect().bottom].push_back(placed);
        columns[placed->GetRect().right].push_back(placed);
    }
    std::map<const PlacedPart*, bool> aloneInRow;
    std::map<const PlacedPart*, bool> aloneInColumn;
    std::vector<std::pair<const PlacedPart*, const PlacedPart*>> rowPairs;
    std::vector<std::pair<const PlacedPart*, const PlacedPart*>> columnPairs;
    for (auto& [bottom, line] : rows)
        WalkLine(
            line, gap, [](const PlacedPart* p) { return p->GetRect().left; },
            [](const PlacedPart* p) { return p->GetRect().right; }, aloneInRow, rowPairs);
    for (auto& [right, line] : columns)
        WalkLine(
            line, gap, [](const PlacedPart* p) { return p->GetRect().top; },
            [](const PlacedPart* p) { return p->GetRect().bottom; }, aloneInColumn, columnPairs);

    IsolatedCopies result;
    for (const PlacedPart* placed : sheet.GetPlacedParts()) {
        // A single must be alone in both its row and its column.
        if (placed->GetPart() == part && aloneInRow[placed] && aloneInColumn[placed]) {
            ++result.singles;
            result.singleCopies.push_back(placed);
        }
    }
    // A row pair counts only if both members are alone in their columns, and a column pair only if
    // both are alone in their rows; e.g. two joined copies in a row, each with nothing else in its
    // column, add one pair and two members.
    for (const auto& [a, b] : rowPairs) {
        if (aloneInColumn[a] && aloneInColumn[b]) {
            ++result.pairs;
            result.pairMembers.push_back(a);
            result.pairMembers.push_back(b);
        }
    }
    for (const auto& [a, b] : columnPairs) {
        if (aloneInRow[a] && aloneInRow[b]) {
            ++result.pairs;
            result.pairMembers.push_back(a);
            result.pairMembers.push_back(b);
        }
    }
    return result;
}

std::int64_t PartRoom(const OptTopLevelLayout& sheet, const PartProxy* part)
{
    const RegionList& regions = sheet.GetRegions();
    // A sheet with no free regions reports zero room, even if it holds copies.
    if (regions.empty())
        return 0;
    const CFreeRectangle* largest = &regions.front();
    for (const CFreeRectangle& region : regions)
        if (region.Area() > largest->Area())
            largest = &region;
    const auto& copies = sheet.GetPlacedCopies();
    // Room is the copies already placed plus GridCount for the part in the largest free region by
    // area; e.g. 3 placed and a grid count of 4 give 7.
    return std::count(copies.begin(), copies.end(), part) + std::int64_t(GridCount(*largest, *part));
}

void RemoveCopies(OptTopLevelLayout& sheet, std::vector<const PartProxy*> copies)
{
    // Sorting brings the copies of each part together, so each part is handled as one group.
    std::stable_sort(copies.begin(), copies.end(), ProxyOrder());
    sheet.SortPlacedCopies();
    for (auto first = copies.begin(); first != copies.end();) {
        const PartProxy* part = *first;
        const auto last = std::find_if(first, copies.end(), [part](const PartProxy* p) { return p != part; });
        const std::ptrdiff_t wanted = last - first;
        first = last;
        const auto& onSheet = sheet.GetPlacedCopies();
        std::ptrdiff_t out = 0;
        // When the sheet holds exactly the wanted number, every copy goes and the choice of copies
        // does not matter.
        if (std::count(onSheet.begin(), onSheet.end(), part) != wanted) {
            // The copies that stand alone go first: the ones that remain stay
            // in their rows and columns. The records stay valid while other
            // leaves are taken out.
            const IsolatedCopies isolated = CountIsolatedCopies(sheet, part);
            Records loose = isolated.singleCopies;
            loose.insert(loose.end(), isolated.pairMembers.begin(), isolated.pairMembers.end());
            for (const PlacedPart* placed : loose)
                if (out < wanted && sheet.TakeCopyOut(placed))
                    ++out;
        }
        // Any remainder is taken by part; a failed take ends removal for this part.
        for (; out < wanted; ++out)
            if (!sheet.TakeCopyOut(part))
                break;
    }
    // The lists are rebuilt and the sheet relaid once, after all removals.
    sheet.RebuildLists();
    sheet.Relay();
}

void GatherIsolatedCopies(ParallelOptimizer& optimizer)
{
    // The result of Run, false on a cancel, is not passed on.
    Gatherer(optimizer).Run();
}

} // namespace optimization
