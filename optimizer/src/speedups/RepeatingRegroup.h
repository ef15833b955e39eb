#pragma once
// The regrouping and ordering that an improvement pass does after each
// sheet it works on, spared where it would only repeat itself. Regrouping
// makes the first identical sheet in set order the leader, and the pass's
// order puts duplicates first, so on a set whose copies stay where they are
// the two go round: the leaders of the groups take turns, and after a few
// sheets the set's order comes back. A regrouping of the same order of the
// same sheets makes what it made then, and so does the order after it;
// that outcome is put back instead of worked out again.
//
// Where the order is new but no copy moved since a regrouping, the groups
// hold the same sheets as then (sheets are identical by their stock, root
// size and copies, which is an equivalence): each group is led by its first
// sheet in the new order, and the set is read once to find them, with no
// copies hashed or compared.
//
// After a grouping anew the sheets' links follow a lead shared by each
// group (OptTopLevelLayout::GroupLead). While no sheet has changed since,
// leading a group anew or putting its leader back changes the lead alone,
// not every sheet of the group: every list of copies is still sorted and
// every duplicate still shares its leader's map, as the grouping left them.

#include "geometry/OptTopLevelLayout.h"
#include "speedups/SheetNumbers.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace optimization {

class CLayoutSet;
class OptTopLevelLayout;

class RepeatingRegroup
{
public:
    // Whether the regrouping of the set as it stands, after a sheet whose
    // copies stayed where they were (`quiet`), is one already made: the set
    // is in an order a regrouping found a few sheets before, and no copy
    // moved since. After a sheet whose copies moved, `changed` (where
    // given) names every sheet whose copies changed since the last
    // regrouping: the groups known are put right for these alone, and the
    // regrouping leads them as grouping anew would.
    bool Repeats(const CLayoutSet& set, bool quiet, const std::vector<OptTopLevelLayout*>* changed = nullptr);

    // Regroups the set: puts back the groups made then when `repeat` (as
    // Repeats just answered), else groups the identical sheets anew.
    void Group(CLayoutSet& set, bool repeat);
    // Orders the set after Group: puts back the order made then when
    // `repeat`, else calls `order` and records what it made.
    template <typename Ordering> void Order(CLayoutSet& set, bool repeat, bool quiet, Ordering&& order)
    {
        if (repeat) {
            PutBackOrder(set);
            return;
        }
        order();
        Record(set, quiet);
    }

    // Between Group and Order, what the regrouping worked out for `sheets`
    // by place, where they are the sheets it grouped, in their order:
    // whether each sheet is a duplicate (null when it put them back); and
    // each sheet's group, where it read them, for the order to move along with the sheets
    // (GroupsMoved), so that the next regrouping finds them by place again.
    // The order the regrouping found is held with them (the same sheets).
    struct ByPlace
    {
        const std::vector<char>* duplicates = nullptr;
        // Flags handed on under the same number are set at the same places
        // (0: not known).
        std::uint64_t duplicatesSerial = 0;
        std::vector<std::uint32_t>* groups = nullptr;
        std::shared_ptr<const std::vector<OptTopLevelLayout*>> held;
    };
    ByPlace ReadBy(const std::vector<OptTopLevelLayout*>& sheets);
    // The groups moved with `ordered`, the set's sheets, as Order records
    // them next; `held` (by whoever made the order, just now) holds the same
    // sheets, for the record to share instead of a copy.
    void GroupsMoved(const std::vector<OptTopLevelLayout*>& ordered,
        std::shared_ptr<const std::vector<OptTopLevelLayout*>> held)
    {
        m_groupsFor.reset();
        m_movedWith = &ordered;
        m_movedHeld = held && held->size() == ordered.size() ? std::move(held) : nullptr;
    }

    // The set's sheets keep their links as their own again; before the
    // regrouping goes (its leads go with it).
    void LetGo(CLayoutSet& set);

    // How many regroupings were put back rather than worked out, and how
    // many were read off the groups known from before.
    std::size_t Repeated() const { return m_repeated; }
    std::size_t Reled() const { return m_reled; }
    // How many of both changed the groups' leads alone, not the sheets.
    std::size_t ByLeads() const { return m_byLeads; }
    // How many of those found the leaders' places of their groups by place
    // kept from a leading before.
    std::size_t LedAsBefore() const { return m_ledAsBefore; }
    // How many groups' leads the leadings by the leaders' places wrote: a
    // group of one sheet keeps its leader, so each writes those of the
    // groups of several sheets (and of the groups emptied).
    std::size_t LeadsWritten() const { return m_leadsWritten; }

private:
    // The set's sheets in one order, shared by whoever holds that order: a
    // regrouping finds the set as the last order left it, so the order is
    // held once for both, and for the groups read by place.
    using Sheets = std::shared_ptr<const std::vector<OptTopLevelLayout*>>;
    // The groups by place led last, read into their leaders' and
    // duplicates' places: after quiet sheets the partition of the order
    // turns stretches of sheets alone over and back, so the same groups by
    // place come back every other sheet, their leaders at the same places.
    // A leading of such groups reads the leaders of the groups of several
    // sheets at their places, with no walk over the groups by place.
    struct Leading
    {
        struct Place
        {
            std::uint32_t place;
            std::uint32_t group;
        };
        std::vector<std::uint32_t> groups;
        std::size_t groupCount = 0;
        std::vector<Place> leaders; // each group's first place
        // The leaders of the groups of more than one place: a group of one
        // sheet keeps its leader while no sheet changes.
        std::vector<Place> shared;
        std::vector<Place> duplicates; // every other place
        std::vector<std::int32_t> sizes; // by group
        std::vector<std::uint32_t> empty; // the groups without a place
        std::vector<char> duplicate; // by place
    };
    struct Outcome
    {
        Sheets found; // the set's order the regrouping found
        // By place in `found`; where `led` is given, they are what it and
        // `found` tell, written out only when asked for (SpellOut): a
        // leading of groups by place kept changes the leaders of the groups
        // of several sheets alone, and nothing else asks for them unless
        // the outcome comes back.
        mutable std::vector<OptTopLevelLayout*> masters;
        mutable std::vector<std::int32_t> counts;
        mutable std::shared_ptr<const Leading> led;
        Sheets ordered; // the order after it
    };
    // The masters and counts of an outcome by place written out.
    void SpellOut(const Outcome& outcome);

    void PutBackOrder(CLayoutSet& set);
    void Record(const CLayoutSet& set, bool quiet);
    void Remember(std::shared_ptr<const Outcome> outcome, bool quiet);
    // Groups the set anew and notes each sheet's group; or, where no copy
    // moved since that was done, leads each noted group by its first sheet.
    // Either writes the links and counts into the outcome being made.
    void GroupAnew(CLayoutSet& set);
    bool Relead(CLayoutSet& set);
    // Moves each changed sheet into the group of what it holds now; false
    // where the groups known cannot be put right. `sheets` is the set.
    bool Renote(const std::vector<OptTopLevelLayout*>& sheets);
    // Up to how many changed sheets their places are looked for in the set
    // to put the groups by place right, rather than reading them all.
    static constexpr std::size_t kChangedPlacesFound = 16;
    bool LeaveItsGroup(OptTopLevelLayout& sheet);
    bool JoinItsGroup(OptTopLevelLayout& sheet);
    void NoteHash(std::uint32_t group, std::size_t hash);
    // m_groups by place in `sheets`; false where one was not noted.
    // `asFound`: the sheets are the set as Group found it, unchanged since.
    bool ReadGroups(const std::vector<OptTopLevelLayout*>& sheets, bool asFound);

    // The outcomes of the last sheets, the latest last; how many of the
    // latest came after quiet sheets.
    static constexpr std::size_t kRemembered = 16;
    std::deque<std::shared_ptr<const Outcome>> m_last;
    std::size_t m_quietRun = 0;
    std::shared_ptr<Outcome> m_current;
    std::shared_ptr<Outcome> m_spare;
    std::shared_ptr<const Outcome> m_repeating;
    std::size_t m_repeated = 0;
    std::size_t m_reled = 0;
    std::size_t m_byLeads = 0;
    std::size_t m_ledAsBefore = 0;
    std::size_t m_leadsWritten = 0;
    // Whether the step being regrouped came after a sheet whose copies all
    // stayed, and whether every step since the groups were noted did.
    bool m_quiet = false;
    bool m_groupsKnown = false;
    // Each sheet's group, by the sheet.
    SheetNumbers m_groupOf;
    std::vector<std::int32_t> m_groupSize;
    std::size_t m_liveGroups = 0; // groups with a sheet
    // For putting the groups right after a change: each group's sheets and
    // content hash, the groups with a sheet by hash, and the numbers of the
    // groups emptied, for reuse.
    std::vector<std::vector<OptTopLevelLayout*>> m_members;
    std::vector<std::size_t> m_groupHash;
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> m_byHash;
    std::vector<std::uint32_t> m_emptied;
    std::vector<OptTopLevelLayout*> m_changed;
    // Each group's lead, by its number, while the sheets follow them; and
    // the storage of the leads made next beside them.
    std::vector<OptTopLevelLayout::GroupLead> m_leads;
    std::vector<OptTopLevelLayout::GroupLead> m_spareLeads;
    bool m_following = false;
    void FollowLeads(CLayoutSet& set);
    // The sheets follow the leads and none changed since.
    bool LeadsHold() const;
    bool PutBackLeads(const CLayoutSet& set, const Outcome& before);
    std::vector<std::uint32_t> m_groups; // by place in m_groupsFor
    Sheets m_groupsFor;
    const std::vector<OptTopLevelLayout*>* m_movedWith = nullptr;
    Sheets m_movedHeld;
    std::vector<OptTopLevelLayout*> m_leader; // scratch, by group
    static constexpr std::size_t kLeadingsKept = 4;
    // The leading of m_groups, kept or found anew (the latest of the kept
    // ones); the number of the duplicates by place handed on is raised
    // where its duplicates by place are not those handed on last.
    const std::shared_ptr<const Leading>& LeadingOfGroups();
    // Masters written otherwise: no leading kept holds for them.
    void ForgetLeadings();
    std::deque<std::shared_ptr<const Leading>> m_leadings;
    std::vector<char> m_duplicateFlags; // handed on where the outcome spells its masters out
    std::vector<char> m_handedDuplicates;
    // Raised wherever the duplicates by place handed on may lie at other
    // places than those handed on before.
    std::uint64_t m_duplicatesSerial = 0;
};

} // namespace optimization
