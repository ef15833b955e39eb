#pragma once
// Offers the copies of one sheet worked on by the Third Pass or CLEANUP to
// the sheets after it, handing the placement only the sheets it would not
// turn away at once: for every copy a walk over thousands of following
// sheets is spared. It hands the copies on to the passes' placement (Place in
// any style), so it stands among the passes, above the speed-ups it reads.

#include "geometry/CFreeRectangle.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"
#include "memory/TryOCDMemo.h"
#include "passes/PlaceInAnyStyle.h"
#include "placement/Placement.h"
#include "placement/TryOCD.h"
#include "policy/LayoutOrders.h"
#include "speedups/KeptReads.h"
#include "speedups/ListedMarks.h"
#include "speedups/PartsByNumber.h"
#include "speedups/RoomBlocks.h"
#include "speedups/UnrefusedSheets.h"
#include "speedups/WasteOrder.h"
#include "state/ParallelOptimizer.h"
#include "state/RunPasses.h"
#include "stops/CheckStop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace optimization {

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
                    CheckStop("SheetOffers::OfferToUnrefused",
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
                CheckStop("SheetOffers::CheckPassedOver",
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

} // namespace optimization
