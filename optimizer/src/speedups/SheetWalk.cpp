/*
 * Hands out, one part at a time, the free region of the first sheet in order of waste, then place,
 * that can hold the part, marking each sheet that refuses it. Non-duplicate sheets are kept in a
 * set of keys cut into blocks, each joining its members' region reaches. A block whose reach
 * refuses the part is passed over whole: its mark is held in the block and written to the members
 * only when one is read, the block changes or the walk ends. UsePart starts a part, Next answers
 * it, and Changed re-keys a sheet after it changes.
 */
#include "speedups/SheetWalk.h"

#include "geometry/OptTopLevelLayout.h"
#include "geometry/SheetQuestions.h"

#include <algorithm>
#include <limits>

namespace optimization {

SheetWalk::SheetWalk(const std::vector<OptTopLevelLayout*>& sheets, const RegionFilter& filter,
    const std::function<bool()>& cancelled, std::size_t blockSize)
    : m_sheets(sheets)
    , m_filter(filter)
    , m_waste(sheets.size())
    , m_reach(sheets.size())
    , m_blockOf(sheets.size())
    , m_inReach(sheets.size())
    , m_blockSize(std::max<std::size_t>(blockSize, 1))
{
    m_places.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // A walk stopped here holds no block, so it writes no mark.
        if (StopsAtSheet(i, cancelled)) {
            m_stopped = true;
            return;
        }
        // Every sheet is found by place, duplicates too; only the others are keyed by waste and
        // walked.
        m_places.emplace(sheets[i], i);
        if (sheets[i]->IsDuplicate())
            continue;
        m_waste[i] = sheets[i]->GetWaste();
        m_leaders.emplace(m_waste[i], i);
    }
    // The blocks cut the order as it starts; a sheet that moves later joins
    // the block whose keys hold its own.
    std::size_t rank = 0;
    for (const Key& key : m_leaders) {
        if (StopsAtSheet(rank, cancelled)) {
            m_stopped = true;
            return;
        }
        // Every m_blockSize-th leader starts a block, e.g. ranks 0, 32 and 64 with a size of 32;
        // the first starts at minus infinity so BlockOf finds a block for any key.
        if (rank % m_blockSize == 0) {
            const Key start = rank == 0 ? Key { -std::numeric_limits<double>::infinity(), 0 } : key;
            m_starts.emplace(start, static_cast<std::uint32_t>(m_blocks.size()));
            m_blocks.push_back(Block { start, {}, nullptr });
        }
        m_blockOf[key.second] = static_cast<std::uint32_t>(m_blocks.size() - 1);
        // The reaches are unread here and m_inReach stays false: Next adds each to its block when
        // it reads it.
        m_blocks.back().reach.Join(m_reach[key.second]);
        ++rank;
    }
    // With no leader one empty block still starts at minus infinity, which BlockOf and Keep rely
    // on.
    if (m_blocks.empty()) {
        const Key start { -std::numeric_limits<double>::infinity(), 0 };
        m_starts.emplace(start, 0);
        m_blocks.push_back(Block { start, {}, nullptr });
    }
}

// Marks still held by passed-over blocks are written out, so each sheet ends with the mark it
// would have got one by one.
SheetWalk::~SheetWalk()
{
    for (std::size_t block = 0; block < m_blocks.size(); ++block)
        WriteHeld(block);
}

// upper_bound gives the first start above the key, so its predecessor is the last start at or
// below it.
std::size_t SheetWalk::BlockOf(const Key& key) const
{
    // The first block starts below every key.
    return std::prev(m_starts.upper_bound(key))->second;
}

std::set<SheetWalk::Key>::iterator SheetWalk::BlockStart(std::size_t block)
{
    return m_leaders.lower_bound(m_blocks[block].start);
}

std::set<SheetWalk::Key>::iterator SheetWalk::BlockEnd(std::size_t block)
{
    // A block runs up to the first leader at or after the next block's start.
    const auto next = m_starts.upper_bound(m_blocks[block].start);
    return next == m_starts.end() ? m_leaders.end() : m_leaders.lower_bound(next->first);
}

// The held mark is written first so the moved members keep it; the later half, from the middle
// member on, becomes a new block, e.g. 65 members split into 32 and 33, and both reaches are read
// anew.
void SheetWalk::CutInTwo(std::size_t block)
{
    WriteHeld(block);
    const auto end = BlockEnd(block);
    auto middle = BlockStart(block);
    std::advance(middle, m_blocks[block].reach.Members() / 2);
    const auto later = static_cast<std::uint32_t>(m_blocks.size());
    m_blocks.push_back(Block { *middle, {}, nullptr });
    m_starts.emplace(*middle, later);
    for (auto member = middle; member != end; ++member)
        m_blockOf[member->second] = later;
    ReadAnew(block);
    ReadAnew(later);
}

// `except` names a sheet whose own mark is newer than the held one; without it every member is
// written.
void SheetWalk::WriteHeld(std::size_t block, std::optional<std::size_t> except)
{
    Block& held = m_blocks[block];
    if (held.held == nullptr)
        return;
    for (auto member = BlockStart(block), end = BlockEnd(block); member != end; ++member)
        if (member->second != except)
            m_sheets[member->second]->SetTriedMark(held.held);
    held.held = nullptr;
}

// m_inReach records which members the block counted as read, for Leave and for Next's later reads.
void SheetWalk::ReadAnew(std::size_t block)
{
    BlockReach& reach = m_blocks[block].reach;
    reach.Clear();
    for (auto member = BlockStart(block), end = BlockEnd(block); member != end; ++member) {
        m_inReach[member->second] = m_reach[member->second].read;
        reach.Join(m_reach[member->second]);
    }
}

void SheetWalk::Keep(std::size_t place)
{
    if (m_sheets[place]->IsDuplicate())
        return;
    m_waste[place] = m_sheets[place]->GetWaste();
    const Key key { m_waste[place], place };
    const std::size_t block = BlockOf(key);
    // A sheet that joins keeps its own mark.
    WriteHeld(block);
    // A key already there leaves the blocks as they were.
    if (!m_leaders.insert(key).second)
        return;
    m_blockOf[place] = static_cast<std::uint32_t>(block);
    m_inReach[place] = m_reach[place].read;
    m_blocks[block].reach.Join(m_reach[place]);
    // A block past twice the block size is cut back to about the block size in each half.
    if (m_blocks[block].reach.Members() > 2 * m_blockSize)
        CutInTwo(block);
}

// The old key needs m_waste as it was keyed, so this runs before Keep rereads it; a sheet not
// keyed is left alone.
void SheetWalk::Drop(std::size_t place)
{
    const auto member = m_leaders.find(Key { m_waste[place], place });
    if (member == m_leaders.end())
        return;
    const std::size_t block = m_blockOf[place];
    // The sheet that leaves was marked since, by itself.
    WriteHeld(block, place);
    m_leaders.erase(member);
    // The block forgets the member's reach as read or unread, as it counted it.
    m_blocks[block].reach.Leave(m_inReach[place]);
}

// Marks held from the last part stay pending until their blocks are next read.
void SheetWalk::UsePart(const PartProxy* part)
{
    m_part = part;
    m_partReach.emplace(*part);
    m_cursor = Key { -std::numeric_limits<double>::infinity(), 0 };
    m_aside.clear();
}

void SheetWalk::Offer(std::size_t place)
{
    const OptTopLevelLayout* sheet = m_sheets[place];
    if (sheet->IsDuplicate() || sheet->GetTriedMark() == m_part)
        return;
    const Key key { m_waste[place], place };
    // One at or after the cursor is met there.
    if (key < m_cursor)
        m_aside.insert(key);
}

std::optional<std::size_t> SheetWalk::Take()
{
    auto ahead = m_leaders.lower_bound(m_cursor);
    while (ahead != m_leaders.end()) {
        const std::size_t block = m_blockOf[ahead->second];
        Block& current = m_blocks[block];
        // Every member holds the part's mark already; or the block's reach
        // refuses the part and nothing waits aside, so each member would
        // refuse it in turn (the members before the cursor refused it
        // already): the block is passed over, its members marked at once.
        bool passOver = current.held == m_part;
        // Refuses may have the block's reach read anew through the callback.
        if (!passOver && m_aside.empty())
            passOver = current.reach.Refuses(*m_partReach, [&] { ReadAnew(block); });
        if (passOver) {
            current.held = m_part;
            ahead = BlockEnd(block);
            continue;
        }
        // Members are about to be read one by one, so a mark held from an earlier part is written
        // first.
        WriteHeld(block);
        if (m_sheets[ahead->second]->GetTriedMark() != m_part)
            break;
        ++ahead;
    }
    // The refusals passed over stay behind the cursor.
    m_cursor = ahead == m_leaders.end() ? Key { std::numeric_limits<double>::infinity(), 0 } : *ahead;
    // A sheet aside that comes before the next one ahead goes first; the cursor stays on the one
    // ahead so it is met next time.
    if (!m_aside.empty() && (ahead == m_leaders.end() || *m_aside.begin() < *ahead)) {
        const std::size_t place = m_aside.begin()->second;
        m_aside.erase(m_aside.begin());
        return place;
    }
    if (ahead == m_leaders.end())
        return std::nullopt;
    // Keys are unique pairs, so (waste, place + 1) lies just past the one handed out: after (0.25,
    // 7) the cursor is (0.25, 8).
    m_cursor = Key { ahead->first, ahead->second + 1 };
    return ahead->second;
}

CFreeRectangle* SheetWalk::Next(const std::function<bool()>& cancelled)
{
    // A sheet refused may have cost the search of its regions: a cancel is
    // answered every few dozen of them.
    constexpr std::size_t kRefusalsPerQuestion = 32;
    std::size_t refused = 0;
    if (m_stopped)
        return nullptr;
    while (const std::optional<std::size_t> place = Take()) {
        ++m_looks;
        OptTopLevelLayout* sheet = m_sheets[*place];
        RegionReach& reach = m_reach[*place];
        // Reaches are read lazily, once per sheet until Changed clears them; the block adds a
        // reach it had not counted as read.
        if (!reach.read) {
            ReadReach(sheet->GetRegions(), m_filter, reach);
            if (!m_inReach[*place]) {
                m_inReach[*place] = true;
                m_blocks[m_blockOf[*place]].reach.Read(reach);
            }
        }
        if (MayTake(reach, *m_partReach)) {
            ++m_searches;
            if (CFreeRectangle* region
                = SelectFreeRectangle(sheet->GetRegions(), *m_part, nullptr, m_filter)) {
                // The taker is not marked; m_answered lets Changed find it without a look-up.
                m_answered = *place;
                return region;
            }
        }
        sheet->SetTriedMark(m_part);
        // The 32nd, 64th and so on refusal asks; a cancel stops the walk for good.
        if (++refused % kRefusalsPerQuestion == 0 && cancelled && cancelled()) {
            m_stopped = true;
            return nullptr;
        }
    }
    return nullptr;
}

// A keyed sheet whose block holds a mark reports it, any other its own; at throws
// std::out_of_range for a sheet not in the walk.
const PartProxy* SheetWalk::MarkOf(const OptTopLevelLayout* sheet) const
{
    const std::size_t place = m_places.at(sheet);
    if (!sheet->IsDuplicate() && m_leaders.count(Key { m_waste[place], place }) != 0)
        if (const PartProxy* held = m_blocks[m_blockOf[place]].held)
            return held;
    return sheet->GetTriedMark();
}

void SheetWalk::Changed(OptTopLevelLayout* sheet, OptTopLevelLayout* heir)
{
    // Mostly the sheet of the last answer, found without a look-up.
    const std::size_t place
        = m_answered < m_sheets.size() && m_sheets[m_answered] == sheet ? m_answered : m_places.at(sheet);
    // Drop needs the old key and the old m_inReach, so it runs before the reach is cleared and
    // Keep re-keys the sheet under its new waste.
    Drop(place);
    m_reach[place].read = false;
    Keep(place);
    Offer(place);
    if (heir != nullptr) {
        const std::size_t heirPlace = m_places.at(heir);
        Keep(heirPlace);
        Offer(heirPlace);
    }
}

} // namespace optimization
