#pragma once
// The memory of TryOCD's failed probes. A rebuild reads nothing of a sheet
// but its content (tree, node records, parts, stock, own policy), and of a
// part nothing but its likeness (all of its descriptor but its number) and
// where it comes in the order of the parts it is placed with. Runs of many
// part lines offer parts alike to the same sheets again and again; the
// memory answers the repeats without rebuilding anything.
//
// Why a failure holds for every part alike in the same place. A work unit
// sorts the parts of its branch together with the forced part: by part
// number, then stably by the kind's order, the forced part added last. So
// parts come by the kind's order, then, among parts that tie in it, by
// number, and the forced part comes after the ties of its own number. The
// unit's outcome follows from the sheet's content (which names its parts),
// the kind and option of the run, and the likenesses of the parts in the
// order they come. Let P and Q be alike forced parts. The kind's order reads
// likeness only, so P and Q tie with the same parts and sort before and after
// the same others. Among their ties, a part alike them can trade places with
// them without changing the row of likenesses; only the unalike ties that
// come before the forced part matter. Those are the unalike ties whose number
// is not above the forced part's, a set closed downward in number, so its
// size names it among the ties. Hence P and Q with the same count of unalike
// ties before them (`UnalikeTiesBefore`) give every work unit the same row of
// likenesses, and a probe the same outcome: the key of a forced part is the
// content, its likeness and that count, taken over the sheet for the whole
// probe and over the branch for a work unit. A sheet laid anew with the part
// (the last retry's re-layouts) also lays strips, whose members come, and
// whose merged keys are founded, in the order of the part list, whatever
// the numbers: there the key counts as well the copies unalike the part that
// come before it in the list and may share a strip with it, again a set
// closed downward in that order and named by its size; and, as a re-layout
// compares the parts themselves, where the part comes among the copies alike
// it in both orders (`WithPlaceInStrips`). Two more answers need no
// likeness: a branch whose own parts fail at some point of their order fails
// there for every forced part that comes after that point, and a sheet
// without room for the part's area takes no part alike.
//
// Contents are remembered by a 128-bit hash. The memory is shared by every
// clone of a run's state (the content keys hold no state of the run) and by
// the threads of the run. A remembered answer is always the answer a probe
// would give, so the results never depend on what was remembered when.
//
// The bench tools and the tests have switches (MemoSwitches.h) that the
// shipped library has not: the check mode works every probe that the memory
// answers out again as well, and a different answer aborts the process with
// a message (a check of the keys); with the memory off every probe is worked
// out (the results must be the same); with counting on the memory counts its
// work and prints the counts to stderr when the run lets go of it (a measure
// of what it saves).

#include "geometry/OptTopLevelLayout.h"
#include "switches/MemoSwitches.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace optimization {

class OptLayout;
class OptTopLevelLayout;
class PartProxy;

struct MemoKey
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const MemoKey& other) const { return a == other.a && b == other.b; }
};

// Spreads both words of a key over a hash table's buckets.
struct MemoKeyHash
{
    std::size_t operator()(const MemoKey& key) const
    {
        return std::size_t(key.a ^ (key.b * 0x9e3779b97f4a7c15ULL));
    }
};

// The content of the sheet as a rebuild of it reads it (its parts by
// number and identity), with the run's part order kind and the exclusion
// option of the placement: the hash of the sheet's tree (`TreeHash`) and of
// the sheet's own fields. Hashed anew; `TryOCDMemo::SheetKey` gives the same
// key from the tree hash the sheet keeps.
MemoKey SheetContentKey(const OptTopLevelLayout& sheet, std::int32_t partOrderKind, bool skipExcluded);
MemoKey SheetContentKey(
    const OptTopLevelLayout& sheet, std::int32_t partOrderKind, bool skipExcluded, const MemoKey& treeHash);
MemoKey TreeHash(const OptTopLevelLayout& sheet);
// The key of a forced part: the key extended by the part's likeness and by
// its count of unalike ties before it.
MemoKey WithForcedPart(MemoKey key, const PartProxy& part, std::uint32_t unalikeTiesBefore);
// Alike: the same descriptor but for the part number.
bool SameLikeness(const PartProxy& a, const PartProxy& b);
// A hash of the part's likeness: parts alike have the same.
MemoKey LikenessKey(const PartProxy& part);
// `other` ties with the forced part in the kind's order, is not alike it and
// comes before it among its ties (its number is not above the forced part's).
bool UnalikeTieBefore(const PartProxy& other, const PartProxy& forced, std::int32_t kind);
// The count of the tree's (the list's) parts that are unalike ties before the
// forced part.
std::uint32_t UnalikeTiesBefore(const OptLayout& tree, const PartProxy& forced, std::int32_t kind);
std::uint32_t UnalikeTiesBefore(
    const std::vector<const PartProxy*>& parts, const PartProxy& forced, std::int32_t kind);
// Where a part comes among the copies in the orders that a re-layout's
// strips also read: the count of the copies unalike it that come before it
// in the part list (by rank, whatever their numbers) and may share a strip
// group with it or found the key of one (a dimension of theirs is linked to
// one of the part's by a chain of the copies' dimensions within the merging
// distance); the counts of the copies alike it before it in the list and not
// above it in number; and its own copies (PlaceAmongCopies.h works them out).
struct StripPlace
{
    std::uint32_t unalikeBefore = 0;
    std::uint32_t alikeBefore = 0;
    std::uint32_t alikeNotAbove = 0;
    std::uint32_t own = 0;
};
MemoKey WithPlaceInStrips(MemoKey key, const StripPlace& place);
// The key extended by a number (a work unit's index).
MemoKey WithNumber(MemoKey key, std::uint64_t number);
// One key for several keys together, in their order.
MemoKey CombinedKey(const MemoKey* keys, std::size_t count);

// What the memory counts when counting is on.
enum class MemoCount {
    ForcedProbes, // TryOCD calls with a part to force in
    ProbesAnswered, // ... answered by the memory
    StyleProbes, // variants that Place in any style asked about
    StyleAnswered, // ... answered by the memory
    UnitCopies, // work units that copied the sheet to rebuild it
    UnitsByPlace, // work units answered by the place of their failure
    UnitsByLikeness, // work units answered by the likeness of the forced part
    RebuildProbes, // variants the last retry would lay anew with a part
    RebuildAnswered, // ... answered by the memory
    RecutProbes, // sheets the last retry asked about a re-cut for a part
    KeysHashed, // content keys hashed from the whole tree
    KeysReused, // content keys taken as kept
    Remembered, // answers remembered
    ShardsCleared, // shards of the memory that started afresh
    AlikeRefusedAtOnce, // parts the first retry found refused by every sheet at once
    PlacesWorkedOut, // places among a sheet's copies the last retry worked out for a line
    PlacesKeptAtMost, // the most of those places that a last retry held at once
    RefusedUnsearched, // forced probes the Third Pass answered without a region search or TryOCD
    StylesRead, // sheets whose variants Place in any style read before asking the memory
    KeptRefusals, // refusals answered by what was kept with a sheet's reads, no key worked out
    WideFileRefusals, // sheets passed over, their wide copies leaving a part no room in their file
    RegroupsChecked, // regroupings after a sheet that the check mode worked out anew (RegroupChecks.h)
    OrdersChecked, // orders after a sheet that the check mode worked out anew (RegroupChecks.h)
    PassedByLists, // sheets an improvement pass's offer passed over unread, left out of the lists of sheets left
    Kinds
};

class TryOCDMemo
{
public:
    // With the switches of the build (MemoSwitches.h).
    TryOCDMemo();
    ~TryOCDMemo();
    TryOCDMemo(const TryOCDMemo&) = delete;
    TryOCDMemo& operator=(const TryOCDMemo&) = delete;

    // Re-run every answered probe and compare (the check mode).
    bool CheckMode() const { return m_check; }
    // False with the memory off: nothing is remembered.
    bool Remembers() const { return !m_off; }
    // How many times part of the memory started afresh: an answer known
    // stays known while this count stays.
    std::uint64_t Forgettings() const { return m_forgettings.load(std::memory_order_relaxed); }

    // What the sheet keeps of its tree (its hash and its parts in tree
    // order), read from the tree only when the sheet keeps nothing (and then
    // kept); in check mode what was kept is compared with the tree read anew.
    const OptTopLevelLayout::KeptTree& Kept(const OptTopLevelLayout& sheet);
    // SheetContentKey from the tree hash the sheet keeps.
    MemoKey SheetKey(const OptTopLevelLayout& sheet, std::int32_t partOrderKind, bool skipExcluded);

    // Forced parts alike that failed on a sheet content (key with the part).
    bool KnownFailure(const MemoKey& key) const;
    void RememberFailure(const MemoKey& key);

    // The position in a work unit's part order at which its rebuild failed
    // (key with the unit's index); -1 when none is remembered.
    std::int64_t KnownUnitFailure(const MemoKey& key) const;
    void RememberUnitFailure(const MemoKey& key, std::size_t position);

    void Count(MemoCount what, std::uint64_t times = 1)
    {
        if (m_stats)
            m_counts[static_cast<std::size_t>(what)].fetch_add(times, std::memory_order_relaxed);
    }
    // Whether the counts are kept.
    bool Counting() const { return m_stats; }
    // The count so far (0 unless counting).
    std::uint64_t Counted(MemoCount what) const
    {
        return m_counts[static_cast<std::size_t>(what)].load(std::memory_order_relaxed);
    }

protected:
    // A few shards, each with its own lock, so that the threads of a run
    // seldom meet. A shard is a table of open addressing (keys are hashes
    // already: their bits place them), grown by doubling while at most half
    // full; a shard that grows past its share of the bound starts afresh,
    // which keeps the memory small. (Protected, not private: the tests hold
    // a shard's lock through a subclass.)
    static constexpr std::size_t kShards = 16;
    static constexpr std::size_t kEntriesPerShard = 16384;
    static constexpr std::size_t kFirstSlots = 64;
    struct Slot
    {
        MemoKey key;
        std::int64_t value = -1; // -1: empty
    };
    // Held for a few probes of a table at most, and never waited for. The
    // memory is a shortcut: a thread that finds the shard taken works its
    // probe out (or leaves its answer unremembered) instead. A waiting
    // thread asks no cancel question, and on a loaded machine the holder
    // may be off its core for a tenth of a second, or the waiter that
    // yields off its own for a time slice.
    class ShardLock
    {
    public:
        bool try_lock() { return !m_flag.test_and_set(std::memory_order_acquire); }
        void unlock() { m_flag.clear(std::memory_order_release); }

    private:
        std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
    };
    struct Shard
    {
        mutable ShardLock lock;
        std::vector<Slot> slots; // a power of two in size, or none
        std::size_t used = 0;
    };
    static std::size_t Home(const MemoKey& key, std::size_t slots) { return key.a & (slots - 1); }
    Shard& ShardOf(const MemoKey& key) const { return m_shards[(key.b >> 7) % kShards]; }

private:
    // -1 when the shard is taken, as when the key is unknown; a store into
    // a taken shard is left out.
    std::int64_t Find(const MemoKey& key) const;
    void Store(const MemoKey& key, std::int64_t value);

    bool m_check = false;
    bool m_off = false;
    bool m_stats = false;
    std::atomic<std::uint64_t> m_forgettings { 0 };
    std::atomic<std::uint64_t> m_counts[static_cast<std::size_t>(MemoCount::Kinds)] = {};
    mutable Shard m_shards[kShards];
};

// The failures the memory was found to know, kept by one caller on one
// thread. An improvement pass offers parts alike to identical sheets again
// and again and so asks the same few questions many times; this small table
// answers the repeats without the memory's lock and its large table. It
// answers as the memory does: a failure stays known while the memory
// forgets nothing.
class KnownFailures
{
public:
    explicit KnownFailures(const TryOCDMemo& memo)
        : m_memo(memo)
    { }
    // memo.KnownFailure(key).
    bool Known(const MemoKey& key);

private:
    struct Slot
    {
        MemoKey key;
        bool used = false;
    };
    bool Has(const MemoKey& key) const;
    void Add(const MemoKey& key);

    const TryOCDMemo& m_memo;
    std::uint64_t m_forgettings = 0;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace optimization
