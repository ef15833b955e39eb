#pragma once
// The sheets a refill sheet by sheet offers a part to, in the placement's
// order (waste, then place), passing over the duplicates and the sheets that
// refused the part (their tried mark), until one takes the copy. The sheets
// that are not duplicates are kept in that order for the whole refill, as
// only the sheet that takes a copy and the one that takes over its group
// change between two copies. For each part a cursor walks that order once:
// the sheets before it have refused the part, or taken a copy and moved;
// those that moved back before it are kept aside. A sheet's regions are read
// once until it changes, and their reach refuses a part that no region holds
// without a search.
//
// The order is cut into blocks of keys, each with the reach of its members
// together: a block whose reach refuses the part is passed over at once,
// its members marked as a whole. Sheets that fill move to lower waste, so a
// block that grows to twice its size is cut in two. That mark is held by the block and written
// into its sheets before any of them is read or leaves it, and when the walk
// ends, so the sheets hold the marks a walk sheet by sheet leaves.

#include "geometry/FreeRectangleSearch.h"
#include "geometry/RegionFit.h"
#include "speedups/BlockReach.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace optimization {

class OptTopLevelLayout;
class PartProxy;

class SheetWalk
{
public:
    // `sheets` in the order of their set, which keeps its sheets while the
    // walk lives; the order is cut into blocks of about `blockSize` sheets.
    SheetWalk(
        const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter, std::size_t blockSize = 32)
        : SheetWalk(sheets, filter, {}, blockSize)
    { }
    // The same, asking `cancelled` every few dozen sheets while it reads
    // them (thousands take milliseconds): a true answer leaves the walk
    // Stopped() at once, answering nothing.
    SheetWalk(const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter,
        const std::function<bool()>& cancelled, std::size_t blockSize = 32);
    // Writes the marks the blocks hold.
    ~SheetWalk();
    SheetWalk(const SheetWalk&) = delete;
    SheetWalk& operator=(const SheetWalk&) = delete;

    // Starts the walk over the sheets for `part`.
    void UsePart(const PartProxy* part);
    // The region (evaluated in place) of the first sheet that takes a copy
    // of the part; every sheet passed over on the way is marked as having
    // refused it. Null when no sheet takes it. `cancelled`, where given, is
    // asked after every few dozen sheets that refuse the part: a true answer
    // gives null with Stopped() true, and the walk answers nothing more.
    CFreeRectangle* Next(const std::function<bool()>& cancelled = {});
    bool Stopped() const { return m_stopped; }
    // `sheet` took a copy (and was regrouped); `heir`, where given, now
    // leads the sheet's old group.
    void Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir);

    // The mark `sheet` (one of the walk's sheets) holds: its block's where
    // the block holds one unwritten, else its own.
    const PartProxy* MarkOf(const OptTopLevelLayout* sheet) const;

    // How many sheets were searched region by region.
    std::size_t Searches() const { return m_searches; }
    // How many sheets were looked at one by one (not passed over with their
    // block).
    std::size_t Looks() const { return m_looks; }

private:
    using Key = std::pair<double, std::size_t>; // waste, place
    struct Block
    {
        Key start; // its keys reach up to the next block's start
        BlockReach reach;
        const PartProxy* held = nullptr; // the mark every member holds, unwritten
    };

    void Keep(std::size_t place);
    void Drop(std::size_t place);
    void Offer(std::size_t place);
    std::optional<std::size_t> Take();
    std::size_t BlockOf(const Key& key) const;
    // The members of a block: from the first key at or after its start to
    // the first at or after the next block's start.
    std::set<Key>::iterator BlockStart(std::size_t block);
    std::set<Key>::iterator BlockEnd(std::size_t block);
    void CutInTwo(std::size_t block);
    // Writes the block's held mark into its members, but for `except`.
    void WriteHeld(std::size_t block, std::optional<std::size_t> except = std::nullopt);
    void ReadAnew(std::size_t block);

    const std::vector<OptTopLevelLayout*>& m_sheets;
    RegionFilter m_filter;
    std::unordered_map<const OptTopLevelLayout*, std::size_t> m_places;
    std::size_t m_answered = static_cast<std::size_t>(-1); // the place of the last answer
    std::set<Key> m_leaders; // the sheets that are not duplicates
    std::vector<double> m_waste; // the waste each is kept under
    std::vector<RegionReach> m_reach;
    std::vector<std::uint32_t> m_blockOf; // each leader's block
    std::vector<char> m_inReach; // each leader's reach is in its block's
    std::size_t m_blockSize;
    std::map<Key, std::uint32_t> m_starts; // each block by its start
    std::vector<Block> m_blocks;
    const PartProxy* m_part = nullptr;
    std::optional<PartReach> m_partReach;
    Key m_cursor;
    std::set<Key> m_aside;
    std::size_t m_searches = 0;
    std::size_t m_looks = 0;
    bool m_stopped = false;
};

} // namespace optimization
