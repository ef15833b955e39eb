// The layout-style variants of a sheet and the per-sheet special local steps.

#include "geometry/CLayoutSet.h"
#include "passes/PlaceInAnyStyle.h"
#include "passes/StyleVariants.h"
#include "state/LayoutGrouping.h"
#include "support/CancelWork.h"
#include "support/PassFixture.h"

#include <nestcore/IOptProgressDlg.h>

#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <atomic>
#include <limits>

namespace optimization::testing {
namespace {

TEST(StyleAdmission, FollowsTheFirstCutSpecification)
{
    struct Case
    {
        FirstCutSpecification firstCut;
        bool admitted[5];
    } cases[] = { { FirstCutNone, { true, true, true, true, true } },
        { FirstCutWithGrain, { true, true, false, false, true } },
        { FirstCutAcrossGrain, { true, false, true, true, false } } };
    for (const Case& c : cases)
        for (int style = 0; style < 5; ++style) {
            SCOPED_TRACE(std::to_string(c.firstCut) + "/" + std::to_string(style));
            EXPECT_EQ(IsStyleAdmitted(GeometryStyle(style), c.firstCut), c.admitted[style]);
        }
}

class SpecialStepsTest : public ::testing::Test
{
protected:
    void Build(FirstCutSpecification firstCut, std::int32_t localMode, std::vector<const PartProxy*> copies)
    {
        stock = Stock(48, 96, 50, Unlimited(), Rules(0, 0, firstCut));
        auto args = Args({ stock }, { half, small }, Rules(0, 0, firstCut));
        args.localOptMode = localMode;
        optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        sheet = AddSheet(*optimizer, stock.get(), copies);
        ASSERT_TRUE(sheet);
    }

    std::shared_ptr<StockProxy> stock;
    std::shared_ptr<PartProxy> half = Part(1, 24, 48, 4);
    std::shared_ptr<PartProxy> small = Part(2, 12, 12, 8);
    std::unique_ptr<ParallelOptimizer> optimizer;
    OptTopLevelLayout* sheet = nullptr;
};

TEST_F(SpecialStepsTest, VariantsHoldTheSheetsPartsAndOnlyAdmittedStyles)
{
    for (FirstCutSpecification firstCut : { FirstCutNone, FirstCutWithGrain, FirstCutAcrossGrain }) {
        SCOPED_TRACE(firstCut);
        Build(firstCut, 1, { half.get(), small.get(), small.get() });
        RunSpecialLocalSteps(*sheet, *optimizer);
        EXPECT_EQ(SetProblems(*optimizer), "");
        for (const auto& [style, variant] : *sheet->GetStyleMap()) {
            if (!variant)
                continue;
            EXPECT_TRUE(variant->SamePartsAs(*sheet)) << "style " << style;
        }
        // The style the sheet took is one its rules admit.
        EXPECT_TRUE(IsStyleAdmitted(sheet->GetGeometryStyle(), firstCut));
    }
}

TEST_F(SpecialStepsTest, OffcutVariantKeepsTheRestOfTheSheetFree)
{
    Build(FirstCutNone, 1, { half.get() });
    double measure = 0.0;
    ASSERT_TRUE(MakeOffcutVariant(0, *sheet, *optimizer, true, measure));
    // The half part needs 48 of the 96 inches at most: at least 4 tenths of
    // the sheet stay one off-cut.
    EXPECT_GE(measure, 0.4 * 48 * 96);
    ASSERT_TRUE(sheet->HasStyleLayout(MaxSideOffCut));
    EXPECT_TRUE(sheet->GetStyleMap()->at(MaxSideOffCut)->SamePartsAs(*sheet));
}

TEST_F(SpecialStepsTest, FullSheetNeverTakesAnOffcutStyle)
{
    // Four halves fill the sheet: waste 0, below one tenth.
    Build(FirstCutNone, 1, { half.get(), half.get(), half.get(), half.get() });
    RunSpecialLocalSteps(*sheet, *optimizer);
    EXPECT_NE(sheet->GetGeometryStyle(), MaxSideOffCut);
    EXPECT_NE(sheet->GetGeometryStyle(), MaxBottomOffCut);
}

// A square sheet with one small part: both off-cut styles leave the same
// off-cut, and then the side off-cut (style 3) is taken.
TEST_F(SpecialStepsTest, EqualOffcutsTakeTheSideOffcut)
{
    stock = Stock(48, 48, 30);
    auto args = Args({ stock }, { half, small }, Rules());
    args.localOptMode = 1;
    optimizer = Make(args);
    sheet = AddSheet(*optimizer, stock.get(), { small.get() });
    ASSERT_TRUE(sheet);
    double m3 = 0.0;
    double m4 = 0.0;
    ASSERT_TRUE(MakeOffcutVariant(0, *sheet, *optimizer, true, m3));
    ASSERT_TRUE(MakeOffcutVariant(1, *sheet, *optimizer, true, m4));
    ASSERT_DOUBLE_EQ(m3, m4);
    RunSpecialLocalSteps(*sheet, *optimizer);
    EXPECT_EQ(sheet->GetGeometryStyle(), MaxSideOffCut);
    EXPECT_EQ(SetProblems(*optimizer), "");
}

TEST_F(SpecialStepsTest, SheetWithoutPartsMakesNoOffcutVariant)
{
    Build(FirstCutNone, 1, {});
    double measure = -1.0;
    EXPECT_FALSE(MakeOffcutVariant(1, *sheet, *optimizer, true, measure));
}

// Everything a later reader could see of a sheet: its size, root record,
// style, marks, copies with their rectangles, and the same of each variant
// of its style map.
std::string Describe(const OptTopLevelLayout& sheet, bool withVariants = true)
{
    const NodeRecord& r = sheet.Record();
    std::string text = std::to_string(sheet.GetWidth().ToEncodedInt()) + "x"
        + std::to_string(sheet.GetLength().ToEncodedInt()) + " record=" + std::to_string(r.cutDirection) + "/"
        + std::to_string(r.stripDirection) + "/" + std::to_string(r.itemState) + "/"
        + std::to_string(r.firstCutRestriction) + " style=" + std::to_string(sheet.GetGeometryStyle())
        + " done=" + std::to_string(sheet.GetDoneMark()) + " kind=" + std::to_string(sheet.GetPartOrderKind())
        + " tried="
        + std::to_string(sheet.GetTriedMark() ? sheet.GetTriedMark()->GetDescriptor().partNumber : 0)
        + " dup=" + std::to_string(sheet.IsDuplicate()) + "/" + std::to_string(sheet.GetDuplicateCount())
        + ":";
    for (const PartProxy* part : sheet.GetPlacedCopies())
        text += " " + std::to_string(part->GetDescriptor().partNumber);
    text += " |";
    for (const PlacedPart* placed : sheet.GetPlacedParts()) {
        const OptRect& rect = placed->GetRect();
        text += " " + std::to_string(placed->GetPart()->GetDescriptor().partNumber) + "@"
            + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right)
            + "," + std::to_string(rect.bottom);
    }
    if (withVariants)
        for (const auto& [style, variant] : *sheet.GetStyleMap())
            text += "\n  style " + std::to_string(style) + ": " + (variant ? Describe(*variant, false) : "-");
    return text;
}

// Copies offered to the sheets of a trial one by one, in any style, as the
// ELIMINATE LAYOUTS Pass offers a sheet's copies to the other sheets: with
// the special local steps of a sheet that takes a copy run at once, and
// recorded to run when read. Every answer and, once the recorded steps
// have run, every sheet and style variant are the same, whatever the rules
// admit and whichever style the policy lets a sheet take. Sheets without
// the done mark, which the steps could set, have their steps run at once.
TEST(DeferredStyleSteps, GiveTheSameSheetsAsRunningTheStepsAtOnce)
{
    struct Case
    {
        FirstCutSpecification firstCut;
        std::int32_t localMode;
        std::int32_t done;
    };
    for (const Case& c : { Case { FirstCutNone, 0, 1 }, Case { FirstCutNone, 1, 1 },
             Case { FirstCutWithGrain, 1, 1 }, Case { FirstCutAcrossGrain, 1, 1 },
             Case { FirstCutAcrossGrain, 0, 1 }, Case { FirstCutNone, 0, 0 }, Case { FirstCutNone, 1, 0 } }) {
        SCOPED_TRACE(
            std::to_string(c.firstCut) + "/" + std::to_string(c.localMode) + "/" + std::to_string(c.done));
        auto stock = Stock(48, 96, 50, Unlimited(), Rules(0.125, 0, c.firstCut));
        auto large = Part(1, 20, 30, 8);
        auto strip = Part(2, 6, 44, 8);
        auto square = Part(3, 12, 12, 12);
        auto slab = Part(4, 30, 40, 4);
        auto args = Args({ stock }, { large, strip, square, slab }, Rules(0.125, 0, c.firstCut));
        args.localOptMode = c.localMode;
        auto optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        ASSERT_TRUE(MayDeferStyleSteps(optimizer->Job().RunState()));
        for (const std::vector<const PartProxy*>& copies :
            { std::vector<const PartProxy*> { large.get(), large.get(), square.get() },
                std::vector<const PartProxy*> { slab.get(), strip.get() },
                std::vector<const PartProxy*> { large.get(), strip.get(), strip.get(), square.get() } }) {
            OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), copies);
            ASSERT_TRUE(sheet);
            sheet->SetDoneMark(c.done);
        }
        const std::vector<const PartProxy*> offered { square.get(), large.get(), square.get(), strip.get(),
            slab.get(), square.get(), large.get(), strip.get(), square.get(), slab.get() };

        CLayoutSet atOnce(true);
        CLayoutSet recorded(true);
        optimizer->Job().RunState().Layouts().CopyInto(atOnce, true);
        optimizer->Job().RunState().Layouts().CopyInto(recorded, true);
        DeferredStyleSteps steps(true);
        int leftForLater = 0;
        for (const PartProxy* part : offered) {
            const bool placedAtOnce = PlaceInAnyStyle(part, atOnce.Layouts(), false, *optimizer, atOnce);
            const bool placedLater
                = PlaceInAnyStyle(part, recorded.Layouts(), false, *optimizer, recorded, &steps);
            EXPECT_EQ(placedAtOnce, placedLater);
            for (std::size_t i = 0; i < atOnce.Size(); ++i)
                if (atOnce.Layouts()[i]->GetStyleMap()->size() > recorded.Layouts()[i]->GetStyleMap()->size())
                    ++leftForLater;
        }
        // The test is only worth its name when some steps were left unrun
        // (a sheet without the mark may get it from a variant it takes, and
        // have its later steps left).
        if (c.done == 1) {
            EXPECT_GT(leftForLater, 0);
        }
        steps.BuildAll(recorded.Layouts(), *optimizer);
        GroupIdenticalSheets(atOnce);
        GroupIdenticalSheets(recorded);
        ASSERT_EQ(atOnce.Size(), recorded.Size());
        for (std::size_t i = 0; i < atOnce.Size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Describe(*atOnce.Layouts()[i]), Describe(*recorded.Layouts()[i]));
        }
    }
}

// A sheet standing for many alike gives each its copy of the variant with
// the cancel query asked between blocks of them, and a cancel stops the
// copies (before, all of them were made without a question: 14 ms for the
// 1,289 sheets alike of a 3,200-sheet job on an idle machine).
TEST(PutVariantInPlaceCancel, AsksBetweenTheCopiesForTheSheetsAlike)
{
    tbb::task_arena oneSlot(1);
    oneSlot.execute([] {
        CountingCancel dialog;
        auto stock = Stock(48, 96, 400);
        auto half = Part(1, 24, 48, 800);
        auto args = Args({ stock }, { half }, Rules());
        args.progressDlg = &dialog;
        auto optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        CLayoutSet& set = optimizer->Job().RunState().Layouts();
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(AddSheet(*optimizer, stock.get(), { half.get(), half.get() }));
        GroupIdenticalSheets(set);
        OptTopLevelLayout* sheet = nullptr;
        for (OptTopLevelLayout* layout : set.Layouts())
            if (!layout->IsDuplicate())
                sheet = layout;
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetDuplicateCount(), 399);
        const std::unique_ptr<OptTopLevelLayout> variant = sheet->IsolatedCopy();

        dialog.Arm();
        PutVariantInPlace(*sheet, *variant, *optimizer);
        const std::uint64_t all = dialog.Built();
        EXPECT_GE(dialog.Queries(), 399 / 32);
        EXPECT_LT(dialog.LongestStretch(), all / 8) << all;

        dialog.Arm(2);
        PutVariantInPlace(*sheet, *variant, *optimizer);
        EXPECT_LT(dialog.Built(), all / 4) << "the copies went on after the cancel";
    });
}

// A sheet that comes to hold the same copies as one whose steps were left
// for later joins its group and reads its style map: that sheet's steps are
// run first, so the map holds what running them at once gave.
TEST(DeferredStyleSteps, ASheetJoiningARecordedOneFindsItsVariantsMade)
{
    auto stock = Stock(48, 96, 50, Unlimited(), Rules(0.125));
    auto large = Part(1, 20, 30, 4);
    auto strip = Part(2, 6, 44, 4);
    auto square = Part(3, 12, 12, 4);
    auto args = Args({ stock }, { large, strip, square }, Rules(0.125));
    args.localOptMode = 1;
    auto optimizer = Make(args);
    ASSERT_TRUE(optimizer);
    for (const std::vector<const PartProxy*>& copies :
        { std::vector<const PartProxy*> { large.get(), strip.get() },
            std::vector<const PartProxy*> { large.get(), square.get() } }) {
        OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), copies);
        ASSERT_TRUE(sheet);
        sheet->SetDoneMark(1);
    }
    CLayoutSet atOnce(true);
    CLayoutSet recorded(true);
    optimizer->Job().RunState().Layouts().CopyInto(atOnce, true);
    optimizer->Job().RunState().Layouts().CopyInto(recorded, true);
    DeferredStyleSteps steps(true);

    // One sheet takes the square and its steps are left for later; the other
    // is then the only one that may take the strip, and comes to hold the
    // same three copies.
    ASSERT_TRUE(PlaceInAnyStyle(square.get(), atOnce.Layouts(), false, *optimizer, atOnce));
    ASSERT_TRUE(PlaceInAnyStyle(square.get(), recorded.Layouts(), false, *optimizer, recorded, &steps));
    const std::size_t took = atOnce.Layouts()[0]->GetPlacedCopies().size() == 3 ? 0 : 1;
    ASSERT_EQ(recorded.Layouts()[took]->GetPlacedCopies().size(), 3u);
    ASSERT_LT(recorded.Layouts()[took]->GetStyleMap()->size(), atOnce.Layouts()[took]->GetStyleMap()->size());
    atOnce.Layouts()[took]->SetTriedMark(strip.get());
    recorded.Layouts()[took]->SetTriedMark(strip.get());
    ASSERT_TRUE(PlaceInAnyStyle(strip.get(), atOnce.Layouts(), false, *optimizer, atOnce));
    ASSERT_TRUE(PlaceInAnyStyle(strip.get(), recorded.Layouts(), false, *optimizer, recorded, &steps));
    ASSERT_TRUE(recorded.Layouts()[1 - took]->IsDuplicate());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Describe(*atOnce.Layouts()[i]), Describe(*recorded.Layouts()[i]));
    }
}

// The steps are left for later only when nothing a trial reads could tell:
// sums of the copies' areas exact in any order and the part orders free of
// ties.
TEST(DeferredStyleSteps, OnlyWhenAreaSumsAreExactAndPartsNeverTie)
{
    struct Case
    {
        const char* what;
        double width;
        double length;
        std::int32_t secondNumber;
        bool may;
    };
    // 20.1 x 30.7 in binary needs far more bits below the point than
    // thousands of square inches leave.
    for (const Case& c :
        { Case { "whole inches", 20, 30, 2, true }, Case { "sixteenths", 20.0625, 30, 2, true },
            Case { "an area of many binary places", 20.1, 30.7, 2, false },
            Case { "two lines alike under one number", 20, 30, 1, false } }) {
        SCOPED_TRACE(c.what);
        auto stock = Stock(48, 96, 50);
        auto args
            = Args({ stock }, { Part(1, c.width, c.length, 3), Part(c.secondNumber, 20, 30, 2) }, Rules());
        auto optimizer = Make(args);
        ASSERT_TRUE(optimizer);
        EXPECT_EQ(MayDeferStyleSteps(optimizer->Job().RunState()), c.may);
    }
}

// Once armed, answers "cancelled" from the (n+1)-th question on, whichever
// thread asks, and counts the questions asked after the first such answer.
class CancelFrom final : public IOptProgressDlg
{
public:
    void Arm(long n) { m_left = n; }
    bool IsCancelRequested() const override
    {
        const bool cancelled = m_left.fetch_sub(1) <= 0;
        if (cancelled && m_answered.exchange(true))
            m_after.fetch_add(1);
        return cancelled;
    }
    long AskedAfterTheCancel() const { return m_after.load(); }

private:
    mutable std::atomic<long> m_left { std::numeric_limits<long>::max() };
    mutable std::atomic<bool> m_answered { false };
    mutable std::atomic<long> m_after { 0 };
};

// With a second thread at hand the variants a sheet lacks are built side by
// side; a cancel met as the first of them is begun leaves the others unbegun.
// Begun, each would ask its own question (a few copies on a wide sheet: every
// variant can be built), and on a large target each costs a re-layout of the
// sheet. What the steps ask after the cancel is the pass's own question after
// the four Make calls, and at most one helper's that met the cancel at the
// same moment.
TEST(SpecialStepsCancel, BeginsNoVariantAfterTheCancel)
{
    tbb::task_arena twoSlots(2);
    twoSlots.execute([] {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            CancelFrom dialog;
            const CuttingRules rules = Rules();
            auto stock = Stock(48, 96, 50, Unlimited(), rules);
            auto half = Part(1, 24, 48, 4);
            auto small = Part(2, 12, 12, 8);
            auto args = Args({ stock }, { half, small }, rules);
            args.localOptMode = 1;
            args.progressDlg = &dialog;
            auto optimizer = Make(args);
            ASSERT_TRUE(optimizer);
            OptTopLevelLayout* sheet = AddSheet(*optimizer, stock.get(), { half.get(), small.get(), small.get() });
            ASSERT_TRUE(sheet);
            dialog.Arm(0);
            RunSpecialLocalSteps(*sheet, *optimizer);
            EXPECT_LE(dialog.AskedAfterTheCancel(), 2);
            // No variant was filed: the map holds the sheet's own style alone.
            for (GeometryStyle style : { PreferRipCuts, PreferCrossCuts, MaxSideOffCut, MaxBottomOffCut })
                EXPECT_FALSE(sheet->HasStyleLayout(style)) << "style " << style;
        }
    });
}

} // namespace
} // namespace optimization::testing
