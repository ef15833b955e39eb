/*
 * Groups a set's sheets that hold the same stock, root size and copies: one leads, the others link
 * to it as duplicates, share its style map and are counted on it. GroupIdenticalSheets builds the
 * groups from scratch, and CheckGrouping compares links and counts against such a rebuild.
 * TakeOutOfGroup and SheetGroupIndex::Regroup move one changed sheet out of its group, handing the
 * group on to an heir, and into an identical group. Identical compares copy lists as they stand,
 * so copies must be sorted before it is asked.
 */
#include "state/LayoutGrouping.h"

#include "geometry/CLayoutSet.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/SheetQuestions.h"
#include "stops/CheckStop.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace optimization {

namespace {

// The vector comparison asks for equal pointers in equal order; the root size is checked here but
// never hashed.
bool Identical(const OptTopLevelLayout& a, const OptTopLevelLayout& b)
{
    // Both lists are sorted by factory order before this is asked.
    return a.GetStockProxy() == b.GetStockProxy() && a.SameRootSize(b)
        && a.GetPlacedCopies() == b.GetPlacedCopies();
}

// Equal for identical sheets (the root size is left out); only the
// bucketing depends on it.
std::size_t ContentHash(const OptTopLevelLayout& sheet)
{
    // Stock first, then each copy in turn, so the order of the copies matters. Sheets that differ
    // only in root size share a bucket, and Identical tells them apart.
    std::size_t hash = std::hash<const void*>()(sheet.GetStockProxy());
    for (const PartProxy* part : sheet.GetPlacedCopies())
        hash = hash * 1099511628211u ^ std::hash<const void*>()(part);
    return hash;
}

} // namespace

bool IdenticalSheets(const OptTopLevelLayout& a, const OptTopLevelLayout& b)
{
    return Identical(a, b);
}

std::size_t SheetContentHash(const OptTopLevelLayout& sheet)
{
    return ContentHash(sheet);
}

namespace {

void Join(OptTopLevelLayout& duplicate, OptTopLevelLayout& master)
{
    // Counts are kept only on leaders, so the joiner's count goes to 0 and the master gains one
    // for each joiner.
    duplicate.SetMaster(&master);
    duplicate.SetDuplicateCount(0);
    duplicate.ShareStyleMap(master.GetStyleMap());
    master.SetDuplicateCount(master.GetDuplicateCount() + 1);
}

} // namespace

void GroupIdenticalSheets(CLayoutSet& set)
{
    auto& layouts = set.Layouts();
    for (OptTopLevelLayout* layout : layouts) {
        // Every link and count is cleared first, so the grouping below does not depend on an
        // earlier one.
        layout->SetMaster(nullptr);
        layout->SetDuplicateCount(0);
        layout->SortPlacedCopies();
    }
    // Only sheets of one stock with the same copies can be identical, so
    // the sheets are bucketed by a hash of those and compared within their
    // bucket, in set order: the groups come out as a comparison of every
    // pair in set order makes them, and buckets never meet.
    std::unordered_map<std::size_t, std::vector<OptTopLevelLayout*>> buckets;
    buckets.reserve(layouts.size());
    // Buckets are filled in set order, so each bucket lists its sheets in set order.
    for (OptTopLevelLayout* layout : layouts)
        buckets[ContentHash(*layout)].push_back(layout);
    for (auto& entry : buckets) {
        std::vector<OptTopLevelLayout*>& bucket = entry.second;
        // In a bucket [A, B, C] where C matches A and B differs in root size, C joins A (count 1)
        // and B leads alone; C is then skipped as a master.
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            OptTopLevelLayout& master = *bucket[i];
            if (master.IsDuplicate())
                continue;
            for (std::size_t j = i + 1; j < bucket.size(); ++j) {
                OptTopLevelLayout& other = *bucket[j];
                if (!other.IsDuplicate() && Identical(master, other))
                    Join(other, master);
            }
        }
    }
}

void CheckGrouping(const std::vector<OptTopLevelLayout*>& sheets)
{
    // Rebuilds the grouping in the given order: per hash bucket, the leaders found so far, each
    // sheet taking the first identical one.
    std::unordered_map<std::size_t, std::vector<const OptTopLevelLayout*>> leaders;
    std::unordered_map<const OptTopLevelLayout*, std::int32_t> duplicates;
    for (const OptTopLevelLayout* sheet : sheets) {
        std::vector<const OptTopLevelLayout*>& bucket = leaders[ContentHash(*sheet)];
        const OptTopLevelLayout* leader = nullptr;
        for (const OptTopLevelLayout* candidate : bucket)
            if (Identical(*candidate, *sheet)) {
                leader = candidate;
                break;
            }
        if (leader == nullptr) {
            bucket.push_back(sheet);
            duplicates.emplace(sheet, 0);
        } else {
            ++duplicates[leader];
        }
        // A leader's expected link is null, so a leader linked to anything is reported, as is a
        // duplicate linked elsewhere.
        if (sheet->GetMaster() != leader)
            CheckStop("CheckGrouping", "a regrouping linked a sheet otherwise than grouping the set anew");
        if (leader != nullptr
            && (sheet->GetDuplicateCount() != 0 || sheet->GetStyleMap() != leader->GetStyleMap()))
            CheckStop("CheckGrouping", "a regrouping left a duplicate with a count or a map of its own");
    }
    // Counts can only be compared once every sheet has been read.
    for (const auto& [leader, count] : duplicates)
        if (leader->GetDuplicateCount() != count)
            CheckStop("CheckGrouping",
                "a regrouping counted a group's duplicates otherwise than grouping the set anew");
}

void TakeOutOfGroup(OptTopLevelLayout& sheet, CLayoutSet& set, bool regroup)
{
    auto& layouts = set.Layouts();
    bool handOn = false;
    if (OptTopLevelLayout* master = sheet.GetMaster()) {
        // A duplicate leaving its group costs its leader one.
        master->SetDuplicateCount(master->GetDuplicateCount() - 1);
        sheet.SetMaster(nullptr);
        sheet.SetDuplicateCount(0);
        sheet.ResetStyleMap();
    } else {
        handOn = sheet.GetDuplicateCount() > 0;
    }
    // One walk over the set hands the sheet's group on and, to regroup,
    // sorts every sheet's copies (which touches nothing of the groups): in
    // a large set each sheet is read once, not once for each.
    std::size_t stillLed = 0; // sheets the sheet leads after the walk
    if (handOn || regroup) {
        OptTopLevelLayout* heir = nullptr;
        for (OptTopLevelLayout* layout : layouts) {
            // If the sheet led D1, D2, D3 in set order, D1 becomes heir with count 0 and then D2
            // and D3 join it, leaving D1 with count 2.
            if (handOn && layout->GetMaster() == &sheet) {
                if (!heir) {
                    heir = layout;
                    heir->SetMaster(nullptr);
                    heir->SetDuplicateCount(0);
                } else {
                    Join(*layout, *heir);
                }
            }
            if (regroup) {
                layout->SortPlacedCopies();
                // Each follower is relinked to the heir before this test on the same layout, so
                // stillLed stays 0 whenever handOn is set.
                stillLed += layout->GetMaster() == &sheet;
            }
        }
    }
    if (handOn) {
        sheet.SetDuplicateCount(0);
        sheet.ResetStyleMap();
    }
    if (!regroup)
        return;

    // The candidate must be a leader other than the sheet, and the first one in set order wins.
    for (OptTopLevelLayout* candidate : layouts) {
        if (candidate == &sheet || candidate->IsDuplicate() || !Identical(*candidate, sheet))
            continue;
        candidate->SetDuplicateCount(candidate->GetDuplicateCount() + sheet.GetDuplicateCount() + 1);
        // Sheets still linked to the sheet follow it to the candidate and take the candidate's
        // map.
        if (stillLed > 0) {
            for (OptTopLevelLayout* layout : layouts) {
                if (layout->GetMaster() == &sheet) {
                    layout->SetMaster(candidate);
                    layout->SetDuplicateCount(0);
                    layout->ShareStyleMap(candidate->GetStyleMap());
                }
            }
        }
        sheet.SetMaster(candidate);
        sheet.SetDuplicateCount(0);
        sheet.ShareStyleMap(candidate->GetStyleMap());
        return;
    }
}

// Only the reference to the set is kept; nothing is read until Start.
SheetGroupIndex::SheetGroupIndex(CLayoutSet& set)
    : m_set(set)
{ }

SheetGroupIndex::~SheetGroupIndex()
{
    // Writes any deferred links, so the set's links hold after the index goes.
    Settle();
}

// While m_stale is set, some duplicates still link to a leader that handed its group on; each
// recorded duplicate of each current leader is relinked.
void SheetGroupIndex::Settle()
{
    if (!m_stale)
        return;
    m_stale = false;
    auto& layouts = m_set.Layouts();
    for (std::size_t leader = 0; leader < layouts.size(); ++leader)
        if (m_leads[leader])
            for (std::size_t i : m_duplicates[leader])
                layouts[i]->SetMaster(layouts[leader]);
}

bool SheetGroupIndex::StartUnlessCancelled(const std::function<bool()>& cancelled)
{
    return m_started || Start(cancelled);
}

bool SheetGroupIndex::Start(const std::function<bool()>& cancelled)
{
    // A regrouping sorts every sheet's copies first; no other sheet changes
    // its copies later, so once is enough.
    m_started = true;
    auto& layouts = m_set.Layouts();
    m_hash.assign(layouts.size(), 0);
    m_leads.assign(layouts.size(), false);
    m_duplicates.assign(layouts.size(), {});
    m_places.reserve(layouts.size());
    // The first walk sorts the copies and maps each sheet to its place; a stop at any sheet makes
    // Start return false.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (StopsAtSheet(i, cancelled))
            return false;
        layouts[i]->SortPlacedCopies();
        m_places.emplace(layouts[i], i);
    }
    m_lazy = true;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (StopsAtSheet(i, cancelled))
            return false;
        // m_lazy stays true only while every duplicate shares its master's map. A master that is
        // not in the set makes at() throw.
        if (const OptTopLevelLayout* master = layouts[i]->GetMaster()) {
            m_duplicates[m_places.at(master)].insert(i);
            m_lazy = m_lazy && layouts[i]->GetStyleMap() == master->GetStyleMap();
        } else {
            Lead(i);
        }
    }
    return true;
}

void SheetGroupIndex::Lead(std::size_t place)
{
    // The hash is stored so StopLeading finds the bucket even after the sheet's copies change.
    m_hash[place] = ContentHash(*m_set.Layouts()[place]);
    m_leads[place] = true;
    m_leaders[m_hash[place]].insert(place);
}

void SheetGroupIndex::StopLeading(std::size_t place)
{
    if (!m_leads[place])
        return;
    m_leads[place] = false;
    const auto bucket = m_leaders.find(m_hash[place]);
    bucket->second.erase(place);
    // An emptied bucket is erased so that a later find in Regroup cannot land on it.
    if (bucket->second.empty())
        m_leaders.erase(bucket);
}

OptTopLevelLayout* SheetGroupIndex::Regroup(OptTopLevelLayout& sheet)
{
    if (!m_started)
        Start();
    auto& layouts = m_set.Layouts();
    const std::size_t place = m_places.at(&sheet);
    OptTopLevelLayout* heir = nullptr;
    // A duplicate's own link names its leader.
    if (sheet.IsDuplicate())
        Settle();

    // Out of its group.
    if (OptTopLevelLayout* master = sheet.GetMaster()) {
        master->SetDuplicateCount(master->GetDuplicateCount() - 1);
        // The sheet also leaves its leader's recorded set.
        m_duplicates[m_places.at(master)].erase(place);
        sheet.SetMaster(nullptr);
        sheet.SetDuplicateCount(0);
        sheet.ResetStyleMap();
    } else {
        // Its copies changed: it no longer leads under its old content.
        StopLeading(place);
        if (sheet.GetDuplicateCount() > 0 && !m_duplicates[place].empty()) {
            // The first duplicate in set order leads the rest; the group
            // moves to it whole.
            std::set<std::size_t> duplicates;
            duplicates.swap(m_duplicates[place]);
            // A std::set iterates ascending, so its first element is the lowest place, the first
            // in set order.
            const std::size_t first = *duplicates.begin();
            duplicates.erase(duplicates.begin());
            heir = layouts[first];
            heir->SetMaster(nullptr);
            heir->SetDuplicateCount(0);
            // The heir's copies are unchanged, so it leads under the sheet's old hash.
            Lead(first);
            // The remaining duplicates keep links naming the sheet and are only counted on the
            // heir; m_stale leaves the relinking to Settle. With A leading B and C, B becomes heir
            // with count 1 and C names A until Settle.
            if (m_lazy) {
                // They share the map the heir shares already.
                heir->SetDuplicateCount(std::int32_t(duplicates.size()));
                m_stale = m_stale || !duplicates.empty();
            } else {
                for (std::size_t i : duplicates)
                    Join(*layouts[i], *heir);
            }
            m_duplicates[first].swap(duplicates);
            sheet.SetDuplicateCount(0);
            sheet.ResetStyleMap();
        } else if (sheet.GetDuplicateCount() > 0) {
            sheet.SetDuplicateCount(0);
            sheet.ResetStyleMap();
        }
    }
    StopLeading(place);
    sheet.ResetStyleMap();

    // Into the first identical group of the set, if any.
    sheet.SortPlacedCopies();
    // The hash is taken from the new, sorted content.
    const std::size_t hash = ContentHash(sheet);
    if (const auto bucket = m_leaders.find(hash); bucket != m_leaders.end()) {
        for (std::size_t i : bucket->second) {
            OptTopLevelLayout& candidate = *layouts[i];
            if (!Identical(candidate, sheet))
                continue;
            // The sheet and any duplicates it still counts are added to the candidate's count.
            candidate.SetDuplicateCount(candidate.GetDuplicateCount() + sheet.GetDuplicateCount() + 1);
            sheet.SetMaster(&candidate);
            sheet.SetDuplicateCount(0);
            sheet.ShareStyleMap(candidate.GetStyleMap());
            m_duplicates[i].insert(place);
            return heir;
        }
    }
    // With no identical leader, the sheet leads a group of its own under its new hash.
    Lead(place);
    // The heir, or null, lets the caller follow the group the sheet used to lead.
    return heir;
}

} // namespace optimization
