/*
 * Builds the 128-bit keys of the failure memory and keeps the memory. A Hasher takes words in
 * order. The helpers feed it a sheet's tree node by node, the sheet's own and policy fields, and a
 * part's nine likeness words. The With functions extend a key by seeding a new Hasher with it.
 * TryOCDMemo stores values in sixteen shards with linear probing under locks it only tries, so a
 * busy shard answers unknown or drops the store; emptying a full shard raises the forgettings
 * count, which tells KnownFailures to drop its copies.
 */
#include "memory/TryOCDMemo.h"

#include "geometry/OptPartLayout.h"
#include "geometry/OptTopLevelLayout.h"
#include "policy/LayoutOrders.h"
#include "stops/CheckStop.h"

#include <nestcore/PartProxy.h>
#include <nestcore/StockProxy.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace optimization {

namespace {

// Alternating xor-shifts and multiplies spread each input bit over the whole word, so keys that
// differ in one bit land in unrelated slots and shards.
std::uint64_t Avalanche(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Each half is cast through uint32 first, so a negative low half does not sign-extend into the
// high one: Pair(1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t Pair(std::int32_t high, std::int32_t low)
{
    return (std::uint64_t(std::uint32_t(high)) << 32) | std::uint32_t(low);
}

// Two lanes of different multiplicative mixes over the same words, each
// finished by an avalanche, make the 128-bit hash.
class Hasher
{
public:
    explicit Hasher(MemoKey seed = MemoKey { 0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL })
        : m_key(seed)
    { }
    // The result depends on the order of the words, so every caller feeds them in a fixed order;
    // the two lanes mix differently, so the key's halves are not copies of each other.
    void Add(std::uint64_t word)
    {
        m_key.a = ((m_key.a ^ word) * 0x9e3779b97f4a7c15ULL);
        m_key.a = (m_key.a << 31) | (m_key.a >> 33);
        m_key.b = (m_key.b + word) * 0xbf58476d1ce4e5b9ULL;
        m_key.b ^= m_key.b >> 29;
    }
    void AddSigned(std::int64_t word) { Add(static_cast<std::uint64_t>(word)); }
    MemoKey Key() const { return MemoKey { Avalanche(m_key.a), Avalanche(m_key.b ^ 0xa4093822299f31d0ULL) }; }

private:
    MemoKey m_key;
};

std::uint64_t DoubleBits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The words of a part's likeness: every field of its descriptor but its
// number, the doubles by their bits. The hash and the test of likeness read
// the same words.
constexpr std::size_t kLikenessWords = 9;
using LikenessWords = std::array<std::uint64_t, kLikenessWords>;

LikenessWords Likeness(const PartProxy& part)
{
    const PartDescriptor& d = part.GetDescriptor();
    // Signed encoded sizes pass through int64 so that they sign-extend alike on every call; this
    // order of words is the order both hashed and compared.
    return { d.copies, static_cast<std::uint64_t>(std::int64_t(d.width.ToEncodedInt())),
        static_cast<std::uint64_t>(std::int64_t(d.length.ToEncodedInt())), d.excluded,
        static_cast<std::uint64_t>(d.areaCounts), static_cast<std::uint64_t>(std::int64_t(d.orientation)),
        DoubleBits(d.paddedArea), DoubleBits(d.area),
        static_cast<std::uint64_t>(std::int64_t(d.furtherLength.ToEncodedInt())) };
}

void AddLikeness(Hasher& h, const PartProxy& part)
{
    for (std::uint64_t word : Likeness(part))
        h.Add(word);
}

// An empty branch counts nothing, a leaf counts one when its part is an unalike tie before the
// forced part, and an inner node sums its block and both remainders.
std::uint32_t CountUnalikeTiesBefore(const OptLayout* node, const PartProxy& forced, std::int32_t kind)
{
    if (node == nullptr)
        return 0;
    if (!node->CanHoldChildren()) {
        const PartProxy* part = node->GetPart();
        return part != nullptr && UnalikeTieBefore(*part, forced, kind) ? 1 : 0;
    }
    return CountUnalikeTiesBefore(node->GetBlock(), forced, kind)
        + CountUnalikeTiesBefore(node->GetLengthRemainder(), forced, kind)
        + CountUnalikeTiesBefore(node->GetWidthRemainder(), forced, kind);
}

// The parts on a sheet count as themselves, their numbers deciding their
// order among parts of the same size. A proxy lives as long as the run, so
// its address names it for the equality of keys (and nothing else).
void AddIdentity(Hasher& h, const PartProxy* part)
{
    h.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(part)));
}

// Hashes the tree below the node; with `parts`, lists the leaves' parts on
// the way, in tree order.
void AddNode(Hasher& h, const OptLayout* node, std::vector<const PartProxy*>* parts)
{
    // A null branch still adds a word, so a missing remainder and a present one never feed the
    // same words.
    if (node == nullptr) {
        h.Add(0);
        return;
    }
    const NodeRecord& r = node->Record();
    // Inner nodes add 1 and leaves add 2 (null adds 0), so trees with the same fields but a
    // different shape give different word sequences.
    h.Add(node->CanHoldChildren() ? 1 : 2);
    h.Add(Pair(node->GetWidth().ToEncodedInt(), node->GetLength().ToEncodedInt()));
    h.Add(Pair(node->GetX(), node->GetY()));
    h.Add(Pair(node->GetDepth(), node->GetFurtherLength().ToEncodedInt()));
    h.Add(Pair(r.cutDirection, r.stageLevel));
    h.Add(Pair(r.stripDirection, r.firstCutRestriction));
    h.Add(Pair(r.inheritedDirection, r.itemState));
    h.Add(Pair(r.rootMark, r.rebuiltBranch));
    if (!node->CanHoldChildren()) {
        const auto& leaf = static_cast<const OptPartLayout&>(*node);
        const PlacedPart& placed = leaf.GetPlaced();
        const OptRect& rect = placed.GetRect();
        // Both the leaf's own part and the placed part's part are added, so a leaf that differs in
        // either gives a different key.
        AddIdentity(h, leaf.GetPart());
        AddIdentity(h, placed.GetPart());
        h.Add(Pair(leaf.GetTurned(), leaf.GetHandedValue()));
        h.Add(Pair(leaf.IsCountDecided() ? 1 : 0, placed.IsRotated() ? 1 : 0));
        h.Add(Pair(rect.left, rect.top));
        h.Add(Pair(rect.right, rect.bottom));
        // Parts are listed in the order they are hashed: depth first, the block, then the length
        // remainder, then the width remainder.
        if (parts && leaf.GetPart())
            parts->push_back(leaf.GetPart());
        return;
    }
    AddNode(h, node->GetBlock(), parts);
    AddNode(h, node->GetLengthRemainder(), parts);
    AddNode(h, node->GetWidthRemainder(), parts);
}

// This is the same walk as TreeHash, from a fresh default Hasher, so the kept a and b equal
// TreeHash(sheet) and SheetKey matches SheetContentKey hashed anew.
OptTopLevelLayout::KeptTree ReadTree(const OptTopLevelLayout& sheet)
{
    auto parts = std::make_shared<std::vector<const PartProxy*>>();
    Hasher h;
    AddNode(h, &sheet, parts.get());
    const MemoKey key = h.Key();
    return OptTopLevelLayout::KeptTree { key.a, key.b, std::move(parts) };
}

} // namespace

MemoKey TreeHash(const OptTopLevelLayout& sheet)
{
    Hasher h;
    AddNode(h, &sheet, nullptr);
    return h.Key();
}

MemoKey SheetContentKey(const OptTopLevelLayout& sheet, std::int32_t partOrderKind, bool skipExcluded)
{
    return SheetContentKey(sheet, partOrderKind, skipExcluded, TreeHash(sheet));
}

// The tree hash goes in last, after the order kind, the exclusion flag, the stock position, the
// sheet's own fields and eight policy words. A field that a rebuild reads but that is left out
// here would let sheets that differ in it share a key.
MemoKey SheetContentKey(
    const OptTopLevelLayout& sheet, std::int32_t partOrderKind, bool skipExcluded, const MemoKey& treeHash)
{
    Hasher h;
    h.AddSigned(partOrderKind);
    h.Add(skipExcluded ? 1 : 0);
    h.Add(sheet.GetStockProxy()->GetPosition());
    h.AddSigned(sheet.GetPartOrderKind());
    h.AddSigned(sheet.GetWithinInventory());
    h.AddSigned(sheet.GetDoneMark());
    const ParLocalOpt& policy = sheet.Policy();
    h.AddSigned(policy.Query());
    h.AddSigned(policy.GetBaseMode());
    h.AddSigned(policy.GetMode());
    h.AddSigned(policy.GetStyleWord());
    h.AddSigned(policy.GetFourthWord());
    h.Add(policy.GetOption() ? 1 : 0);
    h.AddSigned(policy.GetSixthWord());
    h.AddSigned(policy.GetSeventhWord());
    h.Add(treeHash.a);
    h.Add(treeHash.b);
    return h.Key();
}

MemoKey WithForcedPart(MemoKey key, const PartProxy& part, std::uint32_t unalikeTiesBefore)
{
    // Seeding with the key makes the result depend on the content. The constant word after it
    // differs from those of WithPlaceInStrips and WithNumber, so the same extra words keep the
    // extensions apart.
    Hasher h(key);
    h.Add(0x666f72636564);
    AddLikeness(h, part);
    h.Add(unalikeTiesBefore);
    return h.Key();
}

MemoKey LikenessKey(const PartProxy& part)
{
    Hasher h;
    h.Add(0x6c696b65);
    AddLikeness(h, part);
    return h.Key();
}

bool SameLikeness(const PartProxy& a, const PartProxy& b)
{
    return &a == &b || Likeness(a) == Likeness(b);
}

bool UnalikeTieBefore(const PartProxy& other, const PartProxy& forced, std::int32_t kind)
{
    // The cheap tests first: the number, the part itself, then the tie.
    return other.GetDescriptor().partNumber <= forced.GetDescriptor().partNumber && &other != &forced
        && !PartByKind(other, forced, kind) && !PartByKind(forced, other, kind)
        && !SameLikeness(other, forced);
}

std::uint32_t UnalikeTiesBefore(const OptLayout& tree, const PartProxy& forced, std::int32_t kind)
{
    return CountUnalikeTiesBefore(&tree, forced, kind);
}

std::uint32_t UnalikeTiesBefore(
    const std::vector<const PartProxy*>& parts, const PartProxy& forced, std::int32_t kind)
{
    std::uint32_t count = 0;
    for (const PartProxy* part : parts)
        if (UnalikeTieBefore(*part, forced, kind))
            ++count;
    return count;
}

MemoKey WithPlaceInStrips(MemoKey key, const StripPlace& place)
{
    Hasher h(key);
    h.Add(0x7374726970);
    h.Add(place.unalikeBefore);
    h.Add(place.alikeBefore);
    h.Add(place.alikeNotAbove);
    h.Add(place.own);
    return h.Key();
}

MemoKey CombinedKey(const MemoKey* keys, std::size_t count)
{
    Hasher h;
    h.Add(0x616c6c);
    h.Add(count);
    for (std::size_t i = 0; i < count; ++i) {
        h.Add(keys[i].a);
        h.Add(keys[i].b);
    }
    return h.Key();
}

MemoKey WithNumber(MemoKey key, std::uint64_t number)
{
    Hasher h(key);
    h.Add(0x756e6974);
    h.Add(number);
    return h.Key();
}

TryOCDMemo::TryOCDMemo()
{
    const MemoSwitches switches = ReadMemoSwitches();
    m_check = switches.check;
    m_off = switches.off;
    m_stats = switches.stats;
}

TryOCDMemo::~TryOCDMemo()
{
    if (!m_stats)
        return;
    // The names follow MemoCount in its order; the static_assert checks only their number, so a
    // new kind goes into both lists at the same place.
    static const char* const names[] = { "forced_probes", "probes_answered", "style_probes", "style_answered",
        "unit_copies", "units_by_place", "units_by_likeness", "rebuild_probes", "rebuild_answered",
        "recut_probes", "keys_hashed", "keys_reused", "remembered", "shards_cleared", "alike_refused_at_once",
        "places_worked_out", "places_kept_at_most", "refused_unsearched", "styles_read", "kept_refusals",
        "wide_file_refusals", "regroups_checked", "orders_checked",
        "passed_by_lists" };
    static_assert(std::size(names) == static_cast<std::size_t>(MemoCount::Kinds));
    std::fprintf(stderr, "nestcore memo:");
    for (std::size_t i = 0; i < std::size(names); ++i)
        std::fprintf(stderr, " %s=%llu", names[i], static_cast<unsigned long long>(m_counts[i].load()));
    std::fprintf(stderr, "\n");
}

const OptTopLevelLayout::KeptTree& TryOCDMemo::Kept(const OptTopLevelLayout& sheet)
{
    // A kept tree is reused without hashing. In check mode it is read again, and a difference in
    // either hash word or in the part list stops the run through CheckStop.
    if (const OptTopLevelLayout::KeptTree* kept = sheet.GetKeptTree()) {
        Count(MemoCount::KeysReused);
        if (m_check) {
            const OptTopLevelLayout::KeptTree fresh = ReadTree(sheet);
            if (fresh.a != kept->a || fresh.b != kept->b || *fresh.parts != *kept->parts)
                CheckStop("TryOCDMemo::Kept", "what a sheet kept of its tree differs from its tree");
        }
        return *kept;
    }
    Count(MemoCount::KeysHashed);
    return sheet.KeepTree(ReadTree(sheet));
}

MemoKey TryOCDMemo::SheetKey(const OptTopLevelLayout& sheet, std::int32_t partOrderKind, bool skipExcluded)
{
    const OptTopLevelLayout::KeptTree& kept = Kept(sheet);
    return SheetContentKey(sheet, partOrderKind, skipExcluded, MemoKey { kept.a, kept.b });
}

std::int64_t TryOCDMemo::Find(const MemoKey& key) const
{
    Shard& shard = ShardOf(key);
    // Never waits: a shard held by another thread answers -1, as for an unknown key, and the
    // caller works the probe out.
    const std::unique_lock<ShardLock> guard(shard.lock, std::try_to_lock);
    if (!guard.owns_lock())
        return -1;
    const std::size_t size = shard.slots.size();
    if (size == 0)
        return -1;
    // Probes on from the key's home; the table is never more than half full, so an empty slot
    // (value -1) always ends a miss.
    for (std::size_t i = Home(key, size);; i = (i + 1) & (size - 1)) {
        const Slot& slot = shard.slots[i];
        if (slot.value < 0)
            return -1;
        if (slot.key == key)
            return slot.value;
    }
}

void TryOCDMemo::Store(const MemoKey& key, std::int64_t value)
{
    if (m_off)
        return;
    Shard& shard = ShardOf(key);
    const std::unique_lock<ShardLock> guard(shard.lock, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    Count(MemoCount::Remembered);
    // At kEntriesPerShard entries the shard is emptied in place, its slots kept. The forgettings
    // count rises, so copies of earlier answers, such as those in KnownFailures, are dropped.
    if (shard.used >= kEntriesPerShard) {
        Count(MemoCount::ShardsCleared);
        m_forgettings.fetch_add(1, std::memory_order_relaxed);
        std::fill(shard.slots.begin(), shard.slots.end(), Slot {});
        shard.used = 0;
    }
    // Grows before the insert that would pass half full: with 64 slots and 32 used, 2 * 33 > 64,
    // so the table becomes 128. The first store allocates kFirstSlots.
    if (2 * (shard.used + 1) > shard.slots.size()) {
        std::vector<Slot> old(std::max(kFirstSlots, 2 * shard.slots.size()));
        old.swap(shard.slots);
        const std::size_t size = shard.slots.size();
        for (const Slot& slot : old) {
            if (slot.value < 0)
                continue;
            std::size_t i = Home(slot.key, size);
            while (shard.slots[i].value >= 0)
                i = (i + 1) & (size - 1);
            shard.slots[i] = slot;
        }
    }
    const std::size_t size = shard.slots.size();
    std::size_t i = Home(key, size);
    while (shard.slots[i].value >= 0 && !(shard.slots[i].key == key))
        i = (i + 1) & (size - 1);
    if (shard.slots[i].value < 0)
        ++shard.used;
    shard.slots[i] = Slot { key, value };
}

bool TryOCDMemo::KnownFailure(const MemoKey& key) const
{
    return Find(key) >= 0;
}

// A change in the memory's forgettings count first empties this table, since an answer it copied
// may have been forgotten by the memory.
bool KnownFailures::Known(const MemoKey& key)
{
    const std::uint64_t forgettings = m_memo.Forgettings();
    if (forgettings != m_forgettings) {
        m_forgettings = forgettings;
        std::fill(m_slots.begin(), m_slots.end(), Slot {});
        m_used = 0;
    }
    if (Has(key))
        return true;
    // Only a yes from the memory is copied; a no may turn into a yes later, so the memory is asked
    // again each time.
    if (!m_memo.KnownFailure(key))
        return false;
    Add(key);
    return true;
}

bool KnownFailures::Has(const MemoKey& key) const
{
    if (m_slots.empty())
        return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = std::size_t(key.a) & mask;; i = (i + 1) & mask) {
        if (!m_slots[i].used)
            return false;
        if (m_slots[i].key == key)
            return true;
    }
}

void KnownFailures::Add(const MemoKey& key)
{
    // Callers add only keys that Has did not find, so no duplicate check is made. The table starts
    // at 64 slots and doubles before passing half full, re-adding the old keys.
    if (2 * (m_used + 1) > m_slots.size()) {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.used)
                Add(slot.key);
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = std::size_t(key.a) & mask;
    while (m_slots[i].used)
        i = (i + 1) & mask;
    m_slots[i] = Slot { key, true };
    ++m_used;
}

void TryOCDMemo::RememberFailure(const MemoKey& key)
{
    // A failure is stored as value 0, so any value of 0 or more reads as known and -1 as unknown.
    Store(key, 0);
}

std::int64_t TryOCDMemo::KnownUnitFailure(const MemoKey& key) const
{
    return Find(key);
}

void TryOCDMemo::RememberUnitFailure(const MemoKey& key, std::size_t position)
{
    // Position 0 is a valid answer here, just as the failure value 0 is for KnownFailure, so the
    // two kinds of entry differ only by their keys.
    Store(key, static_cast<std::int64_t>(position));
}

} // namespace optimization
