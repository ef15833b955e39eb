/*
 * Remembers the last few regroupings of a set: the sheets found, each one's master and duplicate
 * count, and the order that followed. When the same sheets come back in the same order after quiet
 * steps, it replays one instead of grouping anew. Callers ask Repeats, then Group; a fresh Group
 * is closed by Record, a replay by PutBackOrder, and each of these files the outcome.
 */
#include "RepeatingRegroup.h"

#include "CLayoutSet.h"
#include "LayoutGrouping.h"
#include "OptTopLevelLayout.h"

#include <algorithm>
#include <utility>

namespace optimization {

bool RepeatingRegroup::Repeats(const CLayoutSet& set, bool quiet)
{
    // Cleared first, so a stale match is never replayed; a set that is not quiet matches nothing.
    m_repeating.reset();
    if (!quiet)
        return false;
    // Only the outcomes after which no copy moved can come back.
    const std::size_t known = std::min(m_quietRun, m_last.size());
    // Looks back from the newest, only as far as the quiet run reaches; with m_quietRun 2, only
    // the last two outcomes are compared.
    for (std::size_t back = 1; back <= known; ++back) {
        const std::shared_ptr<const Outcome>& outcome = m_last[m_last.size() - back];
        if (outcome->found == set.Layouts()) {
            m_repeating = outcome;
            return true;
        }
    }
    return false;
}

void RepeatingRegroup::Group(CLayoutSet& set, bool repeat)
{
    const auto& layouts = set.Layouts();
    // With no match, the set is grouped anew and masters and counts are noted by place; Record
    // must follow, as it reads m_current.
    if (!repeat || !m_repeating) {
        m_current = std::make_shared<Outcome>();
        m_current->found = layouts;
        GroupIdenticalSheets(set);
        m_current->masters.resize(layouts.size());
        m_current->counts.resize(layouts.size());
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            m_current->masters[i] = layouts[i]->GetMaster();
            m_current->counts[i] = layouts[i]->GetDuplicateCount();
        }
        return;
    }
    // What the regrouping does to the same sheets in the same order: every
    // list of copies sorted, the links and counts, each duplicate sharing
    // its master's map.
    ++m_repeated;
    const Outcome& before = *m_repeating;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        layouts[i]->SetMaster(before.masters[i]);
        layouts[i]->SetDuplicateCount(before.counts[i]);
        layouts[i]->SortPlacedCopies();
    }
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (OptTopLevelLayout* master = before.masters[i])
            layouts[i]->ShareStyleMap(master->GetStyleMap());
}

void RepeatingRegroup::PutBackOrder(CLayoutSet& set)
{
    set.Layouts() = m_repeating->ordered;
    Remember(std::move(m_repeating), true);
}

void RepeatingRegroup::Record(const CLayoutSet& set, bool quiet)
{
    m_current->ordered = set.Layouts();
    Remember(std::move(m_current), quiet);
}

void RepeatingRegroup::Remember(std::shared_ptr<const Outcome> outcome, bool quiet)
{
    m_last.push_back(std::move(outcome));
    // At most kRemembered outcomes are kept, the oldest dropped first.
    if (m_last.size() > kRemembered)
        m_last.pop_front();
    // An outcome that is not quiet resets the run, so Repeats compares no earlier outcome.
    m_quietRun = quiet ? m_quietRun + 1 : 0;
}

} // namespace optimization
