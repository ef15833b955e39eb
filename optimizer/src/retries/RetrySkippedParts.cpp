// RetrySkipped Parts: one more try to place the copies still unplaced into
// the sheets that exist, in every layout style the rules allow. No new sheet
// is opened. Parts are taken in the order of the part sequence.
//
// The passes after it rebuild sheets, drop sheets and open new ones for the
// copies left over, and leave room on the sheets that no copy was offered;
// the last retry offers it once they are done, so that no copy is reported
// short of inventory beside a free region that holds it.

#include "geometry/OptTopLevelLayout.h"
#include "memory/TryOCDMemo.h"
#include "passes/ImprovementPass.h"
#include "passes/PlaceInAnyStyle.h"
#include "placement/RetryPruning.h"
#include "placement/TryOCD.h"
#include "speedups/FirstOfEachKey.h"
#include "speedups/KeptOfferReads.h"
#include "speedups/MarksOfTheLast.h"
#include "speedups/PlaceAmongCopies.h"
#include "speedups/RoomlessSheets.h"
#include "speedups/TiesOnSheets.h"
#include "state/LaterRelease.h"
#include "state/ParallelOptimizer.h"
#include "state/RunPasses.h"
#include "stops/CheckStop.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace optimization {

namespace {

// A sheet's offered content as the last retry last read it, the reading
// that first found it so, the sheet's number among those ever read, and its
// room by area as it was read (the content holds its copies and stock).
struct SheetReading
{
    MemoKey key;
    std::uint64_t at = 0;
    std::size_t id = 0;
    std::optional<SheetRoom> room;
};

// SomeSheetMayTake's answer for a part, and the count of changes of the
// set's stocks it was given at.
struct MayTake
{
    std::uint64_t stocks = 0;
    bool answer = false;
    bool asked = false;
};

// What changed on the sheets since a part was last refused. Each reading
// stamps the sheets whose offered content (OfferedContentKey) differs from
// the reading before; a part that every sheet refused is offered later only
// the sheets stamped after that refusal. A sheet as it was refuses the part
// again, so the first sheet in any order that takes it is the same among
// the changed sheets as among all (the order of a subset is the order of
// the whole, each pass sorting stably), and the work of a round follows the
// sheets that changed rather than every sheet.
//
// A copy placed changes the sheet that took it and no other: the sheets it
// leaves or joins in a group of identical sheets keep their content and the
// style variants they share. So a reading after a placement reads that sheet
// alone while the set holds the same sheets; the memory's check mode reads
// every sheet and stops at one that changed unnoticed.
class SheetChanges
{
public:
    explicit SheetChanges(ParallelOptimizer& optimizer)
        : m_optimizer(optimizer)
        , m_state(optimizer.Job().RunState())
    { }

    // A copy was placed on `sheet`.
    void Changed(OptTopLevelLayout* sheet)
    {
        m_stale = true;
        m_touched.push_back(sheet);
    }

    // The sheets of the set, read anew when a copy was placed since.
    const std::vector<OptTopLevelLayout*>& Sheets()
    {
        if (!m_stale)
            return m_sheets;
        m_stale = false;
        ++m_now;
        TryOCDMemo& memo = m_state.FailureMemo();
        const std::vector<OptTopLevelLayout*>& now = m_state.Layouts().Layouts();
        // A placement that names no sheet has every sheet read.
        const bool unnamed = std::find(m_touched.begin(), m_touched.end(), nullptr) != m_touched.end();
        if (now != m_sheets || unnamed || memo.CheckMode()) {
            const bool sameSet = now == m_sheets;
            m_sheets = now;
            m_place.clear();
            m_changedAt.assign(m_sheets.size(), 0);
            m_readingAt.assign(m_sheets.size(), nullptr);
            for (std::size_t i = 0; i < m_sheets.size(); ++i) {
                // Reading a large set takes a while: a cancel is answered
                // between any two sheets (a question costs next to
                // nothing). It cuts the reading short: the set is then
                // listed empty, and read anew at the next call.
                if (i > 0 && m_optimizer.IsCancelRequested()) {
                    m_sheets.clear();
                    m_stale = true;
                    return m_sheets;
                }
                OptTopLevelLayout* sheet = m_sheets[i];
                m_place.emplace(sheet, i);
                const bool stamped = Read(sheet, i);
                if (stamped && sameSet
                    && std::find(m_touched.begin(), m_touched.end(), sheet) == m_touched.end())
                    CheckStop(
                        "SheetChanges::Sheets", "a sheet that took no copy changed its offered content");
            }
            if (!sameSet) {
                m_passedOver.clear();
                ++m_stocks;
            }
        } else {
            for (OptTopLevelLayout* sheet : m_touched)
                if (const auto place = m_place.find(sheet); place != m_place.end())
                    Read(sheet, place->second);
        }
        m_touched.clear();
        return m_sheets;
    }

    // The sheets changed since every sheet refused a part at the reading
    // `refused`, in the set's order: all of them when it was never refused
    // (0). The list holds until the next call.
    const std::vector<OptTopLevelLayout*>& ChangedSince(std::uint64_t refused)
    {
        const std::vector<OptTopLevelLayout*>& sheets = Sheets();
        m_readingsListed = &m_readingAt;
        // Where none is listed (a reading cut short too), none changed.
        if (refused == 0 || sheets.empty())
            return sheets;
        m_readingsListed = &m_listed.readings;
        if (m_listed.now == m_now && m_listed.refused == refused)
            return m_listed.sheets;
        const auto from = std::upper_bound(m_stamped.begin(), m_stamped.end(), refused,
            [](std::uint64_t stamp, const std::pair<std::uint64_t, OptTopLevelLayout*>& entry) {
                return stamp < entry.first;
            });
        // Most parts pending were refused at the same reading: the sheets
        // changed since then are listed once per reading.
        const std::size_t fromPlace = static_cast<std::size_t>(from - m_stamped.begin());
        if (m_listed.now == m_now && m_listed.from == fromPlace) {
            m_listed.refused = refused;
            return m_listed.sheets;
        }
        std::vector<std::size_t> places;
        for (auto entry = from; entry != m_stamped.end(); ++entry)
            if (const auto place = m_place.find(entry->second); place != m_place.end())
                places.push_back(place->second);
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        m_listed.now = m_now;
        m_listed.from = fromPlace;
        m_listed.refused = refused;
        m_listed.sheets.clear();
        m_listed.readings.clear();
        for (std::size_t place : places) {
            m_listed.sheets.push_back(sheets[place]);
            m_listed.readings.push_back(m_readingAt[place]);
        }
        return m_listed.sheets;
    }

    // Whether no sheet changed since the reading `refused` (not 0): then
    // ChangedSince and ChangedSinceEach list none.
    bool NoneChangedSince(std::uint64_t refused)
    {
        Sheets();
        return refused != 0 && (m_stamped.empty() || m_stamped.back().first <= refused);
    }

    // As ChangedSince, without the sheets that refused the part one by one
    // (PassedOver) and have not changed since.
    std::vector<OptTopLevelLayout*> ChangedSinceEach(const PartProxy* part, std::uint64_t refused)
    {
        const auto own = m_passedOver.find(part);
        if (own == m_passedOver.end())
            return ChangedSince(refused);
        const std::vector<std::uint64_t>& at = own->second;
        if (refused == 0) {
            // Every sheet but those passed over and not changed since, read
            // by place.
            const std::vector<OptTopLevelLayout*>& sheets = Sheets();
            std::vector<OptTopLevelLayout*> offered;
            offered.reserve(sheets.size());
            for (std::size_t place = 0; place < sheets.size(); ++place)
                if (place >= at.size() || m_changedAt[place] > at[place])
                    offered.push_back(sheets[place]);
            return offered;
        }
        std::vector<OptTopLevelLayout*> offered = ChangedSince(refused);
        offered.erase(std::remove_if(offered.begin(), offered.end(),
                          [&](OptTopLevelLayout* sheet) {
                              const std::size_t place = m_place.at(sheet);
                              return m_changedAt[place] <= at[place];
                          }),
            offered.end());
        return offered;
    }

    // SomeSheetMayTake over the set, asked again only once the set or the
    // stock of a sheet changed.
    bool SomeMayTake(const PartProxy& part, MayTake& kept)
    {
        const std::vector<OptTopLevelLayout*>& sheets = Sheets();
        // No sheet listed takes the part; the answer is kept only for a set
        // read whole.
        if (sheets.empty())
            return false;
        if (!kept.asked || kept.stocks != m_stocks)
            kept = MayTake { m_stocks, SomeSheetMayTake(part, sheets), true };
        return kept.answer;
    }

    // The sheet's offered content as last read.
    const MemoKey& ContentOf(const OptTopLevelLayout* sheet) const { return m_read.at(sheet).key; }

    // How the sheets of the list ChangedSince last returned were read, in
    // its order: a round asks about the same few sheets for every line.
    const std::vector<const SheetReading*>& ReadingsListed() const { return *m_readingsListed; }

    // The reading now: every sheet, as now read, refused a part.
    std::uint64_t Refused()
    {
        Sheets();
        return m_now;
    }

    // These sheets, as now read, refused the part.
    void PassedOver(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets)
    {
        // A reading cut short by a cancel keeps no places to note.
        if (Sheets().empty())
            return;
        std::vector<std::uint64_t>& at = m_passedOver[part];
        at.resize(m_sheets.size(), 0);
        for (const OptTopLevelLayout* sheet : sheets)
            at[m_place.at(sheet)] = m_now;
    }

private:
    // Reads the sheet at `place` and stamps it when its content changed.
    bool Read(OptTopLevelLayout* sheet, std::size_t place)
    {
        if (m_stockAt.size() <= place)
            m_stockAt.resize(place + 1, nullptr);
        if (m_stockAt[place] != sheet->GetStockProxy()) {
            m_stockAt[place] = sheet->GetStockProxy();
            ++m_stocks;
        }
        const MemoKey key = OfferedContentKey(*sheet, m_state.FailureMemo(), m_state.GetPartOrderKind());
        auto [it, added]
            = m_read.try_emplace(sheet, SheetReading { key, m_now, m_read.size(), std::nullopt });
        m_readingAt[place] = &it->second;
        if (!added && it->second.key == key) {
            m_changedAt[place] = it->second.at;
            return false;
        }
        it->second.key = key;
        it->second.at = m_now;
        it->second.room.emplace(*sheet);
        m_changedAt[place] = m_now;
        m_stamped.emplace_back(m_now, sheet);
        return true;
    }

    ParallelOptimizer& m_optimizer;
    OptRunState& m_state;
    std::vector<OptTopLevelLayout*> m_sheets;
    // Each sheet's place in the set, its offered content as last read, and
    // the reading at which that content was first found, by place.
    std::unordered_map<const OptTopLevelLayout*, std::size_t> m_place;
    std::unordered_map<const OptTopLevelLayout*, SheetReading> m_read;
    std::vector<std::uint64_t> m_changedAt;
    // The readings at which sheets changed, in order.
    std::vector<std::pair<std::uint64_t, OptTopLevelLayout*>> m_stamped;
    // The sheets that took a copy since the last reading.
    std::vector<OptTopLevelLayout*> m_touched;
    // By part, the reading at which each sheet (by place) was passed over.
    std::map<const PartProxy*, std::vector<std::uint64_t>> m_passedOver;
    std::uint64_t m_now = 0;
    bool m_stale = true;
    // The stock of each sheet by place as last read, and a count of the
    // changes of the set's stocks.
    std::vector<const StockProxy*> m_stockAt;
    std::uint64_t m_stocks = 0;
    // The last list of changed sheets: the reading it was made at and where
    // in `m_stamped` it started.
    struct Listed
    {
        std::uint64_t now = ~std::uint64_t(0);
        std::size_t from = 0;
        std::uint64_t refused = 0; // the reading last asked about
        std::vector<OptTopLevelLayout*> sheets;
        std::vector<const SheetReading*> readings;
    };
    Listed m_listed;
    std::vector<const SheetReading*> m_readingAt; // by place, in m_read
    const std::vector<const SheetReading*>* m_readingsListed = &m_readingAt;
};

// The key under which the memory answers whether a sheet refuses a part
// alike, as the sheet was last read. A changed sheet is offered every part
// still pending, most of them alike a few others: what the key reads of the
// sheet and of a part's likeness is worked out once per sheet content and
// likeness.
//
// Only lines alike share that work, and a line whose likeness no other line
// pending has is offered each sheet once per copy (the sheets refused since
// are not offered it again): its places are kept for its own copies alone,
// one per sheet, and give way to the next such line. The places of lines
// alike are kept up to a bound that grows with the sheets and the lines, and
// then all given up at once; what is not kept is worked out again, to the
// same key. So what the retry keeps grows with the job, not with sheets
// times likenesses.
class OfferKeys
{
public:
    struct Answer
    {
        MemoKey key;
        bool refusedAlike = false; // the memory knows the key
    };

    // The lines pending in the round, by their likenesses' numbers, and the
    // count of the run's lines.
    void StartRound(const std::vector<std::size_t>& pendingAlikeIds, std::size_t lines)
    {
        m_linesAlike.clear();
        for (std::size_t alikeId : pendingAlikeIds) {
            if (m_linesAlike.size() <= alikeId)
                m_linesAlike.resize(alikeId + 1, 0);
            ++m_linesAlike[alikeId];
        }
        m_lines = lines;
    }

    // `alikeId` is the number the last retry gave the part's likeness
    // (LastRetryMemory::Part).
    Answer Ask(OptTopLevelLayout& sheet, const SheetReading& reading, const PartProxy& part,
        std::size_t alikeId, OptRunState& state)
    {
        TryOCDMemo& memo = state.FailureMemo();
        const MemoKey& content = reading.key;
        m_sheetsRead = std::max(m_sheetsRead, reading.id + 1);
        const bool shared = alikeId < m_linesAlike.size() && m_linesAlike[alikeId] > 1;
        Kept& entry = shared ? SharedEntry(reading.id, alikeId) : OwnEntry(reading.id);
        if (!entry.alike || !(entry.content == content) || entry.alikeId != alikeId) {
            const bool laidAnew = MayLayAVariantAnew(sheet, part, memo);
            if (!entry.alike)
                ++m_kept;
            entry.content = content;
            entry.alikeId = alikeId;
            entry.alike.emplace(
                Alike { PlaceAmongCopies(*memo.Kept(sheet).parts, part, laidAnew), {}, ~std::size_t(0) });
            if (m_kept > m_keptAtMost) {
                memo.Count(MemoCount::PlacesKeptAtMost, m_kept - m_keptAtMost);
                m_keptAtMost = m_kept;
            }
        }
        // Parts alike in the same place share the key, and a refusal the
        // memory knows stays known while it forgets nothing.
        // The lines pending mostly come after the sheet's copies, all in one
        // place: its key is found once.
        Alike& alike = *entry.alike;
        const bool after = alike.place.AfterEveryCopy(part);
        std::size_t at = after ? alike.after : alike.keys.size();
        if (at >= alike.keys.size() || memo.CheckMode()) {
            memo.Count(MemoCount::PlacesWorkedOut);
            const PlaceAmongCopies::Place place = alike.place.Of(part, state);
            at = static_cast<std::size_t>(std::find_if(alike.keys.begin(), alike.keys.end(),
                                              [&](const Keyed& other) { return other.place == place; })
                - alike.keys.begin());
            if (at == alike.keys.size())
                alike.keys.push_back(Keyed {
                    place, WithNumber(alike.place.Key(content, part, place), 0x6f66666572), false, 0 });
            if (after) {
                if (alike.after < alike.keys.size() && alike.after != at)
                    CheckStop(
                        "OfferKeys::Ask", "parts alike after every copy of a sheet came in different places");
                alike.after = at;
            }
        }
        Keyed& keyed = alike.keys[at];
        if (!keyed.known || keyed.forgettings != memo.Forgettings() || memo.CheckMode()) {
            keyed.forgettings = memo.Forgettings();
            keyed.known = memo.KnownFailure(keyed.key);
        }
        return Answer { keyed.key, keyed.known };
    }

private:
    struct Keyed
    {
        PlaceAmongCopies::Place place;
        MemoKey key;
        bool known = false;
        std::uint64_t forgettings = 0; // the memory's count when `known` was read
    };
    struct Alike
    {
        PlaceAmongCopies place;
        std::vector<Keyed> keys;
        // Where in `keys` the place after every copy is; past the end: not
        // yet found.
        std::size_t after = ~std::size_t(0);
    };
    // The places of a likeness among a sheet's copies as they were read.
    struct Kept
    {
        MemoKey content;
        std::size_t alikeId = 0;
        std::optional<Alike> alike;
    };
    // The places of lines alike kept at most, per sheet and line read: more
    // than a cut list of a few dozen sizes in many lines asks for.
    static constexpr std::size_t kSharedPerSheetAndLine = 32;
    // Retired places freed at each call for a shared place.
    static constexpr int kRetiredPerCall = 4;

    Kept& OwnEntry(std::size_t sheetId)
    {
        if (m_own.size() <= sheetId)
            m_own.resize(sheetId + 1);
        return m_own[sheetId];
    }
    Kept& SharedEntry(std::size_t sheetId, std::size_t alikeId)
    {
        const std::uint64_t at = (std::uint64_t(sheetId) << 32) | std::uint64_t(alikeId);
        if (const auto found = m_shared.find(at); found != m_shared.end()) {
            ForgetSomeRetired();
            return found->second;
        }
        // At the bound the places start afresh. Freeing them all at once
        // took tens of milliseconds between two cancel questions on a set
        // of thousands of sheets; they are set aside instead and freed a
        // few at each later call. Each call frees more than it may add, so
        // the places held never exceed the bound, and the retired ones are
        // all gone long before the map fills again.
        if (m_shared.size() >= kSharedPerSheetAndLine * (m_sheetsRead + m_lines)) {
            if (!m_retired.empty())
                CheckStop("OfferKeys::SharedEntry", "places retired at a bound were still held at the next");
            std::swap(m_shared, m_retired);
        }
        ForgetSomeRetired();
        return m_shared[at];
    }
    // Frees a few retired places; the last one gives back the map's buckets.
    void ForgetSomeRetired()
    {
        if (m_retired.empty())
            return;
        for (int i = 0; i < kRetiredPerCall && !m_retired.empty(); ++i) {
            if (m_retired.begin()->second.alike)
                --m_kept;
            m_retired.erase(m_retired.begin());
        }
        if (m_retired.empty())
            m_retired = decltype(m_retired)();
    }

    std::vector<Kept> m_own; // by the sheet's number (SheetReading)
    std::unordered_map<std::uint64_t, Kept> m_shared; // by sheet's and likeness's numbers
    std::unordered_map<std::uint64_t, Kept> m_retired; // given up at the bound, never read
    std::vector<std::size_t> m_linesAlike; // lines pending in the round, by likeness
    std::size_t m_lines = 0;
    std::size_t m_sheetsRead = 0;
    std::size_t m_kept = 0; // places held in all three
    std::size_t m_keptAtMost = 0;
};

// What the last retry keeps from one round to the next.
struct LastRetryMemory
{
    FailedRebuilds failedRebuilds;
    VainRecuts vainRecuts;
    SheetChanges changes;
    OfferKeys offerKeys;
    // The reading at which the sheets all refused a part, by part: as the
    // rounds offer it, and as a re-cut does.
    struct Part
    {
        std::uint64_t refusedOffer = 0; // 0: not yet
        std::uint64_t refusedRecut = 0;
        MayTake mayTake;
        std::size_t alikeId = 0; // the likeness's number
    };
    // By likeness's number, the reading at which every sheet refused a
    // re-cut of a part of it for what parts alike share (no room by area or
    // beside the copies), each answer remembered; 0: not yet.
    std::vector<std::uint64_t> refusedRecutAlike;

    explicit LastRetryMemory(ParallelOptimizer& optimizer)
        : changes(optimizer)
    { }

    // The entries of the parts of the run's part sequence, by place. Every
    // round walks the whole sequence: each part is looked up only when the
    // sequence changed.
    const std::vector<Part*>& PartsOf(const PartTrackerList& sequence)
    {
        bool same = sequence.size() == m_sequence.size();
        for (std::size_t i = 0; same && i < sequence.size(); ++i)
            same = sequence[i].get() == m_sequence[i];
        if (same)
            return m_entries;
        m_sequence.clear();
        m_entries.clear();
        for (const auto& tracker : sequence) {
            m_sequence.push_back(tracker.get());
            m_entries.push_back(&Of(tracker->GetPartProxy()));
        }
        return m_entries;
    }

private:
    Part& Of(const PartProxy* part)
    {
        auto [entry, added] = m_parts.try_emplace(part);
        if (added) {
            const MemoKey likeness = LikenessKey(*part);
            auto [id, fresh]
                = m_alikeIds.try_emplace(std::make_pair(likeness.a, likeness.b), m_alikeIds.size());
            entry->second.alikeId = id->second;
            if (fresh)
                refusedRecutAlike.push_back(0);
        }
        return entry->second;
    }

    // The map's entries stay put; the lists point at them.
    std::unordered_map<const PartProxy*, Part> m_parts;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> m_alikeIds;
    std::vector<const PartUsageTracker*> m_sequence;
    std::vector<Part*> m_entries;
};

constexpr std::size_t kLinesPerCancelQuery = 16;

// Offers every unplaced copy to the sheets of the set, part by part in the
// order of the part sequence; a part's work ends at its first copy that no
// sheet takes. With `last`, a copy that no style takes goes into any free
// region that holds it (PlaceInAnyFreeRegion, which files its vain rebuilds
// there), and only the sheets that changed since the part was last refused
// are offered it. Answers how many copies were placed.
std::size_t RetryUnplacedCopies(ParallelOptimizer& optimizer, LastRetryMemory* last)
{
    OptRunState& state = optimizer.Job().RunState();
    // The run's trackers outlive the pass; the list only points at them.
    std::vector<PartUsageTracker*> pending;
    std::vector<LastRetryMemory::Part*> pendingKept;
    const PartTrackerList& sequence = state.PartSequence();
    const std::vector<LastRetryMemory::Part*>* kepts = last ? &last->PartsOf(sequence) : nullptr;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        PartUsageTracker* tracker = sequence[i].get();
        if (tracker->IsAnyCopyUnplaced() && !tracker->IsSkippedPreOpt()) {
            pending.push_back(tracker);
            if (last)
                pendingKept.push_back((*kepts)[i]);
        }
    }

    TryOCDMemo& memo = state.FailureMemo();
    if (last) {
        std::vector<std::size_t> pendingAlikeIds;
        pendingAlikeIds.reserve(pendingKept.size());
        for (const LastRetryMemory::Part* kept : pendingKept)
            pendingAlikeIds.push_back(kept->alikeId);
        last->offerKeys.StartRound(pendingAlikeIds, sequence.size());
    }
    std::size_t placedCount = 0;
    // Kept from one offer to the next for their storage.
    std::vector<OptTopLevelLayout*> all;
    std::vector<OptTopLevelLayout*> tried;
    std::vector<MemoKey> triedKeys;
    std::vector<char> known;
    // The last retry's: the rank of each sheet tried, whether its room
    // refuses the part (searched all the same in the check mode), and the
    // sheets passed over for their room.
    std::vector<RoomlessSheets::Rank> triedRanks;
    std::vector<char> triedRoomless;
    // Whether the sheet tried shares its key with one the search reaches
    // before it (searched all the same in the check mode).
    std::vector<char> triedTwin;
    RoomlessSheets roomless;
    // The first retry's reads of the sheets, kept from one line to the
    // next (a copy placed has the sheet that took it read anew), and one
    // offer's list of them.
    KeptOfferReads firstReads;
    KeptOfferReads::Offer firstOffer;
    // The first retry: by likeness, the last part alike that every sheet
    // refused, each sheet by its own answer, and the count of copies placed
    // by then. While no copy is placed no sheet changes, and a part alike has
    // the same place among each sheet's copies (as many unalike ties before
    // it) on every sheet but those holding an unalike tie numbered between
    // the two (TiesOnSheets): every other sheet refuses it too. Only those
    // sheets are searched, and the others are left marked as tried with it,
    // as the walk over every sheet would leave them. Not with the memory off;
    // in its check mode every sheet is searched, and one of the others taking
    // the part stops the run.
    struct AlikeRefusal
    {
        std::size_t placed = 0;
        std::int32_t number = 0;
        bool onlyAlikeTies = false;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, AlikeRefusal> refusedAlike;
    // By likeness, the unalike ties on the sheets, as read at a count of
    // copies placed.
    struct ReadTies
    {
        std::size_t placed = 0;
        TiesOnSheets ties;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, ReadTies> tiesRead;
    std::vector<OptTopLevelLayout*> narrowed;
    std::vector<std::size_t> narrowedPlaces;
    MarksOfTheLast marks(state.Layouts());
    const bool readAlike = !last && memo.Remembers();
    const bool answerAlike = readAlike && !memo.CheckMode();
    const std::int32_t kind = state.GetPartOrderKind();
    for (std::size_t line = 0; line < pending.size(); ++line) {
        // The memory answers most of the last retry's lines in a fraction of
        // a microsecond each: it asks for the cancel every few lines, and
        // after each search.
        if ((!last || line % kLinesPerCancelQuery == 0) && optimizer.IsCancelRequested())
            return placedCount;
        PartUsageTracker* tracker = pending[line];
        const PartProxy* part = tracker->GetPartProxy();
        // Read for the answers alike only: the last retry walks every line
        // in every round, and most end before the part itself is read.
        const std::int32_t number = readAlike ? part->GetDescriptor().partNumber : 0;
        const bool onlyAlikeTies = readAlike && state.HasOnlyAlikeTies(part, kind);
        LastRetryMemory::Part* kept = last ? pendingKept[line] : nullptr;
        // Whether the part's refusal by every sheet may answer for parts
        // alike: no sheet whose answer for it is not known otherwise was
        // passed over for a mark of this part left from before.
        bool answersAlike = false;
        // Whether only `narrowed` may take the part's first copy: searched
        // alone, or (in the check mode) checked after every sheet was.
        bool narrow = false;
        std::pair<std::uint64_t, std::uint64_t> alikeAt;
        if (readAlike) {
            const MemoKey likeness = LikenessKey(*part);
            alikeAt = { likeness.a, likeness.b };
            const std::vector<OptTopLevelLayout*>& sheets = state.Layouts().Layouts();
            if (const auto refused = refusedAlike.find(alikeAt); refused != refusedAlike.end()
                && refused->second.placed == placedCount && refused->second.onlyAlikeTies == onlyAlikeTies) {
                narrowed.clear();
                narrowedPlaces.clear();
                if (!onlyAlikeTies) {
                    auto read = tiesRead.find(alikeAt);
                    if (read == tiesRead.end() || read->second.placed != placedCount)
                        read = tiesRead
                                   .insert_or_assign(
                                       alikeAt, ReadTies { placedCount, TiesOnSheets(sheets, *part, kind) })
                                   .first;
                    narrowedPlaces = read->second.ties.Between(refused->second.number, number);
                    for (std::size_t place : narrowedPlaces)
                        narrowed.push_back(sheets[place]);
                }
                if (answerAlike && narrowed.empty()) {
                    marks.MarkAll(part);
                    memo.Count(MemoCount::AlikeRefusedAtOnce);
                    continue;
                }
                narrow = true;
            }
            // Whatever follows reads the sheets' marks.
            marks.Write();
            const std::vector<OptTopLevelLayout*>& own = narrow ? narrowed : sheets;
            answersAlike = std::none_of(own.begin(), own.end(),
                [&](const OptTopLevelLayout* sheet) { return sheet->GetTriedMark() == part; });
        }
        if (narrow && answerAlike) {
            // The sheets as they are now, in the set's order, and their
            // wastes: the walk over every sheet would take them sorted by
            // waste, ties in the set's order. (A placement may sort the
            // copies of other sheets, and so the last bits of their sums.)
            const std::vector<OptTopLevelLayout*> sheets = state.Layouts().Layouts();
            std::vector<double> wastes;
            wastes.reserve(sheets.size());
            for (const OptTopLevelLayout* sheet : sheets)
                wastes.push_back(sheet->GetWaste());
            OptTopLevelLayout* taker = nullptr;
            const bool placed
                = PlaceInAnyStyle(part, narrowed, false, optimizer, state.Layouts(), nullptr, &taker);
            if (optimizer.IsCancelRequested())
                return placedCount;
            if (!placed) {
                marks.MarkAll(part);
                if (answersAlike)
                    refusedAlike[alikeAt] = AlikeRefusal { placedCount, number, onlyAlikeTies };
                continue;
            }
            // The sheets the walk would have passed before the taker refuse
            // the part: each is marked as tried with it.
            const std::size_t k = static_cast<std::size_t>(
                std::find(narrowed.begin(), narrowed.end(), taker) - narrowed.begin());
            const std::size_t takerPlace = narrowedPlaces[k];
            const double takerWaste = wastes[takerPlace];
            auto searched = narrowedPlaces.begin();
            for (std::size_t place = 0; place < sheets.size(); ++place) {
                if (searched != narrowedPlaces.end() && *searched == place) {
                    ++searched;
                    continue;
                }
                const double waste = wastes[place];
                if (waste < takerWaste || (!(takerWaste < waste) && place < takerPlace))
                    sheets[place]->SetTriedMark(part);
            }
            tracker->IncrementPlacedCount();
            ++placedCount;
            firstReads.Changed(taker);
            narrow = false;
        }
        while (tracker->GetUnplacedCopiesCount() > 0) {
            // The set may change while a copy is placed (a sheet replaced
            // by its variant), so the list is taken afresh each time.
            // The last retry's list holds until its next reading; the set's
            // own list changes under the searches.
            if (!last)
                all = state.Layouts().Layouts();
            const std::vector<OptTopLevelLayout*>& offered
                = last ? last->changes.ChangedSince(kept->refusedOffer) : all;
            if (offered.empty())
                break;
            // A copy that no sheet's stock holds is not searched for: the
            // sheets are left as the vain search would leave them.
            if (last ? !last->changes.SomeMayTake(*part, kept->mayTake) : !SomeSheetMayTake(*part, offered)) {
                MarkTriedWith(part, last ? last->changes.Sheets() : offered);
                if (last)
                    kept->refusedOffer = last->changes.Refused();
                if (answersAlike)
                    refusedAlike[alikeAt] = AlikeRefusal { placedCount, number, onlyAlikeTies };
                break;
            }
            // A sheet that refused a part alike, with as many unalike ties
            // before it among its copies in every part order, refuses this
            // one too: each search it passes through answers so
            // (TryOCDMemo.h).
            tried.clear();
            triedKeys.clear();
            known.clear();
            if (last) {
                triedRanks.clear();
                triedRoomless.clear();
                roomless.Clear();
                const std::vector<const SheetReading*>& readings = last->changes.ReadingsListed();
                const double area = SheetRoom::AreaOf(*part);
                for (std::size_t i = 0; i < offered.size(); ++i) {
                    OptTopLevelLayout* sheet = offered[i];
                    const StockProxy& stock = *sheet->GetStockProxy();
                    const bool noRoom = readings[i]->room->RefusedInAnyOrder(area)
                        || (MayStandInFile(stock, *part)
                            && WideCopiesLeaveNoRoom(stock, *memo.Kept(*sheet).parts, *part));
                    if (noRoom && !memo.CheckMode()) {
                        roomless.Add(sheet, RoomlessSheets::Rank { sheet->GetWaste(), i });
                        continue;
                    }
                    // A sheet's key may take milliseconds to work out, and
                    // thousands of sheets may leave the part room: a cancel
                    // is answered before each key.
                    if (optimizer.IsCancelRequested())
                        return placedCount;
                    const auto [key, knownAlike]
                        = last->offerKeys.Ask(*sheet, *readings[i], *part, kept->alikeId, state);
                    if (knownAlike && !memo.CheckMode())
                        continue;
                    tried.push_back(sheet);
                    triedKeys.push_back(key);
                    known.push_back(knownAlike ? 1 : 0);
                    triedRanks.push_back(RoomlessSheets::Rank { sheet->GetWaste(), i });
                    triedRoomless.push_back(noRoom ? 1 : 0);
                }
                // Sheets laid out alike answer alike: of each key only the
                // sheet the search reaches first is searched, the others
                // passed over as the sheets without room are.
                if (tried.size() > 1 && memo.Remembers()) {
                    const std::vector<char> first = FirstOfEachKey(triedKeys, triedRanks);
                    std::size_t searchedCount = 0;
                    triedTwin.assign(tried.size(), 0);
                    for (std::size_t k = 0; k < tried.size(); ++k) {
                        if (!first[k] && !memo.CheckMode()) {
                            roomless.Add(tried[k], triedRanks[k]);
                            continue;
                        }
                        tried[searchedCount] = tried[k];
                        triedKeys[searchedCount] = triedKeys[k];
                        known[searchedCount] = known[k];
                        triedRanks[searchedCount] = triedRanks[k];
                        triedRoomless[searchedCount] = triedRoomless[k];
                        triedTwin[searchedCount] = first[k] ? 0 : 1;
                        ++searchedCount;
                    }
                    tried.resize(searchedCount);
                    triedKeys.resize(searchedCount);
                    known.resize(searchedCount);
                    triedRanks.resize(searchedCount);
                    triedRoomless.resize(searchedCount);
                    triedTwin.resize(searchedCount);
                } else {
                    triedTwin.assign(tried.size(), 0);
                }
                if (tried.empty()) {
                    roomless.Mark(part, nullptr);
                    kept->refusedOffer = last->changes.Refused();
                    break;
                }
            }
            if (!last)
                firstReads.List(offered, *part, optimizer, firstOffer, roomless);
            const std::vector<OptTopLevelLayout*>& searched = last ? tried : firstOffer.sheets;
            OptTopLevelLayout* taker = nullptr;
            bool placed = PlaceInAnyStyle(part, searched, false, optimizer, state.Layouts(), nullptr, &taker,
                last ? nullptr : &firstOffer.styles);
            if (!roomless.Empty()) {
                const std::vector<RoomlessSheets::Rank>& ranks = last ? triedRanks : firstOffer.ranks;
                const auto at = std::find(searched.begin(), searched.end(), taker);
                roomless.Mark(part, placed ? &ranks[std::size_t(at - searched.begin())] : nullptr);
            }
            if (!placed && last && !optimizer.IsCancelRequested())
                placed = PlaceInAnyFreeRegion(
                    part, searched, optimizer, state.Layouts(), last->failedRebuilds, &taker);
            if (placed && last && std::find(known.begin(), known.end(), char(0)) == known.end())
                CheckStop("RetryUnplacedCopies", "sheets that refused a part alike took this one");
            if (placed && last
                && triedRoomless[std::size_t(std::find(tried.begin(), tried.end(), taker) - tried.begin())])
                CheckStop("RetryUnplacedCopies", "a sheet without room for a part took it");
            if (placed && last
                && triedTwin[std::size_t(std::find(tried.begin(), tried.end(), taker) - tried.begin())])
                CheckStop("RetryUnplacedCopies", "a sheet laid out as one that refused a part took it");
            if (placed && narrow && std::find(narrowed.begin(), narrowed.end(), taker) == narrowed.end())
                CheckStop("RetryUnplacedCopies",
                    "a sheet that refused a part alike in the same place took this one");
            narrow = false;
            if (placed) {
                tracker->IncrementPlacedCount();
                ++placedCount;
                if (last)
                    last->changes.Changed(taker);
                else
                    firstReads.Changed(taker);
            }
            if (optimizer.IsCancelRequested())
                return placedCount;
            if (!placed) {
                if (last) {
                    kept->refusedOffer = last->changes.Refused();
                    for (const MemoKey& key : triedKeys)
                        memo.RememberFailure(key);
                }
                if (answersAlike)
                    refusedAlike[alikeAt] = AlikeRefusal { placedCount, number, onlyAlikeTies };
                break;
            }
        }
    }
    return placedCount;
}

// The round of the last resort: the first unplaced copy, in the order of
// the part sequence, for which a sheet can be cut again around its copies
// (PlaceByRecut) is placed so, and the round ends there. Each part is
// offered only the sheets that changed since a re-cut last found no room for
// it there: since every sheet refused it, or since the sheet was passed over
// before the one that took a copy of it. True when a copy was placed.
bool RecutForOneCopy(ParallelOptimizer& optimizer, LastRetryMemory& last)
{
    OptRunState& state = optimizer.Job().RunState();
    TryOCDMemo& memo = state.FailureMemo();
    const PartTrackerList& sequence = state.PartSequence();
    const std::vector<LastRetryMemory::Part*>& kepts = last.PartsOf(sequence);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        PartUsageTracker* tracker = sequence[i].get();
        if (tracker->GetUnplacedCopiesCount() == 0 || tracker->IsSkippedPreOpt())
            continue;
        const PartProxy* part = tracker->GetPartProxy();
        LastRetryMemory::Part& kept = *kepts[i];
        // The sheets that refused a part alike so, as they were, refuse
        // this one too: the memory answers for each of them.
        if (memo.Remembers() && !memo.CheckMode())
            kept.refusedRecut = std::max(kept.refusedRecut, last.refusedRecutAlike[kept.alikeId]);
        // Most lines were refused since the last sheet changed.
        if (last.changes.NoneChangedSince(kept.refusedRecut))
            continue;
        const std::vector<OptTopLevelLayout*> offered
            = last.changes.ChangedSinceEach(part, kept.refusedRecut);
        if (offered.empty() || !last.changes.SomeMayTake(*part, kept.mayTake))
            continue;
        // A sheet on which no layout left room for a part alike (by area or
        // beside its copies) leaves none for this one. The memory is asked as
        // the search reaches each sheet: the search mostly ends at one of the
        // first few, and the sheets it passes over this way are those it
        // would not have been given.
        std::vector<MemoKey> triedKeys;
        std::vector<char> triedKnown;
        const KnownNoRoom known = [&](OptTopLevelLayout* sheet) {
            memo.Count(MemoCount::RecutProbes);
            const MemoKey key
                = WithNumber(WithForcedPart(last.changes.ContentOf(sheet), *part, 0), 0x7265637574);
            const bool refusedAlike = memo.KnownFailure(key);
            if (refusedAlike && !memo.CheckMode())
                return true;
            triedKeys.push_back(key);
            triedKnown.push_back(refusedAlike ? 1 : 0);
            return false;
        };
        RecutOutcome outcome;
        if (PlaceByRecut(part, offered, optimizer, state.Layouts(), last.vainRecuts, &outcome, &known)) {
            if (triedKnown.back() != 0)
                CheckStop("RecutForOneCopy", "a sheet that left no room for a part alike took this one");
            tracker->IncrementPlacedCount();
            last.changes.PassedOver(part, outcome.passedOver);
            last.changes.Changed(outcome.taker);
            return true;
        }
        if (optimizer.IsCancelRequested())
            return false;
        kept.refusedRecut = last.changes.Refused();
        if (outcome.alikeRefused) {
            for (const MemoKey& key : triedKeys)
                memo.RememberFailure(key);
            last.refusedRecutAlike[kept.alikeId] = kept.refusedRecut;
        }
    }
    return false;
}

} // namespace

void RunRetrySkippedParts(ParallelOptimizer& optimizer)
{
    RetryUnplacedCopies(optimizer, nullptr);
}

void RunLastRetry(ParallelOptimizer& optimizer)
{
    // A copy left unplaced while a free region of a sheet holds it would be
    // reported short of inventory beside that room; so here the regions that
    // the policy's option leaves out of its searches count too. A sheet that
    // took a copy has new style variants, whose free regions may hold a copy
    // that an earlier part found no room for: the copies are offered again
    // until a round places none.
    //
    // Only then is a sheet cut again around its copies, for one copy at a
    // time: new cuts may take room that the copies of a later part would
    // have had as the sheet was cut, so a copy is re-cut in only when no
    // copy of any part goes in otherwise. The copies on the sheet stay, so
    // the result holds every copy of the run without re-cuts and more. The
    // re-cut sheet has new regions and variants: the copies are offered
    // them again before the next re-cut.
    //
    // What the rounds remember grows with the job: a cancel leaves it to the
    // release thread rather than wait for it to be freed.
    bool anyPlaced = false;
    auto last = std::make_unique<LastRetryMemory>(optimizer);
    const auto rounds = [&] {
        for (;;) {
            while (RetryUnplacedCopies(optimizer, last.get()) > 0) {
                anyPlaced = true;
                if (optimizer.IsCancelRequested())
                    return;
            }
            if (!RecutForOneCopy(optimizer, *last))
                return;
            anyPlaced = true;
        }
    };
    rounds();
    if (anyPlaced && !optimizer.CancelSeen() && !optimizer.IsCancelRequested())
        RefreshSheets(optimizer.Job().RunState().Layouts(), optimizer);
    // A cancel met in the refresh, which stops there, leaves it too.
    if (optimizer.CancelSeen())
        ReleaseLater(std::move(last));
}

} // namespace optimization
