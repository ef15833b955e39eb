#include "passes/PlaceInAnyStyle.h"

#include "geometry/FreeRectangleSearch.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/PartInsertion.h"
#include "geometry/RegionFit.h"
#include "memory/TryOCDMemo.h"
#include "passes/StyleVariants.h"
#include "passes/ThreadsAllowed.h"
#include "placement/RecutSheet.h"
#include "placement/RelayoutSheet.h"
#include "placement/RetryPruning.h"
#include "placement/TryOCD.h"
#include "policy/LayoutOrders.h"
#include "speedups/PartsByNumber.h"
#include "speedups/PlaceAmongCopies.h"
#include "state/LayoutGrouping.h"
#include "state/OptRunState.h"
#include "state/ParallelOptimizer.h"
#include "stops/CheckStop.h"

#include <nestcore/PlacedPart.h>
#include <nestcore/StockProxy.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace optimization {

namespace {

constexpr GeometryStyle kStyles[]
    = { StandardLayout, PreferRipCuts, PreferCrossCuts, MaxSideOffCut, MaxBottomOffCut };

// The layout of the sheet in one style. The sheet itself stands for its own
// style when the map has no entry for it. A stored variant that no longer
// holds the sheet's parts (the sheet changed since it was made) is not used:
// placing into it would bring back copies that moved elsewhere.
const OptTopLevelLayout* Variant(const OptTopLevelLayout& sheet, GeometryStyle style)
{
    const StyleMap& map = *sheet.GetStyleMap();
    auto it = map.find(style);
    if (it != map.end() && it->second)
        return it->second->SamePartsAs(sheet) ? it->second.get() : nullptr;
    if (style == sheet.Policy().GetStyleWord())
        return &sheet;
    return nullptr;
}

std::unique_ptr<OptTopLevelLayout> VariantCopy(const OptTopLevelLayout& sheet, GeometryStyle style)
{
    const StyleMap& map = *sheet.GetStyleMap();
    auto it = map.find(style);
    if (it != map.end() && it->second) {
        if (!it->second->SamePartsAs(sheet))
            return nullptr;
        auto copy = it->second->Copy();
        copy->ResetStyleMap();
        copy->SetMaster(nullptr);
        copy->SetDuplicateCount(0);
        return copy;
    }
    if (style == sheet.Policy().GetStyleWord())
        return sheet.IsolatedCopy();
    return nullptr;
}

// The sheet's answer to the part: the variant that took it (in the first
// style that could), and whether a cancel came meanwhile. The sheet itself
// is only read.
struct Attempt
{
    std::unique_ptr<OptTopLevelLayout> taker;
    bool cancelled = false;
};

// What the memory is asked about a sheet before any variant is copied: for
// each admitted style its stored variant's key with the part, and the key of
// all of them together.
struct ProbedStyles
{
    struct Probe
    {
        GeometryStyle style;
        MemoKey key;
    };
    std::array<Probe, std::size(kStyles)> probes;
    std::size_t count = 0;
    MemoKey allKey;
    bool allKnown = false;
    // Where the caller keeps what it read of the sheet: the part's likeness
    // class (else -1), its count of ties and the memory's forgettings before
    // it was asked, to keep a refusal by every variant there.
    std::int64_t likeness = -1;
    std::uint32_t ties = 0;
    std::uint64_t forgettings = 0;
};

// Reads what the memory is asked about before any part: the variants of
// the admitted styles and their content keys.
void ReadStyles(const OptTopLevelLayout& sheet, SheetStyles& out, const RegionFilter& filter,
    ParallelOptimizer& optimizer, DeferredStyleSteps* deferred)
{
    const FirstCutSpecification firstCut = sheet.GetStockProxy()->GetRules().GetFirstCutSpecification();
    const OptRunState& state = optimizer.Job().RunState();
    TryOCDMemo& memo = state.FailureMemo();
    memo.Count(MemoCount::StylesRead);
    out.read = true;
    out.kind = state.GetPartOrderKind();
    out.count = 0;
    out.refused.Clear();
    for (GeometryStyle style : kStyles) {
        if (!IsStyleAdmitted(style, firstCut))
            continue;
        // Style 0 is the sheet's own entry, filed before its steps.
        if (deferred && style != StandardLayout)
            deferred->Build(sheet, optimizer);
        const OptTopLevelLayout* stored = Variant(sheet, style);
        if (!stored)
            continue;
        const OptTopLevelLayout::KeptTree& kept = memo.Kept(*stored);
        out.variants[out.count++] = SheetStyles::Variant { style, stored, kept.parts,
            SheetContentKey(*stored, out.kind, filter.skipExcluded, MemoKey { kept.a, kept.b }) };
    }
    // Every variant holds the sheet's copies (Variant): the count of ties,
    // one over the copies whatever their order, is read off the first.
    if (out.count > 0)
        out.byNumber.Read(*out.variants[0].parts, out.kind, state);
}

ProbedStyles ProbeStyles(const OptTopLevelLayout& sheet, const PartProxy* part, const RegionFilter& filter,
    ParallelOptimizer& optimizer, DeferredStyleSteps* deferred, SheetStyles* kept, KnownFailures* known)
{
    ProbedStyles out;
    // A variant's content that a part alike, with as many unalike ties
    // before it among the variant's parts, found without a free rectangle
    // and could not be forced into turns this part away too (TryOCDMemo.h):
    // the memory answers before the variant is copied. Its content is that
    // of the copy the attempt works on.
    const OptRunState& state = optimizer.Job().RunState();
    TryOCDMemo& memo = state.FailureMemo();
    const std::int32_t kind = state.GetPartOrderKind();
    SheetStyles own;
    SheetStyles& styles = kept ? *kept : own;
    if (!styles.read || styles.kind != kind)
        ReadStyles(sheet, styles, filter, optimizer, deferred);
    // The count of ties is worked out once for all the variants.
    if (styles.count == 0)
        return out;
    const PartsByNumber::Asked asked(*part, kind, state);
    const std::uint32_t ties = styles.byNumber.UnalikeTiesBefore(asked);
    if (kept && !memo.CheckMode()) {
        out.likeness = asked.likeness;
        out.ties = ties;
        out.forgettings = memo.Forgettings();
    }
    for (std::size_t i = 0; i < styles.count; ++i) {
        const SheetStyles::Variant& variant = styles.variants[i];
        const MemoKey styleKey = WithNumber(WithForcedPart(variant.content, *part, ties), 0x7374796c65);
        out.probes[out.count++] = ProbedStyles::Probe { variant.style, styleKey };
    }
    // Variants that all turned a part alike away (each as above) turn this
    // one away too: one look-up answers for all of them.
    std::array<MemoKey, std::size(kStyles)> keys;
    for (std::size_t i = 0; i < out.count; ++i)
        keys[i] = out.probes[i].key;
    out.allKey = CombinedKey(keys.data(), out.count);
    out.allKnown = out.count > 1 && (known ? known->Known(out.allKey) : memo.KnownFailure(out.allKey));
    return out;
}

// True when the memory turns the part away from every variant at once (not
// in its check mode, which searches all the same); counted as the probes of
// each style.
bool AllStylesRefuse(const ProbedStyles& probes, TryOCDMemo& memo)
{
    if (!probes.allKnown || memo.CheckMode())
        return false;
    memo.Count(MemoCount::StyleProbes, probes.count);
    memo.Count(MemoCount::StyleAnswered, probes.count);
    return true;
}

// True when the memory knows that a part alike failed on each variant, one
// by one, though not on all at once (not in its check mode): the search
// would turn the part away style by style without copying a variant, and
// note the failure on all at once. Both are done here, counted as the
// search counts them, and no search is handed to the threads.
bool EveryStyleRefuses(const ProbedStyles& probes, TryOCDMemo& memo, KnownFailures* known)
{
    if (memo.CheckMode())
        return false;
    for (std::size_t i = 0; i < probes.count; ++i)
        if (!(known ? known->Known(probes.probes[i].key) : memo.KnownFailure(probes.probes[i].key)))
            return false;
    memo.Count(MemoCount::StyleProbes, probes.count);
    memo.Count(MemoCount::StyleAnswered, probes.count);
    return true;
}

// Keeps the memory's refusal of every variant with what the caller read of
// the sheet, for the parts alike offered later.
void NoteRefusal(const ProbedStyles& probes, SheetStyles* kept)
{
    if (kept && probes.likeness >= 0)
        kept->refused.Add(std::uint32_t(probes.likeness), probes.ties, probes.forgettings);
}

// The variant of `style` that took the part: `variant`, a copy of the stored
// variant (or of the sheet) made now when null, with the part in the region
// the search chooses, or with the tree that TryOCD rebuilt in its stead.
std::unique_ptr<OptTopLevelLayout> Taker(std::unique_ptr<OptTopLevelLayout> variant,
    const OptTopLevelLayout& sheet, GeometryStyle style, const PartProxy* part, const RegionFilter& filter,
    OptTopLevelLayout* rebuilt)
{
    if (!variant)
        variant = VariantCopy(sheet, style);
    if (rebuilt) {
        variant->AssignFrom(*rebuilt);
        variant->Relay();
        return variant;
    }
    CFreeRectangle* region = SelectFreeRectangle(variant->GetRegions(), *part, nullptr, filter);
    if (!region) {
        CheckStop("Taker", "a stored variant has a free rectangle for a part, yet its copy has none");
        return nullptr;
    }
    CFreeRectangle chosen = *region;
    InsertPart(chosen, part);
    variant->RebuildLists();
    return variant;
}

// Before the threads search several sheets side by side: the stored
// variants they will read may be shared by sheets alike, and a search must
// find their lengths worked out (WarmTreeLengths).
void WarmVariants(const OptTopLevelLayout& sheet, const ProbedStyles& probed)
{
    for (std::size_t i = 0; i < probed.count; ++i)
        if (const OptTopLevelLayout* stored = Variant(sheet, probed.probes[i].style);
            stored && !stored->ReadsBorrowedTree())
            WarmTreeLengths(*stored);
}

// The search of a sheet the memory did not turn the part away from at once.
// Each variant is searched where it is stored, only read: most turn the
// part away, and only the one that takes it is copied. (A sheet that reads
// a borrowed tree lists no regions of its own; its variants are searched
// on copies.)
Attempt TryStyles(const OptTopLevelLayout& sheet, const PartProxy* part, const RegionFilter& filter,
    ParallelOptimizer& optimizer, const ProbedStyles& probed)
{
    Attempt attempt;
    TryOCDMemo& memo = optimizer.Job().RunState().FailureMemo();
    const std::size_t count = probed.count;
    const bool allKnown = probed.allKnown;
    const MemoKey& allKey = probed.allKey;
    for (std::size_t i = 0; i < count; ++i) {
        const GeometryStyle style = probed.probes[i].style;
        const MemoKey& styleKey = probed.probes[i].key;
        memo.Count(MemoCount::StyleProbes);
        const bool knownFailure = memo.KnownFailure(styleKey);
        if (knownFailure)
            memo.Count(MemoCount::StyleAnswered);
        if (knownFailure && !memo.CheckMode()) {
            if (optimizer.IsCancelRequested()) {
                attempt.cancelled = true;
                break;
            }
            continue;
        }
        const OptTopLevelLayout* stored = Variant(sheet, style);
        if (!stored)
            continue;
        std::unique_ptr<OptTopLevelLayout> own;
        if (stored->ReadsBorrowedTree() || memo.CheckMode()) {
            own = VariantCopy(sheet, style);
            // The check mode searches the copy, as the long way does, and
            // sees that the stored variant answers alike.
            if (memo.CheckMode() && !stored->ReadsBorrowedTree()
                && AnyFreeRectangleTakes(stored->GetRegions(), *part, filter)
                    != (SelectFreeRectangle(own->GetRegions(), *part, nullptr, filter) != nullptr))
                CheckStop(
                    "TryStyles", "a stored variant's free rectangles and its copy's take a part differently");
        }
        const OptTopLevelLayout& searched = own ? *own : *stored;
        if (AnyFreeRectangleTakes(searched.GetRegions(), *part, filter)) {
            if (knownFailure || allKnown)
                CheckStop("TryStyles",
                    "a part alike found no free rectangle in the same variant, yet this one does");
            attempt.taker = Taker(std::move(own), sheet, style, part, filter, nullptr);
            break;
        }
        const std::shared_ptr<OptTopLevelLayout> rebuilt
            = TryOCDRebuilt(searched, TryOCDContext { &optimizer, part });
        const bool placed = rebuilt != nullptr;
        if (placed)
            attempt.taker = Taker(std::move(own), sheet, style, part, filter, rebuilt.get());
        if (optimizer.IsCancelRequested()) {
            attempt.cancelled = true;
            break;
        }
        if ((knownFailure || allKnown) && placed)
            CheckStop("TryStyles", "a part alike could not be forced into the same variant, yet this one is");
        if (!placed)
            memo.RememberFailure(styleKey);
        if (attempt.taker)
            break;
    }
    if (count > 1 && !attempt.taker && !attempt.cancelled)
        memo.RememberFailure(allKey);
    return attempt;
}

// The key of laying a variant's copies and a part anew (RebuildSheet).
MemoKey RebuildKey(const OptTopLevelLayout& variant, const PartProxy& part, TryOCDMemo& memo,
    const OptRunState& state, std::int32_t runKind)
{
    return WithNumber(WithPartInEveryOrder(memo.SheetKey(variant, runKind, false), *memo.Kept(variant).parts,
                          part, state, true),
        0x72656c6179);
}

// The sheet takes the variant that took the part: its settings from the
// job policy, a place among the sheets' groups anew, and (unless it is a
// duplicate) its style variants built again for its new arrangement.
void AdoptVariant(OptTopLevelLayout& sheet, OptTopLevelLayout& taker, bool buildStyles,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, DeferredStyleSteps* deferred)
{
    const GeometryStyle style = taker.Policy().GetStyleWord();
    taker.Policy() = optimizer.Job().Policy().localOpt;
    taker.Policy().SetStyleWord(style);
    sheet.AssignFrom(taker);
    sheet.Policy() = taker.Policy();
    sheet.SetTriedMark(nullptr);
    // The sheet's arrangement changed: its old variants no longer hold its
    // parts.
    if (deferred)
        deferred->Drop(sheet);
    TakeOutOfGroup(sheet, regroupSet, false);
    sheet.ResetStyleMap();
    if (deferred)
        deferred->BuildAlike(sheet, optimizer);
    TakeOutOfGroup(sheet, regroupSet, true);
    if (!sheet.IsDuplicate()) {
        sheet.Policy().SetStyleWord(StandardLayout);
        sheet.FileStyleLayout(StandardLayout, &sheet);
        if (buildStyles) {
            if (deferred)
                deferred->RunOrRecord(sheet, optimizer);
            else
                RunSpecialLocalSteps(sheet, optimizer);
        }
    }
}

} // namespace

bool PlaceInAnyStyle(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets, bool offCutOnly,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, DeferredStyleSteps* deferred,
    OptTopLevelLayout** taker, const std::vector<SheetStyles*>* styles, KnownFailures* known)
{
    std::vector<OptTopLevelLayout*> own;
    if (!styles) {
        own = sheets;
        SortSheetsByWaste(own);
    }
    const std::vector<OptTopLevelLayout*>& ordered = styles ? sheets : own;
    const JobPolicy& policy = optimizer.Job().Policy();
    TryOCDMemo& memo = optimizer.Job().RunState().FailureMemo();
    RegionFilter filter;
    filter.skipExcluded = policy.localOpt.GetOption();

    // A sheet whose stock cannot hold the part, or leaves too little area
    // beside its copies, or whose wide copies leave the part no room in
    // their file, cannot take it in any style (every variant holds the same
    // copies on the same stock); it is passed over without copying a
    // variant. (The check mode searches a sheet refused for its wide copies
    // all the same, to see that it does not take the part.)
    std::vector<OptTopLevelLayout*> candidates;
    std::vector<SheetStyles*> candidateStyles;
    std::vector<char> roomy;
    std::vector<char> noFile;
    const StockProxy* lastStock = nullptr; // sheets of one stock mostly come together
    bool stockHolds = false;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        OptTopLevelLayout* sheet = ordered[i];
        if (sheet->GetTriedMark() == part)
            continue;
        if (offCutOnly && !sheet->GetStockProxy()->GetInventory().offCut)
            continue;
        candidates.push_back(sheet);
        candidateStyles.push_back(styles ? (*styles)[i] : nullptr);
        if (sheet->GetStockProxy() != lastStock) {
            lastStock = sheet->GetStockProxy();
            stockHolds = FitsStock(*part, *lastStock);
        }
        // The caller that keeps the sheets' reads asked about the area.
        const bool room = stockHolds && (styles || LeavesRoomFor(*sheet, *memo.Kept(*sheet).parts, *part));
        const bool file = room
            && !(MayStandInFile(*lastStock, *part)
                && WideCopiesLeaveNoRoom(*lastStock, *memo.Kept(*sheet).parts, *part));
        roomy.push_back(file || (room && memo.CheckMode()) ? 1 : 0);
        noFile.push_back(room && !file ? 1 : 0);
        if (noFile.back())
            memo.Count(MemoCount::WideFileRefusals);
    }

    // The roomy sheets are tried a few at a time, as many as there are
    // threads, each on its own copies; the first sheet in order that takes
    // the part wins, and the sheets before it are marked as tried, as one
    // after the other would have it.
    // The memory is asked about each of them first, in order: a sheet it
    // answers for is settled without a search, and only the others are
    // searched side by side.
    const std::size_t batch = static_cast<std::size_t>(ThreadsAllowed());
    std::vector<std::size_t> tried;
    std::vector<ProbedStyles> probed;
    std::vector<Attempt> attempts;
    std::vector<char> answered; // by candidate: 1 refused by the memory, 2 and a cancel came
    std::size_t next = 0; // first candidate not yet settled
    while (next < candidates.size()) {
        tried.clear();
        probed.clear();
        answered.clear();
        std::size_t end = next;
        for (std::size_t roomyCount = 0; end < candidates.size() && roomyCount < batch; ++end) {
            answered.push_back(0);
            if (!roomy[end])
                continue;
            ++roomyCount;
            ProbedStyles probes = ProbeStyles(
                *candidates[end], part, filter, optimizer, deferred, candidateStyles[end], known);
            if (AllStylesRefuse(probes, memo)) {
                NoteRefusal(probes, candidateStyles[end]);
                answered.back() = optimizer.IsCancelRequested() ? 2 : 1;
                continue;
            }
            if (EveryStyleRefuses(probes, memo, known)) {
                NoteRefusal(probes, candidateStyles[end]);
                const bool cancelled = optimizer.IsCancelRequested();
                if (probes.count > 1 && !cancelled)
                    memo.RememberFailure(probes.allKey);
                answered.back() = cancelled ? 2 : 1;
                continue;
            }
            tried.push_back(end);
            probed.push_back(probes);
        }
        attempts.clear();
        attempts.resize(tried.size());
        if (tried.size() == 1) {
            attempts[0] = TryStyles(*candidates[tried[0]], part, filter, optimizer, probed[0]);
        } else if (tried.size() > 1) {
            for (std::size_t k = 0; k < tried.size(); ++k)
                WarmVariants(*candidates[tried[k]], probed[k]);
            tbb::parallel_for(std::size_t(0), tried.size(), [&](std::size_t k) {
                attempts[k] = TryStyles(*candidates[tried[k]], part, filter, optimizer, probed[k]);
            });
        }
        std::size_t k = 0;
        const std::size_t first = next;
        for (; next < end; ++next) {
            OptTopLevelLayout* sheet = candidates[next];
            const char answer = answered[next - first];
            if (!roomy[next] || answer == 1) {
                sheet->SetTriedMark(part);
                continue;
            }
            if (answer == 2)
                return false;
            Attempt& attempt = attempts[k++];
            if (attempt.taker && noFile[next])
                CheckStop("PlaceInAnyStyle",
                    "a sheet whose wide copies leave a part no room in their file took it");
            if (attempt.taker) {
                AdoptVariant(*sheet, *attempt.taker, !attempt.cancelled, optimizer, regroupSet, deferred);
                if (taker)
                    *taker = sheet;
                return true;
            }
            if (attempt.cancelled)
                return false;
            sheet->SetTriedMark(part);
        }
    }
    return false;
}

bool PlaceInAnyFreeRegion(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, FailedRebuilds& failed, OptTopLevelLayout** taker)
{
    std::vector<OptTopLevelLayout*> ordered = sheets;
    SortSheetsByWaste(ordered);
    RegionFilter filter; // every region, the exclusion mark or not
    for (OptTopLevelLayout* sheet : ordered) {
        if (optimizer.IsCancelRequested())
            return false;
        const FirstCutSpecification firstCut = sheet->GetStockProxy()->GetRules().GetFirstCutSpecification();
        for (GeometryStyle style : kStyles) {
            if (!IsStyleAdmitted(style, firstCut))
                continue;
            const OptTopLevelLayout* stored = Variant(*sheet, style);
            if (!stored)
                continue;
            // Looked at where it stands first: most variants have no region
            // the part fits, and copying them would be waste.
            if (!AnyFreeRectangleTakes(stored->GetRegions(), *part, filter))
                continue;
            std::unique_ptr<OptTopLevelLayout> variant = VariantCopy(*sheet, style);
            CFreeRectangle* region
                = variant ? SelectFreeRectangle(variant->GetRegions(), *part, nullptr, filter) : nullptr;
            if (!region)
                continue;
            CFreeRectangle chosen = *region;
            InsertPart(chosen, part);
            variant->RebuildLists();
            AdoptVariant(*sheet, *variant, true, optimizer, regroupSet, nullptr);
            if (taker)
                *taker = sheet;
            return true;
        }
    }
    // No region as the sheets are cut: the cut lines of a sheet may part its
    // empty room into pieces none of which holds the part. The first variant
    // (in the same order) that its copies and the part can be laid on anew
    // takes it.
    TryOCDMemo& memo = optimizer.Job().RunState().FailureMemo();
    const std::int32_t runKind = optimizer.Job().RunState().GetPartOrderKind();
    for (OptTopLevelLayout* sheet : ordered) {
        const FirstCutSpecification firstCut = sheet->GetStockProxy()->GetRules().GetFirstCutSpecification();
        for (GeometryStyle style : kStyles) {
            if (optimizer.IsCancelRequested())
                return false;
            if (!IsStyleAdmitted(style, firstCut))
                continue;
            const OptTopLevelLayout* stored = Variant(*sheet, style);
            if (!stored)
                continue;
            // The kept list of the copies holds them in the order in which
            // the tree sums their areas.
            const OptTopLevelLayout::KeptTree& kept = memo.Kept(*stored);
            if (!RelayoutMayHold(*stored, *kept.parts, *part))
                continue;
            const auto key = std::make_tuple(kept.a, kept.b, part);
            if (failed.count(key) != 0)
                continue;
            // A part alike, with as many unalike ties before it in each
            // order the rebuild sorts by, failed on the same content: this
            // one does too (TryOCDMemo.h).
            const MemoKey alikeKey = RebuildKey(*stored, *part, memo, optimizer.Job().RunState(), runKind);
            const bool knownFailure = memo.KnownFailure(alikeKey);
            memo.Count(MemoCount::RebuildProbes);
            if (knownFailure) {
                memo.Count(MemoCount::RebuildAnswered);
                // Noted as failed as the rebuild itself would note it: the
                // other styles of a variant with the same tree are passed
                // over by that note, with or without the memory.
                if (!memo.CheckMode()) {
                    failed.insert(key);
                    continue;
                }
            }
            // The variant is laid anew where it stands, only read: its
            // copies in tree order, as a copy of it lists them. Only a
            // variant laid anew is copied, to take the new layout.
            std::vector<const PartProxy*> parts;
            if (stored->ReadsBorrowedTree() || memo.CheckMode()) {
                const std::unique_ptr<OptTopLevelLayout> copy = VariantCopy(*sheet, style);
                for (const PlacedPart* placed : copy->GetPlacedParts())
                    parts.push_back(placed->GetPartProxy());
                if (!stored->ReadsBorrowedTree() && parts != *kept.parts)
                    CheckStop(
                        "PlaceInAnyFreeRegion", "a stored variant's kept copies and its copy's list differ");
            } else {
                parts = *kept.parts;
            }
            parts.push_back(part);
            std::int32_t kind = 0;
            const std::unique_ptr<OptTopLevelLayout> rebuilt = RebuiltSheet(*stored, parts, optimizer, kind);
            if (!rebuilt) {
                if (!optimizer.IsCancelRequested()) {
                    failed.insert(key);
                    memo.RememberFailure(alikeKey);
                }
                continue;
            }
            if (knownFailure)
                CheckStop("PlaceInAnyFreeRegion",
                    "a part alike could not be laid anew with the same variant, yet this one is");
            std::unique_ptr<OptTopLevelLayout> variant = VariantCopy(*sheet, style);
            variant->AssignFrom(*rebuilt);
            variant->SetPartOrderKind(kind);
            AdoptVariant(*sheet, *variant, !optimizer.IsCancelRequested(), optimizer, regroupSet, nullptr);
            if (taker)
                *taker = sheet;
            return true;
        }
    }
    return false;
}

bool PlaceByRecut(const PartProxy* part, const std::vector<OptTopLevelLayout*>& sheets,
    ParallelOptimizer& optimizer, CLayoutSet& regroupSet, VainRecuts& vain, RecutOutcome* outcome,
    const KnownNoRoom* known)
{
    RecutOutcome scratch;
    RecutOutcome& out = outcome ? *outcome : scratch;
    out = RecutOutcome {};
    // The room beside a sheet's copies may hold the part where other through
    // cuts would leave it. The first sheet (the sheet itself, then its
    // admitted variants) whose copies leave such room is cut again around
    // them, the copies staying where they are.
    // The sheets are taken in the order SortSheetsByWaste gives (by waste,
    // ties in the order given), one at a time off a heap: the search mostly
    // ends at one of the first few of many sheets.
    std::vector<std::pair<double, std::size_t>> heap;
    heap.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i)
        heap.emplace_back(sheets[i]->GetWaste(), i);
    const auto later = [](const std::pair<double, std::size_t>& a, const std::pair<double, std::size_t>& b) {
        return a.first > b.first || (!(b.first > a.first) && a.second > b.second);
    };
    std::make_heap(heap.begin(), heap.end(), later);
    TryOCDMemo& memo = optimizer.Job().RunState().FailureMemo();
    const std::int32_t kind = optimizer.Job().RunState().GetPartOrderKind();
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        OptTopLevelLayout* sheet = sheets[heap.back().second];
        heap.pop_back();
        // A sheet known to leave no room for a part alike leaves none for
        // this one as long as it stays as it is: it counts as passed over.
        if (known && (*known)(sheet)) {
            if (outcome)
                out.passedOver.push_back(sheet);
            continue;
        }
        const FirstCutSpecification firstCut = sheet->GetStockProxy()->GetRules().GetFirstCutSpecification();
        // The sheet and its distinct variants, held without a list of their
        // own: most sheets are passed over after a look.
        std::array<const OptTopLevelLayout*, 1 + std::size(kStyles)> layouts { sheet };
        std::size_t layoutCount = 1;
        for (GeometryStyle style : kStyles) {
            const OptTopLevelLayout* stored
                = IsStyleAdmitted(style, firstCut) ? Variant(*sheet, style) : nullptr;
            if (stored && std::find(layouts.begin(), layouts.begin() + layoutCount, stored)
                    == layouts.begin() + layoutCount)
                layouts[layoutCount++] = stored;
        }
        for (std::size_t at = 0; at < layoutCount; ++at) {
            const OptTopLevelLayout* layout = layouts[at];
            if (optimizer.IsCancelRequested())
                return false;
            if (!LeavesRoomFor(*layout, *memo.Kept(*layout).parts, *part))
                continue;
            // The search for room reads the layout's stock and copies, which
            // its content key holds, and the part's size and orientation
            // alone: a part alike found none where this one finds none. The
            // tree built around the room is the part's own.
            const MemoKey content = memo.SheetKey(*layout, kind, false);
            const MemoKey alike = WithForcedPart(content, *part, 0);
            const auto noRoom = std::make_tuple(alike.a, alike.b, nullptr);
            const auto noTree = std::make_tuple(content.a, content.b, part);
            if (vain.count(noRoom) != 0)
                continue;
            if (vain.count(noTree) != 0) {
                out.alikeRefused = false;
                continue;
            }
            bool roomFound = false;
            std::unique_ptr<OptTopLevelLayout> recut = RecutWithPart(*layout, *part, &roomFound);
            if (!recut) {
                vain.insert(roomFound ? noTree : noRoom);
                if (roomFound)
                    out.alikeRefused = false;
                continue;
            }
            AdoptVariant(*sheet, *recut, !optimizer.IsCancelRequested(), optimizer, regroupSet, nullptr);
            out.taker = sheet;
            return true;
        }
        if (outcome)
            out.passedOver.push_back(sheet);
    }
    return false;
}

MemoKey OfferedContentKey(const OptTopLevelLayout& sheet, TryOCDMemo& memo, std::int32_t partOrderKind)
{
    const FirstCutSpecification firstCut = sheet.GetStockProxy()->GetRules().GetFirstCutSpecification();
    std::array<MemoKey, 1 + std::size(kStyles)> keys;
    std::size_t count = 0;
    keys[count++] = memo.SheetKey(sheet, partOrderKind, false);
    for (GeometryStyle style : kStyles) {
        const OptTopLevelLayout* stored = IsStyleAdmitted(style, firstCut) ? Variant(sheet, style) : nullptr;
        keys[count++] = stored ? WithNumber(memo.SheetKey(*stored, partOrderKind, false), style)
                               : MemoKey { 0, static_cast<std::uint64_t>(style) };
    }
    return CombinedKey(keys.data(), count);
}

MemoKey WithPartInEveryOrder(MemoKey key, const std::vector<const PartProxy*>& copies, const PartProxy& part,
    const OptRunState& state, bool laidAnew)
{
    return PlaceAmongCopies(copies, part, laidAnew).Key(key, part, state);
}

bool MayLayAVariantAnew(const OptTopLevelLayout& sheet, const PartProxy& part, TryOCDMemo& memo)
{
    const FirstCutSpecification firstCut = sheet.GetStockProxy()->GetRules().GetFirstCutSpecification();
    for (GeometryStyle style : kStyles) {
        const OptTopLevelLayout* stored = IsStyleAdmitted(style, firstCut) ? Variant(sheet, style) : nullptr;
        if (stored && RelayoutMayHold(*stored, *memo.Kept(*stored).parts, part))
            return true;
    }
    return false;
}

} // namespace optimization
