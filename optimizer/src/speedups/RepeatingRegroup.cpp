#include "speedups/RepeatingRegroup.h"

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"
#include "state/LayoutGrouping.h"

#include <algorithm>
#include <utility>

namespace optimization {

bool RepeatingRegroup::Repeats(
    const CLayoutSet& set, bool quiet, const std::vector<OptTopLevelLayout*>* changed)
{
    m_repeating.reset();
    m_quiet = quiet;
    // Changes named before and never put right leave the groups unknown.
    if (!m_changed.empty())
        m_groupsKnown = false;
    m_changed.clear();
    if (!quiet) {
        if (changed != nullptr && !changed->empty() && m_groupsKnown)
            m_changed = *changed;
        else
            m_groupsKnown = false;
        return false;
    }
    // Only the outcomes after which no copy moved can come back.
    const std::size_t known = std::min(m_quietRun, m_last.size());
    for (std::size_t back = 1; back <= known; ++back) {
        const std::shared_ptr<const Outcome>& outcome = m_last[m_last.size() - back];
        if (*outcome->found == set.Layouts()) {
            m_repeating = outcome;
            return true;
        }
    }
    return false;
}

void RepeatingRegroup::Group(CLayoutSet& set, bool repeat)
{
    const auto& layouts = set.Layouts();
    if (!repeat || !m_repeating) {
        // The outcome forgotten last lends its storage to the new one.
        m_current = m_spare ? std::move(m_spare) : std::make_shared<Outcome>();
        m_spare.reset();
        m_current->led.reset();
        // Found as the last order left it, where the groups were read.
        if (m_groupsFor && *m_groupsFor == layouts)
            m_current->found = m_groupsFor;
        else
            m_current->found = std::make_shared<const std::vector<OptTopLevelLayout*>>(layouts);
        m_current->masters.resize(layouts.size());
        m_current->counts.resize(layouts.size());
        GroupAnew(set);
        return;
    }
    // What the regrouping does to the same sheets in the same order: every
    // list of copies sorted, the links and counts, each duplicate sharing
    // its master's map.
    ++m_repeated;
    const Outcome& before = *m_repeating;
    SpellOut(before);
    if (PutBackLeads(set, before))
        return;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        layouts[i]->SetMaster(before.masters[i]);
        layouts[i]->SetDuplicateCount(before.counts[i]);
        layouts[i]->SortPlacedCopies();
    }
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (OptTopLevelLayout* master = before.masters[i])
            if (layouts[i]->GetStyleMap() != master->GetStyleMap())
                layouts[i]->ShareStyleMap(master->GetStyleMap());
    if (m_groupsKnown && layouts.size() == m_groupOf.Noted())
        FollowLeads(set);
}

void RepeatingRegroup::GroupAnew(CLayoutSet& set)
{
    if (m_groupsKnown && (m_quiet || Renote(set.Layouts())) && Relead(set)) {
        ++m_reled;
        return;
    }
    m_changed.clear();
    ForgetLeadings();
    GroupIdenticalSheets(set);
    const auto& layouts = set.Layouts();
    m_groupOf.Reset(layouts.size());
    m_groupsFor.reset();
    m_groupSize.clear();
    m_members.clear();
    m_groupHash.clear();
    m_byHash.clear();
    m_emptied.clear();
    for (OptTopLevelLayout* sheet : layouts)
        if (!sheet->IsDuplicate()) {
            const std::uint32_t group = std::uint32_t(m_groupSize.size());
            m_groupOf.Note(sheet, group);
            m_groupSize.push_back(sheet->GetDuplicateCount() + 1);
            m_members.emplace_back(1, sheet);
            m_groupHash.push_back(0);
            NoteHash(group, SheetContentHash(*sheet));
        }
    m_liveGroups = m_groupSize.size();
    for (OptTopLevelLayout* sheet : layouts)
        if (const OptTopLevelLayout* master = sheet->GetMaster()) {
            const std::uint32_t group = std::uint32_t(m_groupOf.Of(master));
            m_groupOf.Note(sheet, group);
            m_members[group].push_back(sheet);
        }
    m_groupsKnown = true;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        m_current->masters[i] = layouts[i]->GetMaster();
        m_current->counts[i] = layouts[i]->GetDuplicateCount();
    }
    FollowLeads(set);
    ReadGroups(layouts, true);
}

// Marks a sheet taken out of its group until it joins the group of what it
// holds now.
constexpr std::uint32_t kOutOfGroups = 0xffffffffu;

bool RepeatingRegroup::Renote(const std::vector<OptTopLevelLayout*>& sheets)
{
    // Every changed sheet leaves its group first, so that a sheet joining a
    // group compares itself with a sheet that holds what the group holds.
    for (OptTopLevelLayout* sheet : m_changed)
        if (!LeaveItsGroup(*sheet))
            return false;
    for (OptTopLevelLayout* sheet : m_changed)
        if (!JoinItsGroup(*sheet))
            return false;
    // The groups by place, where read for the sheets in this order, change
    // at the changed sheets' places alone; else they are read again.
    if (m_groupsFor && m_groups.size() == sheets.size() && m_changed.size() <= kChangedPlacesFound
        && ((m_current && m_current->found == m_groupsFor) || *m_groupsFor == sheets)) {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (std::find(m_changed.begin(), m_changed.end(), sheets[i]) != m_changed.end())
                m_groups[i] = std::uint32_t(m_groupOf.Of(sheets[i]));
    } else {
        m_groupsFor.reset();
    }
    m_changed.clear();
    return true;
}

bool RepeatingRegroup::LeaveItsGroup(OptTopLevelLayout& sheet)
{
    const std::int64_t group = m_groupOf.Of(&sheet);
    if (group == kOutOfGroups)
        return true; // named twice
    if (group < 0 || std::size_t(group) >= m_members.size())
        return false;
    std::vector<OptTopLevelLayout*>& members = m_members[std::size_t(group)];
    const auto at = std::find(members.begin(), members.end(), &sheet);
    if (at == members.end())
        return false;
    *at = members.back();
    members.pop_back();
    --m_groupSize[std::size_t(group)];
    if (members.empty()) {
        const auto bucket = m_byHash.find(m_groupHash[std::size_t(group)]);
        if (bucket != m_byHash.end()) {
            std::vector<std::uint32_t>& groups = bucket->second;
            groups.erase(std::find(groups.begin(), groups.end(), std::uint32_t(group)));
            if (groups.empty())
                m_byHash.erase(bucket);
        }
        m_emptied.push_back(std::uint32_t(group));
        --m_liveGroups;
    }
    return m_groupOf.Renumber(&sheet, kOutOfGroups);
}

bool RepeatingRegroup::JoinItsGroup(OptTopLevelLayout& sheet)
{
    if (m_groupOf.Of(&sheet) != kOutOfGroups)
        return true; // named twice, and in its group already
    sheet.SortPlacedCopies();
    const std::size_t hash = SheetContentHash(sheet);
    std::int64_t group = -1;
    if (const auto bucket = m_byHash.find(hash); bucket != m_byHash.end())
        for (std::uint32_t candidate : bucket->second)
            if (IdenticalSheets(*m_members[candidate].front(), sheet)) {
                group = candidate;
                break;
            }
    if (group < 0) {
        if (!m_emptied.empty()) {
            group = m_emptied.back();
            m_emptied.pop_back();
        } else {
            group = std::int64_t(m_members.size());
            m_members.emplace_back();
            m_groupSize.push_back(0);
            m_groupHash.push_back(0);
        }
        NoteHash(std::uint32_t(group), hash);
        ++m_liveGroups;
    }
    m_members[std::size_t(group)].push_back(&sheet);
    ++m_groupSize[std::size_t(group)];
    return m_groupOf.Renumber(&sheet, std::uint32_t(group));
}

void RepeatingRegroup::NoteHash(std::uint32_t group, std::size_t hash)
{
    m_groupHash[group] = hash;
    m_byHash[hash].push_back(group);
}

void RepeatingRegroup::FollowLeads(CLayoutSet& set)
{
    // No sheet may follow the leads about to be replaced.
    LetGo(set);
    m_leads.assign(m_groupSize.size(), OptTopLevelLayout::GroupLead {});
    std::size_t leaders = 0;
    for (OptTopLevelLayout* sheet : set.Layouts()) {
        const std::int64_t group = m_groupOf.Of(sheet);
        if (group < 0 || std::size_t(group) >= m_leads.size())
            return;
        if (!sheet->IsDuplicate()) {
            OptTopLevelLayout::GroupLead& lead = m_leads[std::size_t(group)];
            if (lead.leader != nullptr || sheet->GetDuplicateCount() + 1 != m_groupSize[std::size_t(group)])
                return;
            lead = { sheet, m_groupSize[std::size_t(group)], false };
            ++leaders;
        }
    }
    // Each group with one leader, counting the group as noted, and every
    // other sheet of the group linked to it.
    if (leaders != m_liveGroups)
        return;
    for (const OptTopLevelLayout* sheet : set.Layouts())
        if (sheet->IsDuplicate() && sheet->GetMaster() != m_leads[std::size_t(m_groupOf.Of(sheet))].leader)
            return;
    for (OptTopLevelLayout* sheet : set.Layouts())
        sheet->FollowLead(&m_leads[std::size_t(m_groupOf.Of(sheet))]);
    m_following = true;
}

bool RepeatingRegroup::LeadsHold() const
{
    return m_following
        && std::none_of(m_leads.begin(), m_leads.end(), [](const auto& lead) { return lead.changed; });
}

bool RepeatingRegroup::PutBackLeads(const CLayoutSet& set, const Outcome& before)
{
    if (!LeadsHold())
        return false;
    const auto& layouts = set.Layouts();
    // The leaders put back: the sheets without a master, one for each group.
    m_leader.assign(m_leads.size(), nullptr);
    std::size_t leaders = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (before.masters[i] != nullptr)
            continue;
        const std::int64_t group = m_groupOf.Of(layouts[i]);
        if (group < 0 || m_leader[std::size_t(group)] != nullptr
            || before.counts[i] != m_leads[std::size_t(group)].size - 1)
            return false;
        m_leader[std::size_t(group)] = layouts[i];
        ++leaders;
    }
    if (leaders != m_liveGroups)
        return false;
    for (std::size_t g = 0; g < m_leads.size(); ++g)
        m_leads[g].leader = m_leader[g];
    ++m_byLeads;
    return true;
}

void RepeatingRegroup::LetGo(CLayoutSet& set)
{
    if (!m_following)
        return;
    for (OptTopLevelLayout* sheet : set.Layouts())
        sheet->LeaveLead();
    m_following = false;
}

bool RepeatingRegroup::ReadGroups(const std::vector<OptTopLevelLayout*>& sheets, bool asFound)
{
    // The order since the groups were read moved them with their sheets.
    if (m_groupsFor && m_groups.size() == sheets.size()
        && ((asFound && m_current && m_current->found == m_groupsFor) || *m_groupsFor == sheets))
        return true;
    m_groupsFor.reset();
    m_groups.clear();
    for (const OptTopLevelLayout* sheet : sheets) {
        const std::int64_t group = m_groupOf.Of(sheet);
        if (group < 0)
            return false;
        m_groups.push_back(std::uint32_t(group));
    }
    m_groupsFor = asFound && m_current ? m_current->found
                                       : std::make_shared<const std::vector<OptTopLevelLayout*>>(sheets);
    return true;
}

RepeatingRegroup::ByPlace RepeatingRegroup::ReadBy(const std::vector<OptTopLevelLayout*>& sheets)
{
    ByPlace read;
    if (!m_current || *m_current->found != sheets)
        return read;
    if (m_current->led) {
        read.duplicates = &m_current->led->duplicate;
    } else {
        m_duplicateFlags.resize(sheets.size());
        for (std::size_t i = 0; i < sheets.size(); ++i)
            m_duplicateFlags[i] = char(m_current->masters[i] != nullptr);
        read.duplicates = &m_duplicateFlags;
    }
    read.duplicatesSerial = m_duplicatesSerial;
    read.held = m_current->found;
    // The groups were read for the set as found (the same order held).
    if (m_groupsFor == m_current->found && m_groups.size() == sheets.size())
        read.groups = &m_groups;
    return read;
}

bool RepeatingRegroup::Relead(CLayoutSet& set)
{
    const auto& layouts = set.Layouts();
    if (layouts.size() != m_groupOf.Noted())
        return false;
    // What GroupIdenticalSheets makes of the same groups: the first sheet of
    // a group in set order leads it and counts the others, each of which
    // links to it and shares its map; every list of copies sorted.
    if (!ReadGroups(layouts, true))
        return false;
    if (LeadsHold() && m_leads.size() == m_groupSize.size()) {
        // Each group's first sheet stands where it stood when these groups
        // by place were led before: the leaders are read at their places.
        // A group of one sheet is led by that sheet already, as the leads
        // hold: no sheet has changed since they were made. The masters and
        // counts by place are what the leading tells, written out only
        // where the outcome comes back.
        const std::shared_ptr<const Leading>& leading = LeadingOfGroups();
        OptTopLevelLayout::GroupLead* lead = m_leads.data();
        for (const auto [place, group] : leading->shared)
            lead[group].leader = layouts[place];
        for (const std::uint32_t group : leading->empty)
            lead[group].leader = nullptr;
        m_leadsWritten += leading->shared.size() + leading->empty.size();
        m_current->led = leading;
        ++m_byLeads;
        return true;
    }
    ForgetLeadings();
    m_leader.assign(m_groupSize.size(), nullptr);
    // Each sheet takes its links, sorted copies and shared map as grouping
    // anew leaves them, and follows its group's lead from then on, in one
    // pass over the sheets. The leads are made beside those some sheets may
    // follow still: a sheet leaves its old lead as it takes its links.
    m_spareLeads.assign(m_groupSize.size(), OptTopLevelLayout::GroupLead {});
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        OptTopLevelLayout* sheet = layouts[i];
        const std::uint32_t group = m_groups[i];
        sheet->SortPlacedCopies();
        OptTopLevelLayout*& leader = m_leader[group];
        OptTopLevelLayout::GroupLead& lead = m_spareLeads[group];
        if (leader == nullptr) {
            leader = sheet;
            sheet->SetMaster(nullptr);
            sheet->SetDuplicateCount(m_groupSize[group] - 1);
            m_current->masters[i] = nullptr;
            m_current->counts[i] = m_groupSize[group] - 1;
            lead = { sheet, m_groupSize[group], false };
        } else {
            sheet->SetMaster(leader);
            sheet->SetDuplicateCount(0);
            m_current->masters[i] = leader;
            m_current->counts[i] = 0;
            if (sheet->GetStyleMap() != leader->GetStyleMap())
                sheet->ShareStyleMap(leader->GetStyleMap());
        }
        sheet->FollowLead(&lead);
    }
    // No sheet of the set follows the leads before.
    m_leads.swap(m_spareLeads);
    m_following = true;
    return true;
}

const std::shared_ptr<const RepeatingRegroup::Leading>& RepeatingRegroup::LeadingOfGroups()
{
    const auto kept = std::find_if(m_leadings.begin(), m_leadings.end(),
        [&](const std::shared_ptr<const Leading>& leading) { return leading->groups == m_groups; });
    if (kept != m_leadings.end() && (*kept)->groupCount == m_groupSize.size()) {
        // The latest first, for the next to find the one before it first.
        if (kept != m_leadings.end() - 1)
            std::rotate(kept, kept + 1, m_leadings.end());
        ++m_ledAsBefore;
    } else {
        if (kept != m_leadings.end())
            m_leadings.erase(kept);
        // The leading forgotten lends its storage, unless an outcome holds it.
        std::shared_ptr<Leading> made;
        if (m_leadings.size() == kLeadingsKept) {
            if (m_leadings.front().use_count() == 1)
                made = std::const_pointer_cast<Leading>(m_leadings.front());
            m_leadings.pop_front();
        }
        if (!made)
            made = std::make_shared<Leading>();
        Leading& leading = *made;
        leading.groups = m_groups;
        leading.groupCount = m_groupSize.size();
        leading.leaders.clear();
        leading.shared.clear();
        leading.duplicates.clear();
        leading.empty.clear();
        leading.duplicate.assign(m_groups.size(), 1);
        leading.sizes.assign(m_groupSize.size(), 0);
        for (std::size_t i = 0; i < m_groups.size(); ++i) {
            const std::uint32_t group = m_groups[i];
            if (leading.sizes[group]++ == 0) {
                leading.leaders.push_back({ std::uint32_t(i), group });
                leading.duplicate[i] = 0;
            } else {
                leading.duplicates.push_back({ std::uint32_t(i), group });
            }
        }
        for (const Leading::Place& leader : leading.leaders)
            if (leading.sizes[leader.group] > 1)
                leading.shared.push_back(leader);
        for (std::size_t group = 0; group < leading.sizes.size(); ++group)
            if (leading.sizes[group] == 0)
                leading.empty.push_back(std::uint32_t(group));
        m_leadings.push_back(std::move(made));
    }
    const std::shared_ptr<const Leading>& leading = m_leadings.back();
    if (leading->duplicate != m_handedDuplicates) {
        m_handedDuplicates = leading->duplicate;
        ++m_duplicatesSerial;
    }
    return leading;
}

void RepeatingRegroup::SpellOut(const Outcome& outcome)
{
    if (!outcome.led)
        return;
    const Leading& led = *outcome.led;
    const std::vector<OptTopLevelLayout*>& found = *outcome.found;
    outcome.masters.resize(found.size());
    outcome.counts.resize(found.size());
    m_leader.assign(led.groupCount, nullptr);
    for (const auto [place, group] : led.leaders) {
        m_leader[group] = found[place];
        outcome.masters[place] = nullptr;
        outcome.counts[place] = led.sizes[group] - 1;
    }
    for (const auto [place, group] : led.duplicates) {
        outcome.masters[place] = m_leader[group];
        outcome.counts[place] = 0;
    }
    outcome.led.reset();
}

void RepeatingRegroup::ForgetLeadings()
{
    m_leadings.clear();
    m_handedDuplicates.clear();
    ++m_duplicatesSerial;
}

void RepeatingRegroup::PutBackOrder(CLayoutSet& set)
{
    set.Layouts() = *m_repeating->ordered;
    Remember(std::move(m_repeating), true);
}

void RepeatingRegroup::Record(const CLayoutSet& set, bool quiet)
{
    const bool moved = m_movedWith == &set.Layouts();
    m_current->ordered = moved && m_movedHeld
        ? std::move(m_movedHeld)
        : std::make_shared<const std::vector<OptTopLevelLayout*>>(set.Layouts());
    // The groups moved with this order: they are read by its places.
    if (moved)
        m_groupsFor = m_current->ordered;
    m_movedWith = nullptr;
    m_movedHeld.reset();
    Remember(std::move(m_current), quiet);
}

void RepeatingRegroup::Remember(std::shared_ptr<const Outcome> outcome, bool quiet)
{
    m_last.push_back(std::move(outcome));
    if (m_last.size() > kRemembered) {
        if (m_last.front().use_count() == 1)
            m_spare = std::const_pointer_cast<Outcome>(m_last.front());
        m_last.pop_front();
    }
    m_quietRun = quiet ? m_quietRun + 1 : 0;
}

} // namespace optimization
