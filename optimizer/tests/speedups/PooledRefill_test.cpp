// The refill of the Second Pass with its regions and groups indexed: the
// same sheets, copies, places and groups as the plain pooled search that
// regroups by reading the whole set, and a copy of the same part costs the
// sheet that changed rather than every sheet.

#include "geometry/FreeRectangleSearch.h"
#include "passes/SecondPass.h"
#include "policy/LayoutOrders.h"
#include "speedups/PooledRegionIndex.h"
#include "speedups/SheetWalk.h"
#include "speedups/SheetsByWaste.h"
#include "state/LayoutGrouping.h"
#include "support/GroupLinks.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace optimization::testing {
namespace {

// The refill as the plain search does it: for every copy, every region of
// every sheet that is not a duplicate (pooled), or the sheets one by one
// in order; and the whole set read to regroup.
bool PlainRefill(ParallelOptimizer& trial, int searchMode)
{
    OptRunState& state = trial.Job().RunState();
    CLayoutSet& set = state.Layouts();
    OptTopLevelLayout* taker = nullptr;
    PlacementRequest request { .part = nullptr,
        .searchExistingSheets = searchMode == 1,
        .sheets = {},
        .regroupSet = &set,
        .regroup = true,
        .noTryOCD = true,
        .sheetsInWasteOrder = true,
        .taker = &taker,
        .groups = nullptr,
        .heir = nullptr,
        .optimizer = &trial };
    SheetsByWaste order(set.Layouts());
    for (const auto& tracker : state.PartSequence()) {
        request.part = tracker->GetPartProxy();
        for (std::uint32_t i = 0; i < tracker->GetPlacedCopiesCount(); ++i) {
            request.sheets = order.Sheets();
            if (!PlacePart(request))
                return false;
            order.Changed(taker);
        }
    }
    set.RemoveLayoutsWithoutBlock();
    return true;
}

// Each sheet's tried mark, as the number of its part (0 for none).
std::string Marks(const ParallelOptimizer& optimizer)
{
    std::string text;
    for (const OptTopLevelLayout* sheet : optimizer.Job().RunState().Layouts().Layouts())
        text += std::to_string(sheet->GetTriedMark() ? sheet->GetTriedMark()->GetDescriptor().partNumber : 0)
            + " ";
    return text;
}

std::string Groups(const ParallelOptimizer& optimizer)
{
    return testsupport::GroupLinks(optimizer.Job().RunState().Layouts().Layouts());
}

// Sheets of two long parts each, alike: the refill groups them, then the
// small parts go into the strip the long ones leave, so a sheet that leads
// a group takes a copy and hands its group on.
struct Refill
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50, Limited(8));
    std::shared_ptr<PartProxy> tall = Part(1, 24, 90, 10);
    std::shared_ptr<PartProxy> strip = Part(2, 6, 40, 3);
    std::unique_ptr<ParallelOptimizer> optimizer;

    Refill()
    {
        auto args = Args({ stock }, { tall, strip }, Rules());
        args.localOptMode = 1;
        optimizer = Make(args);
        for (int i = 0; i < 5; ++i) {
            std::vector<const PartProxy*> copies { tall.get(), tall.get() };
            if (i < 3)
                copies.push_back(strip.get());
            EXPECT_NE(AddSheet(*optimizer, stock.get(), copies), nullptr);
        }
    }
};

TEST(PooledRefill, IndexedRefillMatchesThePlainSearch)
{
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        Refill refill;
        auto indexed = refill.optimizer->MakeDetachedCopy();
        auto plain = refill.optimizer->MakeDetachedCopy();
        ASSERT_TRUE(ReplaceAllParts(*indexed, mode));
        ASSERT_TRUE(PlainRefill(*plain, mode));
        EXPECT_EQ(Snapshot(*indexed), Snapshot(*plain));
        EXPECT_EQ(Groups(*indexed), Groups(*plain));
        // The case holds what the indexes must get right: a group whose
        // leader takes a copy and hands the rest on, twice.
        EXPECT_EQ(Groups(*plain), "-1/2 0/0 0/0 -1/1 3/0 ") << Snapshot(*plain);
    }
}

// A detached copy of the refill's sheets, taking copies one at a time as a
// refill places them (regrouped through the index of groups).
struct Trial
{
    Trial(Refill& refill, bool bySheet)
        : optimizer(refill.optimizer->MakeDetachedCopy())
        , set(optimizer->Job().RunState().Layouts())
        , groups(set)
    {
        request.optimizer = optimizer.get();
        request.searchExistingSheets = bySheet;
        request.regroupSet = &set;
        request.regroup = true;
        request.groups = &groups;
        request.heir = &heir;
    }
    // A copy of `part` into a copy of `region`: answers the sheet that took
    // it (the one that took over its group is `heir`).
    OptTopLevelLayout& Place(const PartProxy* part, const CFreeRectangle& region)
    {
        request.part = part;
        heir = nullptr;
        CFreeRectangle chosen = region;
        return PlaceInRegion(request, chosen);
    }

    std::unique_ptr<ParallelOptimizer> optimizer;
    CLayoutSet& set;
    SheetGroupIndex groups;
    PlacementRequest request;
    OptTopLevelLayout* heir = nullptr;
};

TEST(PooledRefill, ACopyOfTheSamePartEvaluatesOnlyTheSheetsThatChanged)
{
    Refill refill;
    Trial trial(refill, false);
    PooledRegionIndex index(trial.set.Layouts(), RegionFilter {});
    std::size_t copies = 0;
    std::size_t heirs = 0;
    std::size_t members = 0;
    for (const auto& [part, count] :
        { std::pair { refill.tall.get(), 10 }, std::pair { refill.strip.get(), 3 } }) {
        for (OptTopLevelLayout* sheet : trial.set.Layouts())
            members += !sheet->IsDuplicate();
        index.UsePart(part);
        ASSERT_TRUE(index.Sound());
        for (int i = 0; i < count; ++i, ++copies) {
            SCOPED_TRACE(copies);
            std::vector<OptTopLevelLayout*> leaders;
            for (OptTopLevelLayout* sheet : trial.set.Layouts())
                if (!sheet->IsDuplicate())
                    leaders.push_back(sheet);
            SortSheetsByWaste(leaders);
            CFreeRectangle expected;
            ASSERT_TRUE(SelectPooledFreeRectangle(leaders, *part, RegionFilter {}, expected));
            CFreeRectangle* best = index.Best();
            ASSERT_NE(best, nullptr);
            EXPECT_EQ(best->owner, expected.owner);
            EXPECT_EQ(best->x, expected.x);
            EXPECT_EQ(best->y, expected.y);
            OptTopLevelLayout& taker = trial.Place(part, *best);
            heirs += trial.heir != nullptr;
            index.Changed(&taker, trial.heir);
        }
    }
    EXPECT_GT(heirs, 0u);
    // Each part evaluates the sheets that lead once, then each copy the
    // sheet that took it and the one that took over its group.
    EXPECT_LE(index.Evaluations(), members + copies + heirs);
    // A part that no region holds is answered from the sizes of the regions
    // alone, which were read before.
    auto wide = Part(3, 40, 80, 1);
    const std::size_t evaluations = index.Evaluations();
    index.UsePart(wide.get());
    EXPECT_EQ(index.Best(), nullptr);
    EXPECT_EQ(index.Evaluations(), evaluations);
}

// Lines of two to six copies over sheets with strips of many lengths: each
// copy goes where the search over every sheet puts it, whether the sheet
// that took the last copy stays first, falls behind the others, or leaves,
// and whether the first few sheets in order answer all of a line's copies
// or the whole order is made.
TEST(PooledRefill, LinesOfAFewCopiesGoWhereTheSearchOfEverySheetPutsThem)
{
    auto stock = Stock(48, 96, 50, Limited(16));
    std::vector<std::shared_ptr<PartProxy>> longs;
    std::vector<std::shared_ptr<PartProxy>> lines;
    for (int k = 0; k < 16; ++k)
        longs.push_back(Part(1 + k, 48, 60 + (k * 7) % 30, 1));
    for (int k = 0; k < 24; ++k)
        lines.push_back(Part(30 + k, 9 + k % 4 * 5, 8 + k % 3 * 4, 2 + k % 5));
    std::vector<std::shared_ptr<PartProxy>> parts(longs);
    parts.insert(parts.end(), lines.begin(), lines.end());
    auto args = Args({ stock }, parts, Rules());
    args.localOptMode = 1;
    auto optimizer = Make(args);
    for (const auto& part : longs)
        ASSERT_NE(AddSheet(*optimizer, stock.get(), { part.get() }), nullptr);
    CLayoutSet& set = optimizer->Job().RunState().Layouts();
    PooledRegionIndex index(set.Layouts(), RegionFilter {});
    PlacementRequest request;
    request.optimizer = optimizer.get();
    std::size_t moves = 0;
    for (const auto& line : lines) {
        index.UsePart(line.get());
        const OptTopLevelLayout* last = nullptr;
        for (std::uint32_t i = 0; i < line->GetDescriptor().copies; ++i) {
            SCOPED_TRACE(
                ::testing::Message() << "part " << line->GetDescriptor().partNumber << " copy " << i);
            CFreeRectangle expected;
            std::vector<OptTopLevelLayout*> sheets = set.Layouts();
            SortSheetsByWaste(sheets);
            const bool found = SelectPooledFreeRectangle(sheets, *line, RegionFilter {}, expected);
            ASSERT_TRUE(index.Sound());
            CFreeRectangle* best = index.Best();
            ASSERT_EQ(best != nullptr, found);
            if (!found)
                break;
            EXPECT_EQ(best->owner, expected.owner);
            EXPECT_EQ(best->x, expected.x);
            EXPECT_EQ(best->y, expected.y);
            request.part = line.get();
            CFreeRectangle chosen = *best;
            OptTopLevelLayout& taker = PlaceInRegion(request, chosen);
            moves += last != nullptr && &taker != last;
            last = &taker;
            index.Changed(&taker, nullptr);
        }
    }
    // The copies of a line went to more than one sheet, many times.
    EXPECT_GT(moves, 10u);
}

// The sheets that refuse a part are marked from the sizes of their regions
// alone: only a sheet that takes a copy is searched region by region.
TEST(PooledRefill, TheWalkSheetBySheetSearchesOnlyTheSheetsThatTakeACopy)
{
    Refill refill;
    Trial trial(refill, true);
    SheetWalk walk(trial.set.Layouts(), RegionFilter {});
    std::size_t copies = 0;
    std::size_t refusals = 0;
    for (const auto& [part, count] :
        { std::pair { refill.tall.get(), 10 }, std::pair { refill.strip.get(), 3 } }) {
        walk.UsePart(part);
        for (int i = 0; i < count; ++i, ++copies) {
            CFreeRectangle* region = walk.Next();
            if (region == nullptr)
                break;
            OptTopLevelLayout& taker = trial.Place(part, *region);
            walk.Changed(&taker, trial.heir);
        }
        for (const OptTopLevelLayout* sheet : trial.set.Layouts())
            refusals += sheet->GetTriedMark() == part;
    }
    EXPECT_GT(copies, 0u);
    EXPECT_GT(refusals, 0u);
    EXPECT_EQ(walk.Searches(), copies);
}

// Many sheets, most of them full of long parts (unalike, so that few are
// duplicates), and lines of one copy that only the others take: each line
// is refused by most sheets by the sizes of their regions alone, as on a
// large job.
struct ManySheets
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50, Limited(60));
    std::vector<std::shared_ptr<PartProxy>> longs;
    std::vector<std::shared_ptr<PartProxy>> lines;
    std::unique_ptr<ParallelOptimizer> optimizer;

    ManySheets()
    {
        for (int k = 0; k < 25; ++k)
            longs.push_back(Part(1 + k, 23, 70 + k, 2));
        for (int k = 0; k < 30; ++k)
            lines.push_back(Part(40 + k, 8 + k % 5 * 2, 16 + k % 4 * 5, 1));
        std::vector<std::shared_ptr<PartProxy>> parts(longs);
        parts.insert(parts.end(), lines.begin(), lines.end());
        auto args = Args({ stock }, parts, Rules());
        args.localOptMode = 1;
        optimizer = Make(args);
        for (int i = 0; i < 40; ++i) {
            std::vector<const PartProxy*> copies;
            if (i < 25)
                copies = Copies(longs[i], 2);
            else
                for (int k = 0; k < 2; ++k)
                    copies.push_back(lines[(i - 25) * 2 + k].get());
            EXPECT_NE(AddSheet(*optimizer, stock.get(), copies), nullptr);
        }
    }
};

// The refills of the Second Pass, driven here with the sheets cut into
// blocks of the given size; `looks` counts the sheets looked at one by one.
bool BlockRefill(ParallelOptimizer& trial, int searchMode, std::size_t blockSize, std::size_t& looks)
{
    OptRunState& state = trial.Job().RunState();
    CLayoutSet& set = state.Layouts();
    SheetGroupIndex groups(set);
    OptTopLevelLayout* heir = nullptr;
    PlacementRequest request;
    request.optimizer = &trial;
    request.searchExistingSheets = searchMode == 1;
    request.regroupSet = &set;
    request.regroup = true;
    request.noTryOCD = true;
    request.groups = &groups;
    request.heir = &heir;
    bool done = true;
    {
        SheetWalk walk(set.Layouts(), RegionFilter {}, blockSize);
        PooledRegionIndex index(set.Layouts(), RegionFilter {}, blockSize);
        for (const auto& tracker : state.PartSequence()) {
            request.part = tracker->GetPartProxy();
            if (tracker->GetPlacedCopiesCount() == 0)
                continue;
            if (searchMode == 1)
                walk.UsePart(request.part);
            else
                index.UsePart(request.part);
            for (std::uint32_t i = 0; i < tracker->GetPlacedCopiesCount() && done; ++i) {
                EXPECT_TRUE(index.Sound());
                CFreeRectangle* region = searchMode == 1 ? walk.Next() : index.Best();
                if (region == nullptr) {
                    done = false;
                    break;
                }
                CFreeRectangle chosen = *region;
                heir = nullptr;
                OptTopLevelLayout& taker = PlaceInRegion(request, chosen);
                if (searchMode == 1)
                    walk.Changed(&taker, heir);
                else
                    index.Changed(&taker, heir);
            }
        }
        looks = searchMode == 1 ? walk.Looks() : index.Looks();
    }
    groups.Settle();
    set.RemoveLayoutsWithoutBlock();
    return done;
}

// Blocks whose sheets all refuse a part are passed over at once, their
// marks held and written when the walk ends: the sheets, copies, groups and
// tried marks are those of the search that asks every sheet, for any cut
// of the sheets into blocks, and fewer sheets are looked at one by one.
TEST(PooledRefill, BlocksOfSheetsPassedOverAsTheSearchOfEverySheetPassesThem)
{
    for (int mode : { 1, 0 }) {
        ManySheets many;
        auto plain = many.optimizer->MakeDetachedCopy();
        const bool plainDone = PlainRefill(*plain, mode);
        std::map<std::size_t, std::size_t> looks;
        for (std::size_t blockSize : { 1, 2, 3, 5, 64 }) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " blocks of " << blockSize);
            auto blocks = many.optimizer->MakeDetachedCopy();
            EXPECT_EQ(BlockRefill(*blocks, mode, blockSize, looks[blockSize]), plainDone);
            EXPECT_EQ(Snapshot(*blocks), Snapshot(*plain));
            EXPECT_EQ(Groups(*blocks), Groups(*plain));
            EXPECT_EQ(Marks(*blocks), Marks(*plain));
        }
        // One block of all the sheets is passed over only where every sheet
        // refuses; blocks of a few pass over many refusals (most of them in
        // the walk sheet by sheet, which offers each line to the full sheets
        // first).
        EXPECT_LT(looks[3] * (mode == 1 ? 2 : 1), looks[64]) << "mode " << mode;
    }
}

// Seventy sheets that a small part no longer fits, then ten that take it:
// the walks meet the full sheets first.
struct FullSheetsFirst
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50, Limited(80));
    std::shared_ptr<PartProxy> large = Part(1, 48, 90, 70);
    std::shared_ptr<PartProxy> small = Part(2, 10, 10, 10);
    std::shared_ptr<PartProxy> asked = Part(3, 20, 20, 1);
    std::unique_ptr<ParallelOptimizer> optimizer;

    FullSheetsFirst()
    {
        optimizer = Make(Args({ stock }, { large, small, asked }, Rules()));
        for (int i = 0; i < 80; ++i)
            EXPECT_NE(AddSheet(*optimizer, stock.get(), { i < 70 ? large.get() : small.get() }), nullptr);
    }
    const std::vector<OptTopLevelLayout*>& Sheets() const
    {
        return optimizer->Job().RunState().Layouts().Layouts();
    }
};

// A question that answers "cancelled" from its n-th time on, counted.
struct CancelFrom
{
    int n;
    int asked = 0;
    bool operator()() { return ++asked >= n; }
};

// A new part reads every block of sheets: a cancel is answered before the
// next block, and the index answers nothing more.
TEST(PooledRefillCancel, ANewPartStopsAtTheNextBlock)
{
    FullSheetsFirst sheets;
    PooledRegionIndex uncancelled(sheets.Sheets(), RegionFilter {}, 8);
    ASSERT_TRUE(uncancelled.UsePart(sheets.asked.get(), [] { return false; }));
    ASSERT_EQ(uncancelled.Looks(), 80u);

    PooledRegionIndex index(sheets.Sheets(), RegionFilter {}, 8);
    CancelFrom question { 3 };
    EXPECT_FALSE(index.UsePart(sheets.asked.get(), std::ref(question)));
    EXPECT_EQ(question.asked, 3);
    EXPECT_EQ(index.Looks(), 16u);
    EXPECT_FALSE(index.Sound());
}

// A block of many sheets is read a few members at a time: a cancel is
// answered within it, after the first sixteen.
TEST(PooledRefillCancel, ANewPartStopsWithinALargeBlock)
{
    FullSheetsFirst sheets;
    PooledRegionIndex index(sheets.Sheets(), RegionFilter {}, 64);
    CancelFrom question { 2 };
    EXPECT_FALSE(index.UsePart(sheets.asked.get(), std::ref(question)));
    EXPECT_EQ(question.asked, 2);
    EXPECT_EQ(index.Looks(), 16u);
    EXPECT_TRUE(index.Stopped());
    EXPECT_EQ(index.Best(), nullptr);
}

// The walk sheet by sheet meets seventy sheets that refuse the part before
// one takes it: a cancel is answered every few dozen of them, and the walk
// answers nothing more.
TEST(PooledRefillCancel, TheWalkSheetBySheetStopsWithinAFewDozenRefusals)
{
    {
        // The walk marks the sheets that refuse: a set of its own.
        FullSheetsFirst sheets;
        SheetWalk uncancelled(sheets.Sheets(), RegionFilter {}, 100);
        uncancelled.UsePart(sheets.asked.get());
        ASSERT_NE(uncancelled.Next([] { return false; }), nullptr);
        ASSERT_EQ(uncancelled.Looks(), 71u);
    }
    FullSheetsFirst sheets;
    SheetWalk walk(sheets.Sheets(), RegionFilter {}, 100);
    walk.UsePart(sheets.asked.get());
    CancelFrom question { 1 };
    EXPECT_EQ(walk.Next(std::ref(question)), nullptr);
    EXPECT_TRUE(walk.Stopped());
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(walk.Looks(), 32u);
    EXPECT_EQ(walk.Next(), nullptr);
}

} // namespace
} // namespace optimization::testing
