#include "TargetTestFixture.h"

#include "foundation/ColumnLetters.h"
#include "optimization/DisplayDiagram.h"
#include "optimization/StackOrders.h"

#include <functional>

TEST_F(TargetTest, TargetsAreLetteredByKindNameAndThickness)
{
    auto oak = AddMaterial(QStringLiteral("Oak"));
    auto ash = AddMaterial(QStringLiteral("Ash"));
    const auto thick = Join(AddPart(oak, Inches(0.75)));
    const auto thin = Join(AddPart(oak, Inches(0.5)));
    const auto ashTarget = Join(AddPart(ash, Inches(1.0)));
    const DiagramIndex& index = GetDiagramIndex();
    EXPECT_EQ(index.FindTargetLetter(ashTarget.get()), QStringLiteral("A"));
    EXPECT_EQ(index.FindTargetLetter(thin.get()), QStringLiteral("B"));
    EXPECT_EQ(index.FindTargetLetter(thick.get()), QStringLiteral("C"));

    // A rename reorders the letters with no target added or removed: they
    // follow the names the printouts list the materials by.
    ash->SetName(QStringLiteral("Walnut"));
    EXPECT_EQ(index.FindTargetLetter(thin.get()), QStringLiteral("A"));
    EXPECT_EQ(index.FindTargetLetter(thick.get()), QStringLiteral("B"));
    EXPECT_EQ(index.FindTargetLetter(ashTarget.get()), QStringLiteral("C"));
}

TEST_F(TargetTest, TargetsEquivalentForTheNumberingKeepTheirListOrder)
{
    // Forty targets of materials named alike, at thicknesses within the
    // 2-count tolerance: all equivalent, so the letters follow the list order.
    std::vector<std::shared_ptr<OptTargetBase>> many;
    for (int i = 0; i < 40; ++i) {
        auto pine = AddMaterial(QStringLiteral("Pine"));
        CMilledPart* part = AddPart(pine, CDimension::FromUnits(12288 + (i % 2)));
        many.push_back(MakeOptimizationTarget(MakeCriteriaForPart(*part), m_usage));
    }
    GetDiagramIndex().AssignTargetLetters(many);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(GetDiagramIndex().FindTargetLetter(many[static_cast<std::size_t>(i)].get()), FormatColumnLetters(i + 1));
}

TEST_F(TargetTest, APartListsTheDiagramsItLiesOn)
{
    auto oak = AddMaterial(QStringLiteral("Oak"));
    AddRow(*oak, 0.75, 48, 96);
    CMilledPart* part = AddPart(oak, Inches(0.75), 10);
    CMilledPart* other = AddPart(oak, Inches(0.75), 10);
    const auto target = Join(part);
    Join(other);
    EXPECT_EQ(FormatPartDiagramList(*part), QStringLiteral("TBD")) << "before the first optimization";

    // Stack of 3 with the part twice, then a stack of 1 with it; the other
    // part lies only on a third stack with less waste.
    const StackPtr three = StackFor(target, {part, part}, 3);
    const StackPtr one = StackFor(target, {part, other, other}, 1);
    const StackPtr otherOnly = StackFor(target, {other}, 2);
    GetDiagramIndex().AddTargetResults(target, {one, three});
    target->SetOptimized(true);
    part->SetOptimizerPlacedCopies(7);

    struct Case { bool hideDupes; int maxListed; const char* text; };
    const Case cases[] = {
        {false, 5, "A1, A2, A3, A4"},
        {true, 5, "A1, A2"},
        {false, 2, "A1, A2, ..."},
        {false, 4, "A1, A2, A3, A4"},
    };
    for (const Case& c : cases) {
        m_prefs.prefs->SetFlag(2034, c.hideDupes);
        m_prefs.prefs->SetInt(3086, c.maxListed);
        EXPECT_EQ(FormatPartDiagramList(*part), QString::fromLatin1(c.text)) << c.hideDupes << " " << c.maxListed;
    }
    m_prefs.prefs->SetInt(3086, 5);
    m_prefs.prefs->SetFlag(2034, false);
    EXPECT_EQ(GetDiagramIndex().GetDiagramLabel(one), QStringLiteral("A"));
    EXPECT_EQ(GetDiagramIndex().GetStackTarget(one), target);
    EXPECT_EQ(FormatPartDiagramList(*other), QStringLiteral("Skipped")) << "nothing placed in an optimized target";

    // The stacks change after a manual edit: the part keeps no label of the
    // stack taken out.
    GetDiagramIndex().AddTargetResults(target, {otherOnly, one});
    EXPECT_EQ(FormatPartDiagramList(*part), QStringLiteral("A3"));
    EXPECT_TRUE(GetDiagramIndex().FindDiagramLabel(three).isEmpty());
    EXPECT_THROW(GetDiagramIndex().GetDiagramLabel(three), std::out_of_range);

    StackList stacks {three, otherOnly, one};
    KeepStacksOfSameTarget(stacks, one);
    EXPECT_EQ(stacks, (StackList {otherOnly, one}));

    auto noCopies = MakePart(99, 1, 1, 0, oak);
    EXPECT_TRUE(FormatPartDiagramList(*noCopies).isEmpty());
    auto unspecified = MakePart(98, 1, 1, 3);
    EXPECT_TRUE(FormatPartDiagramList(*unspecified).isEmpty());
}

TEST_F(TargetTest, TheNumbersFollowEveryChangeOfTheStacksWithoutBeingRecordedAgain)
{
    // Two identical sheets of the part and one of its twin's with more
    // waste: a pin, an unpin, parts added and a copy count changed each
    // renumber at once.
    auto oak = AddMaterial(QStringLiteral("Oak"));
    AddRow(*oak, 0.75, 48, 96);
    CMilledPart* part = AddPart(oak, Inches(0.75), 2);
    CMilledPart* twin = AddPart(oak, Inches(0.75), 1);
    const auto target = Join(part);
    Join(twin);
    const StackPtr two = StackFor(target, { part, part }, 2);
    const StackPtr lone = StackFor(target, { twin }, 1);
    GetDiagramIndex().AddTargetResults(target, { two, lone });
    target->SetOptimized(true);
    part->SetOptimizerPlacedCopies(2);
    twin->SetOptimizerPlacedCopies(1);
    m_prefs.prefs->SetFlag(2034, false);
    ASSERT_EQ(FormatPartDiagramList(*twin), QStringLiteral("A1"));

    // The second copy split off is listed; the first stays ahead of it.
    const StackPtr split = two->Split(1, 1);
    GetDiagramIndex().AddTargetResults(target, { two, lone, split });
    EXPECT_EQ(FormatPartDiagramList(*part), QStringLiteral("A2, A3"));
    const auto number = [](const StackPtr& stack) {
        return GetDiagramIndex().FindDiagramNumber(*stack->MakeDisplayDiagram(0));
    };
    const std::function<void()> changes[] = {
        [&] { split->Pin(m_usage); },
        [&] {
            lone->GetDiagram()->SetGeometryParts(
                0, { Drawn(twin, 0, 0, 10, 20), Drawn(part, 12, 0, 10, 20), Drawn(part, 24, 0, 10, 20) });
        },
        [&] { split->Unpin(m_usage); },
        [&] { two->AddCopy(); },
        [&] { two->RemoveCopy(); },
    };
    struct Expected
    {
        int two;
        int lone;
        int split;
    };
    const Expected expected[] = {
        { 3, 1, 2 }, // pinned, the split sheet goes ahead of its twin
        { 2, 3, 1 }, // the lone sheet, fuller now, goes last
        { 1, 3, 2 },
        { 1, 4, 3 }, // a sheet more in the first stack
        { 1, 3, 2 },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        EXPECT_EQ(number(two), expected[i].two);
        EXPECT_EQ(number(lone), expected[i].lone);
        EXPECT_EQ(number(split), expected[i].split);
    }
}

TEST_F(TargetTest, TheNumbersFollowAStockRowEditedInPlace)
{
    // A sheet cut from each of two rows of one size, tied in size and
    // waste. The second row is made an inch longer in place, as the Raw
    // Materials page edits a row, and nothing else is told: its sheet,
    // longer now, is listed first, and the numbers follow at once.
    auto plywood = AddMaterial(QStringLiteral("Plywood"));
    const auto stocked = AddRow(*plywood, 0.75, 48, 96);
    const auto bought = AddRow(*plywood, 0.75, 48, 96);
    const auto [left, right, first, second] = NumberTwoTiedSheets(plywood, stocked, bought);
    const auto number = [](const StackPtr& stack) {
        return GetDiagramIndex().FindDiagramNumber(*stack->MakeDisplayDiagram(0));
    };
    ASSERT_EQ(FormatPartDiagramList(*left), QStringLiteral("A1"));
    ASSERT_EQ(number(second), 2);

    SheetDimensions sheet = bought->GetSheetDimensions();
    sheet.SetLength(CDimension::FromInches(97));
    bought->SetSheetDimensions(sheet);
    StackList listed { first, second };
    SortStacksForResults(listed);
    ASSERT_EQ(listed.front(), second);
    EXPECT_EQ(number(second), 1);
    EXPECT_EQ(number(first), 2);
    EXPECT_EQ(FormatPartDiagramList(*right), QStringLiteral("A1"));
    EXPECT_EQ(FormatPartDiagramList(*left), QStringLiteral("A2"));
}

TEST_F(TargetTest, ASheetsWasteFollowsItsStockRowEditedInPlace)
{
    // A locked project's own row may change size under sheets already cut:
    // their waste and sheet area are the row's as it is now, as they are
    // once the project is saved and opened again.
    auto plywood = AddMaterial(QStringLiteral("Plywood"));
    const auto row = AddRow(*plywood, 0.75, 48, 96);
    const auto [left, right, first, second] = NumberTwoTiedSheets(plywood, row, row);
    SheetDimensions sheet = row->GetSheetDimensions();
    sheet.SetLength(CDimension::FromInches(97));
    row->SetSheetDimensions(sheet);
    const FixedStats fixed = first->GetDiagram()->GetFixedStats();
    EXPECT_DOUBLE_EQ(fixed.GetSheetArea(), 48.0 * 97.0);
    EXPECT_DOUBLE_EQ(fixed.GetStockLength(), 97.0);
    EXPECT_DOUBLE_EQ(first->GetYieldRatio(), 1.0 - left->GetArea() / (48.0 * 97.0));
}

TEST_F(TargetTest, TheNumbersFollowThePartsOnASheetAndItsWaste)
{
    // Two sheets of one row, tied in size and waste, one part each. The
    // parts trade sheets (nothing the order compares changes), then the
    // second sheet's part grows in place and its sheet is worked out again
    // (only the waste changes): the lists and the numbers follow each.
    auto plywood = AddMaterial(QStringLiteral("Plywood"));
    const auto row = AddRow(*plywood, 0.75, 48, 96);
    const auto [left, right, first, second] = NumberTwoTiedSheets(plywood, row, row);
    ASSERT_EQ(FormatPartDiagramList(*left), QStringLiteral("A1"));

    first->GetDiagram()->SetGeometryParts(0, { Drawn(right, 0, 0, 10, 20) });
    second->GetDiagram()->SetGeometryParts(0, { Drawn(left, 0, 0, 10, 20) });
    EXPECT_EQ(FormatPartDiagramList(*left), QStringLiteral("A2"));
    EXPECT_EQ(FormatPartDiagramList(*right), QStringLiteral("A1"));

    left->SetWidth(Inches(20));
    second->GetDiagram()->ComputeFixedStats();
    EXPECT_EQ(FormatPartDiagramList(*left), QStringLiteral("A2"));
    EXPECT_EQ(GetDiagramIndex().FindDiagramNumber(*first->MakeDisplayDiagram(0)), 1);
    right->SetWidth(Inches(30));
    first->GetDiagram()->ComputeFixedStats();
    EXPECT_EQ(FormatPartDiagramList(*left), QStringLiteral("A1")) << "the sheet with more waste first";
    EXPECT_EQ(FormatPartDiagramList(*right), QStringLiteral("A2"));
}

TEST_F(TargetTest, TheFullOrderListsTargetsOfOneNameAndThicknessByTheirLetters)
{
    // Two materials of one name (a locked project's copies renamed alike):
    // the printouts list each target's sheets under its letter, not the
    // sheets of both mixed by waste.
    auto first = AddMaterial(QStringLiteral("Oak"));
    auto second = AddMaterial(QStringLiteral("Oak"));
    AddRow(*first, 0.75, 48, 96);
    AddRow(*second, 0.75, 48, 96);
    CMilledPart* onFirst = AddPart(first, Inches(0.75));
    CMilledPart* onSecond = AddPart(second, Inches(0.75));
    const OptimizationTargetPtr firstTarget = Join(onFirst);
    const OptimizationTargetPtr secondTarget = Join(onSecond);
    ASSERT_EQ(GetDiagramIndex().FindTargetLetter(firstTarget.get()), QStringLiteral("A"));
    const StackPtr full = StackFor(firstTarget, { onFirst, onFirst, onFirst }, 1);
    const StackPtr sparse = StackFor(secondTarget, { onSecond }, 1);
    GetDiagramIndex().AddTargetResults(firstTarget, { full });
    GetDiagramIndex().AddTargetResults(secondTarget, { sparse });

    StackList stacks { sparse, full };
    SortStacksFully(stacks);
    EXPECT_EQ(stacks, (StackList { full, sparse }));
}
