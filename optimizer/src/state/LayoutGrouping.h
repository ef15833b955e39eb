#pragma once
// Groups identical sheets: same stock, exactly the same root size and the
// same multiset of parts, whatever their arrangement. Being an equivalence,
// it lets a regrouping reuse groups noted before. A duplicate links to its
// master, which counts its duplicates and shares its style map.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace optimization {

class CLayoutSet;
class OptTopLevelLayout;

void GroupIdenticalSheets(CLayoutSet& set);
// Whether two sheets are identical, their lists of copies sorted; and a
// hash of what identical sheets share (equal for them, whatever their
// root size), for finding such sheets among many.
bool IdenticalSheets(const OptTopLevelLayout& a, const OptTopLevelLayout& b);
std::size_t SheetContentHash(const OptTopLevelLayout& sheet);
// The check mode's long way of a regrouping (MemoSwitches.h): every sheet
// of `sheets` (a set in its order, its lists of copies sorted) is linked as
// GroupIdenticalSheets links them: to the first identical sheet, sharing
// its map, and each leader counts its duplicates. A sheet linked otherwise
// stops the process (CheckStop).
void CheckGrouping(const std::vector<OptTopLevelLayout*>& sheets);
// Takes `sheet` out of its group before it changes; with `regroup` it then
// joins the first identical sheet of the set, if any.
void TakeOutOfGroup(OptTopLevelLayout& sheet, CLayoutSet& set, bool regroup);

// The groups of a set whose sheets keep their places while copies go in
// one sheet at a time, for regrouping the sheet that changed without
// reading the whole set: the sheets that lead a group are kept by the
// content identical sheets share, and each leader's duplicates in set
// order. It takes over the set's grouping at its first use; from then on
// only Regroup changes the groups, and no sheet but the one regrouped
// changes its copies.
class SheetGroupIndex
{
public:
    explicit SheetGroupIndex(CLayoutSet& set);
    // Settles the groups' links.
    ~SheetGroupIndex();
    SheetGroupIndex(const SheetGroupIndex&) = delete;
    SheetGroupIndex& operator=(const SheetGroupIndex&) = delete;

    // Reads the set's sheets and groups, as the first Regroup does where
    // this was not called, asking `cancelled` every few dozen sheets
    // (thousands take milliseconds). False when it answered true: the index
    // is then only to be freed.
    bool StartUnlessCancelled(const std::function<bool()>& cancelled);
    // What TakeOutOfGroup(sheet, false), a fresh style map and
    // TakeOutOfGroup(sheet, true) do, with the same groups, leaders and
    // shared maps. Answers the sheet that came to lead the sheet's old
    // group in its place, if any.
    OptTopLevelLayout* Regroup(OptTopLevelLayout& sheet);
    // A group handed on keeps its duplicates linked to the sheet that led it
    // until this is called (they stay duplicates meanwhile, and share the
    // map of the sheet that leads them now already): each then links to the
    // sheet that leads it.
    void Settle();

private:
    bool Start(const std::function<bool()>& cancelled = {});
    void Lead(std::size_t place);
    void StopLeading(std::size_t place);

    CLayoutSet& m_set;
    bool m_started = false;
    // Set where every duplicate shares its master's map when the index
    // starts, as a group made by this file always does: handing a group on
    // then only names its new leader, and the links wait for Settle.
    bool m_lazy = false;
    bool m_stale = false;
    std::unordered_map<const OptTopLevelLayout*, std::size_t> m_places;
    // Per place: the content hash it leads under (while it leads), and its
    // duplicates by place.
    std::vector<std::size_t> m_hash;
    std::vector<bool> m_leads;
    std::vector<std::set<std::size_t>> m_duplicates;
    // Leaders by content hash, by place.
    std::unordered_map<std::size_t, std::set<std::size_t>> m_leaders;
};

} // namespace optimization
