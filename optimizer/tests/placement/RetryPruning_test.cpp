// The retries of unplaced copies pass over what no sheet can take. The tests
// that rule a copy or a re-layout out must answer "never" exactly where the
// searches themselves place nothing, at every edge of the stock (the 2-count
// tolerance, trims, the orientations a part may have); and a copy that no
// sheet's stock holds costs the retries no search at all.

#include "passes/PlaceInAnyStyle.h"
#include "placement/RelayoutSheet.h"
#include "placement/RetryPruning.h"
#include "placement/TryOCD.h"
#include "state/RunPasses.h"
#include "support/MemoryMode.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

namespace optimization::testing {
namespace {

constexpr double kCount = 1.0 / OptDim::DIM_SCALE_FACTOR;

struct EdgeCase
{
    const char* name;
    std::array<double, 3> stock; // rough width, rough length, trim off each edge
    double width;
    double length;
    std::int32_t orientation;
    bool takes;
};

std::vector<EdgeCase> EdgeCases()
{
    return {
        { "exactly the width", { 48, 96, 0 }, 48, 20, OrientationAsGiven, true },
        { "two counts over the width", { 48, 96, 0 }, 48 + 2 * kCount, 20, OrientationAsGiven, true },
        { "three counts over the width", { 48, 96, 0 }, 48 + 3 * kCount, 20, OrientationAsGiven, false },
        { "three counts over, may turn", { 48, 96, 0 }, 48 + 3 * kCount, 20, OrientationFree, true },
        { "three counts over the length", { 48, 96, 0 }, 20, 96 + 3 * kCount, OrientationAsGiven, false },
        { "fits only turned, never turned", { 48, 96, 0 }, 60, 40, OrientationAsGiven, false },
        { "fits only turned, turned only", { 48, 96, 0 }, 60, 40, OrientationTurnedOnly, true },
        { "fits only as given, turned only", { 48, 96, 0 }, 40, 90, OrientationTurnedOnly, false },
        { "the rough width, trimmed off", { 49, 97, 0.5 }, 48.25, 10, OrientationAsGiven, false },
        { "the trimmed width", { 49, 97, 0.5 }, 48, 10, OrientationAsGiven, true },
        { "larger both ways", { 48, 96, 0 }, 50, 100, OrientationFree, false },
    };
}

// On an empty sheet nothing but the stock's edges and the part's orientation
// rule decide: each test must agree with the search it spares.
TEST(RetryPruning, RulesOutExactlyWhatTheSearchesCannotPlace)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        const auto& s = c.stock;
        auto stock = Stock(s[0], s[1], 50, Unlimited(), Rules(), s[2], s[2]);
        auto part = Part(1, c.width, c.length, 1, c.orientation);
        auto optimizer = Make(Args({ stock }, { part }));
        OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), {});
        ASSERT_NE(sheet, nullptr);
        const std::vector<OptTopLevelLayout*> sheets { sheet };

        EXPECT_EQ(SomeSheetMayTake(*part, sheets), c.takes);
        EXPECT_EQ(RelayoutMayHold(*sheet, {}, *part), c.takes);

        std::unique_ptr<OptTopLevelLayout> rebuilt = sheet->IsolatedCopy();
        EXPECT_EQ(RebuildSheet(*rebuilt, { part.get() }, *optimizer), c.takes) << "rebuild";
        FailedRebuilds failed;
        CLayoutSet& set = optimizer->Job().RunState().Layouts();
        const bool placed = PlaceInAnyStyle(part.get(), sheets, false, *optimizer, set)
            || PlaceInAnyFreeRegion(part.get(), sheets, *optimizer, set, failed);
        EXPECT_EQ(placed, c.takes) << "search";
    }
}

struct FileCase
{
    const char* name;
    double trim; // off each edge of a 49 x 97 sheet
    std::vector<std::array<double, 3>> copies; // width, length, count
    std::array<double, 2> part;
    bool refused;
};

// Wide copies (more than half the sheet's narrow side whichever way they
// lie) stand in one file along the sheet; the part joins them there or
// stands beside them.
std::vector<FileCase> FileCases()
{
    return {
        { "the file fills the length", 0.5, { { 40, 32, 2 } }, { 40, 32 }, false },
        { "four counts beyond the slack", 0.5, { { 40, 32, 2 } }, { 40, 32 + 68 * kCount }, true },
        { "as long on the rough sheet", 0, { { 40, 32, 2 } }, { 40, 33 }, false },
        { "a square beyond the length", 0.5, { { 40, 40, 2 } }, { 24.5, 24.5 }, true },
        { "half the width stands beside", 0.5, { { 40, 40, 2 } }, { 24, 16 }, false },
        { "too long to lie across", 0.5, { { 40, 40, 1 } }, { 26, 60 }, true },
        { "as long lies along", 0.5, { { 40, 40, 1 } }, { 26, 56 }, false },
        { "narrow copies stand beside", 0.5, { { 40, 40, 1 }, { 8, 90, 1 } }, { 26, 56 }, false },
    };
}

// The wide copies' file refuses a part exactly where laying the sheet anew
// with it fails, though the area leaves room; the check mode searches the
// refused sheets in every style and finds no room either.
TEST(RetryPruning, WideCopiesInFileRefuseExactlyWhatNoLayoutHolds)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        const MemoryMode mode(MemoryMode::Check, false);
        auto stock = Stock(49, 97, 50, Unlimited(), Rules(), c.trim, c.trim);
        std::vector<std::shared_ptr<PartProxy>> parts;
        std::vector<const PartProxy*> copies;
        for (const auto& [width, length, count] : c.copies) {
            parts.push_back(Part(std::int32_t(2 + parts.size()), width, length, std::uint32_t(count)));
            const std::vector<const PartProxy*> more = Copies(parts.back(), int(count));
            copies.insert(copies.end(), more.begin(), more.end());
        }
        auto part = Part(1, c.part[0], c.part[1], 1);
        parts.push_back(part);
        auto optimizer = Make(Args({ stock }, parts));
        OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), copies);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(LeavesRoomFor(*sheet, *part)) << "the area alone must leave room";

        EXPECT_EQ(WideCopiesLeaveNoRoom(*stock, copies, *part), c.refused);
        std::unique_ptr<OptTopLevelLayout> rebuilt = sheet->IsolatedCopy();
        std::vector<const PartProxy*> all = copies;
        all.push_back(part.get());
        EXPECT_EQ(RebuildSheet(*rebuilt, all, *optimizer), !c.refused) << "rebuild";
        if (c.refused) {
            CLayoutSet& set = optimizer->Job().RunState().Layouts();
            EXPECT_FALSE(PlaceInAnyStyle(part.get(), { sheet }, false, *optimizer, set)) << "search";
        }
    }
}

// Sheets of one stock with room to spare; one part is too large for every
// stock in the orientation it may have, another fits only a stock of which
// the set holds no sheet. Neither retry searches for them (they ask the
// cancel query once per part, before it), the set stays as it was, and the
// sheets are left marked as tried with the last of them, as a vain search
// through every sheet leaves them.
TEST(RetryPruning, RetriesSpendNoSearchOnCopiesNoSheetTakes)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    auto small = Stock(48, 96, 50);
    auto large = Stock(60, 120, 90, Limited(0));
    auto fitting = Part(1, 10, 12, 6);
    auto neverTurned = Part(2, 60, 40, 2, OrientationAsGiven);
    auto onlyLargeStock = Part(3, 55, 20, 2, OrientationAsGiven);
    for (void (*pass)(ParallelOptimizer&) : { &RunRetrySkippedParts, &RunLastRetry }) {
        CancelAfter counter;
        auto args = Args({ small, large }, { fitting, neverTurned, onlyLargeStock });
        args.progressDlg = &counter;
        auto optimizer = Make(args);
        ASSERT_NE(AddSheet(*optimizer, small.get(), Copies(fitting, 3)), nullptr);
        ASSERT_NE(AddSheet(*optimizer, small.get(), Copies(fitting, 3)), nullptr);
        const std::string before = Snapshot(*optimizer);
        const PartProxy* last = nullptr;
        for (const auto& tracker : optimizer->Job().RunState().PartSequence())
            if (tracker->IsAnyCopyUnplaced())
                last = tracker->GetPartProxy();
        ASSERT_NE(last, nullptr);

        const long queries = counter.Queries();
        pass(*optimizer);
        EXPECT_LE(counter.Queries() - queries, 2) << "a search was made";
        EXPECT_EQ(Snapshot(*optimizer), before);
        for (const OptTopLevelLayout* sheet : optimizer->Job().RunState().Layouts().Layouts())
            EXPECT_EQ(sheet->GetTriedMark(), last);
    }
}

// Sheets of one stock, all full but one, and lines short that no sheet
// takes: the last retry's searches for them, counted by the cancel queries
// (asked once per sheet and style searched).
struct ShortLines
{
    static constexpr int kFullSheets = 30;
    explicit ShortLines(int sheets = kFullSheets)
        : fullSheets(sheets)
    { }
    const int fullSheets;
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 50);
    std::shared_ptr<PartProxy> full = Part(1, 48, 96, std::uint32_t(fullSheets), OrientationAsGiven);
    std::shared_ptr<PartProxy> half = Part(2, 48, 50, 1, OrientationAsGiven);

    // Runs the last retry on the full sheets and the half sheet with the
    // lines short; answers the cancel queries it asked.
    long Queries(const std::vector<std::shared_ptr<PartProxy>>& shortLines)
    {
        CancelAfter counter;
        std::vector<std::shared_ptr<PartProxy>> parts { full, half };
        parts.insert(parts.end(), shortLines.begin(), shortLines.end());
        auto args = Args({ stock }, parts);
        args.progressDlg = &counter;
        optimizer = Make(args);
        EXPECT_NE(AddSheet(*optimizer, stock.get(), Copies(half, 1)), nullptr);
        for (int i = 0; i < fullSheets; ++i)
            EXPECT_NE(AddSheet(*optimizer, stock.get(), Copies(full, 1)), nullptr);
        const long before = counter.Queries();
        RunLastRetry(*optimizer);
        return counter.Queries() - before;
    }
    // Strips the length of the sheet instead of the full sheets: they leave
    // the lines of 40 to 46 by 61 room by area but none they fit, so that
    // the last retry asks about each of them (a sheet without room by area
    // is passed over before the memory is asked).
    std::shared_ptr<PartProxy> Strips() const { return Part(1, 16, 96, kFullSheets, OrientationAsGiven); }
    std::uint32_t Unplaced(const std::shared_ptr<PartProxy>& part) const
    {
        return TrackerOf(optimizer->Job().RunState().PartTrackers(), part.get())->GetUnplacedCopiesCount();
    }

    std::unique_ptr<ParallelOptimizer> optimizer;
};

// A copy placed by the last retry changes one sheet, and the round after it
// offers the copies still short that sheet alone: the sheets that refused a
// part and have not changed since refuse it again. So the work a placement
// adds stays with the sheet it changed, however many sheets the set holds.
// With the memory off as well, nothing else spares the searches.
TEST(RetryPruning, TheRoundAfterAPlacementSearchesOnlyTheSheetThatChanged)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    for (MemoryMode::Mode memory : { MemoryMode::On, MemoryMode::Off }) {
        SCOPED_TRACE(memory == MemoryMode::On ? "memory on" : "memory off");
        const MemoryMode mode(memory, false);
        ShortLines s;
        auto tooLong = Part(3, 48, 60, 3, OrientationAsGiven);
        auto fits = Part(4, 48, 40, 1, OrientationAsGiven);
        const long alone = s.Queries({ tooLong });
        EXPECT_EQ(s.Unplaced(tooLong), 3u);
        const long withPlacement = s.Queries({ tooLong, fits });
        EXPECT_EQ(s.Unplaced(tooLong), 3u);
        EXPECT_EQ(s.Unplaced(fits), 0u);
        ASSERT_GT(alone, ShortLines::kFullSheets)
            << "the short part must be searched for on every sheet once";
        EXPECT_LT(withPlacement - alone, ShortLines::kFullSheets)
            << "a round searched the sheets that did not change";
    }
}

// Lines alike (all but their numbers) that no sheet takes: a sheet that
// refused one refuses the others, and the memory answers for them without a
// search, wherever they stand in the list and whatever their numbers. With
// the memory off each line is searched for on every sheet.
TEST(RetryPruning, ASheetThatRefusedALineRefusesTheLinesAlikeWithoutASearch)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    auto between = Part(4, 20, 20, 1, OrientationAsGiven);
    const auto alikeLines = [&](std::int32_t first) {
        return std::vector<std::shared_ptr<PartProxy>> { Part(first, 48, 60, 1, OrientationAsGiven), between,
            Part(first - 2, 48, 60, 1, OrientationAsGiven), Part(first + 4, 48, 60, 1, OrientationAsGiven) };
    };
    for (MemoryMode::Mode memory : { MemoryMode::On, MemoryMode::Off }) {
        SCOPED_TRACE(memory == MemoryMode::On ? "memory on" : "memory off");
        const MemoryMode mode(memory, false);
        ShortLines s;
        const long one = s.Queries({ Part(9, 48, 60, 1, OrientationAsGiven), between });
        const long three = s.Queries(alikeLines(9));
        ASSERT_GT(one, ShortLines::kFullSheets) << "the line must be searched for on every sheet once";
        if (memory == MemoryMode::On)
            EXPECT_LT(three - one, ShortLines::kFullSheets) << "a line alike was searched for anew";
        else
            EXPECT_GT(three - one, 2 * ShortLines::kFullSheets) << "the case no longer needs the memory";
    }
}

// Lines alike that every sheet refuses, each numbered and ranked after every
// copy of the sheets: where they come among a sheet's copies is worked out
// once per sheet, not once per line and sheet.
TEST(RetryPruning, ThePlaceOfLinesAlikeAfterEveryCopyIsWorkedOutOncePerSheet)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const MemoryMode mode(MemoryMode::On);
    const auto workedOut = [](std::int32_t lines) {
        ShortLines s;
        s.full = s.Strips();
        std::vector<std::shared_ptr<PartProxy>> alike;
        for (std::int32_t i = 0; i < lines; ++i)
            alike.push_back(Part(9 + i, 40, 61, 1, OrientationAsGiven));
        s.Queries(alike);
        return s.optimizer->Job().RunState().FailureMemo().Counted(MemoCount::PlacesWorkedOut);
    };
    const std::uint64_t two = workedOut(2);
    const std::uint64_t six = workedOut(6);
    // Every strip; the half sheet has no room for them by area.
    ASSERT_GE(two, std::uint64_t(ShortLines::kFullSheets)) << "the lines must be offered every strip";
    EXPECT_LT(six - two, std::uint64_t(ShortLines::kFullSheets)) << "a line's place was worked out anew";
}

// Lines each of its own size that every sheet refuses: a line's place among
// a sheet's copies serves that line alone, so the last retry holds at most
// one place a sheet, however many lines it offers the sheets (held per sheet
// and line, a job of thousands of each filled the memory). Lines of several
// copies and lines numbered against their order alike.
TEST(RetryPruning, LinesOfTheirOwnSizesHoldAtMostOnePlaceASheet)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const MemoryMode mode(MemoryMode::On);
    constexpr std::int32_t kLines = 12;
    struct Case
    {
        const char* name;
        std::uint32_t copies;
        std::int32_t step; // between the numbers of lines in a row
    };
    for (const Case& c :
        { Case { "one copy", 1, 1 }, Case { "three copies", 3, 1 }, Case { "numbered backwards", 1, -1 } }) {
        SCOPED_TRACE(c.name);
        ShortLines s;
        s.full = s.Strips();
        std::vector<std::shared_ptr<PartProxy>> lines;
        for (std::int32_t i = 0; i < kLines; ++i)
            lines.push_back(Part(50 + c.step * i, 40 + 0.5 * i, 61, c.copies, OrientationAsGiven));
        s.Queries(lines);
        for (const auto& line : lines)
            ASSERT_EQ(s.Unplaced(line), c.copies) << "no sheet may take a line";
        const TryOCDMemo& memo = s.optimizer->Job().RunState().FailureMemo();
        ASSERT_GE(memo.Counted(MemoCount::PlacesWorkedOut), std::uint64_t(kLines * ShortLines::kFullSheets))
            << "every line must be offered every sheet";
        EXPECT_LE(memo.Counted(MemoCount::PlacesKeptAtMost), std::uint64_t(ShortLines::kFullSheets + 1))
            << "places were held per sheet and line";
    }
}

// Lines alike in many likenesses (two lines each) that every sheet refuses:
// the places they share among a sheet's copies are kept up to a bound that
// grows with the sheets and the lines (32 places a sheet and a line), and
// given up at once beyond it; held for every sheet and likeness, what the
// last retry keeps would grow with their product.
TEST(RetryPruning, ThePlacesLinesAlikeShareAreKeptWithinABoundOfTheSheetsAndLines)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const MemoryMode mode(MemoryMode::On);
    constexpr int kFull = 240;
    constexpr std::uint64_t kLikenesses = 100;
    ShortLines s(kFull);
    // Strips leave the lines room by area but none they fit, so that each is
    // offered every strip (the half sheet has no room for them by area).
    s.full = Part(1, 16, 96, kFull, OrientationAsGiven);
    std::vector<std::shared_ptr<PartProxy>> lines;
    for (std::uint64_t i = 0; i < kLikenesses; ++i)
        for (std::int32_t alike = 0; alike < 2; ++alike)
            lines.push_back(
                Part(std::int32_t(10 + 2 * i) + alike, 40 + 0.05 * double(i), 61, 1, OrientationAsGiven));
    s.Queries(lines);
    const std::uint64_t sheets = kFull + 1;
    const std::uint64_t allLines = lines.size() + 2;
    // Besides them, one place a sheet for a line of its own.
    const std::uint64_t bound = 32 * (sheets + allLines) + sheets;
    ASSERT_GT(kFull * kLikenesses, bound) << "the case must not fit the bound";
    const TryOCDMemo& memo = s.optimizer->Job().RunState().FailureMemo();
    ASSERT_GE(memo.Counted(MemoCount::PlacesWorkedOut), kFull * kLikenesses)
        << "every likeness must be offered every strip";
    EXPECT_LE(memo.Counted(MemoCount::PlacesKeptAtMost), bound);
}

// Lines alike that no re-cut places: once every sheet refused a re-cut of
// one of them for what parts alike share (no room by area), the others are
// offered only the sheets changed since, and the memory is not asked about
// each sheet again for each line.
TEST(RetryPruning, ARecutRefusedToALineIsNotAskedAboutAgainForTheLinesAlike)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    const MemoryMode mode(MemoryMode::On);
    ShortLines s;
    const auto asked
        = [&] { return s.optimizer->Job().RunState().FailureMemo().Counted(MemoCount::RecutProbes); };
    s.Queries({ Part(9, 48, 60, 1, OrientationAsGiven) });
    const std::uint64_t one = asked();
    s.Queries({ Part(9, 48, 60, 1, OrientationAsGiven), Part(7, 48, 60, 1, OrientationAsGiven),
        Part(13, 48, 60, 1, OrientationAsGiven) });
    const std::uint64_t three = asked();
    ASSERT_GT(one, std::uint64_t(ShortLines::kFullSheets)) << "the line must be asked about on every sheet";
    EXPECT_LT(three - one, std::uint64_t(ShortLines::kFullSheets)) << "a line alike was asked about anew";
}

// The first retry over the sheets of `optimizer`: the variants it asked
// about, each sheet's tried mark, and the last line left with a copy
// unplaced.
struct FirstRetryRun
{
    std::uint64_t asked = 0;
    std::vector<const PartProxy*> marks;
    const PartProxy* last = nullptr;
};
FirstRetryRun RunFirstRetry(ParallelOptimizer& optimizer)
{
    RunRetrySkippedParts(optimizer);
    FirstRetryRun out;
    out.asked = optimizer.Job().RunState().FailureMemo().Counted(MemoCount::StyleProbes);
    for (const OptTopLevelLayout* sheet : optimizer.Job().RunState().Layouts().Layouts())
        out.marks.push_back(sheet->GetTriedMark());
    for (const auto& tracker : optimizer.Job().RunState().PartSequence())
        if (tracker->IsAnyCopyUnplaced())
            out.last = tracker->GetPartProxy();
    return out;
}

// Lines alike that every sheet has room for by area but none holds, and no
// copy placed in between: once every sheet refused one of them, the first
// retry is not asked about each sheet again for the others; each sheet is
// left marked as tried with the last of them, as the walk leaves it with the
// memory off. The sheets in between are passed over by the same mark.
TEST(RetryPruning, TheFirstRetryAsksNoSheetAgainForLinesAlikeThatEverySheetRefused)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    constexpr int kSheets = 20;
    auto stock = Stock(48, 96, 50);
    auto half = Part(1, 48, 50, kSheets, OrientationAsGiven);
    // Leaves 48 by 46 beside the half: room by area, not by length.
    const auto tooLong = [](std::int32_t number) { return Part(number, 20, 60, 1, OrientationAsGiven); };
    const auto run = [&](MemoryMode::Mode memory, const std::vector<std::shared_ptr<PartProxy>>& lines) {
        const MemoryMode mode(memory);
        std::vector<std::shared_ptr<PartProxy>> parts { half };
        parts.insert(parts.end(), lines.begin(), lines.end());
        auto optimizer = Make(Args({ stock }, parts));
        for (int i = 0; i < kSheets; ++i)
            EXPECT_NE(AddSheet(*optimizer, stock.get(), Copies(half, 1)), nullptr);
        return RunFirstRetry(*optimizer);
    };
    const FirstRetryRun one = run(MemoryMode::On, { tooLong(9) });
    const std::vector<std::shared_ptr<PartProxy>> alike { tooLong(9), tooLong(7), tooLong(13), tooLong(11) };
    const FirstRetryRun four = run(MemoryMode::On, alike);
    ASSERT_GE(one.asked, std::uint64_t(kSheets)) << "the line must be asked about on every sheet";
    EXPECT_EQ(four.asked, one.asked) << "a line alike was asked about anew";
    ASSERT_NE(four.last, nullptr);
    EXPECT_EQ(four.marks, std::vector<const PartProxy*>(kSheets, four.last));
    const FirstRetryRun searched = run(MemoryMode::Off, alike);
    EXPECT_EQ(searched.marks, std::vector<const PartProxy*>(kSheets, searched.last));
}

// Lines alike refused by every sheet, the later ones without a walk, and
// then a line that the first sheet takes: every sheet but that one is left
// marked as tried with the last line refused, as the walks leave them with
// the memory off.
TEST(RetryPruning, TheFirstRetryLeavesTheMarksOfLinesRefusedAtOnceUnderAWalkThatPlaces)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    constexpr int kSheets = 6;
    auto stock = Stock(48, 96, 50);
    auto half = Part(1, 48, 50, kSheets, OrientationAsGiven);
    // The parts outlive the runs: the marks name them.
    std::vector<std::shared_ptr<PartProxy>> parts { half, Part(20, 10, 40, 1, OrientationAsGiven) };
    for (std::int32_t number : { 9, 7, 13, 11 })
        parts.push_back(Part(number, 20, 60, 1, OrientationAsGiven));
    const auto run = [&](MemoryMode::Mode memory) {
        const MemoryMode mode(memory);
        auto optimizer = Make(Args({ stock }, parts));
        for (int i = 0; i < kSheets; ++i)
            EXPECT_NE(AddSheet(*optimizer, stock.get(), Copies(half, 1)), nullptr);
        return RunFirstRetry(*optimizer);
    };
    // Every sheet but the first marked with the line numbered 13.
    std::vector<const PartProxy*> marks(kSheets, parts[4].get());
    marks[0] = nullptr;
    EXPECT_EQ(run(MemoryMode::On).marks, marks);
    EXPECT_EQ(run(MemoryMode::Off).marks, marks);
}

// The same lines alike, with a part unalike them that ties with them in the
// run's part order on one sheet instead of the half: a line alike counts it
// among its ties before it there when its number is not below the tie's. The
// first retry asks again only that sheet, and only for the line whose count
// there differs from that of the line alike refused before it (lines come
// numbered 7, 9, 11, 13); each sheet is left marked as tried with the last
// line, as the walk leaves it with the memory off.
TEST(RetryPruning, TheFirstRetryAsksLinesAlikeOnlyTheSheetsWhereAnUnalikeTieComesBetweenThem)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    constexpr int kSheets = 20;
    constexpr int kTieSheet = 6;
    auto stock = Stock(48, 96, 50);
    auto half = Part(1, 48, 50, kSheets - 1, OrientationAsGiven);
    const auto tooLong = [](std::int32_t number) { return Part(number, 20, 60, 1, OrientationAsGiven); };
    const struct
    {
        std::int32_t tieNumber;
        std::uint64_t askedAgain; // the tie sheet, for the one line whose count differs
    } cases[] = { { 10, 1 }, { 8, 1 }, { 12, 1 }, { 9, 1 }, { 7, 0 }, { 3, 0 }, { 20, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tieNumber);
        // As long as the lines, so tied with them; leaves 48 by 36 beside it.
        auto tie = Part(c.tieNumber, 48, 60, 1, OrientationAsGiven);
        // The parts outlive the runs: the marks name them.
        const std::vector<std::shared_ptr<PartProxy>> parts { half, tie, tooLong(9), tooLong(7), tooLong(13),
            tooLong(11) };
        const auto run = [&](MemoryMode::Mode memory) {
            const MemoryMode mode(memory);
            auto optimizer = Make(Args({ stock }, parts));
            for (int i = 0; i < kSheets; ++i)
                EXPECT_NE(
                    AddSheet(*optimizer, stock.get(), i == kTieSheet ? Copies(tie, 1) : Copies(half, 1)),
                    nullptr);
            return RunFirstRetry(*optimizer);
        };
        const FirstRetryRun on = run(MemoryMode::On);
        EXPECT_EQ(on.asked, std::uint64_t(kSheets) + c.askedAgain) << "sheets were asked anew";
        // Every sheet marked with the line numbered 13.
        const std::vector<const PartProxy*> marks(kSheets, parts[4].get());
        EXPECT_EQ(on.last, parts[4].get());
        EXPECT_EQ(on.marks, marks);
        EXPECT_EQ(run(MemoryMode::Off).marks, marks);
    }
}

// A sheet whose stock cannot hold the part (though its area could) is
// passed over by both searches of the last retry: no style of it is tried
// (no cancel query is asked) and no re-layout of it is made (none is filed
// as vain); it is marked as tried.
TEST(RetryPruning, SheetWhoseStockCannotHoldThePartIsNotSearched)
{
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    auto small = Stock(48, 96, 50);
    auto large = Stock(60, 120, 90);
    auto fitting = Part(1, 10, 12, 3);
    auto tooWide = Part(2, 55, 20, 1, OrientationAsGiven);
    CancelAfter counter;
    auto args = Args({ small, large }, { fitting, tooWide });
    args.progressDlg = &counter;
    auto optimizer = Make(args);
    OptTopLevelLayout* sheet = AddSheet(*optimizer, small.get(), Copies(fitting, 3));
    ASSERT_NE(sheet, nullptr);
    CLayoutSet& set = optimizer->Job().RunState().Layouts();
    const std::string before = Snapshot(*optimizer);

    const long queries = counter.Queries();
    EXPECT_FALSE(PlaceInAnyStyle(tooWide.get(), { sheet }, false, *optimizer, set));
    EXPECT_EQ(counter.Queries() - queries, 0) << "a style of the sheet was tried";
    EXPECT_EQ(sheet->GetTriedMark(), tooWide.get());
    FailedRebuilds failed;
    EXPECT_FALSE(PlaceInAnyFreeRegion(tooWide.get(), { sheet }, *optimizer, set, failed));
    EXPECT_TRUE(failed.empty()) << "the sheet was laid anew with the part";
    EXPECT_EQ(Snapshot(*optimizer), before);
}

} // namespace
} // namespace optimization::testing
