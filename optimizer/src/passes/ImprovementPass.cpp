#include "passes/ImprovementPass.h"

#include "diagnostics/RegroupChecks.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"
#include "geometry/RegionFit.h"
#include "memory/KnownRefusals.h"
#include "memory/TryOCDMemo.h"
#include "passes/GatherIsolatedCopies.h"
#include "passes/PlaceInAnyStyle.h"
#include "passes/StyleVariants.h"
#include "placement/Placement.h"
#include "placement/RelayoutSheet.h"
#include "placement/TryOCD.h"
#include "policy/LayoutOrders.h"
#include "speedups/KeptSheetNumbers.h"
#include "speedups/ListedMarks.h"
#include "speedups/PartsByNumber.h"
#include "speedups/QuietOrder.h"
#include "speedups/RepeatingRegroup.h"
#include "speedups/RoomBlocks.h"
#include "speedups/SheetNumbers.h"
#include "speedups/UnrefusedSheets.h"
#include "speedups/WasteOrder.h"
#include "state/LaterRelease.h"
#include "state/LayoutGrouping.h"
#include "state/ParallelOptimizer.h"

#include <nestcore/IOptProgressDlg.h>

#include <nestcore/StockProxy.h>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

namespace optimization {

// A sheet's refresh takes microseconds: one question every few dozen sheets
// keeps the wait short and the questions the program answers few.
constexpr std::size_t kSheetsPerCancelQuery = 32;

void RefreshSheets(CLayoutSet& set, const ParallelOptimizer& optimizer)
{
    const std::vector<OptTopLevelLayout*>& sheets = set.Layouts();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // A cancelled run reads nothing more of the set: the refresh of a
        // large set, sheet by sheet, would only hold up its answer.
        if (i % kSheetsPerCancelQuery == 0 && optimizer.IsCancelRequested())
            return;
        OptTopLevelLayout* sheet = sheets[i];
        sheet->RebuildLists();
        sheet->Relay();
        ResetRegionEvaluation(*sheet);
        DropStaleVariants(*sheet);
    }
}

void OrderSheetsForPass(std::vector<OptTopLevelLayout*>& sheets, bool duplicatesFirst, SheetMeasure measure,
    bool arrangementFlag, const ParallelOptimizer& optimizer)
{
    PartitionDuplicates(sheets, duplicatesFirst);
    SortSheetsForPass(sheets, measure, arrangementFlag, optimizer);
}

void PartitionDuplicates(std::vector<OptTopLevelLayout*>& sheets, bool duplicatesFirst)
{
    std::partition(sheets.begin(), sheets.end(), [duplicatesFirst](const OptTopLevelLayout* sheet) {
        return sheet->IsDuplicate() == duplicatesFirst;
    });
}

void SortSheetsForPass(std::vector<OptTopLevelLayout*>& sheets, SheetMeasure measure, bool arrangementFlag,
    const ParallelOptimizer& optimizer)
{
    // Each sheet's measure is a sum over all its copies: it is worked out
    // once, not at every comparison.
    std::vector<std::pair<double, OptTopLevelLayout*>> keyed;
    keyed.reserve(sheets.size());
    for (OptTopLevelLayout* sheet : sheets)
        keyed.emplace_back(
            measure == SheetMeasure::PlacedAreaSmallestFirst ? sheet->PlacedArea() : sheet->GetWaste(),
            sheet);
    if (measure == SheetMeasure::PlacedAreaSmallestFirst)
        std::stable_sort(
            keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(
            keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        sheets[i] = keyed[i].second;
    optimizer.Job().Policy().stockComparer->SortSheets(sheets, arrangementFlag);
}

namespace {

SheetMeasure MeasureFor(ImprovementMode mode)
{
    return mode == ImprovementMode::Cleanup ? SheetMeasure::PlacedAreaSmallestFirst
                                            : SheetMeasure::WasteHighestFirst;
}

void OrderForImprovement(ParallelOptimizer& optimizer, ImprovementMode mode)
{
    OrderSheetsForPass(optimizer.Job().RunState().Layouts().Layouts(), true, MeasureFor(mode),
        mode == ImprovementMode::Cleanup, optimizer);
}

// The same order, after a sheet worked on; `quiet` when its copies all
// stayed, so that no sheet's keys changed.
void ReorderForImprovement(ParallelOptimizer& optimizer, ImprovementMode mode, bool quiet, QuietOrder& order,
    RepeatingRegroup& regroup)
{
    auto& sheets = optimizer.Job().RunState().Layouts().Layouts();
    // After a quiet sheet the regrouping just worked out every sheet's
    // master and group by its place: the sheets need not be read for them.
    const RepeatingRegroup::ByPlace read = quiet ? regroup.ReadBy(sheets) : RepeatingRegroup::ByPlace {};
    const bool moved = order.Order(
        sheets, quiet, read.duplicates, read.groups,
        [&](QuietOrder::Sheets& sorted) {
            SortSheetsForPass(sorted, MeasureFor(mode), mode == ImprovementMode::Cleanup, optimizer);
        },
        read.held, read.duplicatesSerial);
    if (moved)
        regroup.GroupsMoved(sheets, order.Ordered());
}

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
            TryOCDMemo::Mismatch("a sheet whose reads were kept no longer leaves the room read");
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

// Offers the copies of one sheet to the sheets after it, one by one. The
// sheets stay as they are while the copies are turned away, so what the
// placement reads of them is listed once for all the copies of the sheet
// (and again after one moved): the sheets it tries, in its order (by
// waste, ties in the order of the set), and each one's room by area. A
// sheet whose copies leave less area than the part's is turned away by the
// placement before anything else, marked as having refused the part: it is
// marked here, as the placement's walk would leave it (every one when no
// sheet took the part, else those before the taker), and not handed on. So
// is a sheet of the Third Pass that has no region the part fits and that
// TryOCD would turn away at once (RefusedUnsearched), and a sheet of CLEANUP
// whose every variant the memory turned a part alike away from
// (RefusedByEveryStyle): the placement searches the sheets it is handed a
// few at a time, and which sheets search together changes no answer (as
// with the number of threads). What is read of each sheet is kept in
// KeptReads.
class SheetOffers
{
public:
    // `duplicates` (where given) tells of each following sheet, by its
    // place, whether it is a duplicate; the first of them stands at place
    // `first` of the set.
    SheetOffers(std::vector<OptTopLevelLayout*> following, std::size_t first, const char* duplicates,
        ImprovementMode mode, ParallelOptimizer& optimizer, KeptReads& kept)
        : m_following(std::move(following))
        , m_first(first)
        , m_duplicates(duplicates)
        , m_mode(mode)
        , m_optimizer(optimizer)
        , m_kept(kept)
    {
        Trade();
    }
    ~SheetOffers()
    {
        // The marks held go to the listed sheets before the arrays go back.
        m_marks.Write();
        Trade();
    }
    SheetOffers(const SheetOffers&) = delete;
    SheetOffers& operator=(const SheetOffers&) = delete;

    // True when the part moved.
    bool Offer(const PartProxy* part)
    {
        CLayoutSet& set = m_optimizer.Job().RunState().Layouts();
        if (!m_listed)
            List();
        const double area = SheetRoom::AreaOf(*part);
        m_ask.clear();
        m_askPlace.clear();
        m_askStyles.clear();
        const Asked asked(*part, m_optimizer.Job().RunState());
        // Every sheet not handed on is marked below as the placement would
        // mark it: one without the room (read side by side before the sheet
        // itself), one refused without a search, and one passed over for
        // the mark it has already.
        const auto ask = [&](std::size_t i) { m_askPlace.push_back(i); };
        // The rooms by place, read before a walk by place.
        const SheetRoom* rooms = nullptr;
        const auto consider = [&](std::size_t i) {
            if (!rooms[i].LeavesRoomFor(*part, area))
                return;
            if (m_marks.Of(i) == part)
                return;
            if (!Refused(i, asked))
                ask(i);
        };
        if (m_marks.Holds(part)) {
            // The part was turned away by the last offer: every sheet is
            // marked with it but those that hold their own mark.
            rooms = Rooms().data();
            for (std::size_t i : m_marks.OwnPlaces())
                consider(i);
        } else if (ReadsUnrefused(asked)) {
            OfferToUnrefused(asked, area, ask);
        } else {
            // A block of sheets none of which leaves the part room by area
            // is passed over whole.
            rooms = Rooms().data();
            Blocks().ForEachNotOutgrown(area, consider);
        }
        if (asked.memo.CheckMode())
            CheckPassedOver(*part, area);
        // The placement tries the sheets handed on by waste, as listed.
        m_order.Sort(m_askPlace);
        for (std::size_t i : m_askPlace) {
            m_ask.push_back(m_sheets[i]);
            if (m_mode == ImprovementMode::Cleanup)
                m_askStyles.push_back(&m_kept.StylesOf(m_numbers[i]));
            m_marks.Hand(i);
        }
        OptTopLevelLayout* taker = nullptr;
        bool moved = false;
        if (m_mode == ImprovementMode::Cleanup) {
            moved = PlaceInAnyStyle(
                part, m_ask, false, m_optimizer, set, nullptr, &taker, &m_askStyles, &m_kept.Known());
        } else {
            PlacementRequest request;
            request.part = part;
            request.searchExistingSheets = true;
            request.sheets = m_ask;
            request.sheetsInWasteOrder = true;
            request.regroupSet = &set;
            request.regroup = true;
            request.taker = &taker;
            request.optimizer = &m_optimizer;
            moved = PlacePart(request);
        }
        m_listed = m_listed && !moved;
        if (moved) {
            if (taker != nullptr) {
                m_takers.push_back(taker);
                m_kept.Forget(*taker);
            } else {
                m_takersKnown = false;
                m_kept.Clear();
            }
            // The marks held go to the sheets before any other reads them.
            m_marks.Write();
        }
        // A cancel leaves the walk where it stopped.
        if (m_optimizer.IsCancelRequested())
            return moved;
        if (!moved) {
            m_marks.MarkAllBut(part, m_askPlace);
            return false;
        }
        // Only the sheets before the one that took the part by waste are
        // marked, those handed on having marked themselves.
        const auto at = std::find(m_ask.begin(), m_ask.end(), taker);
        if (at == m_ask.end())
            return true;
        const std::size_t takerPlace = m_askPlace[std::size_t(at - m_ask.begin())];
        std::sort(m_askPlace.begin(), m_askPlace.end());
        for (std::size_t i = 0; i < m_sheets.size(); ++i)
            if (m_order.Before(i, takerPlace) && !std::binary_search(m_askPlace.begin(), m_askPlace.end(), i))
                m_sheets[i]->SetTriedMark(part);
        return true;
    }

    // The copies offered are through: the marks held go to the sheets.
    void Finish() { m_marks.Write(); }
    // The sheets that took a copy, in turn, where each is known.
    const std::vector<OptTopLevelLayout*>* Takers() const { return m_takersKnown ? &m_takers : nullptr; }

private:
    // What RefusedUnsearched reads of the part offered, the same for every
    // sheet.
    struct Asked
    {
        Asked(const PartProxy& offered, const OptRunState& state)
            : part(offered)
            , reach(offered)
            , memo(state.FailureMemo())
            , kind(state.GetPartOrderKind())
            , forTies(offered, kind, state)
        { }
        const PartProxy& part;
        const PartReach reach;
        TryOCDMemo& memo;
        const std::int32_t kind;
        const PartsByNumber::Asked forTies;
    };

    // True when the placement would turn the part away from the listed
    // sheet without a change anywhere: no region the part fits, and TryOCD
    // refusing it at once (a sheet without a block, or one the memory knows
    // a part alike failed on; counted as TryOCD counts it).
    bool RefusedUnsearched(std::size_t i, const Asked& asked)
    {
        for (std::size_t k = m_widestFrom[i]; k < m_widestFrom[i + 1]; ++k)
            if (asked.reach.FitsEitherWay(m_widest[k].first, m_widest[k].second))
                return false;
        OptTopLevelLayout& sheet = *m_sheets[i];
        Refusal& refusal = *m_refusals[i];
        if (refusal.noBlock)
            return true;
        TryOCDMemo& memo = asked.memo;
        if (memo.CheckMode())
            return false;
        const std::int32_t kind = asked.kind;
        if (!refusal.keyed || refusal.kind != kind) {
            refusal.content = memo.SheetKey(sheet, kind, m_skipExcluded);
            refusal.byNumber.Read(*memo.Kept(sheet).parts, kind, m_optimizer.Job().RunState());
            refusal.kind = kind;
            refusal.keyed = true;
            refusal.refused.Clear();
        }
        const PartProxy& part = asked.part;
        const std::uint32_t tiesBefore = refusal.byNumber.UnalikeTiesBefore(asked.forTies);
        const std::uint64_t forgettings = memo.Forgettings();
        const std::int64_t likeness = asked.forTies.likeness;
        if (likeness >= 0 && refusal.refused.Has(std::uint32_t(likeness), tiesBefore, forgettings)) {
            memo.Count(MemoCount::KeptRefusals);
        } else {
            if (!m_kept.Known().Known(WithForcedPart(refusal.content, part, tiesBefore)))
                return false;
            if (likeness >= 0)
                refusal.refused.Add(std::uint32_t(likeness), tiesBefore, forgettings);
        }
        memo.Count(MemoCount::ForcedProbes);
        memo.Count(MemoCount::ProbesAnswered);
        memo.Count(MemoCount::RefusedUnsearched);
        return true;
    }

    // True when Place in any style would turn the part away from the listed
    // sheet of CLEANUP without a search: the memory turned a part alike,
    // with as many unalike ties before it, away from every variant of the
    // sheet as it stands (counted as Place in any style counts it).
    bool RefusedByEveryStyle(std::size_t i, const Asked& asked)
    {
        TryOCDMemo& memo = asked.memo;
        SheetStyles& styles = m_kept.StylesOf(m_numbers[i]);
        const std::int64_t likeness = asked.forTies.likeness;
        if (likeness < 0 || memo.CheckMode() || !styles.read || styles.kind != asked.kind
            || styles.count == 0)
            return false;
        const std::uint32_t ties = styles.byNumber.UnalikeTiesBefore(asked.forTies);
        if (!styles.refused.Has(std::uint32_t(likeness), ties, memo.Forgettings()))
            return false;
        memo.Count(MemoCount::KeptRefusals);
        memo.Count(MemoCount::StyleProbes, styles.count);
        memo.Count(MemoCount::StyleAnswered, styles.count);
        return true;
    }

    // Whether the placement would turn the part away from the listed sheet
    // without a search, as the pass's placement does it.
    bool Refused(std::size_t i, const Asked& asked)
    {
        return m_mode == ImprovementMode::Cleanup ? RefusedByEveryStyle(i, asked) : RefusedUnsearched(i, asked);
    }

    // Whether the offer reads only the sheets that may still take a part of
    // its list (ListFor), and the memory is not checked (its check mode keeps
    // no refusals). A refusal of the Third Pass stands on the sheet's regions,
    // its block and the memory's answer for a part alike, kept with the
    // sheet's reads for a part with only ties alike it; one of CLEANUP on the
    // memory's answers for every variant, for any part of a likeness.
    bool ReadsUnrefused(const Asked& asked) const
    {
        return asked.forTies.likeness >= 0 && !asked.memo.CheckMode()
            && (m_mode == ImprovementMode::Cleanup || asked.forTies.onlyAlikeTies);
    }

    // The list of sheets left that the offer reads: a sheet's refusal of
    // the part is kept by its likeness and its count of unalike ties before
    // it on the sheet (RefusedByEveryStyle). A part with only ties alike it
    // counts none, so every part of the likeness reads one list; else the
    // count is that of every copy of the part's line (parts alike share
    // their sizes and so their ties, and the number orders the ties), and
    // the copies of the line read one.
    static UnrefusedSheets::Key ListFor(const Asked& asked)
    {
        const std::uint32_t likeness = std::uint32_t(asked.forTies.likeness);
        if (asked.forTies.onlyAlikeTies)
            return { likeness };
        return { likeness, true, asked.forTies.number };
    }

    // The walk of the offer over the sheets that may still take a part of
    // its list (ListFor): `ask` hands on what the walk over every sheet would. A sheet without room for the
    // part, or one that turns a part alike away unsearched, leaves the list (the room and the refusal
    // stay while the sheets' reads are kept). With the memory counting, the sheets passed over are counted as
    // that walk counts them.
    template <typename Ask> void OfferToUnrefused(const Asked& asked, double area, const Ask& ask)
    {
        const PartProxy& part = asked.part;
        const UnrefusedSheets::Key list = ListFor(asked);
        UnrefusedSheets& unrefused = m_kept.Unrefused();
        unrefused.StandOn(asked.kind, asked.memo.Forgettings());
        if (asked.memo.Counting()) {
            // Before the walk, which counts the sheets it finds refusing.
            Blocks().ForEachNotOutgrown(area, [&](std::size_t place) {
                if (unrefused.Lists(list, m_numbers[place]) || !Rooms()[place].LeavesRoomFor(part, area)
                    || m_marks.Of(place) == &part)
                    return;
                if (!Refused(place, asked))
                    TryOCDMemo::Mismatch(
                        "a sheet passed over as refusing a part alike does not refuse the part");
                asked.memo.Count(MemoCount::PassedByLists);
            });
        }
        unrefused.ForEach(list, std::uint32_t(m_placeOf.size()), [&](std::uint32_t number) {
            const std::uint32_t place = m_placeOf[number];
            if (place == kUnlisted)
                return true;
            if (!m_kept.ListedOf(number).room.LeavesRoomFor(part, area))
                return false;
            if (m_marks.Of(place) == &part)
                return true;
            if (Refused(place, asked))
                return false;
            ask(place);
            return true;
        });
    }

    // The check mode's long way of the walk: every sheet passed over holds
    // the part's mark or leaves it no room.
    void CheckPassedOver(const PartProxy& part, double area)
    {
        const bool held = m_marks.Holds(&part);
        const std::vector<std::size_t>* own = held ? &m_marks.OwnPlaces() : nullptr;
        for (std::size_t i = 0; i < m_sheets.size(); ++i) {
            const bool passed
                = held ? !std::binary_search(own->begin(), own->end(), i) : Blocks().PassesOver(i, area);
            if (passed && Rooms()[i].LeavesRoomFor(part, area) && m_marks.Of(i) != &part)
                TryOCDMemo::Mismatch(
                    "a sheet passed over in an offer leaves the part room and lacks its mark");
        }
    }

    // The sizes of a sheet's regions the Third Pass's refusal reads, read
    // once while the sheet stays as it is.
    void ReadRefusal(const OptTopLevelLayout& sheet, std::uint32_t number)
    {
        KeptReads::Listed& listed = m_kept.ListedOf(number);
        if (listed.widestRead)
            return;
        m_kept.RefusalOf(number).noBlock = sheet.HasNoBlock();
        m_sizes.clear();
        for (const CFreeRectangle& region : sheet.GetRegions())
            if (!(m_skipExcluded && region.excluded))
                m_sizes.emplace_back(region.width.ToEncodedInt(), region.length.ToEncodedInt());
        std::sort(m_sizes.begin(), m_sizes.end(), std::greater<>());
        std::vector<RegionSize>& widest = m_kept.Widest();
        listed.widestFrom = std::uint32_t(widest.size());
        for (const RegionSize& size : m_sizes)
            if (widest.size() == listed.widestFrom || widest.back().second < size.second)
                widest.push_back(size);
        listed.widestTo = std::uint32_t(widest.size());
        listed.widestRead = true;
    }

    // The sheets listed in the order of the set (the Third Pass's leaders
    // of groups, CLEANUP's every sheet), each with its waste read afresh:
    // the placement tries those handed on by waste, ties in the order of the
    // set (WasteOrder), and nothing else reads the listing in order.
    void List()
    {
        // The marks held go to the sheets listed last, before the list changes.
        m_marks.Write();
        TryOCDMemo& memo = m_optimizer.Job().RunState().FailureMemo();
        const bool third = m_mode == ImprovementMode::Third;
        m_sheets.clear();
        m_rooms.clear();
        m_refusals.clear();
        m_numbers.clear();
        m_order.Clear();
        // The offers of parts alike read the listed sheets by their numbers.
        m_placeOf.assign(m_kept.Count(), kUnlisted);
        // CLEANUP lists every following sheet; the Third Pass, the leaders.
        m_kept.StartListing(m_first + m_following.size(), third ? m_first + m_following.size() : m_first);
        if (third)
            ListLeaders(memo);
        else
            ListEvery(memo);
        m_placeOf.resize(m_kept.Count(), kUnlisted);
        m_kept.EndListing();
        m_duplicates = nullptr;
        if (third)
            m_order.FinishSorted();
        else
            m_order.Finish();
        m_roomsRead = third;
        m_blocksRead = false;
        m_marks.Start(m_sheets);
        m_listed = true;
    }

    // CLEANUP's listing of every following sheet, in the set's order: each
    // one's number, waste and map, and nothing more. Most offers read only
    // the few sheets that may still take a part alike, by number, so the
    // rooms and variants are read by number where an offer reads them, not
    // copied to the places of every sheet at every listing.
    void ListEvery(TryOCDMemo& memo)
    {
        const std::size_t count = m_following.size();
        m_sheets.assign(m_following.begin(), m_following.end());
        m_numbers.resize(count);
        m_kept.KeepEvery(
            m_sheets.data(), count, m_first, memo, m_numbers.data(), m_placeOf, m_order.Places(count));
    }

    // The listed sheets' rooms by place: the Third Pass's, listed with them;
    // CLEANUP's, read from the kept reads the first time an offer walks the
    // sheets by place.
    const std::vector<SheetRoom>& Rooms()
    {
        if (!m_roomsRead) {
            m_rooms.clear();
            m_rooms.reserve(m_numbers.size());
            for (std::uint32_t number : m_numbers)
                m_rooms.emplace_back(m_kept.ListedOf(number).room);
            m_roomsRead = true;
        }
        return m_rooms;
    }

    // Takes the listing's arrays from the kept reads, or gives them back.
    void Trade()
    {
        ListingArrays& arrays = m_kept.Arrays();
        m_sheets.swap(arrays.sheets);
        m_rooms.swap(arrays.rooms);
        m_refusals.swap(arrays.refusals);
        m_widest.swap(arrays.widest);
        m_widestFrom.swap(arrays.widestFrom);
        m_placeOf.swap(arrays.placeOf);
        m_numbers.swap(arrays.numbers);
        std::swap(m_order, arrays.order);
        m_keyed.swap(arrays.keyed);
        m_keyedScratch.swap(arrays.keyedScratch);
        m_guesses.swap(arrays.guesses);
    }

    // The Third Pass's leaders, listed by waste all the same: its offers
    // read the reads kept with the sheets that have room, which then lie
    // together. A listing of every following leader is made for each sheet
    // worked on, so it writes each leader's reads into the arrays in one go
    // (every array holds room for the listing already) and works each
    // sheet's likely number out once for both the read ahead and the keep.
    void ListLeaders(TryOCDMemo& memo)
    {
        // The Third Pass's region sizes side by side, every offer reading
        // them for every sheet.
        m_widest.clear();
        m_widestFrom.assign(1, 0);
        m_keyed.clear();
        OptTopLevelLayout* const* following = m_following.data();
        const std::size_t size = m_following.size();
        if (const char* duplicates = m_duplicates) {
            for (std::size_t k = 0; k < size; ++k)
                if (duplicates[k] == 0)
                    m_keyed.emplace_back(following[k]->GetWaste(), k);
        } else {
            for (std::size_t k = 0; k < size; ++k)
                if (!following[k]->IsDuplicate())
                    m_keyed.emplace_back(following[k]->GetWaste(), k);
        }
        StableSortByKey(m_keyed, m_keyedScratch);
        const std::size_t count = m_keyed.size();
        m_sheets.resize(count);
        m_numbers.resize(count);
        m_refusals.resize(count);
        m_widestFrom.resize(count + 1);
        m_guesses.resize(count);
        for (std::size_t j = 0; j < std::min(count, kAhead); ++j)
            m_guesses[j] = m_kept.GuessAt(m_first + m_keyed[j].second);
        const std::vector<RegionSize>& widest = m_kept.Widest();
        for (std::size_t j = 0; j < count; ++j) {
            if (j + kAhead < count) {
                const std::size_t ahead = m_keyed[j + kAhead].second;
                const std::uint32_t guess = m_kept.GuessAt(m_first + ahead);
                m_guesses[j + kAhead] = guess;
                m_kept.PrefetchGuessed(*m_following[ahead], guess);
            }
            const std::size_t k = m_keyed[j].second;
            OptTopLevelLayout* sheet = m_following[k];
            const std::uint32_t number = m_kept.KeepGuessed(*sheet, memo, m_first + k, m_guesses[j]);
            m_sheets[j] = sheet;
            m_numbers[j] = number;
            if (number >= m_placeOf.size())
                m_placeOf.resize(std::size_t(number) + 1, kUnlisted);
            m_placeOf[number] = std::uint32_t(j);
            m_order.Add(m_keyed[j].first);
            const KeptReads::Listed& listed = m_kept.ListedOf(number);
            m_refusals[j] = listed.refusal;
            if (!listed.widestRead)
                ReadRefusal(*sheet, number);
            m_widest.insert(
                m_widest.end(), widest.begin() + listed.widestFrom, widest.begin() + listed.widestTo);
            m_widestFrom[j + 1] = std::uint32_t(m_widest.size());
            m_rooms.push_back(listed.room);
        }
    }

    // The listed sheets' rooms by blocks, read the first time an offer
    // walks them: CLEANUP's offers mostly read only the sheets that may
    // still take a part alike, and never the blocks.
    const RoomBlocks& Blocks()
    {
        if (!m_blocksRead) {
            m_blocks.Read(Rooms());
            m_blocksRead = true;
        }
        return m_blocks;
    }

    std::vector<OptTopLevelLayout*> m_following;
    std::size_t m_first; // the place of the first in the set
    // Read only at the first listing: a placement changes groups.
    const char* m_duplicates;
    ImprovementMode m_mode;
    ParallelOptimizer& m_optimizer;
    bool m_listed = false;
    std::vector<OptTopLevelLayout*> m_sheets;
    // Side by side, read at every offer that walks the sheets by place
    // (CLEANUP's only once one does: Rooms).
    std::vector<SheetRoom> m_rooms;
    bool m_roomsRead = false;
    RoomBlocks m_blocks; // of m_rooms, where read
    bool m_blocksRead = false;
    std::vector<Refusal*> m_refusals;
    std::vector<RegionSize> m_widest; // by listed sheet,
    std::vector<std::uint32_t> m_widestFrom; // from here on
    KeptReads& m_kept;
    // The place of each kept sheet in the listing, and the kept sheet at
    // each place.
    static constexpr std::uint32_t kUnlisted = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> m_placeOf;
    std::vector<std::uint32_t> m_numbers;
    bool m_skipExcluded = m_optimizer.Job().Policy().localOpt.GetOption();
    WasteOrder m_order; // of the listed sheets
    // The Third Pass's leaders by waste, with their places in the set, and
    // the sort's scratch.
    std::vector<std::pair<double, std::size_t>> m_keyed;
    std::vector<std::pair<double, std::size_t>> m_keyedScratch;
    std::vector<RegionSize> m_sizes;
    // Each leader's likely number, worked out ahead (KeptReads::Guess).
    std::vector<std::uint32_t> m_guesses;
    // Each sheet's reads lie far from the last sheet's: they are asked for
    // a few sheets ahead.
    static constexpr std::size_t kAhead = 8;
    // For one offer: the sheets handed on, and their places in the list.
    std::vector<OptTopLevelLayout*> m_ask;
    std::vector<std::size_t> m_askPlace;
    std::vector<SheetStyles*> m_askStyles;
    std::vector<OptTopLevelLayout*> m_takers;
    bool m_takersKnown = true;
    // Declared after the listed sheets: written into them before they go.
    ListedMarks m_marks;
};

} // namespace

// A copy never stands on two sheets: when the greedy re-lay fails, the old
// tree stays but without the moved copies.
void KeepStayedCopies(OptTopLevelLayout& sheet, const std::vector<const PartProxy*>& stayed,
    const std::vector<const PartProxy*>& moved, ParallelOptimizer& optimizer)
{
    CLayoutSet& set = optimizer.Job().RunState().Layouts();
    TakeOutOfGroup(sheet, set, false);
    sheet.ResetStyleMap();
    std::unique_ptr<OptTopLevelLayout> fresh = sheet.EmptyCopy();
    if (PlaceAllInto(*fresh, stayed, optimizer)) {
        sheet.AssignFrom(*fresh);
    } else {
        for (const PartProxy* part : moved)
            sheet.TakeCopyOut(part);
        sheet.RebuildLists();
        sheet.Relay();
    }
    // Laid anew like a cleared sheet: its marks start over, so Local
    // Optimization takes it up again.
    sheet.SetTriedMark(nullptr);
    sheet.SetDoneMark(0);
}

void RunTargetedImprovement(ParallelOptimizer& optimizer, ImprovementMode mode)
{
    OptRunState& state = optimizer.Job().RunState();
    CLayoutSet& set = state.Layouts();
    auto& layouts = set.Layouts();
    const bool cleanup = mode == ImprovementMode::Cleanup;
    OrderForImprovement(optimizer, mode);

    bool anyMoved = false;
    bool cancelled = false;
    // After a sheet whose copies all stayed, the regrouping and the order
    // may only repeat what they made before.
    RepeatingRegroup regroup;
    // The sheets keep their links as their own, however the walk ends.
    struct LetGoAtEnd
    {
        RepeatingRegroup& regroup;
        CLayoutSet& set;
        ~LetGoAtEnd() { regroup.LetGo(set); }
    } letGo { regroup, set };
    QuietOrder order;
    KeptReads kept(state.FailureMemo());
    for (std::ptrdiff_t i = std::ptrdiff_t(layouts.size()) - 2; i >= 0 && !cancelled; --i) {
        if (i + 1 >= std::ptrdiff_t(layouts.size()))
            continue;
        OptTopLevelLayout* sheet = layouts[std::size_t(i)];
        if (sheet->IsDuplicate())
            continue;
        std::vector<const PartProxy*> parts = sheet->GetPlacedCopies();
        SortPartSequence(parts, state.GetPartOrderKind());
        const std::vector<char>* duplicates = order.DuplicatesOf(layouts);
        SheetOffers offers({ layouts.begin() + i + 1, layouts.end() }, std::size_t(i) + 1,
            duplicates ? duplicates->data() + i + 1 : nullptr, mode, optimizer, kept);

        std::vector<const PartProxy*> stayed;
        std::vector<const PartProxy*> moved;
        for (const PartProxy* part : parts) {
            if (!cancelled && cleanup && optimizer.IsCancelRequested())
                cancelled = true;
            const bool ok = !cancelled && offers.Offer(part);
            (ok ? moved : stayed).push_back(part);
            if (!cancelled && optimizer.IsCancelRequested())
                cancelled = true;
        }
        offers.Finish();
        if (!moved.empty()) {
            anyMoved = true;
            kept.Forget(*sheet);
            KeepStayedCopies(*sheet, stayed, moved, optimizer);
            if (cleanup) {
                sheet->Policy() = optimizer.Job().Policy().localOpt;
                sheet->Policy().SetStyleWord(StandardLayout);
                sheet->FileStyleLayout(StandardLayout, sheet);
            }
            cancelled = cancelled || optimizer.IsCancelRequested();
        }
        if (cancelled)
            break;
        const bool quiet = moved.empty();
        // The sheets whose copies changed: the one worked on and those that
        // took its copies; the regrouping puts their groups right alone.
        std::vector<OptTopLevelLayout*> changed;
        if (const std::vector<OptTopLevelLayout*>* takers = offers.Takers(); !quiet && takers != nullptr) {
            changed = *takers;
            changed.push_back(sheet);
        }
        const bool repeat = regroup.Repeats(set, quiet, changed.empty() ? nullptr : &changed);
        // The check mode works out the long way as well: the set grouped
        // anew in the order it was found, then partitioned and sorted anew.
        TryOCDMemo& memo = state.FailureMemo();
        RegroupChecked(layouts, memo, [&] { regroup.Group(set, repeat); });
        if (optimizer.IsCancelRequested())
            break;
        if (cleanup && !moved.empty() && !sheet->IsDuplicate() && !sheet->HasNoBlock()) {
            RunSpecialLocalSteps(*sheet, optimizer);
            if (optimizer.IsCancelRequested())
                break;
        }
        if (repeat)
            order.Forget();
        // Where the order moved the sheets, as far as it tells.
        const std::vector<std::uint32_t>* move = nullptr;
        OrderChecked(
            layouts, memo,
            [&] {
                regroup.Order(set, repeat, quiet, [&] {
                    ReorderForImprovement(optimizer, mode, quiet, order, regroup);
                    move = order.LastMove();
                });
            },
            [&](std::vector<OptTopLevelLayout*>& sorted) {
                OrderSheetsForPass(sorted, true, MeasureFor(mode), cleanup, optimizer);
            });
        kept.Moved(move);
        if (optimizer.IsCancelRequested())
            break;
    }
    if (!anyMoved)
        return;
    // Whole sheets only: an emptied sheet leaves the set, the counts follow.
    set.RemoveLayoutsWithoutBlock();
    GroupIdenticalSheets(set);
    state.MarkInventory();
    if (mode == ImprovementMode::Third && !optimizer.IsCancelRequested())
        RunLocalOptimization(optimizer);
}

namespace {

// One sheet whose copies are offered to the other sheets.
struct EliminationAttempt
{
    std::size_t index = 0;
    std::vector<const PartProxy*> parts;
    bool offCutOnly = false;
    // The other sheets' copies, with the offered copies placed when `all`.
    CLayoutSet trial { true };
    bool all = false;
    // The special local steps of the trial's sheets that took a copy; most
    // trials are thrown away before anything reads what they would make.
    DeferredStyleSteps steps;
};

// The free area of every sheet of a set together, and how far the free area
// of all sheets but one taken from it may lie from the sum of the others
// added sheet by sheet (each addition and the subtraction round by at most
// one unit in the last place of the magnitudes summed; twice that is
// allowed). Only where the two may fall on different sides of a sheet's
// placed area is the sheet-by-sheet sum worked out, so each sheet costs no
// walk over all the others.
struct FreeAreaTotal
{
    explicit FreeAreaTotal(const CLayoutSet& set)
    {
        double magnitude = 0.0;
        for (const OptTopLevelLayout* sheet : set.Layouts()) {
            const double free = sheet->FreeArea();
            total += free;
            magnitude += std::abs(free);
        }
        bound = 4.0 * double(set.Size() + 2) * std::numeric_limits<double>::epsilon() * magnitude;
    }
    // FreeAreaOfOthers(sheet) < placed, as the set works it out.
    bool OthersHoldLess(const CLayoutSet& set, const OptTopLevelLayout& sheet, double placed) const
    {
        const double others = total - sheet.FreeArea();
        if (std::abs(others - placed) > bound)
            return others < placed;
        return set.FreeAreaOfOthers(sheet) < placed;
    }
    double total = 0.0;
    double bound = 0.0;
};

// The attempt for the sheet at `index` of the ordered set, or null when the
// sheet is passed over; the set is only read.
std::unique_ptr<EliminationAttempt> PrepareElimination(const CLayoutSet& set, const FreeAreaTotal& free,
    const RoomOnSheets& room, std::size_t index, const ParallelOptimizer& optimizer)
{
    const std::vector<OptTopLevelLayout*>& layouts = set.Layouts();
    OptTopLevelLayout* sheet = layouts[index];
    if (sheet->IsDuplicate())
        return nullptr;
    if (free.OthersHoldLess(set, *sheet, sheet->PlacedArea()))
        return nullptr;
    std::vector<const PartProxy*> parts = sheet->GetPlacedCopies();
    SortPartSequence(parts, optimizer.Job().RunState().GetPartOrderKind());
    const ParStockComparer& comparer = *optimizer.Job().Policy().stockComparer;
    const bool offCutOnly = comparer.IsOffCutsFirst() && sheet->GetStockProxy()->GetInventory().offCut;
    // Placing copies only takes room: a part that no other sheet has the
    // area for now will find none later either, so the attempt would fail;
    // it is not made.
    if (!std::all_of(parts.begin(), parts.end(),
            [&](const PartProxy* part) { return room.SomeOtherLeavesRoomFor(*part, sheet, offCutOnly); }))
        return nullptr;
    auto attempt = std::make_unique<EliminationAttempt>();
    attempt->index = index;
    attempt->parts = std::move(parts);
    attempt->offCutOnly = offCutOnly;
    return attempt;
}

// The cancel question of one attempt of a round: besides the user's cancel,
// an attempt after one that placed every copy can no longer be chosen, so
// whatever it does is stopped at the next cancel point.
class AttemptCancel final : public IOptProgressDlg
{
public:
    AttemptCancel(const ParallelOptimizer& run, const std::atomic<std::size_t>& winner, std::size_t index)
        : m_run(run)
        , m_winner(winner)
        , m_index(index)
    { }
    bool IsCancelRequested() const override
    {
        return m_winner.load(std::memory_order_relaxed) < m_index || m_run.IsCancelRequested();
    }

private:
    const ParallelOptimizer& m_run;
    const std::atomic<std::size_t>& m_winner;
    std::size_t m_index;
};

// Offers every copy of the attempt's sheet to copies of the other sheets;
// the set itself is only read. `winner` holds the lowest index of an attempt
// of the round that placed every copy so far: an attempt after it cannot be
// chosen, so it stops.
// The trial holds light copies of the other sheets, which read the set's
// trees in place: most sheets of an attempt only take a tried mark, and the
// few that take a copy get a tree of their own as they change. Duplicates
// keep their links among the copies, as a whole copy of the set would.
void RunEliminationAttempt(EliminationAttempt& attempt, const CLayoutSet& set, ParallelOptimizer& optimizer,
    std::atomic<std::size_t>& winner, const CLayoutSet::MasterPlaces& masters, bool mayDefer)
{
    if (winner.load(std::memory_order_relaxed) < attempt.index)
        return;
    attempt.steps = DeferredStyleSteps(mayDefer);
    if (!set.LightCopyOthersInto(
            attempt.trial, attempt.index, masters, [&optimizer] { return optimizer.IsCancelRequested(); })) {
        attempt.all = false;
        return;
    }
    attempt.all = true;
    for (const PartProxy* part : attempt.parts) {
        if (winner.load(std::memory_order_relaxed) < attempt.index
            || !PlaceInAnyStyle(part, attempt.trial.Layouts(), attempt.offCutOnly, optimizer, attempt.trial,
                &attempt.steps)) {
            attempt.all = false;
            return;
        }
    }
    std::size_t current = winner.load(std::memory_order_relaxed);
    while (attempt.index < current && !winner.compare_exchange_weak(current, attempt.index))
        ;
}

// How many sheets per thread are read for attempts at a time.
constexpr std::size_t kEliminationReadAhead = 32;

} // namespace

bool RunEliminateLayouts(ParallelOptimizer& optimizer)
{
    OptRunState& state = optimizer.Job().RunState();
    CLayoutSet& set = state.Layouts();
    if (set.Size() < 2)
        return false;
    // The attempts of one round read the set and write only their own
    // copies, so as many run side by side as there are threads, each with a
    // scratch optimizer of its own (the rebuilds of a sheet set the run
    // state's part order for a while). An attempt moves copies between
    // sheets and never reads or counts the trackers, so the scratch holds
    // none. The first attempt in order that
    // places every copy wins, as one after the other would have it; the
    // later ones of its round are dropped.
    const std::size_t batch = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
    const bool mayDefer = MayDeferStyleSteps(state);
    bool eliminated = false;
    bool attempted = false;
    bool restart = true;
    while (restart) {
        restart = false;
        auto& layouts = set.Layouts();
        OrderSheetsForPass(layouts, false, SheetMeasure::PlacedAreaSmallestFirst, true, optimizer);
        // The set's sheets stay as they are until an attempt wins.
        const FreeAreaTotal free(set);
        const RoomOnSheets room(layouts);
        std::size_t i = 0;
        // Attempts read off the set ahead of their round, in order.
        std::deque<std::unique_ptr<EliminationAttempt>> ready;
        while ((i + 1 < layouts.size() || !ready.empty()) && !restart) {
            if (optimizer.IsCancelRequested())
                break;
            std::vector<std::unique_ptr<EliminationAttempt>> round;
            // Which sheets are worth an attempt is read off the set for
            // many sheets at a time, side by side, and the round takes them
            // in order. Most sheets of a large set are passed over, and a
            // reading of as few sheets as a round takes would cost more in
            // handing out than in reading. The set stays as it is until an
            // attempt wins, so what is read ahead holds for the next rounds.
            while (round.size() < batch && (i + 1 < layouts.size() || !ready.empty())) {
                if (!ready.empty()) {
                    round.push_back(std::move(ready.front()));
                    ready.pop_front();
                    continue;
                }
                if (optimizer.IsCancelRequested())
                    break;
                const std::size_t end = std::min(layouts.size() - 1, i + kEliminationReadAhead * batch);
                std::vector<std::unique_ptr<EliminationAttempt>> chunk(end - i);
                tbb::parallel_for(std::size_t(i), end,
                    [&](std::size_t k) { chunk[k - i] = PrepareElimination(set, free, room, k, optimizer); });
                for (std::unique_ptr<EliminationAttempt>& attempt : chunk)
                    if (attempt)
                        ready.push_back(std::move(attempt));
                i = end;
            }
            if (optimizer.IsCancelRequested())
                break;
            std::atomic<std::size_t> winner { std::numeric_limits<std::size_t>::max() };
            const CLayoutSet::MasterPlaces masters = set.PlacesOfMasters();
            attempted = attempted || !round.empty();
            if (round.size() == 1) {
                RunEliminationAttempt(*round.front(), set, optimizer, winner, masters, mayDefer);
            } else if (round.size() > 1) {
                std::vector<std::unique_ptr<AttemptCancel>> cancels;
                std::vector<std::unique_ptr<ParallelOptimizer>> own;
                for (std::size_t k = 0; k < round.size(); ++k) {
                    cancels.push_back(std::make_unique<AttemptCancel>(optimizer, winner, round[k]->index));
                    own.push_back(std::make_unique<ParallelOptimizer>(
                        optimizer.Job().CloneKindOnly(), cancels.back().get()));
                }
                tbb::parallel_for(std::size_t(0), round.size(), [&](std::size_t k) {
                    RunEliminationAttempt(*round[k], set, *own[k], winner, masters, mayDefer);
                });
            }
            // A cancel leaves the set as it is: taking a winner in builds
            // style variants and copies every sheet's tree. The attempts'
            // copies of a large set take a while to free: the release
            // thread frees them.
            if (optimizer.IsCancelRequested()) {
                for (std::unique_ptr<EliminationAttempt>& attempt : round)
                    ReleaseLater(std::move(attempt));
                break;
            }
            for (std::unique_ptr<EliminationAttempt>& attempt : round) {
                if (!attempt->all)
                    continue; // the copies go with its trial set
                // The copies replace the whole set, with every style
                // variant made; the old sheets go with the trial set, so
                // the copies that still read their trees take copies of
                // their own first.
                attempt->steps.BuildAll(attempt->trial.Layouts(), optimizer);
                for (OptTopLevelLayout* sheet : attempt->trial.Layouts())
                    sheet->OwnTree();
                layouts.swap(attempt->trial.Layouts());
                GroupIdenticalSheets(set);
                eliminated = true;
                restart = true;
                break;
            }
        }
    }
    if (eliminated)
        state.MarkInventory();
    return attempted;
}

void RunImprovementDispatcher(ParallelOptimizer& optimizer, ImprovementMode mode, bool afterCleanup)
{
    CLayoutSet& set = optimizer.Job().RunState().Layouts();
    if (set.Size() < 2)
        return;
    const JobPolicy& policy = optimizer.Job().Policy();
    const bool unitArea = policy.stockComparer->GetUnitAreaFlag();
    if (mode == ImprovementMode::EliminateLayouts) {
        // Sheets that CLEANUP's refresh left and that no attempt since read
        // into a trial are as a refresh would leave them again: it walks
        // every tree of the set for nothing.
        if (!RunEliminateLayouts(optimizer) && afterCleanup)
            return;
    } else if (policy.localOpt.GetMode() == 1
        || (policy.layoutsComparer.IsStockSelectionPrimary() && unitArea)) {
        RunTargetedImprovement(optimizer, mode);
    } else {
        GatherIsolatedCopies(optimizer);
    }
    if (mode == ImprovementMode::Third)
        return;
    RefreshSheets(optimizer.Job().RunState().Layouts(), optimizer);
}

} // namespace optimization
