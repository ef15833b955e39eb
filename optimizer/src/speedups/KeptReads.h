#pragma once
// What the Third Pass and CLEANUP read of each following sheet to offer it
// copies (its room by area, its widest regions, the memory's refusals, its
// variants' reads), kept from one sheet worked on to the next. Each sheet
// worked on lists every sheet after it, and most of those stay as they are
// meanwhile: kept, they are not read again at every listing of a large set.

#include "geometry/OptTopLevelLayout.h"
#include "memory/KnownRefusals.h"
#include "memory/TryOCDMemo.h"
#include "placement/TryOCD.h"
#include "speedups/KeptSheetNumbers.h"
#include "speedups/PartsByNumber.h"
#include "speedups/SheetStyles.h"
#include "speedups/UnrefusedSheets.h"
#include "speedups/WasteOrder.h"
#include "stops/CheckStop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace optimization {

// What the Third Pass's placement reads of a sheet to refuse a part,
// worked out when the pass first lists the sheet: the sizes of the regions
// it searches that no other is both as wide and as long as (the fit test
// asks only for a region at least as wide and as long as the part lying
// one way or the other, so a part that fits none of these fits no
// region; kept with the sheet's listing, KeptReads::Listed); and the first
// time it is needed the sheet's content key for TryOCD's memory with the
// parts it was read from, by their numbers.
struct Refusal
{
    bool noBlock = false;
    bool keyed = false;
    std::int32_t kind = 0;
    MemoKey content;
    // The parts alike whose refusal the memory was found to know.
    KnownRefusals refused;
    PartsByNumber byNumber;
};

using RegionSize = std::pair<std::int32_t, std::int32_t>;

// The arrays an offer's listing writes by place, handed from one sheet's
// offers to the next (SheetOffers::Trade): each sheet worked on lists
// every sheet after it, so a listing of thousands of sheets writes into
// room the last listing made rather than growing each array anew.
struct ListingArrays
{
    std::vector<OptTopLevelLayout*> sheets;
    std::vector<SheetRoom> rooms;
    std::vector<Refusal*> refusals;
    std::vector<RegionSize> widest;
    std::vector<std::uint32_t> widestFrom;
    std::vector<std::uint32_t> placeOf;
    std::vector<std::uint32_t> numbers;
    WasteOrder order;
    std::vector<std::pair<double, std::size_t>> keyed;
    std::vector<std::pair<double, std::size_t>> keyedScratch;
    std::vector<std::uint32_t> guesses;
};

// What the passes read of each sheet to offer it copies, kept from one
// sheet worked on to the next: a sheet no copy moved from or onto stays as
// it is meanwhile (its copies, tree, regions and marks), save that a
// regrouping may have a sheet share another identical sheet's map of
// variants, which makes what CLEANUP reads of the variants (SheetStyles) be
// read anew. The map is held, so its place is not taken by another while it
// is kept.
class KeptReads
{
public:
    explicit KeptReads(const TryOCDMemo& memo)
        : m_known(memo)
    { }
    struct Entry
    {
        Refusal refusal;
        std::shared_ptr<StyleMap> map;
        SheetStyles styles;
    };
    // What every listing reads of a kept sheet, side by side for all of
    // them (the entries are large and lie apart): its room by area and,
    // once the Third Pass read them, where the sizes of its widest regions
    // lie in Widest(). Not its waste, which each listing reads afresh: in
    // CLEANUP it can move in its last bits while the sheet's copies stay.
    struct Listed
    {
        SheetRoom room;
        // The map of variants that the entry's styles were read from (the
        // entry holds it).
        const StyleMap* map = nullptr;
        // The entry's refusal, where the offers find it.
        Refusal* refusal = nullptr;
        std::uint32_t widestFrom = 0;
        std::uint32_t widestTo = 0;
        bool widestRead = false;
    };
    // The sheet's number among the kept sheets, kept from now on; its reads
    // are made where it is new or was forgotten since. `place` is its place
    // in the set, where the listing between StartListing and EndListing
    // finds it. `guess` is GuessAt(place), worked out by the caller with
    // the read ahead.
    std::uint32_t KeepGuessed(
        const OptTopLevelLayout& sheet, TryOCDMemo& memo, std::size_t place, std::uint32_t guess)
    {
        const KeptSheetNumbers::Kept kept = m_numbers.Keep(sheet, guess);
        m_listedNumbers[place] = kept.number;
        // Most sheets a listing keeps were kept as they are.
        if (kept.fresh || memo.CheckMode()) [[unlikely]]
            ReadOrCheck(sheet, memo, kept);
        return kept.number;
    }
    Listed& ListedOf(std::uint32_t number) { return m_listed[number]; }
    // CLEANUP's listing of `count` sheets, the set's from place `first` on,
    // in one walk: each one kept as KeepGuessed keeps it, its number by place into
    // `numbers` and its place back by number into `placeOf` (grown where
    // needed), its waste by place into `wastes`, and its map checked
    // (ReadMap where it changed). Most sheets are those of the last listing,
    // found at the places the move tells and unchanged: for them nothing
    // more is read.
    // The walk is made for every sheet worked on, so it goes in two: the
    // guesses first, each checked against the tables by number (small, and
    // kept as they are by a keep of any other sheet); then the sheets
    // themselves, read a few ahead, and kept anew only where the guess
    // failed. What it reads of the tables is held in locals, taken again
    // after a sheet kept anew (which may grow them): written through the
    // arrays by place, the tables would be read again for every sheet.
    void KeepEvery(OptTopLevelLayout* const* sheets, std::size_t count, std::size_t first, TryOCDMemo& memo,
        std::uint32_t* numbers, std::vector<std::uint32_t>& placeOf, double* wastes)
    {
        constexpr std::uint32_t kUnlisted = std::numeric_limits<std::uint32_t>::max();
        const Guesses guessing = Guessing();
        const KeptSheetNumbers::Look look = m_numbers.Looked();
        // The guesses into `numbers`; the places whose sheet is kept as it
        // stands take theirs as listed (no number is kNoGuess), the others
        // kNoGuess, to be kept below. The check mode keeps every one.
        std::uint32_t* listedNumbers = m_listedNumbers.data() + first;
        const bool checking = memo.CheckMode();
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t guess = guessing.At(first + j);
            numbers[j] = guess;
            listedNumbers[j] = !checking && look.KeptAs(*sheets[j], guess) ? guess : KeptSheetNumbers::kNoGuess;
        }
        // Each sheet's reads lie far from the last sheet's: they are asked
        // for a few sheets ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t j = 0; j < std::min(kAhead, count); ++j)
            PrefetchSheet(*sheets[j], listedNumbers[j] != KeptSheetNumbers::kNoGuess);
        const Listed* listed = m_listed.data();
        std::uint32_t* placeData = placeOf.data();
        std::size_t placeCount = placeOf.size();
        for (std::size_t j = 0; j < count; ++j) {
            if (j + kAhead < count)
                PrefetchSheet(*sheets[j + kAhead], listedNumbers[j + kAhead] != KeptSheetNumbers::kNoGuess);
            const OptTopLevelLayout& sheet = *sheets[j];
            std::uint32_t number = listedNumbers[j];
            if (number == KeptSheetNumbers::kNoGuess) [[unlikely]] {
                number = KeepGuessed(sheet, memo, first + j, numbers[j]);
                numbers[j] = number;
                listed = m_listed.data();
            }
            if (number >= placeCount) [[unlikely]] {
                placeOf.resize(std::size_t(number) + 1, kUnlisted);
                placeData = placeOf.data();
                placeCount = placeOf.size();
            }
            placeData[number] = std::uint32_t(j);
            wastes[j] = sheet.GetWaste();
            if (listed[number].map != sheet.GetStyleMap().get()) [[unlikely]]
                ReadMap(number, sheet);
        }
    }
    // The sheet, at `place` in the set, is kept soon: what KeepGuessed and the
    // listing read of it is asked for ahead, its number's slot where the
    // last listing does not tell its number, and the sheet's own fields
    // from its placed area to its map of variants. `guess` is
    // GuessAt(place).
    void PrefetchGuessed(const OptTopLevelLayout& sheet, std::uint32_t guess) const
    {
        PrefetchSheet(sheet, m_numbers.Numbers(sheet, guess));
    }
    // The same, where whether the guess is right is known.
    void PrefetchSheet(const OptTopLevelLayout& sheet, bool numbered) const
    {
        if (!numbered)
            m_numbers.Prefetch(sheet);
        const char* map = reinterpret_cast<const char*>(&sheet.GetStyleMap());
        __builtin_prefetch(map);
        __builtin_prefetch(map - 64);
        __builtin_prefetch(map - 128);
    }
    Refusal& RefusalOf(std::uint32_t number) { return m_entries[number].refusal; }
    // CLEANUP's reads of the kept sheet's variants are those of its map as
    // it stands: read anew where the sheet has another map now (the listing
    // tells, reading the map kept side by side with the sheet's room: the
    // entries are large).
    void ReadMap(std::uint32_t number, const OptTopLevelLayout& sheet)
    {
        Listed& listed = m_listed[number];
        Entry& entry = m_entries[number];
        entry.map = sheet.GetStyleMap();
        listed.map = entry.map.get();
        entry.styles = SheetStyles {};
        m_unrefused.Reopen(number);
    }
    // Those reads, once the listing saw the sheet's map.
    SheetStyles& StylesOf(std::uint32_t number) { return m_entries[number].styles; }
    // How many sheets are kept: their numbers lie below.
    std::uint32_t Count() const { return m_numbers.Count(); }
    // The set was ordered anew: `move` (QuietOrder::LastMove), where known,
    // tells where each sheet stood before. After each sheet worked on the
    // order moves most sheets among sheets of equal keys, so a listing by
    // place is no listing of the same sheets as the last one; with the
    // move, the number each sheet had in the last listing is found again
    // at the place it came from, not looked up sheet by sheet.
    void Moved(const std::vector<std::uint32_t>* move) { m_move = move; }
    // The number of the sheet that stood where the sheet now at `place`
    // came from, as the last listing kept it: most likely that sheet's (it
    // is checked against the sheet).
    std::uint32_t GuessAt(std::size_t place) const { return Guessing().At(place); }
    // What GuessAt reads, for a walk that guesses for many places: valid
    // until the next listing ends or the set is ordered anew.
    struct Guesses
    {
        const std::uint32_t* move;
        std::size_t moved;
        const std::uint32_t* last;
        std::size_t lastCount;
        std::uint32_t At(std::size_t place) const
        {
            std::size_t before = place;
            if (move != nullptr) {
                if (place >= moved)
                    return KeptSheetNumbers::kNoGuess;
                before = move[place];
            }
            return before < lastCount ? last[before] : KeptSheetNumbers::kNoGuess;
        }
    };
    Guesses Guessing() const
    {
        return Guesses { m_move != nullptr ? m_move->data() : nullptr, m_move != nullptr ? m_move->size() : 0,
            m_lastListed.data(), m_lastListed.size() };
    }

    // A listing of the set's sheets of `count` places begins: KeepGuessed
    // remembers each sheet's number by its place until the next listing.
    // The listing writes every place from `everyFrom` on (KeepEvery), so
    // only the places before are marked as listing none.
    void StartListing(std::size_t count, std::size_t everyFrom)
    {
        m_listedNumbers.resize(count);
        std::fill(m_listedNumbers.begin(), m_listedNumbers.begin() + std::ptrdiff_t(std::min(everyFrom, count)),
            KeptSheetNumbers::kNoGuess);
    }
    void EndListing()
    {
        m_lastListed.swap(m_listedNumbers);
        // The places are those of the set as it was listed.
        m_move = nullptr;
    }
    std::vector<RegionSize>& Widest() { return m_widest; }
    // A copy moved from or onto the sheet: its reads are made anew when it
    // is next kept.
    void Forget(const OptTopLevelLayout& sheet) { m_numbers.Forget(sheet); }
    // A copy moved between sheets not known.
    void Clear()
    {
        m_entries.clear();
        m_listed.clear();
        m_widest.clear();
        m_numbers.Clear();
        m_unrefused.Clear();
        m_lastListed.clear();
    }

    // The memory's known failures, as the offers found them.
    KnownFailures& Known() { return m_known; }
    // The sheets that may still take a part of each likeness.
    UnrefusedSheets& Unrefused() { return m_unrefused; }
    // The listing's arrays, while no sheet's offers hold them.
    ListingArrays& Arrays() { return m_arrays; }

private:
    // A sheet kept that is new or was forgotten since is read anew; in the
    // check mode, one kept as it was is checked against its reads.
    void ReadOrCheck(const OptTopLevelLayout& sheet, TryOCDMemo& memo, KeptSheetNumbers::Kept kept)
    {
        if (kept.fresh)
            ReadAnew(sheet, memo, kept.number);
        else
            CheckRoomKept(sheet, m_listed[kept.number].room, memo);
    }

    // The reads of a sheet new or forgotten since it was last kept, made
    // anew.
    void ReadAnew(const OptTopLevelLayout& sheet, TryOCDMemo& memo, std::uint32_t number)
    {
        Listed listed { SheetRoom(sheet, *memo.Kept(sheet).parts) };
        if (number < m_entries.size()) {
            // Where the offers find the entry: it is made anew in place.
            m_entries[number] = Entry {};
            listed.refusal = &m_entries[number].refusal;
            m_listed[number] = listed;
            m_unrefused.Reopen(number);
        } else {
            m_entries.emplace_back();
            listed.refusal = &m_entries.back().refusal;
            m_listed.push_back(listed);
        }
    }

    // The check mode's long way: a sheet kept leaves the room it left when
    // it was read.
    static void CheckRoomKept(const OptTopLevelLayout& sheet, const SheetRoom& kept, TryOCDMemo& memo)
    {
        const SheetRoom now(sheet, *memo.Kept(sheet).parts);
        // The same sums, to the last bit (no NaN among them).
        const auto same = [](double a, double b) { return !(a < b) && !(b < a); };
        if (!same(now.Covered(), kept.Covered()) || !same(now.Magnitude(), kept.Magnitude())
            || !same(now.Limit(), kept.Limit()) || !same(now.MarginScale(), kept.MarginScale()))
            CheckStop(
                "KeptReads::CheckRoomKept", "a sheet whose reads were kept no longer leaves the room read");
    }

    // The entries stay where they are while more are made: the offers hold
    // them by address.
    std::deque<Entry> m_entries;
    std::vector<Listed> m_listed; // by entry
    // The listed sheets' widest regions; a sheet read anew adds its own.
    std::vector<RegionSize> m_widest;
    KeptSheetNumbers m_numbers; // each sheet's entry
    KnownFailures m_known;
    UnrefusedSheets m_unrefused;
    // The numbers of the last listing's sheets by their places in the set
    // as it was listed (kNoGuess where none was listed), of the listing
    // being made, and where the set's order moved the sheets since.
    std::vector<std::uint32_t> m_lastListed;
    std::vector<std::uint32_t> m_listedNumbers;
    const std::vector<std::uint32_t>* m_move = nullptr;
    ListingArrays m_arrays;
};

} // namespace optimization
