// The regrouping and ordering after each sheet of an improvement pass, put
// back where it would repeat itself: the same groups, links, shared maps and
// order as working them out every time, with most of them put back on a set
// where nothing moves and the rest led anew from the groups known before.

#include "passes/ImprovementPass.h"
#include "speedups/QuietOrder.h"
#include "speedups/RepeatingRegroup.h"
#include "state/LayoutGrouping.h"
#include "support/PassFixture.h"

#include <gtest/gtest.h>

namespace optimization::testing {
namespace {

// Groups of identical sheets of two sizes, and sheets alone.
std::unique_ptr<ParallelOptimizer> Sheets()
{
    static auto stock = Stock(48, 96, 50);
    static auto large = Part(1, 24, 90, 12);
    static auto small = Part(2, 12, 20, 12);
    auto optimizer = Make(Args({ stock }, { large, small }, Rules()));
    const std::vector<std::vector<const PartProxy*>> contents { { large.get() }, { small.get() },
        { large.get(), small.get() }, { large.get() }, { small.get(), small.get() }, { small.get() },
        { large.get() }, { large.get(), small.get() }, { small.get() } };
    for (const auto& copies : contents)
        EXPECT_NE(AddSheet(*optimizer, stock.get(), copies), nullptr);
    return optimizer;
}

// The same sheets twice: one set grouped and ordered anew at every step,
// the other by the regrouping; each with its sheets in their first order.
struct TwoSets
{
    std::unique_ptr<ParallelOptimizer> plain = Sheets();
    std::unique_ptr<ParallelOptimizer> spared = Sheets();
    CLayoutSet& plainSet = plain->Job().RunState().Layouts();
    CLayoutSet& sparedSet = spared->Job().RunState().Layouts();
    const std::vector<OptTopLevelLayout*> plainFirst = plainSet.Layouts();
    const std::vector<OptTopLevelLayout*> sparedFirst = sparedSet.Layouts();
};

// Each sheet (by its place in the first set) with its master's place and
// count, and whether it shares its master's map, in the set's order.
std::string State(const CLayoutSet& set, const std::vector<OptTopLevelLayout*>& first)
{
    auto at = [&](const OptTopLevelLayout* sheet) {
        return std::to_string(std::find(first.begin(), first.end(), sheet) - first.begin());
    };
    std::string text;
    for (const OptTopLevelLayout* sheet : set.Layouts()) {
        text += at(sheet) + ":" + (sheet->GetMaster() ? at(sheet->GetMaster()) : "-") + "/"
            + std::to_string(sheet->GetDuplicateCount());
        if (sheet->GetMaster())
            text += sheet->GetStyleMap() == sheet->GetMaster()->GetStyleMap() ? "s" : "x";
        text += " ";
    }
    return text;
}

TEST(RepeatingRegroup, PutsBackWhatRegroupingAnUnchangedSetMakes)
{
    for (SheetMeasure measure : { SheetMeasure::PlacedAreaSmallestFirst, SheetMeasure::WasteHighestFirst }) {
        SCOPED_TRACE(int(measure));
        TwoSets two;
        auto& [plain, spared, plainSet, sparedSet, plainFirst, sparedFirst] = two;
        const bool arrangement = measure == SheetMeasure::PlacedAreaSmallestFirst;
        RepeatingRegroup regroup;
        for (int step = 0; step < 24; ++step) {
            SCOPED_TRACE(step);
            // At step 6 a copy leaves a sheet of both sets (as the pass
            // moves copies), and at steps 9 (led anew) and 14 (put back)
            // the duplicates drop their maps.
            const bool quiet = step != 6;
            for (auto [set, first] :
                { std::pair { &plainSet, &plainFirst }, std::pair { &sparedSet, &sparedFirst } }) {
                if (step == 6) {
                    OptTopLevelLayout& sheet = *(*first)[4];
                    sheet.TakeCopyOut(sheet.GetPlacedCopies().front());
                    sheet.RebuildLists();
                    sheet.Relay();
                }
                if (step == 9 || step == 14)
                    for (OptTopLevelLayout* sheet : set->Layouts())
                        if (sheet->IsDuplicate())
                            sheet->ResetStyleMap();
            }
            GroupIdenticalSheets(plainSet);
            OrderSheetsForPass(plainSet.Layouts(), true, measure, arrangement, *plain);
            const bool repeat = regroup.Repeats(sparedSet, quiet);
            regroup.Group(sparedSet, repeat);
            regroup.Order(sparedSet, repeat, quiet,
                [&] { OrderSheetsForPass(sparedSet.Layouts(), true, measure, arrangement, *spared); });
            ASSERT_EQ(State(sparedSet, sparedFirst), State(plainSet, plainFirst));
        }
        regroup.LetGo(sparedSet);
        EXPECT_EQ(State(sparedSet, sparedFirst), State(plainSet, plainFirst));
        EXPECT_GE(regroup.Repeated(), 8u);
        // The other quiet steps read the groups known from before rather
        // than grouping anew.
        EXPECT_GE(regroup.Reled(), 6u);
        // Where no sheet changed since the groups were made, both changed
        // the groups' leads alone.
        EXPECT_GE(regroup.ByLeads(), 10u);
    }
}

// Copies move between sheets, as the pass moves them: each step names the
// sheets it changed, and the regrouping puts their groups right alone. A
// leader leaves its group, two sheets trade contents, a new group forms, a
// group empties, a sheet is named twice, a sheet joins a group that another
// changed sheet leaves; the same groups, links, maps and
// order come out as grouping and ordering anew, whether the order moves the
// sheets or leaves them where they were (where the groups known by place
// are put right at the changed sheets' places alone). After each such step
// the sheets follow their groups' leads, which the next quiet step changes
// alone.
TEST(RepeatingRegroup, PutsRightTheGroupsOfTheSheetsNamedAsChanged)
{
    for (const bool byWaste : { true, false }) {
        SCOPED_TRACE(byWaste);
        static auto stock = Stock(48, 96, 50);
        static auto large = Part(1, 24, 90, 12);
        static auto small = Part(2, 12, 20, 12);
        const PartProxy* L = large.get();
        const PartProxy* S = small.get();
        struct Change
        {
            std::size_t sheet; // by place in the first set
            std::vector<const PartProxy*> copies;
        };
        const std::vector<std::vector<Change>> steps {
            { { 0, { S } } }, // the first sheet of the large ones leaves them
            {},
            { { 2, { S, S } }, { 4, { L, S } } }, // two trade contents
            {},
            { { 1, { L, L } } }, // a group of its own
            { { 3, {} }, { 3, {} } }, // named twice, emptied
            {},
            { { 6, {} }, { 7, { S } } }, // the large ones' group empties
            {},
            { { 5, { L } }, { 8, { L, L } } }, // a group formed again, joined
            {},
            // One joins a group whose other sheets change at the same step.
            { { 2, { L, L } }, { 1, { S } } },
            {},
        };
        TwoSets two;
        auto& [plain, spared, plainSet, sparedSet, plainFirst, sparedFirst] = two;
        const auto order = [byWaste](ParallelOptimizer& optimizer) {
            if (byWaste)
                OrderSheetsForPass(optimizer.Job().RunState().Layouts().Layouts(), true,
                    SheetMeasure::WasteHighestFirst, false, optimizer);
        };
        GroupIdenticalSheets(plainSet);
        order(*plain);
        RepeatingRegroup regroup;
        regroup.Repeats(sparedSet, false);
        regroup.Group(sparedSet, false);
        regroup.Order(sparedSet, false, false, [&] { order(*spared); });
        for (std::size_t step = 0; step < steps.size(); ++step) {
            SCOPED_TRACE(step);
            std::vector<OptTopLevelLayout*> changed;
            for (auto [optimizer, first] :
                { std::pair { plain.get(), &plainFirst }, std::pair { spared.get(), &sparedFirst } }) {
                CLayoutSet& set = optimizer->Job().RunState().Layouts();
                changed.clear();
                for (const Change& change : steps[step]) {
                    OptTopLevelLayout& sheet = *(*first)[change.sheet];
                    TakeOutOfGroup(sheet, set, false);
                    sheet.ResetStyleMap();
                    auto fresh = sheet.EmptyCopy();
                    ASSERT_TRUE(PlaceAllInto(*fresh, change.copies, *optimizer));
                    sheet.AssignFrom(*fresh);
                    changed.push_back(&sheet);
                }
            }
            const bool quiet = changed.empty();
            GroupIdenticalSheets(plainSet);
            order(*plain);
            const std::size_t reled = regroup.Reled();
            const std::size_t byLeads = regroup.ByLeads();
            const bool repeat = regroup.Repeats(sparedSet, quiet, quiet ? nullptr : &changed);
            regroup.Group(sparedSet, repeat);
            regroup.Order(sparedSet, repeat, quiet, [&] { order(*spared); });
            ASSERT_EQ(State(sparedSet, sparedFirst), State(plainSet, plainFirst));
            // Led from the groups put right, not grouped anew.
            if (!quiet) {
                EXPECT_EQ(regroup.Reled(), reled + 1);
            } else {
                EXPECT_EQ(regroup.ByLeads(), byLeads + 1);
            }
        }
        regroup.LetGo(sparedSet);
        EXPECT_EQ(State(sparedSet, sparedFirst), State(plainSet, plainFirst));
    }
}

// The regrouping and the quiet order together, as the pass runs them, on a
// set like those where the pass spends most: groups of many identical sheets
// and many sheets alone of equal waste, so that after each quiet sheet the
// leaders step on and the partition turns stretches of the sheets alone
// over and back. The groups by place then come back every other sheet: the
// leaders' places are kept from the leading before and the order takes the
// duplicates by place as known, unread. A copy moving in between forgets
// both. Every step gives the groups, links, maps and order of grouping and
// ordering anew, and a leading kept writes the leads of the groups of
// several sheets alone.
TEST(RepeatingRegroup, LeadsGroupsByPlaceThatComeBackFromTheirLeadersPlacesKept)
{
    static auto stock = Stock(48, 96, 50);
    static auto large = Part(1, 24, 90, 48);
    static std::vector<std::shared_ptr<PartProxy>> alike;
    if (alike.empty())
        for (int number = 2; number < 12; ++number)
            alike.push_back(Part(number, 12, 20, 4));
    std::vector<std::shared_ptr<PartProxy>> parts { large };
    parts.insert(parts.end(), alike.begin(), alike.end());
    // Twelve sheets of the large part, then by turns a sheet alone holding
    // one small part (all of one waste) and a pair of identical sheets.
    const auto fill = [&](ParallelOptimizer& optimizer) {
        for (int i = 0; i < 48; ++i)
            EXPECT_NE(AddSheet(optimizer, stock.get(), { large.get() }), nullptr);
        for (std::size_t i = 0; i < alike.size(); ++i)
            for (int copy = 0; copy < (i % 2 ? 2 : 1); ++copy)
                EXPECT_NE(AddSheet(optimizer, stock.get(), { alike[i].get() }), nullptr);
    };
    auto plain = Make(Args({ stock }, parts, Rules()));
    auto spared = Make(Args({ stock }, parts, Rules()));
    fill(*plain);
    fill(*spared);
    CLayoutSet& plainSet = plain->Job().RunState().Layouts();
    CLayoutSet& sparedSet = spared->Job().RunState().Layouts();
    const std::vector<OptTopLevelLayout*> plainFirst = plainSet.Layouts();
    const std::vector<OptTopLevelLayout*> sparedFirst = sparedSet.Layouts();
    const auto sort = [&](std::vector<OptTopLevelLayout*>& sheets) {
        SortSheetsForPass(sheets, SheetMeasure::WasteHighestFirst, false, *spared);
    };
    RepeatingRegroup regroup;
    QuietOrder order;
    std::size_t ledAsBefore = 0;
    std::size_t byNumber = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        // At step 30 a small copy leaves the last sheet alone of both sets.
        std::vector<OptTopLevelLayout*> changed;
        if (step == 30)
            for (auto [set, first] :
                { std::pair { &plainSet, &plainFirst }, std::pair { &sparedSet, &sparedFirst } }) {
                OptTopLevelLayout& sheet = *(*first)[first->size() - 3];
                TakeOutOfGroup(sheet, *set, false);
                sheet.TakeCopyOut(sheet.GetPlacedCopies().front());
                sheet.RebuildLists();
                sheet.Relay();
                changed = { &sheet };
            }
        const bool quiet = changed.empty();
        GroupIdenticalSheets(plainSet);
        OrderSheetsForPass(plainSet.Layouts(), true, SheetMeasure::WasteHighestFirst, false, *plain);
        const bool repeat = regroup.Repeats(sparedSet, quiet, quiet ? nullptr : &changed);
        const std::size_t ledBefore = regroup.LedAsBefore();
        const std::size_t leadsBefore = regroup.LeadsWritten();
        regroup.Group(sparedSet, repeat);
        // A leading kept writes the leads of the groups of several sheets
        // alone (one of the large sheets and five pairs), none of a sheet
        // alone and no sheet's place.
        if (regroup.LedAsBefore() > ledBefore) {
            EXPECT_EQ(regroup.LeadsWritten() - leadsBefore, 6u);
        }
        if (repeat)
            order.Forget();
        regroup.Order(sparedSet, repeat, quiet, [&] {
            auto& sheets = sparedSet.Layouts();
            const RepeatingRegroup::ByPlace read
                = quiet ? regroup.ReadBy(sheets) : RepeatingRegroup::ByPlace {};
            if (order.Order(
                    sheets, quiet, read.duplicates, read.groups, sort, read.held, read.duplicatesSerial))
                regroup.GroupsMoved(sheets, order.Ordered());
        });
        ASSERT_EQ(State(sparedSet, sparedFirst), State(plainSet, plainFirst));
        // Both go on after the copy moved, once learned again.
        if (step == 30) {
            ledAsBefore = regroup.LedAsBefore();
            byNumber = order.DuplicatesByNumber();
        }
    }
    regroup.LetGo(sparedSet);
    EXPECT_EQ(State(sparedSet, sparedFirst), State(plainSet, plainFirst));
    EXPECT_GE(ledAsBefore, 10u);
    EXPECT_GE(byNumber, 10u);
    EXPECT_GE(regroup.LedAsBefore(), ledAsBefore + 10);
    EXPECT_GE(order.DuplicatesByNumber(), byNumber + 10);
}

} // namespace
} // namespace optimization::testing
